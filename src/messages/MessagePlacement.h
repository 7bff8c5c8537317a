// Where the message windows go. The compose window sits centred under the
// main window; the list window under the main window in the normal layout
// (the skins' adjustments put it below the compose window) and in the chain
// under the compose window in the small one. A window that would reach below
// the work area moves the main window up first. Dragged near its place a
// window docks there again.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace brio::messages {

// A skin section's adjustments: "Adjust_X", "Adjust_Y", "AdjustS_X", "AdjustS_Y".
struct Adjust {
  int x = 0, y = 0, sx = 0, sy = 0;
};

// Closer than this in both directions, a dragged window snaps to its place.
inline constexpr int kDockDistance = 20;

struct Opening {
  QPoint position;                 // the window's top-left
  std::optional<QPoint> mainMove;  // where the main window moves to make room
};

// The compose window: centred under the main window, moved right by half the
// X adjustment and down by the Y adjustment ("Adjust_*" in the normal
// layout, "AdjustS_*" in the small one), 3 pixels below it.
QPoint ComposePlace(bool smallLayout, const QRect& main, QSize size, const Adjust& adjust);
Opening ComposeOpening(bool smallLayout, const QRect& main, QSize size, const Adjust& adjust, const QRect& workArea);

// The list window's opening place. Normal layout: under the main window,
// shifted by "AdjustS_*". Small layout: under the main window and the compose
// window (of height composeHeight), shifted by "Adjust_*".
Opening ListOpening(bool smallLayout, const QRect& main, QSize size, const Adjust& adjust, int composeHeight,
                    const QRect& workArea);

// The list window's docking place: under the main window in the normal
// layout; under the compose window (its rectangle and its own adjustment for
// the layout) in the small one, none without a compose window.
std::optional<QPoint> ListDockingPlace(bool smallLayout, const QRect& main, QSize size, const Adjust& adjust,
                                       const std::optional<QRect>& compose, QPoint composeOffset);

struct Moved {
  QPoint position;
  bool docked = false;
};

// Edges within 20 pixels inside the work area's edges snap to them (the
// bottom edge only when `snapBottom`); within 20 pixels of `dock` in both
// directions the window snaps there and is docked.
Moved MovedTo(QPoint proposed, QSize size, const std::optional<QPoint>& dock, const QRect& workArea,
              bool snapBottom = true);

}  // namespace brio::messages
