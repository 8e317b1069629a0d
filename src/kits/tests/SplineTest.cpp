// Spline pieces and spline sets: Bezier and Catmull-Rom evaluation,
// tessellation layout, pieces, editing and the parameter cache.
#include <gtest/gtest.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>

#include "CaughtMessages.h"
#include "KitInit.h"
#include "YqnSplineArcKit.h"
#include "YqnSplineSetKit.h"

namespace {

// Builds small curves from hand-picked control points, tessellates them and checks the resulting
// points, counts and messages against values worked out by hand. Control points go in through a
// set's control coordinates, a spline covers a range of them by start and count, and tessellation
// writes the drawn points into the set's "coordinate3" part, which tess() exposes. curve() builds
// a set already tessellated; a test that adds splines itself has to call tessellate() before it
// reads points. Sets are reference counted by hand, so a test releases with unref() what curve()
// or its own ref() holds.
class Spline : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Inventor classes must be registered before an
  // instance is made, so no kit may be constructed earlier, for instance in a static object.
  static void SetUpTestSuite() { initKitClasses(); }

  // A curve over the points, one Catmull-Rom spline (or straight).
  static YqnSplineSetKit* curve(std::vector<SbVec3f> points, bool linear = false) {
    // The set comes back with one reference that belongs to the caller. The points are copied into
    // the field, so the vector may go out of scope afterwards.
    SoCoordinate3* ctrl = new SoCoordinate3;
    ctrl->point.setValues(0, (int)points.size(), points.data());
    YqnSplineSetKit* set = new YqnSplineSetKit(ctrl, 1, linear);
    set->ref();
    return set;
  }
  // TRUE creates the part if it is not there yet, so this also works before the first
  // tessellation. The result refers to the live field, not a copy: writing to it changes the set,
  // and a later tessellation changes what it shows.
  static SoMFVec3f& tess(YqnSplineSetKit* set) {
    return ((SoCoordinate3*)set->getPart("coordinate3", TRUE))->point;
  }
};

TEST_F(Spline, BinomialRowsAndHornerEnds) {
  // Row n holds the n + 1 coefficients of degree n. Such small whole numbers are exact in a float,
  // so they can be compared for equality.
  const float row4[] = {1, 4, 6, 4, 1}, row5[] = {1, 5, 10, 10, 5, 1};
  for (int k = 0; k <= 4; k++) EXPECT_EQ(YqnSplineBezKit::getBinomRow(4)[k], row4[k]);
  for (int k = 0; k <= 5; k++) EXPECT_EQ(YqnSplineBezKit::getBinomRow(5)[k], row5[k]);
  SbVec3f net[4] = {SbVec3f(0, 0, 0), SbVec3f(1, 2, 0), SbVec3f(2, 2, 0), SbVec3f(3, 0, 0)};
  SbVec3f out;
  // Within about 1e-7 of an end the result must be the end point itself. Plain evaluation here
  // would give x near 3e-7 instead of 0, and the exact comparison would fail.
  YqnSplineBezKit::evalHornBez(4, net, 1e-7f, out);
  EXPECT_EQ(out, net[0]);
  YqnSplineBezKit::evalHornBez(4, net, 0.9999999f, out);
  EXPECT_EQ(out, net[3]);
  // The middle of a cubic weighs its points 1, 3, 3, 1 over 8: x = (0 + 3 + 6 + 3) / 8 = 1.5 and y
  // = (0 + 6 + 6 + 0) / 8 = 1.5.
  YqnSplineBezKit::evalHornBez(4, net, 0.5f, out);
  EXPECT_NEAR(out[0], 1.5f, 1e-6);
  EXPECT_NEAR(out[1], 1.5f, 1e-6);
}

