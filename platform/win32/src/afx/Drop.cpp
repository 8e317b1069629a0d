// Files dropped on the frame's view are opened as the document (the first of
// them, as a single-document program can hold one): file names as the
// FILE_NAME target gives them, or a list of file: URIs.
#include <Xm/DragDrop.h>
#include <Xm/Xm.h>
#include <string.h>

#include <string>

#include "Internal.h"

namespace {

// Receives files dropped on the view and opens the first one. DragAcceptFiles registers the view
// as a drop site, dropped picks a format and starts the transfer, and transferred gets the data
// later and passes it through AfxDroppedFile to OpenDocumentFile. An empty path means that nothing
// usable came, and the drop is then ignored.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void transferred(Widget, XtPointer, Atom*, Atom* type, XtPointer value, unsigned long* length, int*) {
  if (value && *type != XT_CONVERT_FAIL) {
    Display* display = XtDisplay(AfxGetApp()->m_top);
    bool uris = *type == XInternAtom(display, "text/uri-list", False);
    // The length is passed along because the data need not end in a zero byte.
    std::string path = AfxDroppedFile(std::string(static_cast<char*>(value), *length), uris);
    if (!path.empty()) AfxGetApp()->OpenDocumentFile(path.c_str());
  }
  // The transfer procedure owns the value, so it is freed whether or not a file was opened.
  XtFree(static_cast<char*>(value));
}

void dropped(Widget, XtPointer, XtPointer call) {
  auto* drop = static_cast<XmDropProcCallbackStruct*>(call);
  Display* display = XtDisplay(AfxGetApp()->m_top);
  Atom wanted[] = {XInternAtom(display, "text/uri-list", False), XInternAtom(display, "FILE_NAME", False)};
  Atom* offered = nullptr;
  Cardinal count = 0;
  XtVaGetValues(drop->dragContext, XmNexportTargets, &offered, XmNnumExportTargets, &count, nullptr);
  Atom chosen = None;
  // The order of wanted decides, not that of the source: a URI list wins if both are offered, as
  // chosen is set once.
  for (Atom target : wanted)
    for (Cardinal i = 0; i < count && chosen == None; ++i)
      if (offered[i] == target) chosen = target;
  // Static, because the transfer goes on after this function has returned.
  static XmDropTransferEntryRec entry;
  Arg args[4];
  int n = 0;
  if (drop->dropAction != XmDROP || chosen == None) {
    // A refused drop must still be answered, so a transfer of no items is started with the failure
    // status.
    XtSetArg(args[n], XmNtransferStatus, XmTRANSFER_FAILURE), ++n;
    XtSetArg(args[n], XmNnumDropTransfers, 0), ++n;
  } else {
    entry = {nullptr, chosen};
    XtSetArg(args[n], XmNdropTransfers, &entry), ++n;
    XtSetArg(args[n], XmNnumDropTransfers, 1), ++n;
    XtSetArg(args[n], XmNtransferProc, transferred), ++n;
  }
  XmDropTransferStart(drop->dragContext, args, n);
}

}  // namespace

std::string AfxDroppedFile(const std::string& data, bool uriList) {
  std::string first = data.substr(0, data.find_first_of(uriList ? "\r\n" : std::string(1, '\0')));
  if (!uriList) return first;
  // "file:///path" or "file://localhost/path", %-escapes decoded.
  std::string path;
  if (first.compare(0, 7, "file://") != 0) return {};
  first = first.substr(7);
  if (first.compare(0, 9, "localhost") == 0) first = first.substr(9);
  // What is left must be an absolute path, so a URI naming another host gives an empty result.
  if (first.empty() || first[0] != '/') return {};
  for (size_t i = 0; i < first.size(); ++i) {
    // A percent sign without two hex digits after it is copied as it stands, as in "50%".
    if (first[i] == '%' && i + 2 < first.size() && hexValue(first[i + 1]) >= 0 && hexValue(first[i + 2]) >= 0) {
      path += char(hexValue(first[i + 1]) * 16 + hexValue(first[i + 2]));
      i += 2;
    } else {
      path += first[i];
    }
  }
  return path;
}

void CFrameWnd::DragAcceptFiles(BOOL accept) {
  // The view's widget is the drop site, so a call before it exists has no effect.
  if (!m_view || !m_view->GetWidget()) return;
  Widget view = m_view->GetWidget();
  if (!accept) {
    XmDropSiteUnregister(view);
    return;
  }
  Display* display = XtDisplay(view);
  static Atom targets[2];
  targets[0] = XInternAtom(display, "text/uri-list", False);
  targets[1] = XInternAtom(display, "FILE_NAME", False);
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNimportTargets, targets), ++n;
  XtSetArg(args[n], XmNnumImportTargets, 2), ++n;
  XtSetArg(args[n], XmNdropSiteOperations, XmDROP_COPY), ++n;
  XtSetArg(args[n], XmNdropProc, dropped), ++n;
  XmDropSiteRegister(view, args, n);
}
