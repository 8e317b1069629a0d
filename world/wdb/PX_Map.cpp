/*
 * Holds an image as packed bytes, row after row, and loads, saves and rescales it. load copies the
 * URL's data to a temporary file, lets the pixmap calls decode it and falls back to a 4 x 4 dummy
 * on failure. resize filters rows, then columns, with weights that contributions works out once
 * for each axis; texture_align uses it to bring both sides to powers of two.
 */
#include "PX_Map.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Std_GC.h"
#include "Std_URL.h"
#include "pix_support.h"
#include "wdb_scratch.h"

namespace {

// ---- filters

float box_filter(float x) { return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f; }

float triangle_filter(float x) {
  float t = x < 0 ? -x : x;
  return t < 1.0f ? 1.0f - t : 0.0f;
}

// Three parabolas that join at height 0.5 where x is -0.5 or 0.5, with 0.75 at the centre and 0
// from 1.5 outwards.
float bell_filter(float x) {
  double t = x;
  if (t < -1.5) return 0.0f;
  if (t < -0.5) return static_cast<float>(0.5 * (t + 1.5) * (t + 1.5));
  if (t < 0.5) return static_cast<float>(0.75 - t * t);
  if (t < 1.5) return static_cast<float>(0.5 * (t - 1.5) * (t - 1.5));
  return 0.0f;
}

// Two cubic pieces that meet at 1/6 where the distance is 1, falling from 2/3 at the centre to 0
// at 2.
float bspline_filter(float x) {
  double t = x < 0 ? -static_cast<double>(x) : x;
  if (t < 1.0) return static_cast<float>(0.5 * t * t * t - t * t + 2.0 / 3.0);
  if (t < 2.0) {
    double u = 2.0 - t;
    return static_cast<float>(u * u * u / 6.0);
  }
  return 0.0f;
}

// ---- resampling

struct Contribution {
  int source;
  float weight;
};
typedef std::vector<std::vector<Contribution>> Contributions;

// Source index j reflected at both borders, then kept inside 0..n-1 for the
// filters that reach further than the image is wide.
int reflect(int j, int n) {
  // With n = 4, -1 becomes 1 and 4 becomes 3; -6 becomes 6, which is still outside, and ends at 3.
  if (j < 0) j = -j;
  else if (j >= n) j = 2 * n - j - 1;
  if (j < 0) return 0;
  if (j >= n) return n - 1;
  return j;
}

// For each of m destination positions, the source positions (of n) that
// contribute and their weights.
Contributions contributions(int n, int m, PX_Filter filter, int filter_width) {
  Contributions list(static_cast<size_t>(m));
  float scale = static_cast<float>(m) / static_cast<float>(n);
  bool shrinking = scale < 1.0f;
  // When shrinking, the filter is widened so that it averages over more sources. From 8 to 4,
  // scale is 0.5 and stretch is 2; with a filter_width of 3 reach is 6, so position 1 has centre 2
  // and looks at sources -4 to 8. Dividing each weight by stretch keeps their sum near 1.
  float stretch = shrinking ? 1.0f / scale : 1.0f;
  float reach = shrinking ? static_cast<float>(filter_width) / scale : static_cast<float>(filter_width);
  for (int i = 0; i < m; ++i) {
    float centre = static_cast<float>(static_cast<double>(i) / static_cast<double>(scale));
    int left = static_cast<int>(std::ceil(centre - reach));
    int right = static_cast<int>(std::floor(centre + reach));
    for (int j = left; j <= right; ++j) {
      float weight = filter((centre - static_cast<float>(j)) / stretch) / stretch;
      list[static_cast<size_t>(i)].push_back({reflect(j, n), weight});
    }
  }
  return list;
}

unsigned char to_byte(float sum) {
  // Clamps, then drops the fraction: 254.9 becomes 254.
  if (sum >= 255.0f) return 255;
  if (sum < 0.0f) return 0;
  return static_cast<unsigned char>(sum);
}

unsigned char* new_pixels(int w, int h, int c) {
  // The factors are widened before multiplying so that the product is not formed in int; an empty
  // image still asks for one byte.
  size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(c);
  return static_cast<unsigned char*>(std_gc_alloc(n > 0 ? n : 1, GCAtomic));
}

}  // namespace

// ---- the map

PX_Map::PX_Map(int w, int h, int c) : width(0), height(0), components(0), pixels(nullptr) {
  allocate(w, h, c);
}

PX_Map::PX_Map(Std_URL* url, int c) : width(0), height(0), components(0), pixels(nullptr) {
  load(url, c);
}

PX_Map::PX_Map(const char* url_text, int c) : width(0), height(0), components(0), pixels(nullptr) {
  Std_URL* url = new Std_URL(url_text ? url_text : "");
  load(url, c);
  delete url;
}

void PX_Map::allocate(int w, int h, int c) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  components = c > 0 ? c : 0;
  pixels = new_pixels(width, height, components);
}

void PX_Map::load_error(const char* reason, int c) {
  fprintf(stderr, "PX_Map: LOAD ERROR - %s\n", reason);
  fputs("PX_Map: CREATING DUMMY IMAGE\n", stderr);
  // A load that fails still leaves a map with a size; a c of 0 becomes one component here.
  allocate(4, 4, c <= 1 ? 1 : c);
}

