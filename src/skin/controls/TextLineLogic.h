// The ticker line and the title line without their widgets: where the text
// stands, how it moves on the control's timers, and what ends a pass.
//
// Modes: scroll (0) runs the text from the right edge to the left until it
// has left; hold (1, ticker only) stands at x0 for 1.5 s and then scrolls one
// pixel per step; static (2) stands still at an alignment. The ticker asks its
// owner for the next message (0x468) when a scrolling pass ends; the title
// line loops by itself and never posts.
#pragma once

#include "skin/controls/ControlPorts.h"
#include "platform/TimerHost.h"

#include <string>

namespace brio::skin {

class TextLineLogic {
 public:
  enum Mode { kScroll = 0, kHold = 1, kStatic = 2 };

  // `owner` null: a title line (never posts, Finish(0) restarts every mode).
  TextLineLogic(TimerHost& timers, ControlSurface& surface, OwnerMessages* owner);
  TextLineLogic(const TextLineLogic&) = delete;
  TextLineLogic& operator=(const TextLineLogic&) = delete;

  void SetClientWidth(int width) { clientWidth_ = width; }
  // A new text (its measured width given): the next pass starts at the edge.
  void SetText(bool empty, int textWidth, int moveDelay, int moveStep);
  // New font or speed; the text was measured again.
  void SetMotion(int textWidth, int moveDelay, int moveStep);

  void StartScroll();
  void StartHold(int x0);
  void ShowStatic(int alignment);
  void Finish(int code);
  void OnTimer(int id);

  int X() const { return x_; }
  int Mode() const { return mode_; }
  int ModeArgument() const { return argument_; }
  int Step() const { return step_; }
  int Delay() const { return delay_; }
  int TextWidth() const { return textWidth_; }
  bool Positioned() const { return positioned_; }
  bool Running() const { return running_; }
  // Whether a paint draws the text (otherwise only the background).
  bool DrawsText() const { return !empty_ && positioned_; }

 private:
  void StopTimers();

  TimerHost& timers_;
  ControlSurface& surface_;
  OwnerMessages* owner_;
  int clientWidth_ = 0;
  int textWidth_ = 0;
  int x_ = 0;
  int delay_ = 0;
  int step_ = 0;
  int mode_ = kScroll;
  int argument_ = 0;
  bool empty_ = true;
  bool positioned_ = false;
  bool running_ = false;
};

// The message box's placeholder: the prompt shown while nothing is written,
// and the confirmation shown after a send. Both give way when the box gets
// the focus; an empty box shows the prompt again when it loses the focus.
namespace text_box {

inline constexpr const char* kPrompt = "여기에 사연을 입력해주세요. ~ ^^ *";
inline constexpr const char* kSent = "사연 전송이 완료되었습니다.~ ^^*";

// The text after gaining the focus, from the text before.
std::string OnFocusIn(const std::string& text);
// The text after losing the focus, from the text before.
std::string OnFocusOut(const std::string& text);

}  // namespace text_box

// The link label's colour under the mouse, with its 50 ms hover poll.
class LinkLabelLogic {
 public:
  LinkLabelLogic(TimerHost& timers, ControlSurface& surface);
  LinkLabelLogic(const LinkLabelLogic&) = delete;
  LinkLabelLogic& operator=(const LinkLabelLogic&) = delete;

  // Colours as 0xRRGGBB.
  void SetColor(unsigned color);
  void SetHoverColor(unsigned color, bool enabled);
  void MouseMove();
  void OnTimer(int id);
  unsigned CurrentColor() const { return current_; }

 private:
  TimerHost& timers_;
  ControlSurface& surface_;
  unsigned normal_ = 0;
  unsigned hover_ = 0;
  unsigned current_ = 0;
  bool hoverEnabled_ = false;
};

}  // namespace brio::skin
