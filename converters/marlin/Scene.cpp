// Assembling and writing the scene: the points (mirrored in z as they were
// read), then one separator per surface.
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoLabel.h>

#include "MarlinState.h"
#include "SceneText.h"

namespace marlin {

void assembleScene() {
  if (!coords) {
    coords = new SoCoordinate3;
    coords->ref();
    coords->point.setNum(0);
  }
  root->addChild(coords);

  for (int s = 0; s < nSrfs; s++) {
    SoSeparator* surface = new SoSeparator;
    surface->setName(snames[s]);
    SoLabel* label = new SoLabel;
    label->label = snames[s];
    surface->addChild(label);

    SoSeparator* body = new SoSeparator;
    body->addChild(shapehints[s]);
    body->addChild(materials[s]);
    if (!fcnt.empty() && fcnt[s] != 0) body->addChild(faces[s]);
    if (!lcnt.empty() && lcnt[s] != 0) {
      body->addChild(lines[s]);
      std::fprintf(stderr, "WARNING: added polyline(s) to \"%s\" node\n", snames[s].getString());
    }
    surface->addChild(body);
    root->addChild(surface);
  }
  // The scene alone holds its nodes now, as the text writer wants them.
  releaseReadNodes();
}

void writeScene(std::FILE* stream) {
  if (canWriteSceneText(root)) {
    writeSceneText(root, stream);
    return;
  }
  SoOutput out;
  out.setFilePointer(stream);
  SoWriteAction writer(&out);
  writer.apply(root);
  std::fflush(stream);
}

}  // namespace marlin