TEST_F(Spline, CatmullRomThroughThreePointsAtFourSteps) {
  std::vector<SbVec3f> points = {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(3, 0, 0)};
  YqnSplineSetKit* set = curve(points);
  ASSERT_EQ(set->getNumSplines(), 1);
  YqnSplineKit* spline = set->getSpline(0);
  EXPECT_TRUE(spline->isOfType(YqnSplineCatRomKit::getClassTypeId()));
  EXPECT_EQ(((YqnSplineBezKit*)spline)->order.getValue(), 4);
  // Two segments of four steps share their joint: 2 * 4 + 1 = 9 points. Control point i therefore
  // lies at index 4 * i, and must be hit exactly.
  ASSERT_EQ(tess(set).getNum(), 9);
  EXPECT_EQ(tess(set)[0], points[0]);
  EXPECT_EQ(tess(set)[4], points[1]);
  EXPECT_EQ(tess(set)[8], points[2]);
  // Curved, not straight, between the control points.
  EXPECT_GT(tess(set)[2][1], 0.5f * (points[0][1] + points[1][1]) + 1e-3f);
  // One step per segment is straight again.
  spline->numTessSteps = 1;
  set->tessellate(nullptr);
  EXPECT_EQ(tess(set).getNum(), 3);
  // getNumTessSteps() counts the steps of the whole spline, here two segments of one step, whereas
  // the field numTessSteps holds the steps of a single segment.
  EXPECT_EQ(spline->getNumTessSteps(), 2);
  set->unref();
}

TEST_F(Spline, CollinearPointsStayOnTheLineAndNewKitsHaveTheirOrders) {
  YqnSplineSetKit* set = curve({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0),
                                SbVec3f(3, 0, 0)});
  // Strictly growing x rules out overshoot: the curve may not turn back on itself near a control
  // point, nor repeat a point where two segments meet.
  for (int i = 0; i < tess(set).getNum(); i++) {
    EXPECT_NEAR(tess(set)[i][1], 0, 1e-6);
    if (i > 0) EXPECT_GT(tess(set)[i][0], tess(set)[i - 1][0]);
  }
  set->unref();
  YqnSplineBezKit* bez = new YqnSplineBezKit;
  bez->ref();
  EXPECT_EQ(bez->order.getValue(), 2);
  bez->numCtrlPts = 4;
  // Four points have three gaps, and a new kit takes one step for each.
  EXPECT_EQ(bez->getNumTessSteps(), 3);
  bez->unref();
}

TEST_F(Spline, ClosedCurveIsSmoothThroughItsJoint) {
  std::vector<SbVec3f> square = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(1, 1, 0),
                                 SbVec3f(0, 1, 0), SbVec3f(0, 0, 0)};
  YqnSplineSetKit* set = curve(square);
  SbVec3f a, b;
  YqnSplineKit* spline = set->getSpline(0);
  // The last argument receives the tangent. The first and last points coincide, so the tangent at
  // the start of segment 0 must equal the one at the end of segment 3.
  spline->evalPoint(0, 0.0f, nullptr, &a);
  spline->evalPoint(3, 1.0f, nullptr, &b);
  EXPECT_NEAR((a - b).length(), 0, 1e-5);
  set->unref();
  // A gap of 0.01 already makes the curve open: its ends then get tangents of their own, which
  // differ clearly.
  square.back() = SbVec3f(0.01f, 0, 0);
  set = curve(square);
  set->getSpline(0)->evalPoint(0, 0.0f, nullptr, &a);
  set->getSpline(0)->evalPoint(3, 1.0f, nullptr, &b);
  EXPECT_GT((a - b).length(), 0.1f);
  set->unref();
}

TEST_F(Spline, ArcSplineTessellatesAsCatmullRomAndClearsItsFlag) {
  std::vector<SbVec3f> points = {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(3, 0, 0)};
  YqnSplineSetKit* plain = curve(points);
  SoCoordinate3* ctrl = new SoCoordinate3;
  ctrl->point.setValues(0, 3, points.data());
  YqnSplineSetKit* set = new YqnSplineSetKit(ctrl, 0, 0);
  set->ref();
  YqnSplineArcKit* arc = new YqnSplineArcKit;
  // A spline added by hand does not learn its size from the coordinates, so the count is set
  // before tessellating.
  arc->numCtrlPts = 3;
  set->addSpline(arc);
  set->tessellate(nullptr);
  EXPECT_EQ(arc->isArc.getValue(), 0);
  ASSERT_EQ(tess(set).getNum(), tess(plain).getNum());
  // Equality is exact, so the arc kit has to go through the same arithmetic as the Catmull-Rom
  // spline, not merely come close to it.
  for (int i = 0; i < tess(set).getNum(); i++) EXPECT_EQ(tess(set)[i], tess(plain)[i]);
  set->unref();
  plain->unref();
}

