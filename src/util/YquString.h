// File names, extensions, word splitting of setting lines, joining texts.
// Results in shared buffers are overwritten by the next call.
#pragma once

#include <stdio.h>

#include <string>

class YquString {
 public:
  // Reads up to 65535 bytes into a new 65536-byte buffer (malloc,
  // freed with free); returns the count.
  static int getTextFromFile(FILE* file, char** text);
  // Splits the line into words at blanks and tabs ("..." groups a word);
  // words[] receives the words and then an empty text, at most room - 1
  // words (the rest of the line is left out). Returns the count, or 0 when
  // the first word begins with the comment character (0: none).
  static int parseLine(const char* line, char** words, int room, char comment);
  template <size_t N>
  static int parseLine(const char* line, char* (&words)[N], char comment) {
    return parseLine(line, words, int(N), comment);
  }
  // The last path component (a trailing "/" ignored) into result (1024).
  static void basename(const char* path, char* result);
  // The text after the last ".", or null.
  static const char* extension(const char* name);
  static int hasExtension(const char* name, const char* suffix);
  static int containsString(const char* text, const char* part, int caseSensitive);
  // 1 when the text holds a blank.
  static int containsSpaces(const char* text);
  // 0 when the name holds a blank, "`" or one of "()[]{}@!$%^&*~".
  static int isANiceFilename(const char* name);
  static const char* makeNiceFilename(const char* name);
  // A copy with every character of the set (null: ".:~ \t") replaced by "_".
  static const char* makeNiceName(const char* name, const char* set = nullptr);
  static int characterCt(const char* text, char c);
  // Ends the text at the first (first set) or last occurrence of c.
  static int truncateAtChar(char* text, char c, int first);
  // head: the text before the n-th c; tail: the rest after it (1024 each).
  // Returns the text's length.
  static int split(const char* text, char c, int n, char* head, char* tail);
  // The text as one word for /bin/sh: in single quotes, each single quote
  // written as '\''. For command templates run through YquSystem::system.
  static std::string quoteForShell(const char* text);
  // The texts joined, or only the first when together 1024 or longer.
  // The whole text (blanks around it allowed) read as a number in the C
  // locale; 0 and the value untouched when it is not one.
  static int toNumber(const char* text, double& value);
  static int toFloat(const char* text, float& value);
  static const char* concatStrings(const char* a, const char* b = nullptr,
                                   const char* c = nullptr, const char* d = nullptr);
};
