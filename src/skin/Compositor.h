// Whether a compositing manager runs, so window opacity shows. On X11 one
// owns the selection _NET_WM_CM_S<screen>; elsewhere (offscreen, Wayland
// without XWayland) nothing tells, and the answer is false.
#pragma once

struct xcb_connection_t;

namespace brio {

// Through the application's own X11 connection, when it has one.
bool CompositingManagerRunning();
// On a given connection and screen number.
bool CompositingManagerRunning(xcb_connection_t* connection, int screen);

}  // namespace brio
