// Export translator: an Inventor scene (binary or text) of plain nodes
// written as VRML 1.0 text. Called as "VRML.wrl.trn -o OUT IN".
//
// Textures pass through as they are: their file names and inline images
// are copied, the images they name are never read, so an image that
// Inventor's own reader cannot take still reaches the VRML file. An inline
// image that VRML cannot hold is refused, naming its node.
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <cstdio>
#include <string>

#include "CappedIndent.h"
#include "ExportImages.h"
#include "YqnTexture.h"
#include "YqnUtil.h"
#include "tv_outfile.h"

namespace {

const char* const kName = "VRML.wrl.trn";

int usage(FILE* to, int status) {
  fprintf(to, "usage: %s -o OUT IN\n", kName);
  if (to == stdout) fprintf(to, "Writes the Inventor scene IN as the VRML 1.0 file OUT.\n");
  return status;
}

int fail(const std::string& file, const std::string& reason) {
  fprintf(stderr, "%s: %s: %s\n", kName, file.c_str(), reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0))
    return usage(stdout, 0);
  if (argc != 4 || strcmp(argv[1], "-o") != 0) return usage(stderr, 2);
  const std::string out = argv[2], in = argv[3];
  struct stat info;
  if (stat(in.c_str(), &info) != 0) return fail(in, strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail(in, strerror(EISDIR));
  FILE* readable = fopen(in.c_str(), "rb");
  if (!readable) return fail(in, strerror(errno));
  fclose(readable);

  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqnUtil::init();
  YqnTexture::setLoadsImages(false);
  SoNodeList nodes;
  if (!YqnUtil::readFileNodes(in.c_str(), nodes)) return fail(in, "not a readable Inventor scene");

  // An image VRML cannot hold is refused before anything is written.
  for (int i = 0; i < nodes.getLength(); i++) {
    std::string image = unwritableImage(nodes[i]);
    if (!image.empty()) return fail(in, image);
  }

  tvout::OutputFile target;
  std::string reason;
  if (!target.open(out, &reason)) return fail(out, "could not write: " + reason);
  FILE* text = openCappedIndent(target.stream());
  if (!text) return fail(out, std::string("could not write: ") + strerror(errno));
  {
    SoOutput output;
    output.setFilePointer(text);
    output.setHeaderString("#VRML V1.0 ascii");
    SoWriteAction writer(&output);
    for (int i = 0; i < nodes.getLength(); i++) writer.apply(nodes[i]);
  }
  if (fclose(text) != 0) {
    reason = strerror(errno ? errno : EIO);
    target.abandon();
    return fail(out, "could not write: " + reason);
  }
  if (!target.commit(&reason)) return fail(out, "could not write: " + reason);
  return 0;
}
