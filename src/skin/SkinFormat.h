// The skin package's INI keys read into plain values: key groups, colours,
// fonts, the [General] section and the two main-window sections. Names of
// the sections and keys are bound through tables, defaults live here.
#pragma once

#include "skin/IniFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace brio {

inline constexpr std::string_view kDefaultSkin = "aqua";
inline constexpr std::string_view kSkinRoot = "skins_v3";
inline constexpr std::string_view kUntitledSkin = "제목없음";
inline constexpr std::string_view kDefaultServerDir = "default";
inline constexpr std::string_view kDefaultFace = "Arial";
inline constexpr std::string_view kLegacyFace = "돋움";

// A key group: left, top, width, height; a missing key reads -1.
struct SkinRect {
  std::int32_t x = -1, y = -1, cx = -1, cy = -1;
  bool operator==(const SkinRect&) const = default;
};

struct SkinColour {
  std::uint8_t r = 255, g = 255, b = 255;
  bool operator==(const SkinColour&) const = default;
};
// Each component is used as its low 8 bits: -1 (missing) is 255, 300 is 44.
SkinColour ColourFromKeys(std::int32_t r, std::int32_t g, std::int32_t b);

// The font and movement of one text line (text is UTF-8 here).
struct TextStyle {
  std::string face{kDefaultFace};
  std::int32_t size = -1, weight = -1;
  SkinColour colour;
  std::int32_t moveDelay = -1, movePixel = -1;
  bool operator==(const TextStyle&) const = default;
};

struct GeneralInfo {
  std::string title{kUntitledSkin};
  std::int32_t version = 1;
  std::string skinType = "A";
  std::string serverDir{kDefaultServerDir};
};

enum class ChannelStyle { Eight, Single, SingleWithoutPictures };
// "A" eight buttons, "B" one button with the pictures of the current channel
// (case-insensitive); anything else one button without pictures.
ChannelStyle ChannelStyleOf(std::string_view skinType);

// Adjust values outside 0..100, a missing key among them, count as 0.
std::int32_t ClampAdjust(std::int32_t value);

// One main-window layout: [Main] or [MainS].
struct LayoutKeys {
  std::int32_t adjustX = -1, adjustY = -1;  // raw, as read
  std::int32_t alphaP = 0, alphaV = 0;
  std::map<std::string, SkinRect, std::less<>> rects;  // by group name
  TextStyle scroll;
  // [Main] only.
  SkinColour textColour;
  std::array<TextStyle, 3> titles;
  TextStyle timer;

  SkinRect Rect(std::string_view group) const;
};

struct PiraAdjust {
  std::int32_t x = -1, y = -1, smallX = -1, smallY = -1;
};

// Text values of the INI file, which is CP949, as UTF-8.
std::string SkinText(const IniFile& ini, std::string_view section, std::string_view key, std::string_view fallback);

GeneralInfo ReadGeneral(const IniFile& ini);
LayoutKeys ReadMainKeys(const IniFile& ini);
LayoutKeys ReadSmallKeys(const IniFile& ini);
PiraAdjust ReadPiraAdjust(const IniFile& ini);

// The key groups of each section, in the order the layout places them.
inline constexpr std::array<std::string_view, 31> kMainGroups{
    "Explorer", "Alpha",    "Minimize", "Close",    "CH1",        "CH2",        "CH3",       "CH4",
    "CH5",      "CH6",      "CH7",      "CH8",      "CH_UP",      "CH_DOWN",    "PIRA",      "WBBS",
    "Slider",   "ShowList", "Play",     "Stop",     "Mute",       "ScrollMsg",  "MsgDlg",    "ContentsDlg",
    "SearchDlg", "SeekSlider", "Date",  "TextTitle", "TextTitle2", "TextTitle3", "Logo"};
inline constexpr std::array<std::string_view, 14> kSmallGroups{
    "Alpha", "CH_UP", "CH_DOWN", "CH1",  "PIRA",       "Slider", "Maximize",
    "Close", "ScrollMsg", "Play", "Stop", "Mute", "SeekSlider", "Logo"};

}  // namespace brio
