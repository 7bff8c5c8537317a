/*
 * Holds the pure placement, opacity and button rules in the modes namespace, and the WindowModes
 * class that applies them through a WindowModePort. WindowModes changes the shared MainWindowState
 * (visible, big) and Settings (positions) and keeps only the iconic flag itself. Its transitions
 * close the balloon, animate between the window and tray rectangles, and hide or show the window
 * and its companions through the port. Moved combines DockedExtents and Snap and stores the result
 * in the position pair of the active layout.
 */
#include "mainwnd/WindowModes.h"

#include "mainwnd/MainWindowLogic.h"

#include <algorithm>

namespace brio {
namespace modes {

Extents DockedExtents(const QRect& main, const std::vector<QRect>& dockedVisible) {
  Extents e;
  const int right = main.x() + main.width();
  const int bottom = main.y() + main.height();
  for (const QRect& c : dockedVisible) {
    // Zero-sized rectangles are skipped. Each extent is the farthest reach past that side, and
    // starting at 0 keeps it non-negative. Example: with main at x 100 and a companion at x 40,
    // left becomes 60.
    if (c.width() <= 0 || c.height() <= 0) continue;
    e.left = std::max(e.left, main.x() - c.x());
    e.top = std::max(e.top, main.y() - c.y());
    e.right = std::max(e.right, c.x() + c.width() - right);
    e.bottom = std::max(e.bottom, c.y() + c.height() - bottom);
  }
  return e;
}

namespace {

// One axis: the group spans [start, end) and the work area [areaStart, areaEnd).
int SnapAxis(int start, int end, int areaStart, int areaEnd) {
  // Example with a work area spanning 0..1920: a group starting at 10 gives -10, and one starting
  // at -5 gives 5. Both land on 0, and the right rule is not tried.
  if (start < areaStart + kSnapDistance) return areaStart - start;
  const int gap = areaEnd - end;
  // A group ending at 1905 gives a gap of 15 and moves right by 15. A group already past the right
  // edge has a negative gap and is left alone.
  if (gap >= 0 && gap < kSnapDistance) return gap;
  return 0;
}

}  // namespace

QPoint Snap(const QRect& main, const Extents& extents, const QRect& workArea) {
  const int groupLeft = main.x() - extents.left;
  const int groupTop = main.y() - extents.top;
  const int groupRight = main.x() + main.width() + extents.right;
  const int groupBottom = main.y() + main.height() + extents.bottom;
  const int dx = SnapAxis(groupLeft, groupRight, workArea.x(), workArea.x() + workArea.width());
  const int dy = SnapAxis(groupTop, groupBottom, workArea.y(), workArea.y() + workArea.height());
  return main.topLeft() + QPoint(dx, dy);
}

OpacityLevel QuantiseOpacity(int value) {
  if (value <= 35) return {35, 0};
  if (value > 235) return {255, 100};
  // Rounds up to the next level. For example, 36 gives step 1, level 55 and slider 9, and 235
  // gives step 10, level 235 and slider 90.
  const int step = (value - 35 + 19) / 20;  // 36..55 -> 1, 56..75 -> 2, ...
  return {static_cast<std::uint8_t>(35 + step * 20), step * 9};
}

std::optional<OpacityLevel> WheelOpacity(std::uint8_t current, int delta, bool visible, std::int32_t option12) {
  if (!visible || option12 != 0 || delta == 0) return std::nullopt;
  int value = current;
  if (delta < 0) {
    // Moves one level of 20 and then quantises again, so a value between levels lands on the next
    // level up. At 35, downward steps stay at 35, and above 235, upward steps stay at 255.
    if (value > 34) value -= 20;
  } else if (value <= 235) {
    value += 20;
  }
  return QuantiseOpacity(value);
}

QRect SmallLayoutTarget(const Settings& s, QSize smallSize, const QRect& workArea) {
  // Both coordinates at -1 mean the small layout was never placed. The target is then the
  // bottom-right 300 x 30 of the work area.
  if (s.posx2 == -1 && s.posy2 == -1) {
    const QPoint corner(workArea.x() + workArea.width(), workArea.y() + workArea.height());
    return QRect(corner - QPoint(kSmallDefaultTarget.width(), kSmallDefaultTarget.height()), kSmallDefaultTarget);
  }
  return QRect(QPoint(s.posx2, s.posy2), smallSize);
}

QRect TrayFallbackRect(const QRect& workArea) {
  const QPoint corner(workArea.x() + workArea.width(), workArea.y() + workArea.height());
  return QRect(corner - QPoint(kTrayFallbackSize.width(), kTrayFallbackSize.height()), kTrayFallbackSize);
}

// option5 picks the button pair. With 0, minimise hides to the tray and close saves and exits; any
// other value makes minimise switch to the small layout and close hide to the tray.
ButtonAction MinimiseButton(std::int32_t option5) {
  return option5 == 0 ? ButtonAction::HideToTray : ButtonAction::SmallLayout;
}

ButtonAction CloseButton(std::int32_t option5) {
  return option5 == 0 ? ButtonAction::SaveAndExit : ButtonAction::HideToTray;
}

MessageBoxRequest ExitConfirmation(bool korean) {
  if (!korean) return {"Do you really want to exit BRIO?", "BRIO - Exit", MsgIcon::Information, MsgButtons::YesNo, 1,
                       false, false};
  return {"정말로 BRIO을 종료하시겠습니까?", "BRIO - 종료", MsgIcon::Information, MsgButtons::YesNo, 1, false, false};
}

}  // namespace modes

WindowModes::WindowModes(WindowModePort& port, MainWindowState& state, Settings& settings, MessageBoxes& boxes,
                         bool korean)
    : port_(port), state_(state), settings_(settings), boxes_(boxes), korean_(korean) {}

bool WindowModes::NormalLayout() const { return state_.big == 1; }

void WindowModes::ShowHide() {
  if (state_.visible) {
    HideToTray();
  } else {
    ShowFromTray();
  }
}

void WindowModes::HideToTray() {
  if (!port_.TrayAvailable()) {
    // Nothing to come back from: the taskbar stands in for the tray.
    MinimiseToTaskbar();
    return;
  }
  // visible is cleared first, so ToSmall and ToNormal do nothing while the window sits in the
  // tray.
  state_.visible = false;
  port_.CloseBalloon();
  port_.HideCompanions();
  port_.Animate(port_.WindowRect(), port_.TrayRect());
  port_.HideWindow();
}

void WindowModes::ShowFromTray() {
  state_.visible = true;
  iconic_ = false;
  port_.CloseBalloon();
  port_.Animate(port_.TrayRect(), port_.WindowRect());
  port_.ShowWindow();
  port_.LayOut(NormalLayout());
  port_.ShowCompanions(NormalLayout());
  port_.RestartTextDisplays();
}

void WindowModes::ShowFromActivation() {
  if (!state_.visible) {
    state_.visible = true;
    port_.CloseBalloon();
    port_.Animate(port_.TrayRect(), port_.WindowRect());
    port_.ShowWindow();
    port_.BringToFront(settings_.option3 != 0);
    port_.ShowCompanions(NormalLayout());
    return;
  }
  port_.BringToFront(settings_.option3 != 0);
}

void WindowModes::SwitchLayout() {
  if (NormalLayout()) {
    ToSmall();
  } else {
    ToNormal();
  }
}

void WindowModes::ToSmall() {
  if (!state_.visible) return;
  const QRect from = port_.WindowRect();
  // The rectangle is read before the window hides. big is set before LayOut so that NormalLayout
  // already reports the new layout.
  port_.HideWindow();
  state_.big = 0;
  port_.CloseBalloon();
  port_.Animate(from, from);  // the layout's own rectangle follows once laid out
  port_.LayOut(false);
  port_.ShowWindow();
}

void WindowModes::ToNormal() {
  if (!state_.visible) return;
  const QRect from = port_.WindowRect();
  port_.HideWindow();
  state_.big = 1;
  port_.Animate(from, from);
  port_.CloseBalloon();
  port_.LayOut(true);
  port_.ShowWindow();
  port_.RestartTextDisplays();
}

void WindowModes::MinimiseButton() {
  if (modes::MinimiseButton(settings_.option5) == modes::ButtonAction::HideToTray) {
    HideToTray();
    return;
  }
  ToSmall();
  // Companions that show only in the normal layout stay hidden after this switch.
  port_.ShowCompanions(false);
}

void WindowModes::CloseButton() {
  if (modes::CloseButton(settings_.option5) == modes::ButtonAction::SaveAndExit) {
    port_.SaveAndExit();
  } else {
    HideToTray();
  }
}

void WindowModes::MinimiseToTaskbar() {
  iconic_ = true;
  port_.CloseBalloon();
  port_.MinimiseToTaskbar();
}

void WindowModes::Restored() {
  iconic_ = false;
  state_.visible = true;
}

void WindowModes::AskExit() {
  if (boxes_.Show(modes::ExitConfirmation(korean_)) == MsgResult::Yes) port_.SaveAndExit();
}

void WindowModes::Escape() {
  // Esc first closes an open balloon and asks about exiting only when no balloon is open.
  if (port_.BalloonOpen()) {
    port_.CloseBalloon();
    return;
  }
  AskExit();
}

void WindowModes::ResetStartPosition() {
  // Setting -1 in both coordinates asks for the default position. big returns to the normal layout
  // even while hidden.
  settings_.posx = -1;
  settings_.posy = -1;
  state_.big = 1;
  if (state_.visible) {
    port_.HideWindow();
    port_.LayOut(true);
    port_.ShowWindow();
    port_.RestartTextDisplays();
  }
  // Hidden, the window takes the default position when it shows again.
}

QPoint WindowModes::Moved(const QRect& proposed, const std::vector<QRect>& dockedVisible, const QRect& workArea) {
  // A move means the window is on screen, so the iconic flag is cleared. The snapped point, not
  // the proposed one, is stored and returned.
  iconic_ = false;
  const QPoint at = modes::Snap(proposed, modes::DockedExtents(proposed, dockedVisible), workArea);
  if (NormalLayout()) {
    settings_.posx = at.x();
    settings_.posy = at.y();
  } else {
    settings_.posx2 = at.x();
    settings_.posy2 = at.y();
  }
  return at;
}

}  // namespace brio
