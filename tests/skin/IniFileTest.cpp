#include "skin/IniFile.h"

#include <gtest/gtest.h>

#include <string>

namespace brio {
namespace {

const char kIni[] =
    "; a comment line\r\n"
    "stray=before any section\r\n"
    "[General]\r\n"
    "Title = My Skin  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "title=second Title is ignored\r\n"
    "NoEquals\r\n"
    "  [ main ]  \r\n"
    "Play_X=12\r\n"
    "Hex=0x1F\r\n"
    "Neg= -7\r\n"
    "Junk=abc\r\n"
    "Trail=42px\r\n"
    "Big=4294967297\r\n"
    "[MAIN]\r\n"
    "Play_Y=99\r\n"
    "Play_X=77\n";

TEST(IniFile, TextReadsFollowTheProfileRules) {
  const IniFile ini = IniFile::Parse(kIni);
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"General", "Title", "My Skin"},         // blanks around the value trimmed
      {"GENERAL", "TITLE", "My Skin"},         // names are case-insensitive; the first key wins
      {"General", "Quoted", "  spaced  "},     // matching quotes go, the blanks inside stay
      {"General", "Half", "\"open"},           // an unmatched quote stays
      {"General", "Empty", ""},                // present but empty: empty, not the default
      {"General", "NoEquals", "dflt"},         // a line without '=' is no key
      {"General", "stray", "dflt"},            // keys before the first section belong to none
      {"Main", "Play_X", "12"},                // "[ main ]" is [Main]; a repeated section joins the first
      {"main", "Play_Y", "99"},
      {"Missing", "Title", "dflt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.String(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
}

TEST(IniFile, IntegersAreReadAsGetPrivateProfileInt) {
  const IniFile ini = IniFile::Parse(kIni);
  struct Case {
    const char* key;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"Play_X", 12}, {"Hex", 31}, {"Neg", -7}, {"Junk", 0},  // a value without digits is 0, not the default
      {"Trail", 42},  {"Big", 1},                              // digits to the first non-digit; wraps to 32 bits
      {"Missing", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.Int("Main", c.key, -1), c.expected) << c.key;
  EXPECT_EQ(ini.Int("General", "Empty", 5), 5) << "an empty value gives the default";
}

TEST(IniFile, ProfileIntEdgeCases) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {{"+5", 5}, {"-0x10", -16}, {"0b101", 5}, {"0o17", 15}, {"0x", 0}, {"\t 8", 8},
                        {"2147483648", INT32_MIN}, {"-1", -1}, {"08", 8}};
  for (const auto& c : cases) EXPECT_EQ(ProfileInt(c.text), c.expected) << c.text;
}

TEST(IniFile, TextIsCutToTheBuffer) {
  const std::string longValue(400, 'x');
  const IniFile ini = IniFile::Parse("[A]\nK=" + longValue + "\n");
  EXPECT_EQ(ini.String("A", "K", ""), std::string(254, 'x'));
  EXPECT_EQ(ini.String("A", "Missing", longValue).size(), 254u) << "a long default goes through the same buffer";
}

TEST(IniFile, BytesPassThroughUnchangedAndOddInputIsHarmless) {
  // CP949 bytes of "제목" survive as they are; the caller converts them.
  const IniFile ini = IniFile::Parse("\xEF\xBB\xBF[General]\nTitle=\xC1\xA6\xB8\xF1\n[\nK=v\n[Broken\nX=1\n");
  EXPECT_EQ(ini.String("General", "Title", ""), "\xC1\xA6\xB8\xF1");
  EXPECT_EQ(ini.Int("Broken", "X", -1), 1) << "a section line without ']' still names a section";
  EXPECT_EQ(IniFile::Parse(std::string("[A]\nK=a\0b\n", 11)).String("A", "K", "").size(), 3u);
  EXPECT_EQ(IniFile::Load("/nonexistent/skin.ini").Int("A", "B", 3), 3);
}

}  // namespace
}  // namespace brio
