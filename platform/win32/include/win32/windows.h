// The part of the Windows programming interface that the real-time library
// and its demonstration programs call, over X11, Motif and POSIX. Types,
// constants and calls keep their Windows names so that the library's code
// reads as it was written; what each call does here is stated beside it.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef const char* LPCSTR;
typedef void* HANDLE;
typedef void* HINSTANCE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct tvWindow;
struct tvDeviceContext;
struct tvHook;
typedef tvWindow* HWND;            // a window: a widget, or a window without display for tests
typedef tvDeviceContext* HDC;      // the X drawable of a window
typedef tvHook* HHOOK;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

struct POINT {
  LONG x, y;
};
struct RECT {
  LONG left, top, right, bottom;
};
struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
struct MOUSEHOOKSTRUCT {
  POINT pt;    // cursor position in screen coordinates
  HWND hwnd;   // the window under the cursor
  UINT wHitTestCode;
  uintptr_t dwExtraInfo;
};

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

// Messages.
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208

// Hooks.
#define WH_MOUSE 7
#define HC_ACTION 0

// Message boxes.
#define MB_OK 0x00000000u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define MB_TYPEMASK 0x0000000Fu
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5

// Window styles the demonstration shell names.
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u

// Files and serial ports.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define OPEN_EXISTING 3
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_PARAMETER 87
#define NOPARITY 0
#define ONESTOPBIT 0

struct DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  BYTE ByteSize;
  BYTE Parity;    // NOPARITY, 1 odd, 2 even
  BYTE StopBits;  // ONESTOPBIT, 2 for two stop bits
};
struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
};

// Timers: run from the X event loop of the program's application context
// (see tvwin::setAppContext); a timer set before there is one starts with it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Mouse hooks, fed from the X pointer events of the program's windows.
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL UnhookWindowsHookEx(HHOOK hook);

// Windows and device contexts. Rectangles of a window are in screen
// coordinates; client rectangles start at (0, 0).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL IsWindowVisible(HWND hwnd);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// System.
DWORD GetCurrentThreadId();
void GetSystemTime(SYSTEMTIME* time);
DWORD GetTickCount();
DWORD GetLastError();
void SetLastError(DWORD error);

// A Motif box with OK, or Abort, Retry and Ignore; or the test sink.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
[[noreturn]] void ExitProcess(UINT code);

// Serial ports "COM1" to "COM4" over termios on the device that the
// environment variable TV_COM1 (... TV_COM4) names; without it the port is
// not found. Any other file name is refused.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);
BOOL GetCommState(HANDLE port, DCB* state);
BOOL SetCommState(HANDLE port, const DCB* state);
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);
BOOL FlushFileBuffers(HANDLE handle);
