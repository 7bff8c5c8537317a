// The broadcaster's channel line-up and the buttons and keys of each channel.
#pragma once

#include <array>

namespace brio {

struct ChannelEntry {
  int normalButton;  // button id in the normal layout
  int smallButton;   // button id in the small layout
  // Display names are control texts: "&&" stands for one "&".
  const char* nameKo;
  const char* nameEn;
  const char* genreKo;
  const char* genreEn;
  bool pira;  // the channel has studio video
};

// Index 0..7 are the live channels; the on-demand slot (8) has its own buttons.
inline constexpr std::array<ChannelEntry, 8> kChannelTable = {{
    {1000, 1018, "아침의 노래", "Morning Song", "가요와 아침 소식", "K-pop and morning news", false},
    {1002, 1021, "시티 FM", "City FM", "도시의 음악과 토크", "City sounds and talk", true},
    {1009, 1022, "클래식 정원", "Classic Garden", "클래식", "Classical", false},
    {1010, 1023, "토크 앤 팝", "Talk&&Pop", "토크와 팝", "Talk and pop", true},
    {1011, 1024, "재즈 라운지", "Jazz Lounge", "재즈", "Jazz", false},
    {1013, 1025, "록 타워", "Rock Tower", "록", "Rock", false},
    {1042, 1043, "국악 마당", "Korean Traditional", "국악", "Korean traditional music", false},
    {1044, 1045, "뉴스와 날씨", "News&&Weather", "뉴스", "News", false},
}};

inline constexpr int kOnDemandNormalButton = 1052;
inline constexpr int kOnDemandSmallButton = 1053;

}  // namespace brio
