/*
 * Builds nine coloured spinning boxes and a marker that trails box 9, and lets two keys link and
 * unlink the boxes. The view's first update creates the channel, then the sensor that needs it,
 * then the mobile; later key presses reach onHierarchyKey, which changes the parent links. The
 * objects live in globals, so there is one mobile per program, and a non-null mobileBoxes[0] means
 * it exists. The view's destructor takes it down and clears those pointers.
 */
#include "Korru.h"

spinningBox* mobileBoxes[9];
geometryClass* mobileMarker = nullptr;
markerFollower* mobileFollower = nullptr;
int mobileAttached = 0;

namespace {

struct boxRow {
  float size;
  float axis;  // given as a float, truncated
  float angle;
  float color[4];
  float position[3];
};

// Row order fixes the numbering: box 1 is the centre, 2, 4, 6 and 8 are the arms, and each arm's
// tip is the next number. Positions are world positions, applied before any box has a parent.
const boxRow kMobile[9] = {
    {1, 1, 0.017f, {1, 0, 0, 1}, {0, 0, 0}},         {0.5f, 0, -0.017f, {0, 1, 0, 1}, {2, 0, 0}},
    {0.25f, 2, 0.017f, {0, 1, 0, 1}, {2, 0.5f, 0}},   {0.5f, 0, 0.017f, {0, 0, 1, 1}, {-2, 0, 0}},
    {0.25f, 2, -0.017f, {0, 0, 1, 1}, {-2, 0.5f, 0}}, {0.5f, 2, -0.017f, {1, 0, 1, 1}, {0, 0, 2}},
    {0.25f, 2, 0.017f, {1, 0, 1, 1}, {0, 0.5f, 2}},   {0.5f, 2, 0.017f, {0, 1, 1, 1}, {0, 0, -2}},
    {0.25f, 2, 0.017f, {0, 1, 1, 1}, {0, 0.5f, -2}},
};

// Numbers start at 1, so box(9) is mobileBoxes[8].
geometryClass* box(int number) { return mobileBoxes[number - 1]->geometry; }

void attachArms() {
  for (int arm : {2, 4, 6, 8}) box(1)->addChild(box(arm));
  for (int arm : {2, 4, 6, 8}) box(arm)->addChild(box(arm + 1));
}

void detachArms() {
  for (int arm : {2, 4, 6, 8}) box(1)->removeChild(box(arm));
  for (int arm : {2, 4, 6, 8}) box(arm)->removeChild(box(arm + 1));
}

}  // namespace

markerFollower::markerFollower(geometryClass* target_, const float offset_[3], geometryClass* marker_)
    : frameObjectClass(1, 1), target(target_), marker(marker_) {
  for (int k = 0; k < 3; ++k) offset[k] = offset_[k];
}

// p ends as the world position of the offset point. The marker has no parent, so that position and
// the target's world orientation can be set on it directly.
void markerFollower::update() {
  float p[3];
  target->localToWorld(offset, p);
  target->worldToLocal(p, p);
  target->localToWorld(p, p);
  marker->setPosition(p[0], p[1], p[2]);
  quatClass q;
  target->getWorldOrientation(q);
  marker->setOrientation(q);
}

void buildMobile() {
  for (int i = 0; i < 9; ++i) {
    const boxRow& row = kMobile[i];
    mobileBoxes[i] = new spinningBox(row.angle, int(row.axis), row.size, row.size, row.size);
    mobileBoxes[i]->geometry->setColor(row.color[0], row.color[1], row.color[2], row.color[3]);
    mobileBoxes[i]->geometry->setPosition(row.position[0], row.position[1], row.position[2]);
  }
  mobileMarker = new geometryClass(0.05f, 0.05f, 0.05f, 1, 1);
  mobileMarker->setColor(1, 1, 1, 1);
  const float offset[3] = {-0.125f, -0.1255f, -0.125f};
  // Needs box 9 and the marker to exist already, since the follower only keeps their pointers.
  mobileFollower = new markerFollower(box(9), offset, mobileMarker);
  for (int arm : {2, 4, 6, 8}) box(arm)->addChild(box(arm + 1));
  for (int arm : {2, 4, 6, 8}) box(1)->addChild(box(arm));
  mobileAttached = 1;
}

void onHierarchyKey(UINT key) {
  // The flag makes repeated presses harmless: a linked box is not added twice, nor a loose one
  // removed.
  if (key == 65 && !mobileAttached) {
    mobileAttached = 1;
    attachArms();
  } else if (key == 66 && mobileAttached) {
    mobileAttached = 0;
    detachArms();
  }
}

IMPLEMENT_DYNCREATE(CKorruDoc, CDemoDoc)
IMPLEMENT_DYNCREATE(CKorruView, CDemoView)

void CKorruView::OnInitialUpdate() {
  CDemoView::OnInitialUpdate();
  // The null tests let this function run again without creating a second channel, sensor or
  // mobile.
  if (!m_channel) {
    m_channel = new channelClass(GetSafeHwnd(), 1);
    m_channel->setNearDistance(0.001f);
  }
  if (!m_sensor) {
    m_sensor = new mouseSensorClass(GetSafeHwnd(), 2, 2);
    m_sensor->attachChannel(m_channel);
    m_channel->setPosition(0, 0, 10);
    buildMobile();
  }
}

void CKorruView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CDemoView::OnKeyDown(nChar, nRepCnt, nFlags);
  if (mobileBoxes[0]) onHierarchyKey(nChar);
}

CKorruView::~CKorruView() {
  delete m_sensor;
  delete m_channel;
  if (!mobileBoxes[0]) return;
  // The loop variable is a reference, so the assignment clears the table slot itself.
  for (spinningBox*& b : mobileBoxes) {
    delete b;
    b = nullptr;
  }
  delete mobileFollower;
  delete mobileMarker;
  mobileFollower = nullptr;
  mobileMarker = nullptr;
}

const DemoProgram& korruProgram() {
  // Built on the first call, which makes it usable from the static application object in main.cpp.
  static const DemoProgram program = {
      "korru",
      RUNTIME_CLASS(CKorruDoc),
      RUNTIME_CLASS(CKorruView),
      {"korru", "Quillet Hierarchy Demo\n\nKorru\nKorru Files (*.wrl)\n.WRL\nKorru.Document\nKorru Document",
       false, "&About korru...", "About korru",
       "Quillet Hierarchy Demo\n\nHit 'B' to break hierarchy\nHit 'A' to attach Hierarchy", 36, 9, 119, 38}};
  return program;
}