TEST_F(Spline, EvalByLengthHalvesTheSegment) {
  // The gap before the tested segment is 0.2 and the segment itself spans about 3.4, so the speed
  // along it is uneven and half the parameter is not half the length.
  YqnSplineSetKit* set = curve({SbVec3f(0, 0, 0), SbVec3f(0.2f, 0, 0), SbVec3f(3, 2, 0),
                                SbVec3f(4, 0, 0)});
  YqnSplineKit* spline = set->getSpline(0);
  SbVec3f start, end, half, byT;
  spline->evalPointLen(1, 0.0f, &start, nullptr);
  spline->evalPointLen(1, 1.0f, &end, nullptr);
  EXPECT_NEAR((start - SbVec3f(0.2f, 0, 0)).length(), 0, 1e-5);
  EXPECT_NEAR((end - SbVec3f(3, 2, 0)).length(), 0, 1e-5);
  spline->evalPointLen(1, 0.5f, &half, nullptr);
  spline->evalPoint(1, 0.5f, &byT, nullptr);
  // Guards the test itself: if both points coincided, the length check below could not tell the
  // two evaluations apart.
  EXPECT_GT((half - byT).length(), 1e-3f);
  // The sampled lengths on either side of the half-way point agree.
  float before = 0, after = 0;
  SbVec3f prev = start, p;
  // Sums 400 short chords as the arc length. The midpoint q of a chord decides its side: it counts
  // as before the half-way point if it is nearer to the start and has a smaller x.
  for (int j = 1; j <= 400; j++) {
    spline->evalPoint(1, j / 400.0f, &p, nullptr);
    float t = j / 400.0f, piece = (p - prev).length();
    SbVec3f q;
    spline->evalPoint(1, t - 0.5f / 400.0f, &q, nullptr);
    ((q - start).length() < (half - start).length() && q[0] < half[0] ? before : after) += piece;
    prev = p;
  }
  EXPECT_NEAR(before / (before + after), 0.5f, 0.02f);
  set->unref();
}

TEST_F(Spline, PiecesLayOutAfterOneAnother) {
  YqnSplineSetKit* set = new YqnSplineSetKit;
  set->ref();
  const SbVec3f points[] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 1, 0),
                            SbVec3f(0, 5, 0), SbVec3f(1, 5, 0), SbVec3f(2, 6, 0)};
  set->getCtrl().setValues(0, 6, points);
  for (int p = 0; p < 2; p++) {
    YqnSplineKit* spline = new YqnSplineCatRomKit;
    spline->numCtrlPts = 3;
    spline->startCtrlPts = 3 * p;
    spline->isStartNew = p;
    set->addSpline(spline);
  }
  set->tessellate(nullptr);
  // The first piece takes 2 * 4 + 1 = 9 points, indices 0 to 8. Pieces share no joint, so the
  // second starts at 9 and the total is 18.
  EXPECT_EQ(set->getSpline(1)->startTessPts.getValue(), 9);
  EXPECT_EQ(tess(set).getNum(), 18);
  EXPECT_EQ(tess(set)[9], points[3]);
  EXPECT_EQ(set->getNumSplinePieces(), 2);
  EXPECT_EQ(set->getPieceIx(1), 1);
  // With pieces 0 and 1 present, index 2 is past the end and answers -1.
  EXPECT_EQ(set->getPieceIx(2), -1);
  EXPECT_EQ(set->getPieceNumCtrl(1), 3);
  // Each piece runs from parameter 0 to 1.
  const std::vector<float>* params;
  const std::vector<SbVec3f>* tangents;
  // Both arrays have one entry per control point, so entries 0 to 2 belong to the first piece and
  // 3 to 5 to the second.
  set->getCacheParam(params, tangents);
  EXPECT_EQ((*params)[0], 0.0f);
  EXPECT_EQ((*params)[2], 1.0f);
  EXPECT_EQ((*params)[3], 0.0f);
  EXPECT_EQ((*params)[5], 1.0f);
  EXPECT_NEAR((*tangents)[3].length(), 1.0f, 1e-5);
  // Keeps the first piece and removes the control points of the other along with its spline, so 6
  // points become 3.
  set->delExtraPieces();
  EXPECT_EQ(set->getNumSplines(), 1);
  EXPECT_EQ(set->getCtrl().getNum(), 3);
  set->unref();
}

