// The pop-up menu of the tray icon and the main window: ids, texts, order
// and which items show in which mode.
#pragma once

#include <string>
#include <vector>

namespace brio::traymenu {

inline constexpr int kShowHide = 32771;
inline constexpr int kOptions = 32772;
inline constexpr int kSkins = 32773;
inline constexpr int kPlay = 32774;
inline constexpr int kStop = 32775;
inline constexpr int kAbout = 32776;
inline constexpr int kExit = 32777;
inline constexpr int kSwitchLayout = 32778;
inline constexpr int kHomePage = 32779;
inline constexpr int kSeparator = 0;

// Drawn beside the items where the menu style allows.
inline constexpr char kSideTitle[] = "QIV BRIO V 3";

// The mouse messages the tray icon reports (lParam of 0x465 and 0x467).
inline constexpr int kDoubleClick = 0x203;
inline constexpr int kRightButtonUp = 0x205;

struct MenuItem {
  int id = kSeparator;
  std::string text;  // UTF-8, with "&" before the access key
  bool operator==(const MenuItem&) const = default;
};

struct MenuState {
  bool visible = true;
  bool normalLayout = true;
  bool iconic = false;
  bool korean = false;
};

std::vector<MenuItem> Build(const MenuState& state);

// The menu never opens over the channel pop-up.
inline bool MayOpen(bool channelPopupOpen) { return !channelPopupOpen; }

}  // namespace brio::traymenu