void PX_Map::load(Std_URL* url, int c) {
  // 0 stands for the number of components in the file, and values outside 0 to 4 are treated
  // likewise.
  if (c < 0 || c > 4) c = 0;
  if (url == nullptr) return load_error("Unable to get url", c);
  url->open();
  if (!url->is_open()) return load_error("Unable to get url", c);

  // Every image passes through a local copy that the image library opens.
  char path[4096];
  FILE* copy = wdb_create_temp("PXMAP", path, sizeof path);
  if (copy == nullptr) {
    url->close();
    return load_error("Unable to open local tmpfile", c);
  }
  FILE* in = url->get_file();
  char block[4096];
  size_t got;
  // fread returns 0 at the end and on an error alike; ferror tells them apart below and has to be
  // asked before the stream is closed.
  while ((got = fread(block, 1, sizeof block, in)) > 0) {
    if (fwrite(block, 1, got, copy) != got) {
      fclose(copy);
      url->close();
      unlink(path);
      return load_error("Problem writing to tmpfile", c);
    }
  }
  bool read_failed = ferror(in) != 0;
  // The last buffered bytes are written by fclose, so a full disk may show up here first.
  bool write_failed = fclose(copy) != 0;
  url->close();
  if (write_failed) {
    unlink(path);
    return load_error("Problem writing to tmpfile", c);
  }
  if (read_failed) {
    unlink(path);
    return load_error("Problem reading from url", c);
  }
  if (!pixmap_open_read(path)) {
    unlink(path);
    return load_error("Image not found", c);
  }

  int channels = c != 0 ? c : (pixmap_zsize() > 4 ? 4 : pixmap_zsize());
  allocate(pixmap_xsize(), pixmap_ysize(), channels);
  if (pixels == nullptr) {
    pixmap_close();
    unlink(path);
    return load_error("Not enough memory for the image", c);
  }
  pixmap_load(pixels, components, width * components);
  pixmap_close();
  unlink(path);
}

bool PX_Map::save(const char* file_name) const {
  if (pixmap_open_write(file_name, width, height, components) == nullptr) {
    pixmap_save(pixels, width * components);  // says that nothing is open
    return false;
  }
  int written = pixmap_save(pixels, width * components);
  // Closed even when the save failed, so both results are taken before they are combined.
  int closed = pixmap_close();
  return written == 0 && closed == 0;
}

void PX_Map::get_row_in(unsigned char* out, int y) const {
  size_t row = static_cast<size_t>(width) * static_cast<size_t>(components);
  memcpy(out, pixels + static_cast<size_t>(y) * row, row);
}

void PX_Map::get_column_in(unsigned char* out, int x) const {
  for (int y = 0; y < height; ++y)
    for (int k = 0; k < components; ++k) *out++ = get_pixel_component(x, y, k);
}

PX_Filter PX_Map::get_box_filter() { return box_filter; }
PX_Filter PX_Map::get_triangle_filter() { return triangle_filter; }
PX_Filter PX_Map::get_bell_filter() { return bell_filter; }
PX_Filter PX_Map::get_bspline_filter() { return bspline_filter; }

void PX_Map::resize(int new_width, int new_height, PX_Filter filter, int filter_width) {
  if (new_width < 1 || new_height < 1 || width < 1 || height < 1 || components < 1) return;
  if (filter == nullptr) filter = get_default_filter();
  const int c = components;

  // Rows first, into new_width x height.
  unsigned char* middle = new_pixels(new_width, height, c);
  // Both buffers are obtained before the map is touched, so a shortage of memory leaves the image
  // as it was.
  unsigned char* result = new_pixels(new_width, new_height, c);
  if (middle == nullptr || result == nullptr) {
    std_gc_free(middle);
    std_gc_free(result);
    fputs("PX_Map: not enough memory to resize the image\n", stderr);
    return;
  }
  Contributions across = contributions(width, new_width, filter, filter_width);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<size_t>(y) * width * c;
    unsigned char* out = middle + static_cast<size_t>(y) * new_width * c;
    for (int x = 0; x < new_width; ++x)
      for (int k = 0; k < c; ++k) {
        float sum = 0.0f;
        for (const Contribution& p : across[static_cast<size_t>(x)])
          sum += p.weight * static_cast<float>(row[p.source * c + k]);
        out[x * c + k] = to_byte(sum);
      }
  }

  // Then columns, into new_width x new_height.
  Contributions down = contributions(height, new_height, filter, filter_width);
  size_t row_bytes = static_cast<size_t>(new_width) * c;
  for (int x = 0; x < new_width; ++x)
    for (int y = 0; y < new_height; ++y)
      for (int k = 0; k < c; ++k) {
        float sum = 0.0f;
        for (const Contribution& p : down[static_cast<size_t>(y)])
          sum += p.weight * static_cast<float>(middle[p.source * row_bytes + x * c + k]);
        result[y * row_bytes + x * c + k] = to_byte(sum);
      }

  std_gc_free(middle);
  std_gc_free(pixels);
  pixels = result;
  width = new_width;
  height = new_height;
}

void PX_Map::texture_align() {
  if (width < 1 || height < 1) return;
  float lw = static_cast<float>(std::log(static_cast<float>(width)) / std::log(2.0f));
  float lh = static_cast<float>(std::log(static_cast<float>(height)) / std::log(2.0f));
  float rw = std::floor(lw + 0.5f), rh = std::floor(lh + 0.5f);
  // Width 100 has a logarithm of about 6.64, rounds to 7 and becomes 128; 90 gives 6.49 and
  // becomes 64. The tolerance lets an exact power of two through despite rounding. Skipping the
  // resize matters, as the bell filter mixes neighbours (0.125, 0.75, 0.125) even at an unchanged
  // size.
  if (std::fabs(lw - rw) > 0.0001f || std::fabs(lh - rh) > 0.0001f)
    resize(static_cast<int>(std::pow(2.0f, rw)), static_cast<int>(std::pow(2.0f, rh)),
           get_bell_filter(), 3);
}
