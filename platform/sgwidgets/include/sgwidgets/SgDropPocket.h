// The desktop's drop pocket on Motif: a drop site for file names (the
// FILE_NAME and text/uri-list targets) that reports each dropped file with
// the desktop's type words for it ("File" "<name>" "Type:<type>").
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

namespace sg {

// data, the dropped file's name, its type words (null for a file of no
// known type).
typedef void (*DropPocketCB)(Widget pocket, void* data, const char* fileName,
                             const char* typeWords);

// Makes `pocket` a drop site; every file of a drop is reported.
void registerDropPocket(Widget pocket, DropPocketCB callback, void* data);

// The local paths of a text/uri-list: file:// URIs of this host (empty or
// "localhost") decoded, plain paths kept; other hosts and schemes refused
// (counted in `refused` when given).
std::vector<std::string> decodeUriList(const std::string& text, int* refused = nullptr);

// The desktop type of a file: "Directory", "Tarvo" (a project folder),
// "Inventor", "SGIImage", "html", "AIFCSoundFile", "Script",
// "AsciiTextFile", or "" for any other.
std::string fileType(const char* path);
// The type words of a file, File "<path>" Type:<type>, the path's quotes
// and backslashes each behind a backslash; "" when its type is not known.
std::string typeWords(const char* path);

// What a drop hands over for a target, as the transfer gives it: reports
// each file to the pocket's callback and answers how many. For tests and the
// drop site itself.
int deliverDrop(Widget pocket, const char* target, const char* bytes, unsigned long length);

}  // namespace sg
