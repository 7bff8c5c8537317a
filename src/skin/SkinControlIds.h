// Control ids of the main window's skinned controls, numbered as the command
// handling knows them.
#pragma once

#include <array>

namespace brio::skinid {

// Normal layout.
inline constexpr std::array<int, 8> kChannels{1000, 1002, 1009, 1010, 1011, 1013, 1042, 1044};
inline constexpr int kSingleChannel = 1075;
inline constexpr int kNextChannel = 1060, kPrevChannel = 1061;
inline constexpr int kMinimize = 1004, kClose = 1005;
inline constexpr int kVolume = 1008;
inline constexpr int kShowList = 1015;
inline constexpr int kPlay = 1016, kStop = 1017, kMute = 1019;
inline constexpr int kPira = 1046, kGlobal = 1048;
inline constexpr int kMessage = 1066, kContents = 1067, kSearch = 1068;
inline constexpr int kSeek = 1039;
inline constexpr int kLogo = 1073;
inline constexpr int kDate = 1076;
inline constexpr std::array<int, 3> kTitles{1077, 1078, 1079};
inline constexpr int kAlphaBar = 1082, kAlphaSlider = 1081;
// Both layouts.
inline constexpr int kScroll = 1020;
// Small layout.
inline constexpr int kSmallChannel = 1080;
inline constexpr int kSmallNext = 1062, kSmallPrev = 1063;
inline constexpr int kSmallPlay = 1028, kSmallStop = 1029, kSmallMute = 1030;
inline constexpr int kSmallVolume = 1031;
inline constexpr int kMaximize = 1006, kSmallClose = 1026;
inline constexpr int kSmallPira = 1047, kSmallSeek = 1072, kSmallLogo = 1074;
inline constexpr int kSmallAlphaBar = 1083, kSmallAlphaSlider = 1084;

// Every control of the small layout, the transparency controls aside.
inline constexpr std::array<int, 12> kSmallLayout{kSmallChannel, kSmallNext, kSmallPrev, kSmallPlay,
                                                  kSmallStop, kSmallMute, kSmallVolume, kMaximize,
                                                  kSmallClose, kSmallPira, kSmallSeek, kSmallLogo};
// Every control of the normal layout but the channel buttons and the
// transparency controls.
inline constexpr std::array<int, 20> kNormalLayout{
    kNextChannel, kPrevChannel, kMinimize, kClose, kVolume,   kShowList, kPlay,
    kStop,        kMute,        kPira,     kGlobal, kMessage, kContents, kSearch,
    kSeek,        kLogo,        kDate,     kTitles[0], kTitles[1], kTitles[2]};

// The explorer's parking place in the small layout.
inline constexpr int kParkedExplorerX = 0, kParkedExplorerY = 300, kParkedExplorerSide = 100;

}  // namespace brio::skinid