// Ctrl+click starts a piece of one point: the curve's line draws that point,
// so it must be the piece's tessellated point, not what the array held.
TEST_F(Spline, APieceOfOnePointIsTessellatedAtItsPoint) {
  YqnSplineSetKit* set = new YqnSplineSetKit;
  set->ref();
  const SbVec3f points[] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(-1, 0.6f, 0)};
  set->getCtrl().setValues(0, 3, points);
  const int sizes[] = {2, 1};
  for (int p = 0; p < 2; p++) {
    YqnSplineKit* spline = new YqnSplineKit;
    spline->numTessSteps = 1;
    spline->numCtrlPts = sizes[p];
    spline->startCtrlPts = 2 * p;
    spline->isStartNew = p;
    set->addSpline(spline);
  }
  // Left-over values where the new point goes.
  const SbVec3f stale[] = {SbVec3f(9, 9, 9), SbVec3f(9, 9, 9), SbVec3f(9, 9, 9)};
  tess(set).setValues(0, 3, stale);
  set->tessellate(nullptr);
  // Two points at one step give 2 tessellated points, so the single point belongs at index 2. It
  // has no segment, yet still takes up one place.
  ASSERT_EQ(set->getSpline(1)->startTessPts.getValue(), 2);
  ASSERT_EQ(tess(set).getNum(), 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(tess(set)[i], points[i]) << i;
  set->unref();
}

TEST_F(Spline, EmptySetAnswersItsDefaults) {
  YqnSplineSetKit* set = new YqnSplineSetKit;
  set->ref();
  // Without splines the piece and step counts are 1, not 0, while a lookup that finds no control
  // point gives -1.
  EXPECT_EQ(set->getNumSplinePieces(), 1);
  EXPECT_EQ(set->getNumSteps(), 1);
  EXPECT_EQ(set->getNumSteps1(), 1);
  SoMFInt32 selected;
  selected.setValues(0, 2, std::vector<int32_t>{0, 1}.data());
  EXPECT_EQ(set->subdivide(&selected), 1);
  EXPECT_EQ(set->getNearestCtrlAfterTessPt(0), -1);
  set->unref();
}

TEST_F(Spline, EvalByParameterAndNearestControlPoint) {
  std::vector<SbVec3f> points = {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(3, 0, 0),
                                 SbVec3f(4, 2, 0)};
  YqnSplineSetKit* set = curve(points);
  SbVec3f p;
  set->evalPoint(0.0f, &p, nullptr);
  EXPECT_NEAR((p - points[0]).length(), 0, 1e-6);
  set->evalPoint(1.0f, &p, nullptr);
  EXPECT_NEAR((p - points[3]).length(), 0, 1e-6);
  // Three segments of four steps give indices 0 to 12. An index between control points rounds up,
  // so 5 gives 2 (the point at index 8); 13 and -1 lie outside and give -1.
  const int cases[][2] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {12, 3}, {13, -1}, {-1, -1}};
  for (auto& c : cases) EXPECT_EQ(set->getNearestCtrlAfterTessPt(c[0]), c[1]) << c[0];
  set->unref();
}

TEST_F(Spline, SubdivideInsertsMidpointsByLength) {
  std::vector<SbVec3f> points = {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(3, 0, 0),
                                 SbVec3f(4, 2, 0), SbVec3f(6, 2, 0)};
  YqnSplineSetKit* set = curve(points);
  SbVec3f mid;
  // Taken before subdividing, because the new control point changes the curve and the same call
  // would then give another place.
  set->getSpline(0)->evalPointLen(2, 0.5f, &mid, nullptr);
  SoMFInt32 selected;
  selected.setValues(0, 2, std::vector<int32_t>{2, 3}.data());
  // A midpoint goes between neighbours that are both selected. Points 2 and 3 get one at index 3,
  // the old point 3 moves to 4, and 6 points tessellate to 5 * 4 + 1 = 21.
  set->subdivide(&selected);
  ASSERT_EQ(set->getCtrl().getNum(), 6);
  EXPECT_EQ(set->getCtrl()[3], mid);
  EXPECT_EQ(set->getCtrl()[4], points[3]);
  EXPECT_EQ(set->getSpline(0)->numCtrlPts.getValue(), 6);
  EXPECT_EQ(tess(set).getNum(), 21);
  selected.setValues(0, 3, std::vector<int32_t>{2, 3, 4}.data());
  // Three selected neighbours enclose two gaps, so 6 points become 8.
  set->subdivide(&selected);
  EXPECT_EQ(set->getCtrl().getNum(), 8);
  set->unref();
}

