// Fixed numbers of the playback engine: the two player controls of the main
// window, the control's play and open states, and the engine's own timers.
#pragma once

namespace brio::player {

// Control ids on the main window.
inline constexpr int kMainPlayerControlId = 1001;    // plays every channel
inline constexpr int kSecondPlayerControlId = 1040;  // start-up and exit operations only
inline constexpr int kPlayerSlots = 12;              // slot table size, indexed by channel

// Play states, numbered as the control numbers them.
inline constexpr int kPlayStateUndefined = 0;
inline constexpr int kPlayStateStopped = 1;
inline constexpr int kPlayStatePaused = 2;
inline constexpr int kPlayStatePlaying = 3;
inline constexpr int kPlayStateBuffering = 6;
inline constexpr int kPlayStateWaiting = 7;
inline constexpr int kPlayStateMediaEnded = 8;
inline constexpr int kPlayStateReady = 10;

// Open states, numbered as the control numbers them.
inline constexpr int kOpenStateUndefined = 0;
inline constexpr int kOpenStatePlaylistChanging = 1;
inline constexpr int kOpenStateNoMedia = 6;  // playlist open, no media
inline constexpr int kOpenStatePlaylistChanged = 7;
inline constexpr int kOpenStateMediaChanging = 8;
inline constexpr int kOpenStateMediaConnecting = 10;
inline constexpr int kOpenStateMediaOpening = 12;
inline constexpr int kOpenStateMediaOpen = 13;
inline constexpr int kOpenStateOpeningUnknownUrl = 21;

// The engine's timers (each engine has a timer host of its own).
inline constexpr int kTimerRetry = 1;   // one-shot: the next reconnect attempt
inline constexpr int kTimerStall = 2;   // one-shot: no playing state for too long
inline constexpr int kTimerSteady = 3;  // one-shot: the stream played long enough to trust it
inline constexpr int kTimerSoundWatch = 4;  // one-shot, re-armed: is sound still arriving?
inline constexpr int kTimerRefill = 5;      // one-shot: a starved stream has gathered sound again

// A playing stream whose output got no sound for kStarvedTicks looks of
// kSoundWatchMs is held in pause; once sound arrives again it gathers
// kRefillMs more before it plays on, so a stall is heard as a pause.
inline constexpr int kSoundWatchMs = 100;
inline constexpr int kStarvedTicks = 3;
inline constexpr int kRefillMs = 1000;

// A connection that has not played after this long is given up (first
// connection) or reconnected (a stream that played before).
inline constexpr int kOpenTimeoutMs = 15000;
// A stream that played before and now buffers this long is reconnected.
inline constexpr int kStallMs = 10000;
// Pause before the first reconnect attempt; it doubles up to the maximum.
inline constexpr int kRetryFirstMs = 1000;
inline constexpr int kRetryMaxMs = 30000;
// A reconnected stream that plays this long starts over with the first pause.
inline constexpr int kSteadyMs = 10000;

}  // namespace brio::player
