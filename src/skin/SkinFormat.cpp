/*
 * Reads a skin's INI values into GeneralInfo, LayoutKeys and PiraAdjust. Key names are built by
 * joining parts, and most missing numbers read as -1. Text values are converted from CP949 to
 * UTF-8 when the key exists; otherwise the fallback is returned unconverted. The normal layout
 * adds a text colour, three title lines and a timer to the rects and scroll style that both
 * layouts share.
 */
#include "skin/SkinFormat.h"

#include "platform/Cp949.h"

namespace brio {
namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kMain = "Main";
constexpr std::string_view kMainS = "MainS";
constexpr std::string_view kPira = "Pira";

// Joins the parts in order: Key("Title", "Font", "2") gives "TitleFont2".
std::string Key(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string key(a);
  key += b;
  key += c;
  return key;
}

// A group g reads g_X, g_Y, g_CX and g_CY; each missing key is -1.
SkinRect ReadRect(const IniFile& ini, std::string_view section, std::string_view group) {
  return {ini.Int(section, Key(group, "_X"), -1), ini.Int(section, Key(group, "_Y"), -1),
          ini.Int(section, Key(group, "_CX"), -1), ini.Int(section, Key(group, "_CY"), -1)};
}

// The scrolling message line's keys: "ScrollColor_R", "ScrollMsgFont", ...
TextStyle ReadScroll(const IniFile& ini, std::string_view section) {
  TextStyle t;
  t.face = SkinText(ini, section, "ScrollMsgFont", kDefaultFace);
  t.size = ini.Int(section, "ScrollMsgFontSize", -1);
  t.weight = ini.Int(section, "ScrollMsgFontWeight", -1);
  t.colour = ColourFromKeys(ini.Int(section, "ScrollColor_R", -1), ini.Int(section, "ScrollColor_G", -1),
                            ini.Int(section, "ScrollColor_B", -1));
  t.moveDelay = ini.Int(section, "ScrollMsgMoveDelay", -1);
  t.movePixel = ini.Int(section, "ScrollMsgMovePixel", -1);
  return t;
}

// The title and timer lines' keys: prefix + "Font", prefix + "ColorR", ...,
// each followed by the line's suffix ("", "2", "3").
TextStyle ReadLineStyle(const IniFile& ini, std::string_view prefix, std::string_view suffix) {
  TextStyle t;
  t.face = SkinText(ini, kMain, Key(prefix, "Font", suffix), kDefaultFace);
  t.colour = ColourFromKeys(ini.Int(kMain, Key(prefix, "ColorR", suffix), -1),
                            ini.Int(kMain, Key(prefix, "ColorG", suffix), -1),
                            ini.Int(kMain, Key(prefix, "ColorB", suffix), -1));
  t.size = ini.Int(kMain, Key(prefix, "FontSize", suffix), -1);
  t.weight = ini.Int(kMain, Key(prefix, "FontWeight", suffix), -1);
  t.moveDelay = ini.Int(kMain, Key(prefix, "MoveDelay", suffix), -1);
  t.movePixel = ini.Int(kMain, Key(prefix, "MovePixel", suffix), -1);
  return t;
}

template <std::size_t N>
LayoutKeys ReadLayout(const IniFile& ini, std::string_view section, const std::array<std::string_view, N>& groups) {
  LayoutKeys k;
  k.adjustX = ini.Int(section, "Adjust_X", -1);
  k.adjustY = ini.Int(section, "Adjust_Y", -1);
  // The alpha keys default to 0, unlike the other layout keys.
  k.alphaP = ini.Int(section, "Alpha_P", 0);
  k.alphaV = ini.Int(section, "Alpha_V", 0);
  // emplace keeps the first rect when a group name appears twice.
  for (const auto group : groups) k.rects.emplace(std::string(group), ReadRect(ini, section, group));
  k.scroll = ReadScroll(ini, section);
  return k;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto la = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] - 'A' + 'a' : a[i];
    const auto lb = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] - 'A' + 'a' : b[i];
    if (la != lb) return false;
  }
  return true;
}

}  // namespace

SkinColour ColourFromKeys(std::int32_t r, std::int32_t g, std::int32_t b) {
  // Only the low 8 bits of each part are kept: a missing key (-1) gives 255 and 300 gives 44.
  return {static_cast<std::uint8_t>(r & 0xFF), static_cast<std::uint8_t>(g & 0xFF),
          static_cast<std::uint8_t>(b & 0xFF)};
}

ChannelStyle ChannelStyleOf(std::string_view skinType) {
  // Letter case is ignored, so "a" also gives Eight. Anything else, including an empty type, gives
  // SingleWithoutPictures.
  if (EqualsNoCase(skinType, "A")) return ChannelStyle::Eight;
  if (EqualsNoCase(skinType, "B")) return ChannelStyle::Single;
  return ChannelStyle::SingleWithoutPictures;
}

// Values outside 0..100 become 0: -1 gives 0, 101 gives 0, and 100 stays 100.
std::int32_t ClampAdjust(std::int32_t value) { return value < 0 || value > 100 ? 0 : value; }

SkinRect LayoutKeys::Rect(std::string_view group) const {
  const auto it = rects.find(group);
  // An unknown group gives a default SkinRect.
  return it == rects.end() ? SkinRect{} : it->second;
}

std::string SkinText(const IniFile& ini, std::string_view section, std::string_view key, std::string_view fallback) {
  // A key that is present is converted even when its value is empty; the fallback applies only to
  // absent keys.
  if (!ini.Find(section, key)) return std::string(fallback);
  return Cp949ToUtf8(ini.String(section, key, {}));
}

GeneralInfo ReadGeneral(const IniFile& ini) {
  GeneralInfo g;
  g.title = SkinText(ini, kGeneral, "Title", kUntitledSkin);
  g.version = ini.Int(kGeneral, "Version", 1);
  g.skinType = SkinText(ini, kGeneral, "SkinType", "A");
  g.serverDir = SkinText(ini, kGeneral, "SkinServerDir", kDefaultServerDir);
  // A present but empty SkinServerDir also gets the default server folder.
  if (g.serverDir.empty()) g.serverDir = kDefaultServerDir;
  return g;
}

LayoutKeys ReadMainKeys(const IniFile& ini) {
  LayoutKeys k = ReadLayout(ini, kMain, kMainGroups);
  k.textColour = ColourFromKeys(ini.Int(kMain, "TextColor_R", -1), ini.Int(kMain, "TextColor_G", -1),
                                ini.Int(kMain, "TextColor_B", -1));
  // The three title lines use the suffixes "", "2" and "3", as in "TitleFont", "TitleFont2" and
  // "TitleFont3".
  k.titles = {ReadLineStyle(ini, "Title", ""), ReadLineStyle(ini, "Title", "2"), ReadLineStyle(ini, "Title", "3")};
  k.timer = ReadLineStyle(ini, "Timer", "");
  return k;
}

// The small layout reads only the MainS rects, alpha and adjust values, and its scroll style.
LayoutKeys ReadSmallKeys(const IniFile& ini) { return ReadLayout(ini, kMainS, kSmallGroups); }

PiraAdjust ReadPiraAdjust(const IniFile& ini) {
  return {ini.Int(kPira, "Adjust_X", -1), ini.Int(kPira, "Adjust_Y", -1), ini.Int(kPira, "AdjustS_X", -1),
          ini.Int(kPira, "AdjustS_Y", -1)};
}

}  // namespace brio
