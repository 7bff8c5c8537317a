#include "windows/web/ContentsPlacement.h"

#include <cstdlib>

namespace brio::web {

QPoint DockingPlace(bool smallLayout, const QRect& main, QSize size, const ContentsAdjust& a) {
  if (smallLayout) return {main.x() + main.width() + a.adjustX + 3, main.y() + a.adjustY};
  // Divisions truncate toward zero, as the skins' numbers were made for.
  return {main.x() - (size.width() - main.width()) / 2 + a.adjustSX / 2, main.y() - size.height() - 3 + a.adjustSY};
}

ContentsOpening OpeningPlace(bool smallLayout, const QRect& main, QSize size, const ContentsAdjust& a,
                             const QRect& workArea) {
  ContentsOpening opening;
  QRect mainNow = main;
  if (smallLayout) {
    // Beside the main window on its right; no room there: the main window
    // moves left.
    const int right = workArea.x() + workArea.width();
    if (main.x() + main.width() + 3 > right - size.width()) {
      const QPoint to(right - size.width() - main.width() - a.adjustX - 3, main.y());
      opening.mainMove = to;
      mainNow.moveTopLeft(to);
    }
  } else {
    // Above the main window; no room there: the main window moves down by
    // what is missing, so both keep their docking distance.
    const int top = DockingPlace(false, main, size, a).y();
    if (top < workArea.y()) {
      const QPoint to(main.x(), main.y() + workArea.y() - top);
      opening.mainMove = to;
      mainNow.moveTopLeft(to);
    }
  }
  opening.position = DockingPlace(smallLayout, mainNow, size, a);
  return opening;
}

ContentsMove MovedTo(QPoint proposed, QSize size, bool smallLayout, const QRect& main, const ContentsAdjust& a,
                     const QRect& workArea) {
  QPoint p = proposed;
  const int left = workArea.x(), top = workArea.y();
  const int right = workArea.x() + workArea.width(), bottom = workArea.y() + workArea.height();
  if (p.x() > left && p.x() < left + kDockDistance) p.setX(left);
  if (p.y() > top && p.y() < top + kDockDistance) p.setY(top);
  const int farX = p.x() + size.width(), farY = p.y() + size.height();
  if (farX < right && farX > right - kDockDistance) p.setX(right - size.width());
  if (farY < bottom && farY > bottom - kDockDistance) p.setY(bottom - size.height());
  const QPoint dock = DockingPlace(smallLayout, main, size, a);
  if (std::abs(p.x() - dock.x()) < kDockDistance && std::abs(p.y() - dock.y()) < kDockDistance) return {dock, true};
  return {p, false};
}

}  // namespace brio::web
