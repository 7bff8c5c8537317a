// Fixed numbers of the skinned controls: their own timers and periods, and
// what they send to their owner. The main window's message numbers live with
// the main window (mainwnd/MainWindowIds.h) and are used from there.
#pragma once

namespace brio::skin {

// Button: the leave poll that notices the pointer has gone.
inline constexpr int kTimerLeavePoll = 1100;
inline constexpr int kLeavePollMs = 50;

// Tooltips of buttons, sliders and the message box appear after this delay.
inline constexpr int kTooltipDelayMs = 300;

// Text lines: one scroll step, the end of a hold, a one-shot static paint.
inline constexpr int kTimerStep = 100;
inline constexpr int kTimerHoldEnd = 101;
inline constexpr int kTimerStaticPaint = 102;
inline constexpr int kHoldMs = 1500;
inline constexpr int kStaticPaintMs = 0;

// Link label: the hover poll.
inline constexpr int kTimerLinkHover = 150;
inline constexpr int kLinkHoverMs = 50;

// Sliders post (scale, position) with this scale.
inline constexpr int kSliderScale = 100;

// Button behaviours.
inline constexpr int kModePush = 1;    // pressed picture only while held
inline constexpr int kModeToggle = 2;  // flips on every press (mute)
inline constexpr int kModeLatch = 3;   // stays down until the owner releases it

// A picture table holds at most this many entries.
inline constexpr int kMaxTableEntries = 256;

// A text line whose skin gives no usable speed scrolls with these.
inline constexpr int kFallbackMoveDelayMs = 30;
inline constexpr int kFallbackMoveStep = 1;

}  // namespace brio::skin
