// Serial ports "COM1" to "COM4" over termios, on the device that TV_COMn
// names. Without that setting the port does not exist on this machine.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "win32/windows.h"

namespace {

// The object behind a port handle: CreateFileA allocates it, and CloseHandle closes the descriptor
// and deletes it, so the handle must not be used after that.
struct Port {
  int fd;
  COMMTIMEOUTS timeouts;
};

// Only null and INVALID_HANDLE_VALUE come back as null. Any other value must be a live handle from
// CreateFileA, since the cast cannot check it.
Port* portOf(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
  return static_cast<Port*>(handle);
}

// B0 stands for a rate that is not in the list, and SetCommState refuses it; in termios, setting
// B0 would hang up the line.
speed_t speedOf(DWORD baud) {
  switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

// Inverts speedOf by trying each listed rate, so a new rate has to be added in both places. A
// speed outside the list reads as 0.
DWORD baudOf(speed_t speed) {
  static const DWORD rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  for (DWORD rate : rates)
    if (speedOf(rate) == speed) return rate;
  return 0;
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
  // The tests run left to right and stop at the first mismatch, so a short name is not read past
  // its end. "COM4" passes; "COM5" and "COM12" do not.
  if (!name || strncmp(name, "COM", 3) != 0 || name[3] < '1' || name[3] > '4' || name[4] ||
      creation != OPEN_EXISTING) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  char setting[] = "TV_COMn";
  // Index 6 is the "n" of the pattern: "COM2" looks up TV_COM2.
  setting[6] = name[3];
  const char* device = getenv(setting);
  if (!device || !*device) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int mode = (access & GENERIC_READ) && (access & GENERIC_WRITE) ? O_RDWR
             : (access & GENERIC_WRITE)                           ? O_WRONLY
                                                                  : O_RDONLY;
  // O_NOCTTY keeps the serial line from becoming the controlling terminal, and O_CLOEXEC keeps
  // programs started later from inheriting the port and its lock.
  int fd = open(device, mode | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // No sharing: a second open of the same device is refused.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // The lock belongs to this opening of the device, so a second CreateFileA in the same process
    // is refused too. It ends when CloseHandle closes the descriptor.
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return new Port{fd, {}};
}

BOOL CloseHandle(HANDLE handle) {
  Port* port = portOf(handle);
  if (!port) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  close(port->fd);
  delete port;
  return TRUE;
}

BOOL GetCommState(HANDLE handle, DCB* state) {
  Port* port = portOf(handle);
  struct termios settings;
  if (!port || !state || tcgetattr(port->fd, &settings) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The output speed stands for both directions, because SetCommState sets the two alike.
  state->BaudRate = baudOf(cfgetospeed(&settings));
  state->ByteSize = (settings.c_cflag & CSIZE) == CS7 ? 7 : (settings.c_cflag & CSIZE) == CS6 ? 6 : 8;
  state->Parity = !(settings.c_cflag & PARENB) ? NOPARITY : (settings.c_cflag & PARODD) ? 1 : 2;
  state->StopBits = (settings.c_cflag & CSTOPB) ? 2 : ONESTOPBIT;
  return TRUE;
}

BOOL SetCommState(HANDLE handle, const DCB* state) {
  Port* port = portOf(handle);
  struct termios settings;
  speed_t speed = state ? speedOf(state->BaudRate) : B0;
  if (!port || !state || speed == B0 || tcgetattr(port->fd, &settings) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Raw mode comes before the framing below because it selects 8 bits without parity itself and
  // would undo those choices.
  cfmakeraw(&settings);
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  // The size is a field of several bits, so the old value must be cleared before a new one is
  // or-ed in; CS7 laid over CS8 would stay CS8.
  settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
  // CLOCAL ignores the modem control lines and CREAD turns the receiver on.
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cflag |= state->ByteSize == 7 ? CS7 : state->ByteSize == 6 ? CS6 : CS8;
  // Parity 1 gives odd; any other nonzero value gives even.
  if (state->Parity) settings.c_cflag |= PARENB | (state->Parity == 1 ? PARODD : 0);
  if (state->StopBits) settings.c_cflag |= CSTOPB;
  if (tcsetattr(port->fd, TCSANOW, &settings) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, const COMMTIMEOUTS* timeouts) {
  Port* port = portOf(handle);
  if (!port || !timeouts) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  port->timeouts = *timeouts;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  Port* port = portOf(handle);
  if (!port) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Waits until written data has been sent. A device setting that names something other than a
  // terminal gives ENOTTY, which counts as success.
  return tcdrain(port->fd) == 0 || errno == ENOTTY;
}
