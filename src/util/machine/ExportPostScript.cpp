// An SGI image into PostScript or Encapsulated PostScript.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "YquImageConverters.h"
#include "gutil.h"

namespace {

// Longer side `longest`, the other in proportion (integer division).
void reduced(int width, int height, int longest, int& w, int& h) {
  // 1000 x 500 with a longest side of 250 gives 250 x 125. A very thin image such as 10000 x 10
  // would come out 0 high, hence the minimum of 1. Images smaller than `longest` are enlarged.
  if (width >= height) {
    w = longest;
    h = std::max(1, int(long(height) * longest / width));
  } else {
    h = longest;
    w = std::max(1, int(long(width) * longest / height));
  }
}

bool writePreview(FILE* out, IMAGE* image) {
  int w, h;
  reduced(image->xsize, image->ysize, 250, w, h);
  unsigned char* picture = greypicture(image, w, h);
  if (!picture) return false;
  // The last number is the count of preview lines, one for each row, so the loop below must write
  // exactly one line per row.
  fprintf(out, "%%%%BeginPreview: %d %d %d %d\n", w, h, 1, h);
  // One bit per pixel, rounded up to whole bytes: 250 pixels take 32 bytes, or 64 hex digits.
  std::vector<unsigned char> bits(size_t(w + 7) / 8);
  for (int y = 0; y < h; y++) {
    dithertobits(picture + size_t(y) * size_t(w), w, y, bits.data());
    // The percent sign makes the row a comment for a PostScript interpreter.
    fputs("% ", out);
    for (unsigned char b : bits) fprintf(out, "%02x", b);
    putc('\n', out);
  }
  fputs("%%EndPreview\n", out);
  free(picture);
  return true;
}

// Printers without colorimage show the interleaved 8-bit colour data grey.
const char* const BW_FALLBACK =
    "systemdict /colorimage known not {\n"
    "  /colorimage {\n"
    "    pop pop /bwproc exch def\n"
    "    { bwproc dup length 3 idiv string 0 1 2 index length 1 sub {\n"
    "        2 index 1 index 3 mul 3 getinterval aload pop\n"
    "        29 mul exch 150 mul add exch 77 mul add 256 idiv\n"
    "        2 index 3 1 roll put } for exch pop } image\n"
    "  } def\n"
    "} if\n";

}  // namespace

int topsWith(const char* input, const char* output, const YquPsSettings& s) {
  IMAGE* image = input ? iopen(input, "r") : nullptr;
  if (!image) {
    fputs("tops: can't open input image file\n", stderr);
    return 0;
  }
  int bits = s.bitsPerSample;
  // Tested before the output is opened, so a bad setting leaves an existing file as it was.
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
    fputs("tops: bits per pixel must be 1, 2, 4, or 8\n", stderr);
    iclose(image);
    return 0;
  }
  FILE* out = output ? fopen(output, "wb") : nullptr;
  if (!out) {
    fprintf(stderr, "tops: can't open output file %s\n", output ? output : "(null)");
    iclose(image);
    return 0;
  }
  int width = image->xsize, height = image->ysize;

  // Placement: the margin corner and the image's size on the page.
  double left = s.leftMargin * 72.0, bottom = s.bottomMargin * 72.0;
  double areaWidth = s.pageWidth * 72.0, areaHeight = s.pageHeight * 72.0;
  double sx, sy;
  // Without a resolution in both directions the image is fitted into the page area. At aspect 1,
  // 800 x 600 in an area of 576 x 720 points has the ratio 0.75 against 1.25, so the width fills
  // the area and the height becomes 432.
  if (s.xResolution <= 0 || s.yResolution <= 0) {
    double imageAspect = height * s.aspect / width;
    if (imageAspect < areaHeight / areaWidth) {
      sx = areaWidth;
      sy = areaWidth * imageAspect;
    } else {
      sy = areaHeight;
      sx = areaHeight / imageAspect;
    }
  } else {
    // There are 72 points to the inch: 600 pixels at 300 per inch take 144 points.
    sx = width * 72.0 / s.xResolution;
    sy = height * 72.0 / s.yResolution * s.aspect;
  }
  // The bounding box needs whole points. The size is taken again from the rounded corners, so that
  // the drawn image fills exactly the box that is announced.
  int llx = int(left + 0.499), lly = int(bottom + 0.499);
  int urx = int(left + sx + 0.499), ury = int(bottom + sy + 0.499);
  sx = urx - llx;
  sy = ury - lly;

  bool ok = true;
  if (s.encapsulated) {
    fprintf(out, "%%!PS-Adobe-2.0 EPSF-1.2\n%%%%Creator: tops on IRIS workstation\n");
    fprintf(out, "%%%%BoundingBox: %d %d %d %d\n%%%%EndComments\n", llx, lly, urx, ury);
    if (s.preview) ok = writePreview(out, image);
  } else {
    fprintf(out, "%%!\ngsave\n{} settransfer\n");
    fprintf(out, "%f %f {dup mul exch dup mul add 1 exch sub} setscreen\n", s.screenFrequency,
            s.screenAngle);
  }
  if (s.colourMode != 1 && s.components == 1) fputs(BW_FALLBACK, out);
  // Moves and scales the unit square onto the box.
  fprintf(out, "gsave\n%f %f translate\n%f %f scale\n", double(llx), double(lly), sx, sy);
  if (ok && s.include) {
    int w, h;
    reduced(width, height, 50, w, h);
    unsigned char* placeholder = greypicture(image, w, h);
    fprintf(out, "( SGIImageIncludeBegin %s ) pop\n", output);
    ok = placeholder && greybytestops(out, placeholder, w, h, 8, s.binary) == 0;
    fprintf(out, "( SGIImageIncludeEnd %s ) pop\n", output);
    // greypicture may have returned null; free accepts that.
    free(placeholder);
  } else if (ok) {
    // Mode 2 writes RGB and mode 3 CMYK, each as one component unless the full number is set;
    // other modes write grey.
    if (s.colourMode == 2)
      ok = torgbps(out, image, bits, s.components == 3 ? 3 : 1, s.binary) == 0;
    else if (s.colourMode == 3)
      ok = tocmykps(out, image, bits, s.components == 4 ? 4 : 1, s.binary) == 0;
    else
      ok = tobwps(out, image, bits, s.binary) == 0;
  }
  fputs("grestore\n", out);
  // The second grestore pairs with the gsave of the page header, which the encapsulated form
  // doesn't write.
  fputs(s.encapsulated ? "\n" : "grestore\n\nshowpage\n", out);
  iclose(image);
  if (fclose(out) != 0) ok = false;
  if (!ok) fputs("tops: error converting the image\n", stderr);
  return ok;
}

int tops(const char* input, const char* output, YquImageRec*) {
  return topsWith(input, output, YquPsSettings());
}
