/*
 * Tests SettingsStore, which loads a Settings value from the settings key of an in-memory registry
 * and stores it back. Load fills in missing values with defaults and writes them to the key, and
 * it limits numbers and texts. In gadget mode it reads the "_naver" twins. Store writes the
 * password only when automatic login is on. MarkingScrambler stores a password as S(...), so the
 * tests can see where scrambling took place.
 */
#include "app/Settings.h"
#include "mainwnd/PortFakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace brio {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // The read must succeed. A missing value or one of the wrong type fails the test instead of
  // passing with a filler.
  std::uint32_t Number(std::string_view name) {
    std::uint32_t value = 0xDEAD;
    EXPECT_EQ(key.QueryDword(name, value), RegStatus::Success) << name;
    return value;
  }
  // The status is not checked. Starting from "<missing>" tells a read that set nothing apart from
  // an empty text. At most 255 characters are asked for.
  std::string Text(std::string_view name) {
    std::string text = "<missing>";
    key.QueryString(name, 255, text);
    return text;
  }

  test::MarkingScrambler scrambler;
  Registry registry;
  RegistryKey key{&registry.LocalMachine(), std::string(kSettingsKeyPath)};
  SettingsStore store{key, scrambler};
};

// An empty key loads exactly as Settings{}, so the struct's defaults and the ones written to the
// key agree. The positions default to 0xFFFFFFFF, all bits set.
TEST_F(SettingsTest, FreshStoreGivesTheDefaultsAndWritesThemBack) {
  const Settings s = store.Load(false);
  EXPECT_EQ(s, Settings{});
  EXPECT_EQ(s.volume, 80);
  EXPECT_EQ(s.channel, 1);
  EXPECT_EQ(s.opacity, 255);
  const std::pair<const char*, std::uint32_t> numbers[] = {
      {"posx", 0xFFFFFFFF}, {"posy", 0xFFFFFFFF}, {"posx2", 0xFFFFFFFF}, {"posy2", 0xFFFFFFFF},
      {"skin_v3", 0},       {"volume", 80},       {"channel", 1},        {"option0", 1},
      {"option1", 0},       {"option2", 0},       {"option3", 0},        {"option4", 1},
      {"option5", 1},       {"option6", 0},       {"option10", 255},     {"option12", 0}};
  for (const auto& [name, value] : numbers) EXPECT_EQ(Number(name), value) << name;
  for (const char* name : {"skin_name_v3", "id", "passwd"}) EXPECT_EQ(Text(name), "") << name;
  // Read later by the start-up, by the updater, or never created here.
  std::uint32_t unused = 0;
  for (const char* name : {"option7", "option8", "option9", "option11", "up_ver_v3", "posx_naver"}) {
    EXPECT_EQ(key.QueryDword(name, unused), RegStatus::NotFound) << name;
  }
}

// Numbers are read unsigned. Volume is capped at 100 and channel at 7, so 0xFFFFFFFF is capped,
// not treated as -1. Opacity takes only the low byte of option10: 300 gives 44, which is 300 -
// 256, and 0x1FF gives 255.
TEST_F(SettingsTest, ReadValuesAreClampedAsUnsignedNumbers) {
  struct Case {
    std::uint32_t volume, channel, option10;
    int wantVolume, wantChannel, wantOpacity;
  } cases[] = {
      {250, 12, 0x1FF, 100, 7, 255},
      {0xFFFFFFFF, 0xFFFFFFFF, 300, 100, 7, 44},  // -1 as unsigned is above the limit
      {100, 7, 0, 100, 7, 0},
      {0, 0, 35, 0, 0, 35},
  };
  for (const auto& c : cases) {
    key.SetDword("volume", c.volume);
    key.SetDword("channel", c.channel);
    key.SetDword("option10", c.option10);
    const Settings s = store.Load(false);
    EXPECT_EQ(s.volume, c.wantVolume);
    EXPECT_EQ(s.channel, c.wantChannel);
    EXPECT_EQ(s.opacity, c.wantOpacity);
  }
}

