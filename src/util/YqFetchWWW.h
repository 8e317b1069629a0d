// Copies the document at a URL into a local file, synchronously.
#pragma once

// Fetches url into file (replaced; null only checks that the document can
// be fetched). errorText (at least 1024 characters)
// receives every error reported on the way, empty when there was none.
// Returns 1 when the document was stored and no error was reported, else 0.
// The rule file named by $WWW_CONFIG and the proxies of the environment
// apply; the client names itself "LineModeBrowser".
int YqFetchWWW(const char* url, const char* file, char* errorText);
// The same with limits: a transfer that takes longer than timeoutSeconds or
// grows beyond maxBytes fails (0: no limit).
int YqFetchWWW(const char* url, const char* file, char* errorText, long timeoutSeconds,
               long maxBytes);
// Appends the text to the error collector of the current fetch.
void YqError(const char* text);