TEST_F(Spline, ReverseAndTransform) {
  std::vector<SbVec3f> points = {SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(3, 0, 0)};
  YqnSplineSetKit* set = curve(points);
  // A copy is needed, since tess() refers to the field that reverse() rewrites.
  std::vector<SbVec3f> before(tess(set).getValues(0), tess(set).getValues(0) + tess(set).getNum());
  set->reverse();
  ASSERT_EQ(tess(set).getNum(), (int)before.size());
  for (size_t i = 0; i < before.size(); i++)
    EXPECT_NEAR((tess(set)[(int)(before.size() - 1 - i)] - before[i]).length(), 0, 1e-5);
  set->unref();
  // x extent 0, y 5, z 3: the scale is the size itself, about the curve's
  // own centre, which lands on the offset.
  set = curve({SbVec3f(0, 0, 0), SbVec3f(0, 5, 3)}, true);
  // The centre is (0, 2.5, 1.5). The first point lies at (0, -2.5, -1.5) from it, doubled (0, -5,
  // -3), and adding the offset gives (10, -5, -3).
  set->transform(SbVec3f(10, 0, 0), 2.0f);
  EXPECT_NEAR((set->getCtrl()[0] - SbVec3f(10, -5, -3)).length(), 0, 1e-5);
  EXPECT_NEAR((set->getCtrl()[1] - SbVec3f(10, 5, 3)).length(), 0, 1e-5);
  set->unref();
}

TEST_F(Spline, TooManyTessellatedPointsLowerTheSteps) {
  CaughtMessages caught;
  std::vector<SbVec3f> points(9000);
  for (size_t i = 0; i < points.size(); i++) points[i].setValue((float)i, (float)(i % 2), 0);
  YqnSplineSetKit* set = curve(points);
  EXPECT_LE(tess(set).getNum(), (int)YqnSplineSetKit::MAX_POINTS);
  EXPECT_EQ(set->getSpline(0)->numTessSteps.getValue(), 2);
  // Four steps would need 8999 * 4 + 1 = 35997 points, over the limit of 32767; halved to two they
  // need 17999, which fits.
  EXPECT_EQ(tess(set).getNum(), 8999 * 2 + 1);
  std::vector<CaughtMessages::Message> said = caught.take();
  ASSERT_EQ(said.size(), 1u) << "one message however often the steps halve";
  EXPECT_EQ(said[0].kind, YqnMessage::LOWERED);
  EXPECT_NE(said[0].text.find("steps were lowered"), std::string::npos) << said[0].text;
  set->unref();
}

// Control point counts live in 16-bit fields: a curve, a piece or midpoints
// that would pass 32,767 points are refused with a message, and everything
// stays as it was; up to the limit all is taken.
TEST_F(Spline, CurvesPastTheFieldLimitAreRefusedAndSaySo) {
  const int most = YqnSplineSetKit::MAX_POINTS;
  auto line = [](int n) {
    std::vector<SbVec3f> points(n);
    for (int i = 0; i < n; i++) points[i].setValue((float)i, 0, 0);
    return points;
  };
  // take() empties the collected messages, so the next check starts from none. The ASSERT leaves
  // only this lambda; the test goes on after a failure.
  auto refusedOnce = [](CaughtMessages& caught, const char* count) {
    std::vector<CaughtMessages::Message> said = caught.take();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, YqnMessage::REFUSED);
    EXPECT_NE(said[0].text.find(count), std::string::npos) << said[0].text;
  };
  CaughtMessages caught;

  // Straight curves take one step per gap, so n control points give n tessellated ones and the
  // limit can be met exactly, without steps being lowered.
  YqnSplineSetKit* full = curve(line(most), true);
  ASSERT_EQ(full->getNumSplines(), 1);
  EXPECT_EQ(full->getSpline(0)->numCtrlPts.getValue(), most);
  EXPECT_EQ(tess(full).getNum(), most);
  EXPECT_TRUE(caught.take().empty());

  YqnSplineSetKit* over = curve(line(most + 1), true);
  refusedOnce(caught, "32768");
  EXPECT_EQ(over->getNumSplines(), 0) << "no spline that covers only part of the points";
  EXPECT_EQ(over->getCtrl().getNum(), most + 1);
  EXPECT_EQ(tess(over).getNum(), 0);
  over->unref();

  YqnSplineSetKit* piece = curve(line(2), true);
  // 32767 + 2 = 32769 points would be needed, so nothing is appended.
  full->addSplinePiece(piece);
  refusedOnce(caught, "32769");
  EXPECT_EQ(full->getNumSplines(), 1);
  EXPECT_EQ(full->getCtrl().getNum(), most);
  EXPECT_EQ(piece->getSpline(0)->startCtrlPts.getValue(), 0) << "the piece is left alone";
  piece->unref();
  full->unref();

  YqnSplineSetKit* almost = curve(line(most - 1), true);
  SoMFInt32 selected;
  selected.setValues(0, 3, std::vector<int32_t>{0, 1, 2}.data());
  // Three selected points ask for two midpoints, 32766 + 2 = 32768. The one that would still fit
  // is not inserted either: it is all or nothing.
  almost->subdivide(&selected);
  refusedOnce(caught, "32768");
  EXPECT_EQ(almost->getCtrl().getNum(), most - 1);
  EXPECT_EQ(almost->getSpline(0)->numCtrlPts.getValue(), most - 1);
  EXPECT_EQ(almost->getCtrl()[1], SbVec3f(1, 0, 0));
  // Shortens the selection to points 0 and 1, which asks for one midpoint and reaches 32767
  // exactly.
  selected.setNum(2);
  almost->subdivide(&selected);
  EXPECT_TRUE(caught.take().empty());
  EXPECT_EQ(almost->getSpline(0)->numCtrlPts.getValue(), most);
  EXPECT_EQ(almost->getCtrl()[1], SbVec3f(0.5f, 0, 0));
  almost->unref();
}

