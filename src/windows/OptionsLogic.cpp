/*
 * Keeps working copies of five settings, read at Init and changed by clicks (Command) and digit or
 * paging keys (Key). These copies reach Settings only through Ok, which then applies them to the
 * main window through the host and finishes. The General check boxes and the Menu radios share
 * screen space, so each page switch places the hidden page's controls at zero size. Once finished_
 * is set, every public entry point except Init does nothing.
 */
#include "windows/OptionsLogic.h"

#include "skin/SkinControlIds.h"
#include "skin/SkinTexts.h"

#include <Qt>

namespace brio {
namespace {

using namespace optionsid;

// The order matters: keys 1 to 4 toggle these boxes by index.
constexpr int kGeneralBoxes[] = {kAutoLogin, kAlwaysOnTop, kSkinNotice, kWheelLock};
constexpr int kMenuRadios[] = {kModeSwitch, kModeTray};

// Only exactly 1 counts as on, so any other stored number loads as off; AsNumber writes back only
// 0 or 1.
bool IsOne(std::int32_t value) { return value == 1; }
std::int32_t AsNumber(bool on) { return on ? 1 : 0; }

}  // namespace

// The English reset button moves left of OK: at the Korean place it would
// reach 5 pixels into the English OK button (252). It keeps the Korean set's
// 20-pixel gap before OK.
ControlRect OptionsControlPlace(int controlId, bool korean) {
  // English boxes grow below taller labels: skin notice is 39 high, so the wheel lock box starts
  // at 132 + 39 = 171, against 132 + 24 = 156 in Korean. The Menu radios overlap the General
  // boxes' area, which works only because just one page is placed at a time.
  switch (controlId) {
    case kAutoLogin: return {21, 84, 305, 24};
    case kAlwaysOnTop: return {21, 108, 305, 24};
    case kSkinNotice: return korean ? ControlRect{21, 132, 305, 24} : ControlRect{21, 132, 305, 39};
    case kWheelLock: return korean ? ControlRect{21, 156, 306, 24} : ControlRect{21, 171, 306, 39};
    case kModeSwitch: return {21, 82, 307, 37};
    case kModeTray: return {21, 119, 307, 51};
    case kTabGeneral: return korean ? ControlRect{25, 38, 41, 15} : ControlRect{25, 38, 63, 15};
    case kTabMenu: return korean ? ControlRect{70, 38, 41, 15} : ControlRect{92, 38, 50, 15};
    case kResetPosition: return korean ? ControlRect{177, 372, 80, 18} : ControlRect{152, 372, 80, 18};
    case kOk: return korean ? ControlRect{277, 372, 28, 18} : ControlRect{252, 372, 28, 18};
    case kCancel: return korean ? ControlRect{309, 372, 28, 18} : ControlRect{284, 372, 43, 18};
    default: return {};
  }
}

OptionsLogic::OptionsLogic(OptionsView& view, Parts parts) : view_(view), p_(parts) {}

void OptionsLogic::Init() {
  const Settings& s = p_.settings;
  // The brace order follows the Choices fields, so option12 goes to wheelLock and option5 goes to
  // switchMode.
  working_ = {IsOne(s.option2), IsOne(s.option3), IsOne(s.option4), IsOne(s.option12), IsOne(s.option5)};
  page_ = OptionsPage::General;
  // Resetting page_ before the placing loop matters, because Place reads page_ to decide which
  // page's controls get zero size.
  finished_ = false;

  for (int id : kOptionsControls) view_.PlaceControl(id, Place(id));
  view_.ShowSelected(kTabGeneral, true);
  view_.ShowSelected(kTabMenu, false);
  view_.ShowSelected(kAutoLogin, working_.autoLogin);
  view_.ShowSelected(kAlwaysOnTop, working_.alwaysOnTop);
  view_.ShowSelected(kSkinNotice, working_.skinNotice);
  view_.ShowSelected(kWheelLock, working_.wheelLock);
  view_.ShowSelected(kModeSwitch, working_.switchMode);
  // The two radios always show opposite pictures.
  view_.ShowSelected(kModeTray, !working_.switchMode);
  // The dialog stays on top only when the player does.
  view_.StayOnTop(working_.alwaysOnTop);
}

void OptionsLogic::Command(int controlId) {
  if (finished_) return;
  switch (controlId) {
    case kAutoLogin:
    case kAlwaysOnTop:
    case kSkinNotice:
    case kWheelLock:
      // Clicks on controls of the hidden page are ignored.
      if (page_ == OptionsPage::General) Toggle(controlId);
      break;
    case kModeSwitch:
    case kModeTray:
      if (page_ == OptionsPage::Menu) SelectMode(controlId == kModeSwitch);
      break;
    case kTabGeneral: ShowPage(OptionsPage::General); break;
    case kTabMenu: ShowPage(OptionsPage::Menu); break;
    case kResetPosition: ResetPosition(); break;
    case kOk: Ok(); break;
    case kCancel: Cancel(); break;
    default: break;
  }
}

bool OptionsLogic::Key(int qtKey) {
  if (finished_) return false;
  switch (qtKey) {
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_Up: ShowPage(OptionsPage::General); return true;
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Down: ShowPage(OptionsPage::Menu); return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4: {
      // Qt's Key_1 to Key_4 are consecutive, so index runs from 0 to 3; Key_3 on General toggles
      // skin notice. On Menu, 1 selects switch mode and 2 selects tray mode, while 3 and 4 do
      // nothing but are still consumed.
      const int index = qtKey - Qt::Key_1;
      if (page_ == OptionsPage::General) {
        Toggle(kGeneralBoxes[index]);
      } else if (index < 2) {
        SelectMode(index == 0);
      }
      return true;
    }
    // Returning false lets the dialog's default handling see the key, which is how Esc reaches
    // reject.
    default: return false;
  }
}

void OptionsLogic::ShowPage(OptionsPage page) {
  if (finished_ || page == page_) return;
  page_ = page;
  const bool general = page == OptionsPage::General;
  // Only the boxes and radios change place; the tabs and push buttons stay where they are.
  for (int id : kGeneralBoxes) view_.PlaceControl(id, Place(id));
  for (int id : kMenuRadios) view_.PlaceControl(id, Place(id));
  view_.ShowSelected(kTabGeneral, general);
  view_.ShowSelected(kTabMenu, !general);
  view_.Repaint();
}

// The control's place on the page shown now: the other page's controls have no size.
ControlRect OptionsLogic::Place(int controlId) const {
  const bool general = page_ == OptionsPage::General;
  for (int id : kGeneralBoxes) {
    // A box asked for on the Menu page, or a radio asked for on the General page, gets an empty
    // rectangle, and PlaceControl hides it.
    if (id == controlId && !general) return {};
  }
  for (int id : kMenuRadios) {
    if (id == controlId && general) return {};
  }
  return OptionsControlPlace(controlId, p_.korean);
}

void OptionsLogic::Toggle(int controlId) {
  bool* flag = nullptr;
  switch (controlId) {
    case kAutoLogin: flag = &working_.autoLogin; break;
    case kAlwaysOnTop: flag = &working_.alwaysOnTop; break;
    case kSkinNotice: flag = &working_.skinNotice; break;
    case kWheelLock: flag = &working_.wheelLock; break;
    // Ids without a working flag leave everything unchanged.
    default: return;
  }
  *flag = !*flag;
  view_.ShowSelected(controlId, *flag);
}

void OptionsLogic::SelectMode(bool switchMode) {
  working_.switchMode = switchMode;
  view_.ShowSelected(kModeSwitch, switchMode);
  view_.ShowSelected(kModeTray, !switchMode);
}

void OptionsLogic::Ok() {
  if (finished_) return;
  Settings& s = p_.settings;
  s.option2 = AsNumber(working_.autoLogin);
  s.option3 = AsNumber(working_.alwaysOnTop);
  s.option4 = AsNumber(working_.skinNotice);
  s.option5 = AsNumber(working_.switchMode);
  s.option12 = AsNumber(working_.wheelLock);
  Apply();
  // Settings are written before Apply and before the dialog closes, so the host sees the new
  // values.
  Finish(true);
}

// The title buttons of the main window follow the behaviour at once: the
// small layout swaps its switch and minimize buttons (the normal layout has
// only its minimize button, whose tooltip changes), and every tooltip tells
// what the button now does.
void OptionsLogic::Apply() {
  const bool toSmall = working_.switchMode;
  if (p_.host.SmallLayoutActive()) p_.host.ShowSmallLayoutSwitch(toSmall);
  // With switch mode on, close tips say to tray and minimize says to small. With it off, close
  // says exit and minimize says to tray.
  const std::string closeTip = (toSmall ? tip::kToTray : tip::kExit).Pick(p_.korean);
  p_.host.SetButtonTooltip(skinid::kClose, closeTip);
  p_.host.SetButtonTooltip(skinid::kSmallClose, closeTip);
  p_.host.SetButtonTooltip(skinid::kMinimize, (toSmall ? tip::kToSmall : tip::kToTray).Pick(p_.korean));
  p_.host.SetAlwaysOnTop(working_.alwaysOnTop);
}

void OptionsLogic::Cancel() {
  if (finished_) return;
  // Nothing is written back, so the working copies are simply dropped.
  Finish(false);
}

// The position is reset whatever the answer; the answer decides only about
// the dialog's other changes.
void OptionsLogic::ResetPosition() {
  if (finished_) return;
  p_.host.ResetStartPosition();
  MessageBoxRequest box;
  box.caption = kResetPositionCaption;
  box.text = kResetPositionText;
  box.icon = MsgIcon::Information;
  box.buttons = MsgButtons::YesNo;
  // Only Yes keeps the other changes; No or closing the box cancels. Either way the dialog
  // finishes.
  if (p_.boxes.Show(box) == MsgResult::Yes) {
    Ok();
  } else {
    Cancel();
  }
}

void OptionsLogic::Finish(bool accepted) {
  // The flag is set before the view closes the dialog, so any input that arrives while it closes
  // is ignored.
  finished_ = true;
  view_.Finish(accepted);
}

}  // namespace brio
