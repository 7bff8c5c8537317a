// Where the contents window goes: beside the main window in the small layout,
// above it (as the skin's adjustments say) in the normal layout, and when it
// docks to the main window again after being dragged.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace brio::web {

// The skin's [Contents] adjustments ("Adjust_X", "Adjust_Y" for the small
// layout, "AdjustS_X", "AdjustS_Y" for the normal one).
struct ContentsAdjust {
  int adjustX = 0, adjustY = 0, adjustSX = 0, adjustSY = 0;
};

// Closer than this in both directions, a dragged window snaps to its place.
inline constexpr int kDockDistance = 20;

struct ContentsOpening {
  QPoint position;                 // the contents window's top-left
  std::optional<QPoint> mainMove;  // where the main window moves to make room
};

// The docking place of a window of `size` next to the main window.
QPoint DockingPlace(bool smallLayout, const QRect& main, QSize size, const ContentsAdjust& adjust);

// The opening place: the docking place, with the main window moved so that
// the contents window stays inside the work area (left of the work area's
// right edge in the small layout, below its top in the normal one).
ContentsOpening OpeningPlace(bool smallLayout, const QRect& main, QSize size, const ContentsAdjust& adjust,
                             const QRect& workArea);

struct ContentsMove {
  QPoint position;
  bool docked = false;
};

// A drag to `proposed`: edges within 20 pixels of the work area's edges snap
// to them; within 20 pixels of the docking place (both directions) the
// window snaps there and is docked.
ContentsMove MovedTo(QPoint proposed, QSize size, bool smallLayout, const QRect& main, const ContentsAdjust& adjust,
                     const QRect& workArea);

}  // namespace brio::web
