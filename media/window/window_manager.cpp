/*
 * Tells whether a window manager runs on the window's X display by looking for a window manager's
 * check window on the root window. A window on any other subsystem, or one whose system info
 * cannot be read, counts as managed.
 */
#include "media/window/window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool hasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A compliant window manager names its check window on the root window.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The atom is looked up only if it already exists, so None means no client has ever named it and
  // no manager announced itself.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &remaining, &data) == Success &&
      type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}
