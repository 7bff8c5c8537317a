/*
 * Tests the check that compares the player's preference values under the current user's key with
 * the wanted ones. NeedsPreferenceCheck decides from a version text whether the check runs at all.
 * The fixture writes values into an in-memory Registry, runs PreferenceCheck against it and the
 * recording message boxes, then reads the values back. Run gives false when nothing is asked or
 * the answer is No, and true after a Yes, which writes the values.
 */
#include "app/PreferenceCheck.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

// The cases show the choice rests on the leading number. 8, 9, 10 and 11 run, with or without
// further parts such as ".00". 7, 12 and 110 do not, and neither does an empty text, a text
// starting with a dot or a name that starts with letters.
TEST(PreferenceCheck, RunsOnlyForTheClassicPlayerVersions) {
  const std::pair<const char*, bool> cases[] = {
      {"9.0.0.4503", true}, {"9", true},      {"11.0.5721.5262", true}, {"10.00", true}, {"8.1", true},
      {"12.0.7601", false}, {"7.1", false},   {"110.1", false},         {"", false},     {".9", false},
      {"GStreamer 1.22.0", false},
  };
  for (const auto& [version, runs] : cases) EXPECT_EQ(NeedsPreferenceCheck(version), runs) << version;
}

class PreferenceCheckTest : public ::testing::Test {
 protected:
  // A new key handle is built on each call, but every handle names the same path in the shared
  // registry. Values written through one handle are read through another.
  RegistryKey Preferences() {
    return RegistryKey(&registry.CurrentUser(), "Software\\Microsoft\\MediaPlayer\\Preferences");
  }
  // These are the wanted values: ForceOnline, UseMulticast, UseTCP and UseHTTP at 1, UseUDP at 0,
  // and ProxyStyle 0 in the HTTP proxy subkey. Tests start from here and change single values, so
  // only those values appear in the box.
  void SetAllAsWanted() {
    const RegistryKey p = Preferences();
    p.SetDword("ForceOnline", 1);
    p.SetDword("UseMulticast", 1);
    p.SetDword("UseUDP", 0);
    p.SetDword("UseTCP", 1);
    p.SetDword("UseHTTP", 1);
    p.CreateSubKey("ProxySettings\\HTTP").SetDword("ProxyStyle", 0);
  }
  // QueryDword's status is ignored. v starts at 0xDEAD, so a read that does not set it returns
  // that number instead of a plausible 0 or 1.
  std::uint32_t Value(const RegistryKey& key, const char* name) {
    std::uint32_t v = 0xDEAD;
    key.QueryDword(name, v);
    return v;
  }

  // Every Run in a test shares these. Later runs see earlier writes, and boxes.shown keeps growing
  // across runs.
  Registry registry;
  test::RecordingMessageBoxes boxes;
};

TEST_F(PreferenceCheckTest, NothingAskedWhenEverythingIsAsWanted) {
  SetAllAsWanted();
  EXPECT_FALSE(PreferenceCheck(registry.CurrentUser(), boxes).Run());
  EXPECT_TRUE(boxes.shown.empty());
}

// Three values differ here: UseUDP is on, ProxyStyle is 2 and ForceOnline is removed. The box
// lists exactly these three, in that fixed order. UseMulticast, UseTCP and UseHTTP match, so they
// are left out. The first run answers No and writes nothing. The second answers Yes and writes all
// six. A third run then finds nothing to ask, so no box is added and the count stays at two.
TEST_F(PreferenceCheckTest, ListsWhatDiffersAndWritesAllSixOnYes) {
  SetAllAsWanted();
  Preferences().SetDword("UseUDP", 1);
  Preferences().CreateSubKey("ProxySettings\\HTTP").SetDword("ProxyStyle", 2);
  Preferences().DeleteValue("ForceOnline");  // unreadable counts as not set
  boxes.answers = {MsgResult::No};
  EXPECT_FALSE(PreferenceCheck(registry.CurrentUser(), boxes).Run());
  ASSERT_EQ(boxes.shown.size(), 1u);
  const MessageBoxRequest& box = boxes.shown[0];
  EXPECT_EQ(box.text,
            "다음 항목의 설정이 최적화 되지 않습니다.\n\n"
            "[인터넷에 연결] 항목이 선택되어있지 않습니다.\n"
            "[UDP] 항목이 선택되어있습니다.\n"
            "[프록시 서버 사용 안 함] 항목이 선택되어있지 않습니다.\n"
            "\n최적화를 하지 않으시면 브리오을 정상적으로 들으실 수 없을 수 있습니다.\n최적화를 진행 하시겠습니까?");
  EXPECT_EQ(box.caption, "BRIO - Windows Media Player 설정을 최적화 합니다.");
  EXPECT_EQ(box.icon, MsgIcon::Question);
  EXPECT_EQ(box.buttons, MsgButtons::YesNo);
  EXPECT_TRUE(box.topmost);
  EXPECT_EQ(Value(Preferences(), "UseUDP"), 1u);  // No changes nothing

  boxes.answers = {MsgResult::Yes};
  EXPECT_TRUE(PreferenceCheck(registry.CurrentUser(), boxes).Run());
  EXPECT_EQ(Value(Preferences(), "ForceOnline"), 1u);
  EXPECT_EQ(Value(Preferences(), "UseUDP"), 0u);
  EXPECT_EQ(Value(Preferences(), "UseTCP"), 1u);
  EXPECT_EQ(Value(Preferences().CreateSubKey("ProxySettings\\HTTP"), "ProxyStyle"), 0u);
  EXPECT_FALSE(PreferenceCheck(registry.CurrentUser(), boxes).Run());
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// With no values written at all, every value counts as differing. The list therefore holds both
// the HTTP and the multicast lines, and after Yes the created UseHTTP reads 1.
TEST_F(PreferenceCheckTest, AFreshUserIsAskedAboutEveryValue) {
  boxes.answers = {MsgResult::Yes};
  EXPECT_TRUE(PreferenceCheck(registry.CurrentUser(), boxes).Run());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("[HTTP] 항목이 선택되어있지 않습니다.\n"), std::string::npos);
  EXPECT_NE(boxes.shown[0].text.find("[멀티캐스트]"), std::string::npos);
  EXPECT_EQ(Value(Preferences(), "UseHTTP"), 1u);
}

}  // namespace
}  // namespace brio
