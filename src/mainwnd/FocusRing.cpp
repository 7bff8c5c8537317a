/*
 * Implements the keyboard focus ring. A position from 0 to 21 is kept in position_. Forward and
 * Backward step it through the positions that Offered accepts under the caller's FocusConditions,
 * and Activate hands the focused position to a FocusActions call. BalloonText gives a position's
 * hover text in Korean or English, as chosen at construction, and ButtonId maps a position to the
 * skinned button that shows its hover picture in either layout. Conditions are passed on every
 * call rather than stored, so a position offered at one key press can be refused at the next.
 */
#include "mainwnd/FocusRing.h"

#include "mainwnd/ChannelTable.h"
#include "skin/SkinControlIds.h"

namespace brio {

namespace {

// A control text's "&&" is one "&" in the balloon.
std::string Unescape(const char* text) {
  // Copies character by character; on an '&' followed by another '&' the second is skipped, so
  // "Talk&&Pop" becomes "Talk&Pop" while a lone '&' is kept.
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    out.push_back(*p);
    if (*p == '&' && p[1] == '&') ++p;
  }
  return out;
}

}  // namespace

int FocusRing::ButtonId(int position, bool normalLayout) {
  using namespace skinid;
  if (normalLayout) {
    // Channel positions 1..8 index the skin's channel ids at position - 1; only the normal layout
    // maps them, so in the small layout they fall through to 0.
    if (position >= kFirstChannel && position <= kLastChannel) return kChannels[static_cast<std::size_t>(position - 1)];
    switch (position) {
      case kPira: return skinid::kPira;
      case kWrite:
      case kWriteSecond: return kMessage;
      case kContents: return skinid::kContents;
      case kSearch: return skinid::kSearch;
      case kMute: return skinid::kMute;
      case kSongList: return kShowList;
      case kPlayPause: return kPlay;
      case kStop: return skinid::kStop;
      default: return 0;
    }
  }
  // In the small layout only Pira, mute, play/pause, stop and the layout switch have buttons of
  // their own; every other position gives 0.
  switch (position) {
    case kPira: return kSmallPira;
    case kMute: return kSmallMute;
    case kPlayPause: return kSmallPlay;
    case kStop: return kSmallStop;
    case kLayout: return kMaximize;
    default: return 0;
  }
}

bool FocusRing::Offered(int position, const FocusConditions& c) {
  switch (position) {
    case kPira:
      return c.piraState != -1;
    case kWrite:
    case kWriteSecond:
    case kSongList:
      return c.normalLayout && c.programmeOnAir;
    case kContents:
    case kSearch:
      return c.normalLayout;
    default:
      // Every other position from 1 to 21 is always offered; 0 and out-of-range values are not,
      // which keeps Activate from running kNone.
      return position >= 1 && position <= kPositions;
  }
}

int FocusRing::Step(int direction, const FocusConditions& conditions) {
  // Starts from the current position, so from 0 a forward step lands on 1 and a backward step
  // wraps from -1 to 21, the exit position.
  int p = position_;
  // At most one full turn; the channel positions are always offered.
  for (int i = 0; i < kPositions; ++i) {
    // Wrapping keeps p within 1..21: forward from 21 goes to 1, backward from 1 goes to 21.
    p += direction;
    if (p > kPositions) p = 1;
    if (p < 1) p = kPositions;
    if (Offered(p, conditions)) {
      position_ = p;
      return position_;
    }
  }
  // Reached only if no position is offered in a whole turn; the position is then left unchanged.
  return position_;
}

int FocusRing::Forward(const FocusConditions& conditions) { return Step(1, conditions); }

int FocusRing::Backward(const FocusConditions& conditions) { return Step(-1, conditions); }

bool FocusRing::Activate(const FocusConditions& conditions, FocusActions& actions) {
  // Offered is checked again because the conditions may have changed since Tab reached the
  // position, for example a switch to the small layout while 11 was focused.
  if (position_ == kNone || !Offered(position_, conditions)) return false;
  bool opensWindow = false;
  switch (position_) {
    case kPira:
      actions.Pira();
      opensWindow = true;
      break;
    case kWrite:
    case kWriteSecond:
      actions.WriteMessage();
      opensWindow = true;
      break;
    case kContents:
      actions.Contents();
      opensWindow = true;
      break;
    case kSearch:
      actions.Search();
      break;
    case kMute:
      actions.ToggleMute();
      break;
    case kSongList:
      actions.SongList();
      opensWindow = true;
      break;
    case kPlayPause:
      actions.PlayPause();
      break;
    case kStop:
      actions.Stop();
      break;
    case kLayout:
      actions.SwitchLayout();
      break;
    case kMenu:
      actions.Menu();
      opensWindow = true;
      break;
    case kShowHide:
      actions.ShowHide();
      break;
    case kExit:
      actions.Exit();
      break;
    default:
      // Offered limits position_ to 1..21 and every position from 9 up has its own case, so only
      // 1..8 get here, giving channel indexes 0..7.
      actions.ChannelClick(position_ - kFirstChannel);
      break;
  }
  // Positions that open a window drop the focus to 0, so the next Tab starts again from channel 1.
  if (opensWindow) position_ = kNone;
  return true;
}

std::string FocusRing::BalloonText(const FocusConditions& conditions) const {
  // kNone yields an empty text, which ShowBalloon ignores.
  return position_ == kNone ? std::string() : BalloonText(position_, conditions);
}

std::string FocusRing::BalloonText(int position, const FocusConditions& c) const {
  const auto text = [this](const char* ko, const char* en) { return std::string(korean_ ? ko : en); };
  if (position >= kFirstChannel && position <= kLastChannel) {
    // Position 4 reads kChannelTable[3]; the name's "&&" is shown as one "&".
    const ChannelEntry& channel = kChannelTable[static_cast<std::size_t>(position - kFirstChannel)];
    return Unescape(korean_ ? channel.nameKo : channel.nameEn);
  }
  switch (position) {
    case kPira:
      return text("보이는 라디오 보기", "Watch the studio");
    case kWrite:
    case kWriteSecond:
      return text("사연 입력 창 열기", "Write a message");
    case kContents:
      return text("브리오밭 창 열기", "Open the Brio garden");
    case kSearch:
      return text("검색 창 열기", "Open search");
    case kMute:
      // The mute and layout texts name what Enter would do now: while muted, the mute position
      // reads Unmute.
      return c.muted ? text("음소거 해제", "Unmute") : text("음소거", "Mute");
    case kSongList:
      return text("방송정보 보기", "Programme information");
    case kPlayPause:
      return text("재생", "Play");
    case kStop:
      return text("정지", "Stop");
    case kLayout:
      return c.normalLayout ? text("작은 브리오으로", "Switch to the small player")
                            : text("큰 브리오으로", "Switch to the full player");
    case kMenu:
      return text("메뉴 보이기", "Show the menu");
    case kShowHide:
      return c.visible ? text("브리오 감추기", "Hide Brio") : text("브리오 보이기", "Show Brio");
    case kExit:
      return text("브리오 종료하기", "Quit Brio");
    default:
      // Positions outside 1..21 get an empty text.
      return {};
  }
}

}  // namespace brio
