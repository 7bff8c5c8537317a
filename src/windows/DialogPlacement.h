// Where the fixed-look dialogs open: centred on the desktop's work area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace brio {

// The top-left corner that centres `size` on `workArea` (rounded towards the
// work area's top-left). The work area need not start at (0, 0): a panel on
// the left or top edge, or a second screen, moves it.
inline QPoint CentreOnWorkArea(const QRect& workArea, const QSize& size) {
  return {workArea.left() + workArea.width() / 2 - size.width() / 2,
          workArea.top() + workArea.height() / 2 - size.height() / 2};
}

}  // namespace brio
