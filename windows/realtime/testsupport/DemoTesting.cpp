/*
 * Drives a demonstration program from inside a test and reads back what it shows. On a display,
 * start brings the application up, the pump functions run its Xt events, and showAbout and picture
 * read its widgets and pixels. Without one, Headless keeps a kernel and a recording alive for its
 * own lifetime. For a given channel, project gives the pixel to expect for a world point.
 */
#include "DemoTesting.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <Xm/Xm.h>
#include <math.h>

#include "r3d/Recorder.h"
#include "tvtest/XEvents.h"
#include "win32/tvwin.h"

namespace demotest {

bool start(CDemoApp& app, const std::vector<std::string>& args) {
  std::vector<std::string> all = {app.m_pszAppName};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in all, so they are taken only once that vector has its
  // final size.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (!AfxStart(int(all.size()), argv.data())) return false;
  // The frame is kept in a picture of its own, so that other programs'
  // windows over it do not hide what it draws.
  XCompositeRedirectWindow(XtDisplay(app.m_top), XtWindow(app.m_top), CompositeRedirectAutomatic);
  return true;
}

bool pumpUntil(CDemoApp& app, const std::function<bool()>& condition, int milliseconds) {
  // Time is counted in slices of 20 ms rather than read from a clock: 100 ms means five slices,
  // and the condition is tested before each and once after the last.
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (condition()) return true;
    tvtest::processEvents(app.m_app, 20);
  }
  return condition();
}

void pump(CDemoApp& app, int milliseconds) { tvtest::processEvents(app.m_app, milliseconds); }

std::string labelOf(Widget w) {
  XmString label = nullptr;
  XtVaGetValues(w, XmNlabelString, &label, nullptr);
  // Line separators come back as newlines.
  XmString separator = XmStringSeparatorCreate();
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNpattern, const_cast<char*>("\n")), ++n;
  XtSetArg(args[n], XmNpatternType, XmCHARSET_TEXT), ++n;
  XtSetArg(args[n], XmNsubstitute, separator), ++n;
  XtSetArg(args[n], XmNincludeStatus, XmINSERT), ++n;
  XmParseMapping newline = XmParseMappingCreate(args, n);
  XmStringFree(separator);
  char* text = static_cast<char*>(XmStringUnparse(label, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, &newline, 1,
                                                  XmOUTPUT_ALL));
  XmParseMappingFree(newline);
  std::string result = text ? text : "";
  XtFree(text);
  XmStringFree(label);
  return result;
}

namespace {

struct AboutSeen {
  CDemoApp* app;
  std::vector<std::string> seen;
  int tries = 0;
};

void pressOk(XtPointer data, XtIntervalId*) {
  auto* about = static_cast<AboutSeen*>(data);
  Widget top = about->app->m_top;
  Widget ok = XtNameToWidget(top, "*dialog100.button1");
  Widget text = XtNameToWidget(top, "*dialog100.item101");
  if (!ok || !text || !XtIsRealized(ok)) {
    // An Xt timer fires once, so it is set again until the box is up; 250 tries of 20 ms give it
    // about five seconds.
    if (++about->tries < 250) XtAppAddTimeOut(about->app->m_app, 20, pressOk, data);
    return;
  }
  about->seen.push_back(labelOf(text));
  char* caption = nullptr;
  XtVaGetValues(XtParent(XtParent(ok)), XmNtitle, &caption, nullptr);
  about->seen.push_back(caption ? caption : "");
  XtCallCallbacks(ok, XmNactivateCallback, nullptr);
}

}  // namespace

std::vector<std::string> showAbout(CDemoApp& app) {
  AboutSeen about{&app, {}};
  // The timer must be set before the menu item is activated, because that call stays in the modal
  // dialog until pressOk closes it.
  XtAppAddTimeOut(app.m_app, 20, pressOk, &about);
  XtCallCallbacks(app.m_pMainWnd->GetMenuItem(ID_APP_ABOUT), XmNactivateCallback, nullptr);
  return about.seen;
}

Picture picture(CView* view) {
  Picture result;
  Widget widget = view->GetWidget();
  Display* display = XtDisplay(widget);
  // Drawing requests still queued must be carried out by the server before the image is read.
  XSync(display, False);
  Dimension width = 0, height = 0;
  XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
  XImage* image = XGetImage(display, XtWindow(widget), 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return result;
  result.width = width;
  result.height = height;
  result.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) result.pixels[size_t(y) * width + x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
  XDestroyImage(image);
  return result;
}

// The point is taken into the camera's axes and divided by its depth. Both directions scale by
// half the width, which keeps pixels square: at 400 by 200, cx / cz = 0.5 gives x = 200 - 100 =
// 100, and cy / cz = 0.25 gives y = 100 - 50 = 50.
bool project(channelClass* channel, int width, int height, const float world[3], int* x, int* y) {
  float eye[3], ax[3], ay[3], az[3];
  channel->getPosition(eye);
  channel->getAxis(0, ax);
  channel->getAxis(1, ay);
  channel->getAxis(2, az);
  float d[3] = {world[0] - eye[0], world[1] - eye[1], world[2] - eye[2]};
  float cx = d[0] * ax[0] + d[1] * ax[1] + d[2] * ax[2];
  float cy = d[0] * ay[0] + d[1] * ay[1] + d[2] * ay[2];
  float cz = d[0] * az[0] + d[1] * az[1] + d[2] * az[2];
  if (cz <= 0) return false;
  // Horizontal field of 90 degrees: camera X points to the left of the picture.
  float half = width / 2.0f;
  *x = int(lroundf(half - cx / cz * half));
  *y = int(lroundf(height / 2.0f - cy / cz * half));
  return *x >= 0 && *x < width && *y >= 0 && *y < height;
}

Headless::Headless(int width, int height) : window(tvwin::headlessWindow(width, height)) {
  r3d::startRecording();
  tvwin::setMessageSink([this](const std::string& text, const std::string&, UINT) {
    boxes.push_back(text);
    return IDIGNORE;
  });
  quilletInstance = new quilletClass;
  new universeClass(1);
}

Headless::~Headless() {
  // The kernel goes while the sink and the recorder still work. The sink captures this object, so
  // it must be removed before the object is gone.
  delete quilletInstance;
  quilletInstance = nullptr;
  tvwin::setMessageSink(nullptr);
  r3d::stopRecording();
}

}  // namespace demotest
