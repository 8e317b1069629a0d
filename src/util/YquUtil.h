// Product identity and the message boxes that work without a main window:
// they run the confirm-box tool of the installation ($VADADEVIZ/bin/YqConfirm)
// or, when it can't be used, the system's xconfirm, and read the chosen
// button's label back from the reply file ".tarvoUserConfirm" in the scratch
// folder (YquScratch).
#pragma once

class YquUtil {
 public:
  static char _productName[1024];
  static char _productDescription[1024];
  static char _productVersion[1024];        // major and minor version joined
  static char _productMajorVersion[1024];
  static char _productMinorVersion[1024];
  static char _productCopyright[1024];
  static char _productResourceName[1024];   // the name when none is given

  // Records the product identity; each text may be null (empty).
  static void initClass(const char* name, const char* description, const char* majorVersion,
                        const char* minorVersion, const char* copyright,
                        const char* resourceName);

  // One "Continue" button, header "For your information...", icon "info".
  static int userInfo(const char* message);
  // One "Continue" button, header "Oooops... Sorry!", icon "error"; always 0.
  static int userError(const char* message);
  // Shows the message with n buttons and waits for the answer. Returns the
  // index of the first label that the reply line begins with, n when none
  // does, 1 for a one-button box, 0 for n <= 0 or when the reply file can't
  // be read. A null header means "Please confirm..." with the icon
  // "question".
  static int userConfirm(int n, const char* const labels[], const char* message,
                         const char* header = nullptr);
};
