/*
 * Builds the pop-up menu's items in display order, with each text in Korean or English according
 * to the state's flag. Separators have id 0 and empty text.
 */
#include "mainwnd/TrayMenu.h"

namespace brio::traymenu {

std::vector<MenuItem> Build(const MenuState& s) {
  const bool ko = s.korean;
  auto text = [ko](const char* korean, const char* english) { return std::string(ko ? korean : english); };
  std::vector<MenuItem> items;
  // While minimised to the taskbar, the show/hide and layout items and their separator are left
  // out, giving 9 items. Visible gives 12 items and hidden gives 11.
  if (!s.iconic) {
    items.push_back({kShowHide, s.visible ? text("브리오 감추기(&R)", "Tray Icon (&R)")
                                          : text("브리오 보이기(&R)", "Open (&R)")});
    if (s.visible) {
      items.push_back({kSwitchLayout, s.normalLayout ? text("작은 브리오으로(&M)", "Minimize (&M)")
                                                     : text("큰 브리오으로(&M)", "Windowshade (&M)")});
    }
    items.push_back({kSeparator, {}});
  }
  items.push_back({kOptions, text("환경설정(&C)", "Options (&C)")});
  items.push_back({kSkins, text("스킨변경(&K)", "Skins (&K)")});
  items.push_back({kSeparator, {}});
  items.push_back({kPlay, text("재생(&P)", "Play (&P)")});
  items.push_back({kStop, text("정지(&S)", "Stop (&S)")});
  items.push_back({kSeparator, {}});
  items.push_back({kAbout, text("브리오 정보(&H)", "About Brio (&H)")});
  items.push_back({kSeparator, {}});
  items.push_back({kExit, text("프로그램 종료(&X)", "Exit (&X)")});
  return items;
}

}  // namespace brio::traymenu
