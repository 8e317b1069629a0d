// The modifier keys held down (1 while held), as the window manager's event
// loop tracks them; the spine's, so that headless code that reads them links.
#pragma once

extern int LeftShift, RightShift, LeftAlt, RightAlt, LeftCtrl, RightCtrl;
