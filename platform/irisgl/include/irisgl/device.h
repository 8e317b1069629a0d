// Device numbers of the graphics library's event queue: buttons and keys
// (value 1 pressed, 0 released), valuators (screen positions) and the window
// events. The program's own posted events use numbers from 16384 up.
#pragma once

typedef unsigned short Device;

// Keys that the programs ask for by device.
#define LEFTCTRLKEY     3
#define RIGHTSHIFTKEY   5
#define LEFTSHIFTKEY    6
#define ESCKEY          7
#define LEFTARROWKEY    73
#define DOWNARROWKEY    74
#define RIGHTARROWKEY   80
#define UPARROWKEY      81
#define LEFTALTKEY      143
#define RIGHTALTKEY     144
#define RIGHTCTRLKEY    145
#define F1KEY           146
#define F2KEY           147
#define F3KEY           148
#define F4KEY           149
#define F5KEY           150
#define F6KEY           151
#define F7KEY           152
#define F8KEY           153
#define F9KEY           154
#define F10KEY          155
#define F11KEY          156
#define F12KEY          157
#define INSERTKEY       161
#define HOMEKEY         162
#define PAGEUPKEY       163
#define ENDKEY          164
#define PAGEDOWNKEY     165

// Mouse and bit-pad buttons.
#define RIGHTMOUSE      101
#define MIDDLEMOUSE     102
#define LEFTMOUSE       103
#define MENUBUTTON      RIGHTMOUSE
#define BPAD0           105
#define BPAD1           106
#define BPAD2           107
#define BPAD3           108

// Valuators: pointer position on the screen, origin at the lower left.
#define MOUSEX          266
#define MOUSEY          267
#define BPADX           270
#define BPADY           271

// Window and keyboard events.
#define KEYBD           513
#define REDRAW          528
#define INPUTCHANGE     534
#define WINFREEZE       539
#define WINTHAW         540
#define REDRAWICONIC    541
#define WINQUIT         542
#define WINSHUT         546

#define ISBUTTON(d)     ((d) >= 1 && (d) <= 255)
#define ISVALUATOR(d)   ((d) >= 256 && (d) <= 511)
