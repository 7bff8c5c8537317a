// The updater's fixed numbers and names in one place.
#pragma once

#include <cstdint>

namespace brio::updater {

// The updater's own version (file version 3.2.0.3), written at every start.
inline constexpr std::uint32_t kUpdaterVersion = 3203;

// Dialog and control ids.
inline constexpr int kDialogId = 102;
inline constexpr int kProgressId = 1002;
inline constexpr int kStatusId = 1003;
inline constexpr int kButtonId = 2;
inline constexpr int kIconId = 128;
inline constexpr int kBarEmptyBitmapId = 129;
inline constexpr int kBarFullBitmapId = 130;
inline constexpr int kBarX = 30;
inline constexpr int kBarY = 44;

// Timers: 1 starts the replacement, 2 empties the progress bar after it.
inline constexpr int kReplaceTimerId = 1;
inline constexpr int kReplaceDelayMs = 500;
inline constexpr int kResetBarTimerId = 2;
inline constexpr int kResetBarDelayMs = 800;

// The instance waits: steps of 100 ms; the end-task hint after 30 time-outs.
inline constexpr int kInstanceWaitStepMs = 100;
inline constexpr int kEndTaskHintAfter = 30;

// The download is read and written in blocks of this size.
inline constexpr std::size_t kDownloadBlockBytes = 4096;

// File names in the program folder.
inline constexpr char kPlayerFile[] = "brio_v3";
inline constexpr char kDownloadFile[] = "brio_v3~";
inline constexpr char kPreviousFile[] = "brio_v3_";

// Registry values.
inline constexpr char kUpdaterVersionValue[] = "up_ver_v3";
inline constexpr char kInstallPathValue[] = "installpath";
inline constexpr char kAutoLoginOnceValue[] = "option11";

// The HTTP agent of the updater's requests.
inline constexpr char kAgent[] = "updeck_v3";

// Pictures in the program folder's res/ folder.
inline constexpr char kBarEmptyPicture[] = "updater_progress_empty.bmp";
inline constexpr char kBarFullPicture[] = "updater_progress_full.bmp";
inline constexpr char kIconPicture[] = "tray_normal.png";

}  // namespace brio::updater
