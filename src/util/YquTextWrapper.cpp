/*
 * Every wrapped line becomes its own heap string, made by the constructor and kept until the
 * destructor frees it. The constructor splits the text at line feeds and hands each stretch to
 * WordWrap, which asks nextLine where to cut. Both levels go over the same input twice, first to
 * count and then to fill an array of that size, so the two passes must decide alike. The accessors
 * only look up the finished result.
 */
#include "YquTextWrapper.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Checked in every build: a wrong index is a programming error.
#define YQU_REQUIRE(condition)                                                          \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      fprintf(stderr, "Assertion failed: %s, file YquTextWrapper, line %d\n", #condition, \
              __LINE__);                                                                \
      abort();                                                                          \
    }                                                                                   \
  } while (0)

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One line of the paragraph from `start`: its length and where the next line
// begins. A word longer than the width is cut at the width.
void nextLine(const char* text, int length, int start, int width, int* lineLength, int* next) {
  int end = start + width;
  if (end >= length) {
    *lineLength = length - start;
    *next = length;
    return;
  }
  // The blank at the cut belongs to neither line. Only this one is dropped, so a second blank
  // opens the next line.
  if (isBlank(text[end])) {
    *lineLength = end - start;
    *next = end + 1;
    return;
  }
  // Back up to the last blank before the limit: "hello world" at width 7 gives "hello" and
  // "world". A blank at `start` itself doesn't count, since cutting there would give an empty
  // line.
  int blank = end - 1;
  while (blank > start && !isBlank(text[blank])) blank--;
  if (blank > start) {
    *lineLength = blank - start;
    *next = blank + 1;
  } else {
    *lineLength = width;
    *next = end;
  }
}

}  // namespace

YquTextWrapper::YquTextWrapper(const char* text, int width) {
  YQU_REQUIRE(text);
  // At width 0 nextLine would not move past a non-blank character, and the loops in WordWrap would
  // never end.
  if (width < 1) width = 1;
  int length = int(strlen(text));
  for (int i = 0; i < length;) {
    if (text[i] == '\n') {
      i++;
      continue;
    }
    n_paragraphs++;
    while (i < length && text[i] != '\n') i++;
  }
  paragraphs = new Paragraph[n_paragraphs > 0 ? n_paragraphs : 1];
  int which = 0;
  for (int i = 0; i < length;) {
    if (text[i] == '\n') {
      i++;
      continue;
    }
    int start = i;
    while (i < length && text[i] != '\n') i++;
    WordWrap(&paragraphs[which++], text + start, i - start, width);
  }
}

YquTextWrapper::~YquTextWrapper() {
  for (int p = 0; p < n_paragraphs; p++) {
    for (int l = 0; l < paragraphs[p].n_lines; l++) delete[] paragraphs[p].lines[l];
    delete[] paragraphs[p].lines;
  }
  delete[] paragraphs;
}

int YquTextWrapper::numLines(int whichParagraph) const {
  YQU_REQUIRE(whichParagraph < n_paragraphs);
  YQU_REQUIRE(whichParagraph >= 0);
  return paragraphs[whichParagraph].n_lines;
}

// The returned string belongs to the wrapper and dies with it. The paragraph is checked first
// because the line check already indexes with it.
const char* YquTextWrapper::getLine(int paragraph, int line) const {
  YQU_REQUIRE(paragraph < n_paragraphs);
  YQU_REQUIRE(paragraph >= 0);
  YQU_REQUIRE(line < paragraphs[paragraph].n_lines);
  YQU_REQUIRE(line >= 0);
  return paragraphs[paragraph].lines[line];
}

void YquTextWrapper::WordWrap(Paragraph* paragraph, const char* start, int length, int width) {
  int count = 0;
  for (int s = 0; s < length;) {
    int lineLength, next;
    nextLine(start, length, s, width, &lineLength, &next);
    count++;
    s = next;
  }
  paragraph->n_lines = count;
  paragraph->lines = new char*[count > 0 ? count : 1];
  int which = 0;
  for (int s = 0; s < length;) {
    int lineLength, next;
    nextLine(start, length, s, width, &lineLength, &next);
    char* line = new char[lineLength + 1];
    memcpy(line, start + s, size_t(lineLength));
    line[lineLength] = 0;
    paragraph->lines[which++] = line;
    s = next;
  }
}
