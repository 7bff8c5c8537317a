/*
 * Answers whether a compositing manager runs by asking X11 who owns the manager selection for a
 * screen. The form without arguments finds the application's X connection and screen number and
 * hands them to the form that queries the server.
 */
#include "skin/Compositor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace brio {

bool CompositingManagerRunning() {
  auto* app = qGuiApp;
  if (!app) return false;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return false;
  // The default screen's number, as the connection was opened with it.
  int screen = 0;
  // ":0.1" gives screen 1; ":0", or a host name with a dot before the colon, leaves screen 0.
  if (const char* display = std::getenv("DISPLAY")) {
    const std::string d(display);
    if (const auto dot = d.rfind('.'); dot != std::string::npos && d.find(':') < dot)
      screen = std::atoi(d.c_str() + dot + 1);
  }
  return CompositingManagerRunning(x11->connection(), screen);
}

bool CompositingManagerRunning(xcb_connection_t* connection, int screen) {
  if (!connection || xcb_connection_has_error(connection)) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  // With only-if-exists set, an atom nobody created comes back as none instead of being created.
  const auto atomCookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str());
  // XCB replies are allocated with malloc and must be released with free.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;  // nobody ever claimed it
  const auto ownerCookie = xcb_get_selection_owner(connection, atom->atom);
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace brio
