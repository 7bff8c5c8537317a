// The keyboard focus ring of the main window: Tab moves forward and Backspace
// backward through 21 positions (wrapping), Enter activates the focused one.
// Position 0 means no position is focused.
//
// Positions passed over while their button is not offered:
//   9  (Pira)                  while the channel's Pira state is -1;
//   10, 17 (write a message)   in the small layout, and while no programme is
//                              on air (the compose window is suppressed then);
//   11 (contents), 12 (search) in the small layout, which has no such buttons;
//   14 (programme information) in the small layout, and while no programme is
//                              on air (no information to show).
// The channel positions 1..8, play/pause, stop, mute, layout switch, menu,
// show/hide and exit are always offered: both layouts can reach every channel
// and have those buttons (or the tray menu) in some form.
#pragma once

#include <string>

namespace brio {

// What the window looks like at the moment of a key press.
struct FocusConditions {
  int piraState = -1;           // 1 on air, 0 scheduled but nothing now, -1 no Pira service
  bool normalLayout = true;     // false in the small layout
  bool programmeOnAir = false;  // false suppresses the programme-dependent windows
  bool muted = false;
  bool visible = true;
};

// What Enter does at each position.
class FocusActions {
 public:
  virtual ~FocusActions() = default;
  virtual void ChannelClick(int channel) = 0;  // 0..7
  virtual void Pira() = 0;
  virtual void WriteMessage() = 0;
  virtual void Contents() = 0;
  virtual void Search() = 0;
  virtual void ToggleMute() = 0;
  virtual void SongList() = 0;
  virtual void PlayPause() = 0;
  virtual void Stop() = 0;
  virtual void SwitchLayout() = 0;
  virtual void Menu() = 0;
  virtual void ShowHide() = 0;
  virtual void Exit() = 0;
};

class FocusRing {
 public:
  static constexpr int kNone = 0;
  static constexpr int kPositions = 21;
  static constexpr int kFirstChannel = 1;
  static constexpr int kLastChannel = 8;
  static constexpr int kPira = 9;
  static constexpr int kWrite = 10;
  static constexpr int kContents = 11;
  static constexpr int kSearch = 12;
  static constexpr int kMute = 13;
  static constexpr int kSongList = 14;
  static constexpr int kPlayPause = 15;
  static constexpr int kStop = 16;
  static constexpr int kWriteSecond = 17;
  static constexpr int kLayout = 18;
  static constexpr int kMenu = 19;
  static constexpr int kShowHide = 20;
  static constexpr int kExit = 21;

  explicit FocusRing(bool korean) : korean_(korean) {}

  int Position() const { return position_; }
  void Reset() { position_ = kNone; }

  // Tab and Backspace: the next offered position in that direction; the new position.
  int Forward(const FocusConditions& conditions);
  int Backward(const FocusConditions& conditions);

  // Enter: runs the focused position's command. Returns false when nothing
  // is focused or the focused button is no longer offered (nothing is run).
  // After a command that opens a window the position returns to 0.
  bool Activate(const FocusConditions& conditions, FocusActions& actions);

  // The hover balloon's text for the focused position; empty for 0.
  std::string BalloonText(const FocusConditions& conditions) const;
  // The balloon text of any position 1..21 (channel names with "&&" shown as "&").
  std::string BalloonText(int position, const FocusConditions& conditions) const;

  static bool Offered(int position, const FocusConditions& conditions);

  // The skinned button drawn with its hover picture while the position is
  // focused, in the normal or the small layout; 0 for positions without a
  // button of their own there (the menu, show/hide and exit are reached
  // through the window and the tray; the small layout has one channel button).
  static int ButtonId(int position, bool normalLayout);

 private:
  int Step(int direction, const FocusConditions& conditions);

  bool korean_;
  int position_ = kNone;
};

}  // namespace brio
