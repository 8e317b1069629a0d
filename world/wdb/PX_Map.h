// The in-memory image of a texture: width x height pixels of one to four
// 8-bit channels (luminance; luminance, alpha; red, green, blue; red, green,
// blue, alpha), row 0 first as in the SGI image file (the bottom row). Loads
// from any URL, falling back to a 4 x 4 dummy image; resamples with a choice
// of filters; saves as a run-length SGI image file.
#pragma once

#include "Std_Obj.h"

class Std_URL;

// A reconstruction filter: weight at a signed distance in source pixels.
typedef float (*PX_Filter)(float distance);

class PX_Map : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(PX_Map, "PX_Map", Std_Obj)

  // An empty map; its pixels are allocated but not set.
  PX_Map(int width, int height, int components);
  // Loads the image; components 0 takes the file's own channel count, 1 to
  // 4 convert to that many. The caller keeps the URL.
  PX_Map(Std_URL* url, int components);
  PX_Map(const char* url_text, int components);

  // Never fails: on any problem the map becomes the dummy image.
  void load(Std_URL* url, int components);
  // Reports the reason on the standard error and becomes the dummy image.
  void load_error(const char* reason, int components);
  // Writes a run-length SGI image file, one byte a channel. False (after a
  // message on the standard error) when the file could not be written.
  bool save(const char* file_name) const;

  int get_width() const { return width; }
  int get_height() const { return height; }
  int get_component() const { return components; }
  unsigned char* get_pixels() const { return pixels; }

  // width x components bytes of row y.
  void get_row_in(unsigned char* out, int y) const;
  // height x components bytes: the pixels of column x from row 0 upwards.
  void get_column_in(unsigned char* out, int x) const;
  // No range test: 0 <= x < width, 0 <= y < height, 0 <= k < components.
  unsigned char get_pixel_component(int x, int y, int k) const {
    return pixels[(y * width + x) * components + k];
  }
  void put_pixel_component(unsigned char v, int x, int y, int k) {
    pixels[(y * width + x) * components + k] = v;
  }

  static PX_Filter get_box_filter();
  static PX_Filter get_triangle_filter();
  static PX_Filter get_bell_filter();
  static PX_Filter get_bspline_filter();
  static PX_Filter get_default_filter() { return get_triangle_filter(); }
  static int get_default_filter_width() { return 3; }

  // Resamples in place to new_width x new_height (two filtered passes).
  void resize(int new_width, int new_height, PX_Filter filter, int filter_width);
  void resize(int new_width, int new_height) {
    resize(new_width, new_height, get_default_filter(), get_default_filter_width());
  }
  // Resizes to the nearest powers of two unless both sides are already.
  void texture_align();

 private:
  void allocate(int w, int h, int c);

  int width;
  int height;
  int components;
  unsigned char* pixels;
};