TEST_F(Spline, RegionalTessellationTouchesOnlyAffectedSplines) {
  YqnSplineSetKit* set = new YqnSplineSetKit;
  set->ref();
  const SbVec3f points[] = {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0),
                            SbVec3f(3, 0, 0)};
  set->getCtrl().setValues(0, 4, points);
  for (int s = 0; s < 2; s++) {
    YqnSplineKit* spline = new YqnSplineKit;
    spline->numCtrlPts = 2;
    spline->startCtrlPts = 2 * s;
    spline->isStartNew = s;
    set->addSpline(spline);
  }
  set->tessellate(nullptr);
  // Points 0 and 3 both move, but only 3 is reported below. Its spline is laid out again while the
  // first keeps its old point, so a caller has to list the points it moved.
  set->getCtrl().set1Value(0, SbVec3f(0, 9, 0));
  set->getCtrl().set1Value(3, SbVec3f(3, 9, 0));
  SoMFInt32 changed;
  changed.setValue(3);
  set->tessellate(&changed);
  EXPECT_EQ(tess(set)[0], points[0]);
  EXPECT_EQ(tess(set)[3], SbVec3f(3, 9, 0));
  set->unref();
}

}  // namespace

namespace {

TEST_F(Spline, CurveSurvivesAsciiAndBinaryFiles) {
  YqnSplineSetKit* set = Spline::curve({SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(3, 0, 0)});
  set->pack(1, 0);
  for (bool binary : {false, true}) {
    SoOutput out;
    out.setBinary(binary);
    // The buffer may move as it grows through realloc, so the pointer to read from and to free is
    // the one getBuffer() returns, not the one passed in here.
    out.setBuffer(malloc(1000), 1000, realloc);
    SoWriteAction write(&out);
    write.apply(set);
    void* buffer;
    size_t size;
    out.getBuffer(buffer, size);
    SoInput in;
    // The input reads straight from this memory, so it may be freed only after reading is done.
    in.setBuffer(buffer, size);
    SoNode* back = nullptr;
    ASSERT_TRUE(SoDB::read(&in, back) && back) << binary;
    // A node fresh from reading has no references; without this one, applying an action or a ref
    // and unref pair would delete it.
    back->ref();
    YqnSplineSetKit* copy = (YqnSplineSetKit*)back;
    ASSERT_EQ(copy->getNumSplines(), 1);
    // FALSE avoids creating a part just by asking. Comparing pointers shows that the spline and
    // its set still share one control point node after reading, so an edit through either reaches
    // both.
    EXPECT_EQ(copy->getSpline(0)->getPart("ctrlCoordinate3", FALSE),
              copy->getPart("ctrlCoordinate3", FALSE));
    // After this call the full tessellation is there again: 9 points, with the middle control
    // point at index 4.
    copy->pack(0, 0);
    SoMFVec3f& points = ((SoCoordinate3*)copy->getPart("coordinate3", FALSE))->point;
    ASSERT_EQ(points.getNum(), 9);
    EXPECT_EQ(points[4], SbVec3f(1, 1, 0));
    back->unref();
    free(buffer);
  }
  set->unref();
}

}  // namespace
