/*
 * Builds a scene of five boxes that spin in place and five that also fly, and keeps it in global
 * arrays shared by the builders, the D key and the view's destructor. The first initial update
 * makes the channel, then the boxes, then the mouse sensor, which needs the channel. After that
 * the kernel drives the scene through the colour and spring callbacks. Every position, axis, speed
 * and colour comes from one random sequence, so the order of the draws decides the picture.
 */
#include "Tutor3.h"

#include "win32/crt.h"

spinningBox* spinningBoxes[5];
movingSpinningBox* movingBoxes[5];
int drawModeFlag = 0;

namespace {
// Whole numbers from -5 to 4: a draw ending in 7 gives 2, one ending in 0 gives -5.
float randomOffset() { return float(tvwin::rand() % 10 - 5); }
}  // namespace

movingSpinningBox::movingSpinningBox() : spinningBox(0.02f, 0, 0.5f, 0.5f, 0.5f) {
  timeStep = 0.1;
  // Both bases must work on one geometry, so that the box that spins is also the one that flies.
  setGeometry(spinningBox::geometry);
}

void makeSpinningBoxes() {
  for (spinningBox*& box : spinningBoxes) {
    int axis = tvwin::rand() % 3;
    box = new spinningBox(0.17f, axis, 1, 1, 1);
    // Drawn in separate statements because C++ leaves the evaluation order of call arguments open,
    // which could swap the coordinates.
    float x = randomOffset();
    float y = randomOffset();
    float z = randomOffset();
    box->geometry->setPosition(x, y, z);
  }
  addTimedCallback(spinningBoxes[0]->geometry, randomColorCallback, 10, 1);
}

void makeMovingBoxes() {
  for (movingSpinningBox*& box : movingBoxes) {
    box = new movingSpinningBox;
    float x = randomOffset();
    float y = randomOffset();
    float z = randomOffset();
    box->spinningBox::geometry->setPosition(x, y, z);
    // The spring reads the mover's own position, so it must start equal to the geometry's.
    box->setPosition(x, y, z);
    float vx = randomOffset() * 0.2f;
    float vy = randomOffset() * 0.2f;
    float vz = randomOffset() * 0.2f;
    box->setVelocity(vx, vy, vz);
  }
}

int randomColorCallback(void* geometry) {
  float r = float(tvwin::rand() % 10) * 0.1f;
  float g = float(tvwin::rand() % 10) * 0.1f;
  float b = float(tvwin::rand() % 10) * 0.1f;
  static_cast<geometryClass*>(geometry)->setColor(r, g, b, 1);
  return 0;
}

// A spring without damping: at x = -4 the acceleration is +1, and at the origin it is 0.
void springCallback(movingObjectClass* object) {
  object->setAcceleration(-0.25f * object->position[0], -0.25f * object->position[1],
                          -0.25f * object->position[2]);
}

IMPLEMENT_DYNCREATE(Ctutor3Doc, CDemoDoc)
IMPLEMENT_DYNCREATE(Ctutor3View, CDemoView)

void Ctutor3View::OnInitialUpdate() {
  if (!m_channel) {
    m_channel = new channelClass(GetSafeHwnd(), 1);
    makeSpinningBoxes();
    makeMovingBoxes();
    // The kernel's callbacks take the function alone; the universe is the
    // current one in any case.
    addMovingObjectCallback(springCallback);
  }
  if (!m_sensor) {
    m_sensor = new mouseSensorClass(GetSafeHwnd(), 2, 2);
    m_sensor->attachChannel(m_channel);
    m_channel->setPosition(0, 0, 20);
  }
  CDemoView::OnInitialUpdate();
}

void Ctutor3View::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CDemoView::OnKeyDown(nChar, nRepCnt, nFlags);
  // Before the first initial update the arrays hold null pointers, so the key must not reach the
  // loop.
  if (nChar != 68 || !m_channel) return;
  drawModeFlag = !drawModeFlag;
  for (int i = 0; i < 5; ++i)
    for (spinningBox* box : {spinningBoxes[i], static_cast<spinningBox*>(movingBoxes[i])}) {
      if (drawModeFlag) box->geometry->setDrawModeFlags(64);
      else box->geometry->clearDrawModeFlags(64);
    }
}

Ctutor3View::~Ctutor3View() {
  delete m_sensor;
  if (!m_channel) return;
  for (int i = 0; i < 5; ++i) {
    delete spinningBoxes[i];
    delete movingBoxes[i];
    // The arrays outlive the view, so they must not keep pointers to deleted boxes.
    spinningBoxes[i] = nullptr;
    movingBoxes[i] = nullptr;
  }
}

const DemoProgram& tutor3Program() {
  // Built at the first call, so a global object in another source file can use it during start-up.
  static const DemoProgram program = {
      "tutor3",
      RUNTIME_CLASS(Ctutor3Doc),
      RUNTIME_CLASS(Ctutor3View),
      {"tutor3", "tutor3\n\nVRML\nVRML Files (*.wrl)\n.WRL\ntutor3.Document\nVRML Document", true,
       "&About tutor3...", "About tutor3", "tutor3 Version 1.0", 40, 10, 119, 8}};
  return program;
}
