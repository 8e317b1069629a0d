// The scene toolkit's off-screen renderer (behind the print dialog's
// picture) asks GLX for an indirect context, which X servers without
// indirect GLX (Xvfb, current X.Org) refuse with BadValue, ending the
// program. This glXCreateContext stands before the GL library's in every
// program that links the view and asks for a direct context whatever the
// caller asked; a direct context falls back to indirect where the server
// offers only that. The view's first context is the one the driver's helper
// thread made ahead, where it made one.
#include <GL/glx.h>
#include <dlfcn.h>

#include "YqxDriverLoad.h"

extern "C" __attribute__((visibility("default"))) GLXContext glXCreateContext(Display* display,
                                                                              XVisualInfo* visual,
                                                                              GLXContext share, Bool) {
  using Create = GLXContext (*)(Display*, XVisualInfo*, GLXContext, Bool);
  if (GLXContext ready = YqxDriverLoad::takeContext(display, visual, share)) return ready;
  static Create library = (Create)dlsym(RTLD_NEXT, "glXCreateContext");
  return library ? library(display, visual, share, True) : nullptr;
}
