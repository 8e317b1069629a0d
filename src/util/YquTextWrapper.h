// Cuts a text into paragraphs (runs of line feeds separate them) and each
// paragraph into word-wrapped lines of at most `width` characters.
#pragma once

class YquTextWrapper {
 public:
  struct Paragraph {
    int n_lines = 0;
    char** lines = nullptr;
  };

  YquTextWrapper(const char* text, int width);
  ~YquTextWrapper();
  YquTextWrapper(const YquTextWrapper&) = delete;
  YquTextWrapper& operator=(const YquTextWrapper&) = delete;

  int numParagraphs() const { return n_paragraphs; }
  int numLines(int whichParagraph) const;
  const char* getLine(int paragraph, int line) const;

 private:
  void WordWrap(Paragraph* paragraph, const char* start, int length, int width);

  Paragraph* paragraphs = nullptr;
  int n_paragraphs = 0;
};
