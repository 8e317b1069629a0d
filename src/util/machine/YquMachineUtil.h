// Numbered questions about the display and the current graphics context.
#pragma once

class YquMachineUtil {
 public:
  // 2: red + green + blue bits of the current GL context; 3, 4: width and
  // height of its viewport; 5, 6: width and height of the screen in pixels;
  // any other code: 1.
  static int getgdesc(int code);
};