// A 20-character id is kept. At 21 characters it becomes empty, both in the result and in the key.
// A number stored where skin_name_v3 expects text is likewise replaced by an empty text.
TEST_F(SettingsTest, TextsThatDoNotFitAreReplacedByEmptyOnes) {
  key.SetString("id", std::string(20, 'a'));
  Settings s = store.Load(false);
  EXPECT_EQ(s.id, std::string(20, 'a'));
  key.SetString("id", std::string(21, 'a'));
  key.SetDword("skin_name_v3", 3);  // a number where a text belongs
  s = store.Load(false);
  EXPECT_EQ(s.id, "");
  EXPECT_EQ(Text("id"), "");
  EXPECT_EQ(s.skinName, "");
  EXPECT_EQ(Text("skin_name_v3"), "");
}

// Load unscrambles the marked password. On Store, option2 set writes the scrambled password and
// the id, and forces option1 to 1. option1 alone keeps the id but writes an empty password. With
// neither set, both are empty and option1 is 0.
TEST_F(SettingsTest, PasswordIsScrambledOnlyWithAutomaticLogin) {
  key.SetString("passwd", "S(secret)");
  Settings s = store.Load(false);
  EXPECT_EQ(s.passwd, "secret");

  struct Case {
    int option1, option2;
    const char* passwd;
    const char* id;
    std::uint32_t option1After;
  } cases[] = {
      {0, 1, "S(secret)", "me", 1},  // automatic login keeps both and forces option1
      {1, 0, "", "me", 1},
      {0, 0, "", "", 0},
  };
  for (const auto& c : cases) {
    s.id = "me";
    s.passwd = "secret";
    s.option1 = c.option1;
    s.option2 = c.option2;
    store.Store(s, false);
    EXPECT_EQ(Text("passwd"), c.passwd);
    EXPECT_EQ(Text("id"), c.id);
    EXPECT_EQ(Number("option1"), c.option1After);
  }
}

// Load(true) takes the twins over the plain values: posx comes out 700, not 10, and the skin is
// "blue". A missing twin is created with the plain default. Store(true) writes posx to both names,
// option7 to its twin, and the gadget skin into plain skin_name_v3.
TEST_F(SettingsTest, GadgetModeUsesAndWritesTheTwins) {
  key.SetDword("posx", 10);
  key.SetDword("posx_naver", 700);
  key.SetString("skin_name_v3_naver", "blue");
  Settings s = store.Load(true);
  EXPECT_EQ(s.posx, 700);
  EXPECT_EQ(s.skinName, "blue");
  EXPECT_EQ(Number("posy_naver"), 0xFFFFFFFFu);  // created with the plain default
  s.posx = 33;
  s.option7 = 1;
  store.Store(s, true);
  EXPECT_EQ(Number("posx"), 33u);
  EXPECT_EQ(Number("posx_naver"), 33u);
  EXPECT_EQ(Number("option7_naver"), 1u);
  EXPECT_EQ(Text("skin_name_v3"), "blue");
}

// The Registry works on the folder and goes out of scope before the file is read. The file is
// named for the root and holds the key path, volume 0x50 and the install path as a quoted text.
TEST(SettingsFile, DefaultsReachTheFileAtTheFirstStart) {
  test::TempDir dir;
  test::MarkingScrambler scrambler;
  {
    Registry registry(dir.Path());
    SettingsStore store(RegistryKey(&registry.LocalMachine(), std::string(kSettingsKeyPath)), scrambler);
    store.Load(false);
    store.WriteInstallPath("/opt/brio/brio_v3");
  }
  std::ifstream in(dir / "HKEY_LOCAL_MACHINE.reg");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]"), std::string::npos);
  EXPECT_NE(text.str().find("\"volume\"=dword:00000050"), std::string::npos);
  EXPECT_NE(text.str().find("\"installpath\"=\"/opt/brio/brio_v3\""), std::string::npos);
}

}  // namespace
}  // namespace brio
