/*
 * Swaps the name in a print dialog's file field for a temporary one before printing and puts the
 * printed file in place afterwards. begin() finds the field by walking the widget tree, then keeps
 * the field, the chosen name and the temporary name for end(). The calls must pair up while the
 * dialog's widgets still exist. An empty temporary name means nothing was swapped, and end() then
 * leaves field and files alone.
 */
#include "YqmPrintFile.h"

#include <Inventor/Xt/SoXtPrintDialog.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "YqcWidgetTree.h"
#include "YqmError.h"

namespace {

std::string fieldText(Widget field) {
  char* text = XmIsTextField(field) ? XmTextFieldGetString(field) : XmTextGetString(field);
  std::string result = text ? text : "";
  XtFree(text);
  return result;
}

void setFieldText(Widget field, const std::string& text) {
  if (XmIsTextField(field))
    XmTextFieldSetString(field, (char*)text.c_str());
  else
    XmTextSetString(field, (char*)text.c_str());
}

}  // namespace

Widget YqmPrintFile::fileNameField(SoXtPrintDialog* dialog) {
  Widget root = dialog ? dialog->getWidget() : nullptr;
  if (!root) return nullptr;
  std::vector<Widget> all = YqcWidgetsBelow(root);
  bool toFile = false;
  for (Widget w : all)
    if (XmIsToggleButton(w) && YqcLabelText(w) == "To File") toFile = XmToggleButtonGetState(w);
  if (!toFile) return nullptr;
  // The text field beside the shown "File Name:" label.
  for (size_t i = 0; i < all.size(); i++) {
    if (!YqcShownInShell(all[i]) || YqcLabelText(all[i]) != "File Name:") continue;
    for (size_t j = i + 1; j < all.size(); j++)
      if ((XmIsTextField(all[j]) || XmIsText(all[j])) && XtParent(all[j]) == XtParent(all[i])) return all[j];
  }
  return nullptr;
}

void YqmPrintFile::begin(SoXtPrintDialog* dialog) {
  field = fileNameField(dialog);
  chosen.clear();
  temporary.clear();
  if (!field) return;
  chosen = fieldText(field);
  if (chosen.empty()) return;
  size_t slash = chosen.rfind('/');
  // The temporary file must lie in the chosen file's folder, because rename() cannot cross file
  // systems: "out/a.ps" gives "out/.a.ps.XXXXXX", "a.ps" uses ".", and "/a.ps" keeps its one slash
  // as the folder.
  std::string folder = slash == std::string::npos ? "." : chosen.substr(0, slash ? slash : 1);
  std::string base = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  std::string pattern = folder + "/." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return;  // the dialog reports the folder it cannot write
  // umask() can only be read by setting it, so it is cleared and put back at once; a mask of 022
  // turns mkstemp's 0600 into 0644.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  temporary = name.data();
  setFieldText(field, temporary);
}

void YqmPrintFile::end() {
  if (temporary.empty()) return;
  setFieldText(field, chosen);
  struct stat info;
  // An empty file means that nothing was printed, and the chosen file then stays untouched.
  if (stat(temporary.c_str(), &info) == 0 && info.st_size > 0) {
    if (rename(temporary.c_str(), chosen.c_str()) != 0) {
      YqmError::userError("Could not write the print file ", chosen.c_str(), ": ", strerror(errno));
      unlink(temporary.c_str());
    }
  } else {
    unlink(temporary.c_str());
  }
  temporary.clear();
}
