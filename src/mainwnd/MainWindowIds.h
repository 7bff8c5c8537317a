// Fixed numbers of the main window: its private messages, timers, icons and
// the tag of the exit request.
#pragma once

#include <cstdint>

namespace brio::mainwnd {

// Private messages (wParam, lParam as documented at each handler).
inline constexpr int kMsgTrayNotify = 0x465;
inline constexpr int kMsgSetVolume = 0x466;
inline constexpr int kMsgTrayMenu = 0x467;
inline constexpr int kMsgTickerPassDone = 0x468;
inline constexpr int kMsgSendComposed = 0x469;
inline constexpr int kMsgRestartTexts = 0x46A;
inline constexpr int kMsgSeek = 0x46B;
inline constexpr int kMsgActivate = 0x46C;
inline constexpr int kMsgSetOpacity = 0x46D;

// Window timers.
inline constexpr int kTimerRefresh = 110;        // 60 000 ms; every sixth tick refetches date and schedules
inline constexpr int kTimerClock = 120;          // 1 000 ms, one-shot: calendar clock, tray blink, presence
inline constexpr int kTimerProgramme = 130;      // 5 000 ms, one-shot: broadcast time and programme check
inline constexpr int kTimerChannelChange = 160;  // 100 ms, one-shot: the deferred channel change
inline constexpr int kTimerBalloon = 180;        // 3 000 ms, one-shot: closes the hover balloon
inline constexpr int kTimerVodProgress = 190;    // 1 000 ms, one-shot: on-demand progress
inline constexpr int kTimerReopenCompose = 200;  // 500 ms, one-shot: reopens the compose window
inline constexpr int kTimerGadgetWatch = 10000;  // 1 000 ms: watches the gadget host
inline constexpr int kTimerGadgetRegister = 10001;  // 500 ms, one-shot: registers with the gadget host

inline constexpr int kRefreshPeriodMs = 60000;
inline constexpr int kClockPeriodMs = 1000;
inline constexpr int kProgrammePeriodMs = 5000;
inline constexpr int kChannelChangeDelayMs = 100;
inline constexpr int kBalloonMs = 3000;
inline constexpr int kVodPeriodMs = 1000;
inline constexpr int kReopenComposeMs = 500;
inline constexpr int kGadgetWatchMs = 1000;
inline constexpr int kGadgetRegisterMs = 500;

// Tray pictures: the normal one and the second picture of the blink.
inline constexpr int kIconTray = 135;
inline constexpr int kIconTrayBlink = 500;

// The exit request another program sends: this tag and the text "BRIO_EXIT".
inline constexpr std::uint32_t kExitRequestTag = 1217;
// A second start that names a medium sends its address with this tag.
inline constexpr std::uint32_t kOpenMediaTag = 1218;

// The lowest opacity a window can be given.
inline constexpr int kMinOpacity = 35;

// Exit code of a normal save-and-exit.
inline constexpr int kExitCodeSaved = 18;

// Channel slots: eight live channels and the on-demand slot.
inline constexpr int kLiveChannels = 8;
inline constexpr int kOnDemandChannel = 8;
inline constexpr int kNoChannel = -1;

}  // namespace brio::mainwnd
