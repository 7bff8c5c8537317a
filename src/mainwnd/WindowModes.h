// How the main window moves between its modes: the normal and the small
// layout, hidden in the tray, minimised to the taskbar ("iconic").
//
// Snapping, in screen pixels: the main window and the docked, visible
// companion windows form one group (their union). A group edge that comes
// closer than 20 pixels to the work area's left or top edge, or that lies
// left of or above it, is put onto it; a right or bottom group edge within 20
// pixels inside the work area's right or bottom edge is put onto that edge.
// The main window moves by the same amount as its group, so a companion
// docked to its left (the studio view in the small layout) is not pushed off
// the screen. Where the left rule applies the right one does not (a group as
// wide as the work area keeps its left edge).
//
// Without a tray on the desktop, hiding to the tray minimises the window to
// the taskbar instead: the listener brings it back from there.
#pragma once

#include "app/Settings.h"
#include "platform/MessageBox.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace brio {

struct MainWindowState;

namespace modes {

inline constexpr int kSnapDistance = 20;
// The small layout's animation target when it was never placed.
inline constexpr QSize kSmallDefaultTarget{300, 30};
// The tray's place when the desktop does not report it.
inline constexpr QSize kTrayFallbackSize{150, 30};

// The group's reach beyond the main window's edges (never negative).
struct Extents {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Extents&) const = default;
};
Extents DockedExtents(const QRect& main, const std::vector<QRect>& dockedVisible);

// The main window's top-left corner after snapping `main` (with the group's
// extents) to the work area.
QPoint Snap(const QRect& main, const Extents& extents, const QRect& workArea);

struct OpacityLevel {
  std::uint8_t stored = 255;
  int slider = 100;
  bool operator==(const OpacityLevel&) const = default;
};
// The opacity levels of the wheel: 35, 55, ... 235, 255 with slider 0, 9, ... 90, 100.
OpacityLevel QuantiseOpacity(int value);
// One wheel step (delta < 0: towards the user); none while hidden or with
// option12 set.
std::optional<OpacityLevel> WheelOpacity(std::uint8_t current, int delta, bool visible, std::int32_t option12);

// The rectangle the switch to the small layout animates towards.
QRect SmallLayoutTarget(const Settings& s, QSize smallSize, const QRect& workArea);
// The bottom-right 150 x 30 pixels of the work area.
QRect TrayFallbackRect(const QRect& workArea);

enum class ButtonAction { SmallLayout, HideToTray, SaveAndExit };
ButtonAction MinimiseButton(std::int32_t option5);
ButtonAction CloseButton(std::int32_t option5);

// Korean, or English for a listener whose language is not Korean.
MessageBoxRequest ExitConfirmation(bool korean);

}  // namespace modes

// What the window modes need of the window and its companions.
class WindowModePort {
 public:
  virtual ~WindowModePort() = default;
  virtual bool TrayAvailable() const = 0;
  virtual bool BalloonOpen() const = 0;
  virtual void CloseBalloon() = 0;
  virtual void HideCompanions() = 0;
  // The companions that show again with the window (some only in the normal layout).
  virtual void ShowCompanions(bool normalLayout) = 0;
  virtual QRect WindowRect() const = 0;
  virtual QRect TrayRect() const = 0;
  virtual void Animate(const QRect& from, const QRect& to) = 0;
  virtual void HideWindow() = 0;
  // Shown, activated, in front; with a taskbar button.
  virtual void ShowWindow() = 0;
  // Brought to the front (topmost for a moment unless it stays on top).
  virtual void BringToFront(bool alwaysOnTop) = 0;
  virtual void MinimiseToTaskbar() = 0;
  // Lays the window out in a layout and places it at that layout's position.
  virtual void LayOut(bool normal) = 0;
  virtual void RestartTextDisplays() = 0;
  virtual void SaveAndExit() = 0;
};

class WindowModes {
 public:
  WindowModes(WindowModePort& port, MainWindowState& state, Settings& settings, MessageBoxes& boxes, bool korean);

  bool Iconic() const { return iconic_; }
  bool NormalLayout() const;

  // Menu 32771, key "R", tray double click.
  void ShowHide();
  void HideToTray();
  void ShowFromTray();
  // The activation request after start-up.
  void ShowFromActivation();
  // Menu 32778, key "M", double click.
  void SwitchLayout();
  void ToSmall();
  void ToNormal();
  // The title buttons.
  void MinimiseButton();
  void CloseButton();
  // The "_" buttons.
  void MinimiseToTaskbar();
  // The window went to the taskbar another way (the window manager).
  void Minimised() { iconic_ = true; }
  // The window came back from the taskbar.
  void Restored();
  // Keys "X" and Esc.
  void AskExit();
  void Escape();
  // The options dialog's start position reset.
  void ResetStartPosition();
  // A move by the listener: the snapped position, stored for the active layout.
  QPoint Moved(const QRect& proposed, const std::vector<QRect>& dockedVisible, const QRect& workArea);

 private:
  WindowModePort& port_;
  MainWindowState& state_;
  Settings& settings_;
  MessageBoxes& boxes_;
  bool korean_;
  bool iconic_ = false;
};

}  // namespace brio
