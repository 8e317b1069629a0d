/*
 * Builds the tutor2 scene and the view that shows it. The first initial update makes the channel,
 * the box and then the sensor with its bar; later ones keep them and set the move factor again
 * from the universe's radius.
 */
#include "Tutor2.h"

void buildScene(channelClass* channel) {
  channel->setBackgroundColor(0, 0.5f, 0.5f, 1);
  auto* box = new geometryClass(1, 1, 1, 1, 1);
  box->setPosition(0, 0, -10);
  // The turns are 45 degrees about Y, then 20 degrees about the box's own, already turned X.
  box->rotateOwnAxis(1, 0.7853982f);
  box->rotateOwnAxis(0, 0.3490658f);
}

IMPLEMENT_DYNCREATE(Ctutor2Doc, CDemoDoc)
IMPLEMENT_DYNCREATE(Ctutor2View, CDemoView)

void Ctutor2View::OnInitialUpdate() {
  if (!m_channel) {
    m_channel = new channelClass(GetSafeHwnd(), 1);
    buildScene(m_channel);
  }
  if (!m_sensor) {
    m_sensor = new mouseSensorClass(GetSafeHwnd(), 2, 2);
    m_bar = new geometryClass(0.25f, 2, 0.25f, 1, 1);
    m_bar->setPosition(0, 0, -10);
    m_bar->setColor(1, 0, 0, 1);
    m_sensor->attachGeometry(m_bar);
    for (int axis = 0; axis < 3; ++axis) m_sensor->lockPositionAxis(axis);
  }
  if (universeClass* universe = quilletInstance->getCurrentUniverse())
    m_sensor->setMoveFactor(0.1f * universe->getRadius());
  CDemoView::OnInitialUpdate();
}

Ctutor2View::~Ctutor2View() { delete m_sensor; }

const DemoProgram& tutor2Program() {
  static const DemoProgram program = {
      "tutor2",
      RUNTIME_CLASS(Ctutor2Doc),
      RUNTIME_CLASS(Ctutor2View),
      {"tutor2", "tutor2\n\nVRML\nVRML Files (*.wrl)\n.WRL\ntutor2.Document\nVRML Document", true,
       "&About tutor2...", "About tutor2", "tutor2 Version 1.0", 40, 10, 119, 8}};
  return program;
}
