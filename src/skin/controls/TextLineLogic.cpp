/*
 * Moves a text line on its control's timers. StartScroll, StartHold and ShowStatic each stop all
 * three line timers, place the text only while it is not yet positioned, and start the one timer
 * their mode needs. OnTimer then moves or repaints the line and hands the end of a scroll to
 * Finish, which restarts the line or posts to the owner. Only SetText and Finish clear
 * positioned_, so a start after either begins at the mode's starting place, while a start in
 * mid-pass keeps the current x. The text-box helpers and the link label's hover poll are small
 * standalone state rules beside it.
 */
#include "skin/controls/TextLineLogic.h"

#include "skin/controls/ControlIds.h"
#include "mainwnd/MainWindowIds.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace brio::skin {
namespace {

// A skin without a usable speed (missing keys read as -1) would stop the line
// or spin its timer; such values take the fallbacks.
int UsableDelay(int delay) { return delay > 0 ? delay : kFallbackMoveDelayMs; }
int UsableStep(int step) { return step > 0 ? step : kFallbackMoveStep; }

}  // namespace

TextLineLogic::TextLineLogic(TimerHost& timers, ControlSurface& surface, OwnerMessages* owner)
    : timers_(timers), surface_(surface), owner_(owner) {
  // All of this host's timers end up in OnTimer; the lambda holds this, so the object must outlive
  // the registration.
  timers_.SetHandler([this](int id) { OnTimer(id); });
}

void TextLineLogic::SetText(bool empty, int textWidth, int moveDelay, int moveStep) {
  empty_ = empty;
  textWidth_ = textWidth;
  delay_ = UsableDelay(moveDelay);
  step_ = UsableStep(moveStep);
  // With positioned_ cleared, the next start places the text afresh, for a scroll at the right
  // edge.
  positioned_ = false;
  running_ = false;
}

void TextLineLogic::SetMotion(int textWidth, int moveDelay, int moveStep) {
  textWidth_ = textWidth;
  delay_ = UsableDelay(moveDelay);
  step_ = UsableStep(moveStep);
}

void TextLineLogic::StopTimers() {
  timers_.Stop(kTimerStep);
  timers_.Stop(kTimerHoldEnd);
  timers_.Stop(kTimerStaticPaint);
}

void TextLineLogic::StartScroll() {
  StopTimers();
  running_ = true;
  mode_ = kScroll;
  if (!positioned_) {
    x_ = clientWidth_;
    positioned_ = true;
  }
  timers_.Start(kTimerStep, delay_);
}

void TextLineLogic::StartHold(int x0) {
  StopTimers();
  running_ = true;
  mode_ = kHold;
  argument_ = x0;
  if (!positioned_) {
    x_ = x0;
    positioned_ = true;
  }
  surface_.Repaint(false);
  timers_.Start(kTimerHoldEnd, kHoldMs);
}

void TextLineLogic::ShowStatic(int alignment) {
  StopTimers();
  running_ = true;
  mode_ = kStatic;
  argument_ = alignment;
  if (!positioned_) {
    // Right alignment puts the text's right edge on the client's. Centring halves with integer
    // division: clientWidth 200 and textWidth 51 give 100 - 25 = 75. A text wider than the client
    // gets a negative x.
    switch (alignment) {
      case 1:
        x_ = clientWidth_ - textWidth_;
        break;
      case 0:
        x_ = clientWidth_ / 2 - textWidth_ / 2;
        break;
      default:  // -1 and anything else: the left edge
        x_ = 0;
        break;
    }
    positioned_ = true;
  }
  // The static text is repainted once after kStaticPaintMs; the handler stops that timer and does
  // not restart it.
  timers_.Start(kTimerStaticPaint, kStaticPaintMs);
}

void TextLineLogic::Finish(int code) {
  StopTimers();
  positioned_ = false;
  running_ = false;
  if (owner_) {
    // The ticker restarts a hold or a static text itself; a finished scroll,
    // or any explicit end, asks the owner for the next message.
    if (code == 0 && mode_ == kHold) return StartHold(argument_);
    if (code == 0 && mode_ == kStatic) return ShowStatic(argument_);
    // The code goes out as both message arguments; a 0 here comes only from a finished scroll.
    owner_->Post(mainwnd::kMsgTickerPassDone, code, code);
    return;
  }
  // Without an owner, a non-zero code just leaves the line stopped. A 0 restarts static text at
  // its alignment and turns a scroll or hold into a fresh scroll from the right edge, since
  // positioned_ was cleared above.
  if (code != 0) return;
  if (mode_ == kStatic) return ShowStatic(argument_);
  StartScroll();
}

void TextLineLogic::OnTimer(int id) {
  switch (id) {
    case kTimerStep:
      StopTimers();
      x_ -= step_;
      surface_.Repaint(true);
      // The pass ends only once the whole text has left. With clientWidth 200, textWidth 50 and
      // step 2, x reaches -50 after 125 steps, which is not below -50, so the 126th step (x = -52)
      // calls Finish(0).
      if (x_ < -textWidth_) {
        Finish(0);
      } else {
        timers_.Start(kTimerStep, delay_);
      }
      break;
    case kTimerHoldEnd:
      StopTimers();
      surface_.Repaint(false);
      // After a hold the text scrolls one pixel per step, replacing the skin's step until SetText
      // or SetMotion sets it again.
      step_ = 1;
      timers_.Start(kTimerStep, delay_);
      break;
    case kTimerStaticPaint:
      StopTimers();
      surface_.Repaint(false);
      break;
    default:
      break;
  }
}

namespace text_box {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  // Only equal lengths can match. Bytes are folded one at a time with std::tolower, cast to
  // unsigned char so bytes above 127 are valid arguments.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string OnFocusIn(const std::string& text) {
  // Either placeholder clears to an empty box; any other text, an empty one included, stays.
  if (SameNoCase(text, kPrompt) || SameNoCase(text, kSent)) return {};
  return text;
}

std::string OnFocusOut(const std::string& text) {
  // An empty box and either placeholder all become the prompt, so the sent notice turns into the
  // prompt when the focus leaves.
  if (text.empty() || SameNoCase(text, kPrompt) || SameNoCase(text, kSent)) return kPrompt;
  return text;
}

}  // namespace text_box

LinkLabelLogic::LinkLabelLogic(TimerHost& timers, ControlSurface& surface) : timers_(timers), surface_(surface) {
  timers_.SetHandler([this](int id) { OnTimer(id); });
}

void LinkLabelLogic::SetColor(unsigned color) {
  normal_ = color;
  current_ = color;
}

void LinkLabelLogic::SetHoverColor(unsigned color, bool enabled) {
  hover_ = color;
  hoverEnabled_ = enabled;
}

void LinkLabelLogic::MouseMove() {
  if (!hoverEnabled_) return;
  // With hover enabled, each move shows the hover colour and starts the poll again.
  current_ = hover_;
  surface_.Repaint(false);
  timers_.Start(kTimerLinkHover, kLinkHoverMs);
}

void LinkLabelLogic::OnTimer(int id) {
  if (id != kTimerLinkHover) return;
  timers_.Stop(kTimerLinkHover);
  // While the pointer stays on the label the poll rearms itself; the normal colour returns on the
  // first tick that finds it outside.
  if (surface_.PointerInside()) {
    timers_.Start(kTimerLinkHover, kLinkHoverMs);
    return;
  }
  current_ = normal_;
  surface_.Repaint(false);
}

}  // namespace brio::skin
