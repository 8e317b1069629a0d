// Reading, sizing, identifying, converting and showing images. The native
// format is the SGI image file; other formats go through the import
// converters into a temporary SGI image, and out through the export
// converters (YquImageConverters.h).
#pragma once

#include "YquImageRec.h"

// A content test (1 when the file is in the row's format) and a converter
// (input path, output path, image record, always null here; 1 on success).
typedef int (*YquImageTest)(const char* file);
typedef int (*YquImageConverter)(const char* input, const char* output, YquImageRec* image);

struct YquImageConvertor {
  const char* extension;
  const char* description;
  YquImageTest test;
  YquImageConverter converter;   // null for rows without converter
};

class YquImageUtil {
 public:
  // The last failure: 0 can't open, 1 output not writable, 2 out of memory,
  // 3 not a readable or convertible image, 4 temporary image failed, 5 grey
  // where colour was asked, 6 larger than kLongestSide on a side. Success
  // leaves it alone.
  static int _errorType;
  // The longest side readImage takes: Inventor's images hold their size in
  // shorts.
  static constexpr int kLongestSide = 32767;

  // Silences the SGI image library's own messages.
  static void initClass();
  // Reads any supported image at its size; with colour set a grey image comes
  // back with 3 channels. The format (null: by content) names an import row.
  static YquImageRec* readImage(const char* file, int colour, const char* format = nullptr);
  // Reads the image scaled to width x height (0 x 0: its own size), into
  // buffer when intoBuffer is set, else into new pixels.
  static YquImageRec* readFittedImage(const char* file, int width, int height, int colour,
                                      int intoBuffer, unsigned char* buffer,
                                      const char* format = nullptr);
  // Writes the record (one plane of width bytes per channel for each row,
  // at most three channels: the pixels hold no more) as an SGI image, or through a temporary one into another format.
  static int saveImage(YquImageRec* image, const char* file, const char* format);
  static int getImageSize(const char* file, int& width, int& height, int& channels);
  // extension and description are 1024-character buffers.
  static int getImageFormat(const char* file, char* extension, char* description);
  static int getImageFormatDescription(const char* extension, char* description);
  // 1 when the file is a readable SGI image.
  static int isInDefaultFormat(const char* file);
  // Converts into an SGI image; returns the import row's extension, or null.
  static const char* convertFrom(const char* input, const char* output, const char* format,
                                 int removeInput);
  // Converts an SGI image into the export row's format.
  static int convertTo(const char* input, const char* output, const char* format,
                       int removeInput);
  // Runs the converter of import row (export flag clear) or export row `row`.
  static int convertFunc(int row, const char* input, const char* output, YquImageRec* image,
                         int exportFlag);
  // Shows the image in the viewer, through a temporary SGI image when needed.
  static void view(const char* file, const char* format);
  // Runs the viewer program "ipaste" on an SGI image.
  static void display(const char* file);
  static const YquImageConvertor* listFromConvertors(int& count);
  static const YquImageConvertor* listToConvertors(int& count);
};
