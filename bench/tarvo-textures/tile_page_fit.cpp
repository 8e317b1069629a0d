// Fits the images of a folder into 32 x 32 tiles as the texture tool's tile
// browser reads a page (entries in the system's order, names beginning with
// "." and folders passed over, at most 41 images), and writes each tile as
// a PPM into OUT. Usage: tile_page_fit IN OUT
#include <dirent.h>

#include <cstdio>
#include <string>

#include "YqlTextureEditor.h"
#include "YquImageUtil.h"
#include "YquSystem.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: tile_page_fit IN OUT\n", stderr);
    return 2;
  }
  YquImageUtil::initClass();
  DIR* dir = opendir(argv[1]);
  if (!dir) return 1;
  int filled = 0;
  unsigned char tile[32 * 32 * 3];
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.' || filled >= 41) continue;
    std::string path = std::string(argv[1]) + "/" + entry->d_name;
    if (YquSystem::isADirectory(path.c_str())) continue;
    int w = 0, h = 0, c = 0;
    std::string format;
    if (!YqlTextureEditor::readScaledImage(path.c_str(), 32, 32, w, h, c, format, tile)) continue;
    filled++;
    std::string out = std::string(argv[2]) + "/" + entry->d_name + ".ppm";
    FILE* f = fopen(out.c_str(), "wb");
    if (!f) return 1;
    fprintf(f, "P6\n32 32\n255\n");
    for (int y = 31; y >= 0; y--) fwrite(tile + y * 32 * 3, 1, 32 * 3, f);
    fclose(f);
  }
  closedir(dir);
  return filled > 0 ? 0 : 1;
}
