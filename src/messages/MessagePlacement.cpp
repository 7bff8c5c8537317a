#include "messages/MessagePlacement.h"

#include <cstdlib>

namespace brio::messages {

namespace {

// Horizontally centred on the main window, then half the X adjustment to the
// right; divisions truncate toward zero, as the skins' numbers were made for.
int CentredX(const QRect& main, QSize size, int adjustX) {
  return main.x() - (size.width() - main.width()) / 2 + adjustX / 2;
}

int Bottom(const QRect& r) { return r.y() + r.height(); }

// The window's top is `top`; when the window would reach below the work
// area, the main window moves up by what is missing and the window with it.
Opening FitBelow(const QRect& main, int x, int top, QSize size, const QRect& workArea) {
  Opening opening;
  const int overflow = top + size.height() - Bottom(workArea);
  if (overflow > 0) {
    opening.mainMove = QPoint(main.x(), main.y() - overflow);
    top -= overflow;
  }
  opening.position = QPoint(x, top);
  return opening;
}

}  // namespace

QPoint ComposePlace(bool smallLayout, const QRect& main, QSize size, const Adjust& a) {
  const int adjustX = smallLayout ? a.sx : a.x;
  const int adjustY = smallLayout ? a.sy : a.y;
  return {CentredX(main, size, adjustX), Bottom(main) + 3 + adjustY};
}

Opening ComposeOpening(bool smallLayout, const QRect& main, QSize size, const Adjust& a, const QRect& workArea) {
  const QPoint place = ComposePlace(smallLayout, main, size, a);
  return FitBelow(main, place.x(), place.y(), size, workArea);
}

Opening ListOpening(bool smallLayout, const QRect& main, QSize size, const Adjust& a, int composeHeight,
                    const QRect& workArea) {
  if (smallLayout) {
    return FitBelow(main, CentredX(main, size, a.x), Bottom(main) + composeHeight + 6 + a.y, size, workArea);
  }
  return FitBelow(main, CentredX(main, size, a.sx), Bottom(main) + 3 + a.sy, size, workArea);
}

std::optional<QPoint> ListDockingPlace(bool smallLayout, const QRect& main, QSize size, const Adjust& a,
                                       const std::optional<QRect>& compose, QPoint composeOffset) {
  if (!smallLayout) return QPoint(CentredX(main, size, a.sx), Bottom(main) + a.sy + 3);
  if (!compose) return std::nullopt;
  return QPoint(compose->x() + composeOffset.x(), Bottom(*compose) + composeOffset.y() + 3);
}

Moved MovedTo(QPoint proposed, QSize size, const std::optional<QPoint>& dock, const QRect& workArea, bool snapBottom) {
  QPoint p = proposed;
  const int left = workArea.x(), top = workArea.y();
  const int right = workArea.x() + workArea.width(), bottom = Bottom(workArea);
  if (p.x() > left && p.x() < left + kDockDistance) p.setX(left);
  if (p.y() > top && p.y() < top + kDockDistance) p.setY(top);
  const int farX = p.x() + size.width(), farY = p.y() + size.height();
  if (farX < right && farX > right - kDockDistance) p.setX(right - size.width());
  if (snapBottom && farY < bottom && farY > bottom - kDockDistance) p.setY(bottom - size.height());
  if (dock && std::abs(p.x() - dock->x()) < kDockDistance && std::abs(p.y() - dock->y()) < kDockDistance)
    return {*dock, true};
  return {p, false};
}

}  // namespace brio::messages
