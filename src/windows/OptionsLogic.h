// The options dialog without its widgets: the working copies of the five
// settings it edits, its two pages (General and Menu), the keys, the check
// box and radio rules, OK, Cancel and the start-position reset.
//
// Nothing reaches the settings before OK. OK writes the working copies back
// and applies them to the main window through OptionsHost.
#pragma once

#include "app/Settings.h"
#include "platform/MessageBox.h"

#include <string>

namespace brio {

inline constexpr int kOptionsDialogTemplate = 145;

namespace optionsid {
// Check boxes of the General page.
inline constexpr int kAutoLogin = 1008;
inline constexpr int kAlwaysOnTop = 1009;
inline constexpr int kSkinNotice = 1042;
inline constexpr int kWheelLock = 1045;
// Radios of the Menu page: what the title buttons do (option5 1 and 0).
inline constexpr int kModeSwitch = 1043;
inline constexpr int kModeTray = 1044;
// Tabs.
inline constexpr int kTabGeneral = 1040;
inline constexpr int kTabMenu = 1041;
// Push buttons.
inline constexpr int kResetPosition = 1091;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace optionsid

inline constexpr char kResetPositionCaption[] = "BRIO 시작 위치 초기화";
inline constexpr char kResetPositionText[] = "위치 초기화 후 환경설정이 종료됩니다.\n다른 설정 내용을 저장하시겠습니까?";

// A control's place in dialog pixels; a zero size hides it.
struct ControlRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ControlRect&) const = default;
};

// Where a control of the dialog lies in the Korean or the English picture
// set (the check boxes and radios at their places on their own page). An
// unknown id has no place.
ControlRect OptionsControlPlace(int controlId, bool korean);

// Every control of the dialog, in the order the window attaches them.
inline constexpr int kOptionsControls[] = {
    optionsid::kAutoLogin, optionsid::kAlwaysOnTop,   optionsid::kSkinNotice, optionsid::kWheelLock,
    optionsid::kModeSwitch, optionsid::kModeTray,     optionsid::kTabGeneral, optionsid::kTabMenu,
    optionsid::kResetPosition, optionsid::kOk,        optionsid::kCancel};

enum class OptionsPage { General, Menu };

// What the dialog changes in the main window when the listener confirms.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  // The small layout is the window's active layout (shown or not).
  virtual bool SmallLayoutActive() const = 0;
  // The small layout's title button: the switch back to the normal layout
  // (1006) shown and the minimize button (1004, to the tray) hidden, or the
  // reverse. Both stand on the same place.
  virtual void ShowSmallLayoutSwitch(bool switchButton) = 0;
  // A tooltip text (UTF-8) for one of the main window's buttons (1004, 1005, 1026).
  virtual void SetButtonTooltip(int controlId, const std::string& text) = 0;
  // The main window stays above the others or not; it is neither moved nor
  // resized, and it is shown.
  virtual void SetAlwaysOnTop(bool on) = 0;
  // The saved start position is forgotten: the window goes to the normal
  // layout at its default place.
  virtual void ResetStartPosition() = 0;
};

// What the dialog's window offers its logic.
class OptionsView {
 public:
  virtual ~OptionsView() = default;
  // Moves a control; a rectangle with zero size takes it off the page.
  virtual void PlaceControl(int controlId, const ControlRect& rect) = 0;
  // The "on" (selected) or "off" picture of a check box, radio or tab.
  virtual void ShowSelected(int controlId, bool selected) = 0;
  // Topmost: the dialog stays above all windows; otherwise it only comes to
  // the front once.
  virtual void StayOnTop(bool topmost) = 0;
  virtual void Repaint() = 0;
  // Closes the dialog (accepted: OK).
  virtual void Finish(bool accepted) = 0;
};

class OptionsLogic {
 public:
  struct Parts {
    Settings& settings;  // the main window's settings
    OptionsHost& host;
    MessageBoxes& boxes;
    bool korean = true;  // the Korean picture set and tooltips
  };

  // The five working copies.
  struct Choices {
    bool autoLogin = false;    // option2
    bool alwaysOnTop = false;  // option3
    bool skinNotice = false;   // option4
    bool wheelLock = false;    // option12
    bool switchMode = false;   // option5: 1 = minimize switches the layout, close hides to the tray
    bool operator==(const Choices&) const = default;
  };

  OptionsLogic(OptionsView& view, Parts parts);
  OptionsLogic(const OptionsLogic&) = delete;
  OptionsLogic& operator=(const OptionsLogic&) = delete;

  // The dialog's set-up: working copies from the settings, General page,
  // pictures of the current choices, the dialog brought to the front.
  void Init();
  // A click on one of the dialog's buttons.
  void Command(int controlId);
  // A key (Qt::Key values; the numeric pad's digits come as the digits).
  // True when the dialog used it.
  bool Key(int qtKey);
  void ShowPage(OptionsPage page);
  void Ok();
  void Cancel();
  void ResetPosition();

  OptionsPage Page() const { return page_; }
  const Choices& Working() const { return working_; }
  bool Finished() const { return finished_; }

 private:
  ControlRect Place(int controlId) const;
  void Toggle(int controlId);
  void SelectMode(bool switchMode);
  void Apply();
  void Finish(bool accepted);

  OptionsView& view_;
  Parts p_;
  Choices working_;
  OptionsPage page_ = OptionsPage::General;
  bool finished_ = false;
};

}  // namespace brio
