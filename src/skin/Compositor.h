// Whether a compositing manager runs, so window opacity shows. On X11 one
// owns the selection _NET_WM_CM_S<screen>; elsewhere (offscreen, Wayland
// without XWayland) nothing tells, and the answer is false.
#pragma once

namespace brio {

bool CompositingManagerRunning();

}  // namespace brio
