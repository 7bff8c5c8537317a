/*
 * Checks the INI-reading helpers of the skin format: how adjust values are limited, how colour
 * components are reduced, the defaults of the General section, the skin type letters, and the
 * layout keys read per section from [Main] and [MainS]. Ini converts each UTF-8 literal to CP949
 * before parsing, so the parser sees the same bytes as a skin file on disk.
 */
#include "skin/SkinFormat.h"

#include "platform/Cp949.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

IniFile Ini(const std::string& utf8) { return IniFile::Parse(Utf8ToCp949(utf8)); }

TEST(SkinFormat, AdjustOutside0To100CountsAs0) {
  // A value outside 0..100 becomes 0 rather than the nearest end, so 150 gives 0, not 100. The
  // ends 0 and 100 themselves pass unchanged.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{150, 0}, {-5, 0}, {-1, 0}, {101, 0},
                                                         {0, 0},   {100, 100}, {37, 37}};
  for (auto [raw, used] : cases) EXPECT_EQ(ClampAdjust(raw), used) << raw;
}

TEST(SkinFormat, ColourComponentsUseTheirLow8Bits) {
  // Only the low 8 bits are kept: 300 = 256 + 44 gives 44, -1 gives 255, 511 gives 255, and 256
  // and -256 both give 0.
  EXPECT_EQ(ColourFromKeys(300, -1, 7), (SkinColour{44, 255, 7}));
  EXPECT_EQ(ColourFromKeys(256, 511, -256), (SkinColour{0, 255, 0}));
  const auto keys = ReadMainKeys(Ini("[Main]\nScrollColor_R=300\nScrollColor_B=7\n"));
  EXPECT_EQ(keys.scroll.colour, (SkinColour{44, 255, 7})) << "a missing component reads -1, used as 255";
}

TEST(SkinFormat, GeneralSectionDefaults) {
  struct Case {
    const char* ini;
    const char* title;
    std::int32_t version;
    const char* serverDir;
  };
  const Case cases[] = {
      {"", "제목없음", 1, "default"},
      {"[General]\nSkinServerDir=\n", "제목없음", 1, "default"},  // present but empty
      {"[general]\ntitle=물결\nVERSION=7\nSkinServerDir=blue\n", "물결", 7, "blue"},
      {"[General]\nVersion=garbage\n", "제목없음", 0, "default"},  // garbage reads as 0, not the default
  };
  for (const auto& c : cases) {
    const auto g = ReadGeneral(Ini(c.ini));
    EXPECT_EQ(g.title, c.title) << c.ini;
    EXPECT_EQ(g.version, c.version) << c.ini;
    EXPECT_EQ(g.serverDir, c.serverDir) << c.ini;
  }
}

TEST(SkinFormat, SkinTypeComparesCaseInsensitively) {
  EXPECT_EQ(ChannelStyleOf("A"), ChannelStyle::Eight);
  EXPECT_EQ(ChannelStyleOf("a"), ChannelStyle::Eight);
  EXPECT_EQ(ChannelStyleOf("b"), ChannelStyle::Single);
  EXPECT_EQ(ChannelStyleOf("B"), ChannelStyle::Single);
  // Both "C" and the empty string fall to SingleWithoutPictures.
  EXPECT_EQ(ChannelStyleOf("C"), ChannelStyle::SingleWithoutPictures);
  EXPECT_EQ(ChannelStyleOf(""), ChannelStyle::SingleWithoutPictures);
  // A missing skin type reads as "A", the Eight style.
  EXPECT_EQ(ReadGeneral(Ini("")).skinType, "A");
}

TEST(SkinFormat, LayoutKeysReadTheirOwnSectionWithDefaults) {
  const auto ini = Ini(
      "[Main]\nPlay_X=10\nPlay_Y=20\nPlay_CX=30\nPlay_CY=40\nAlpha_P=1\nTitleFont2=굴림\nTitleColorR2=1\n"
      "TitleFontSize3=13\nTimerMovePixel=2\nScrollMsgFont=Verdana\n"
      "[MainS]\nPlay_X=5\nAdjust_X=3\nScrollMsgFontSize=9\n");
  const auto normal = ReadMainKeys(ini);
  const auto small = ReadSmallKeys(ini);
  EXPECT_EQ(normal.Rect("Play"), (SkinRect{10, 20, 30, 40}));
  EXPECT_EQ(normal.Rect("Stop"), (SkinRect{}));
  EXPECT_EQ(normal.alphaP, 1);
  EXPECT_EQ(normal.alphaV, 0);
  // A missing Adjust_X reads -1 here; the value is not passed through ClampAdjust.
  EXPECT_EQ(normal.adjustX, -1);
  EXPECT_EQ(normal.titles[0].face, "Arial");
  EXPECT_EQ(normal.titles[1].face, "굴림");
  // Only the red component is given; the missing green and blue read -1 and so become 255.
  EXPECT_EQ(normal.titles[1].colour, (SkinColour{1, 255, 255}));
  EXPECT_EQ(normal.titles[2].size, 13);
  EXPECT_EQ(normal.timer.movePixel, 2);
  EXPECT_EQ(normal.scroll.face, "Verdana");
  // Play_X alone leaves the other three fields at -1. By contrast, Stop in [Main], with no keys at
  // all, compares equal to a default SkinRect.
  EXPECT_EQ(small.Rect("Play"), (SkinRect{5, -1, -1, -1}));
  EXPECT_EQ(small.adjustX, 3);
  EXPECT_EQ(small.scroll.size, 9);
  EXPECT_EQ(small.scroll.face, "Arial") << "[MainS] does not inherit [Main]";
}

}  // namespace
}  // namespace brio
