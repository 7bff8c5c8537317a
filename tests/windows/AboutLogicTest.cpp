// The about dialog's rules without a window: its lines in both languages,
// the links and their keys, and the press on the background that ends it.
#include "windows/AboutLogic.h"

#include <Qt>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brio {
namespace {

struct FakeView final : AboutView {
  // Counts Finish calls so tests can tell whether, and how often, the dialog ended.
  void Finish() override { ++finishes; }
  int finishes = 0;
};

struct AboutFixture : ::testing::Test {
  FakeView view;
  std::vector<std::string> opened;
  std::unique_ptr<AboutLogic> logic;

  AboutLogic& Open(bool korean, std::string userId = "listener") {
    // Rebuilds the logic on each call with host home.example:8080 and an opener that records each
    // page; the view is shared, so finishes add up across calls.
    logic = std::make_unique<AboutLogic>(
        view, AboutLogic::Parts{korean, std::move(userId), "home.example:8080",
                                [this](const std::string& move) { opened.push_back(move); }});
    return *logic;
  }
};

// Throws when no line has the id, so a missing line fails the test with the id in its message.
const AboutLine& LineOf(const std::vector<AboutLine>& lines, int id) {
  for (const AboutLine& line : lines) {
    if (line.id == id) return line;
  }
  throw std::runtime_error("no line " + std::to_string(id));
}

TEST_F(AboutFixture, LinesOfBothLanguages) {
  using Style = AboutLine::Style;
  const struct {
    bool korean;
    const char* user;
    const char* home;
    const char* help;
    // x positions of the home link, separator and help link differ by language; all three share y
    // 177.
    int homeX, separatorX, helpX;
  } cases[] = {
      {true, "사용자 : listener", "브리오 HOME", "브리오 FAQ", 195, 249, 255},
      {false, "User : listener", "Brio HOME", "Brio FAQ", 174, 244, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.korean ? "Korean" : "English");
    const std::vector<AboutLine> lines = Open(c.korean).Lines();
    EXPECT_EQ(LineOf(lines, aboutid::kVersionLine).text, "Version : 3.2.1.09");
    EXPECT_EQ(LineOf(lines, aboutid::kVersionLine).y, 64);
    EXPECT_EQ(LineOf(lines, aboutid::kNoticeLine1).y, 86);
    EXPECT_EQ(LineOf(lines, aboutid::kNoticeLine2).y, 108);
    EXPECT_FALSE(LineOf(lines, aboutid::kNoticeLine1).text.empty());
    EXPECT_FALSE(LineOf(lines, aboutid::kNoticeLine2).text.empty());
    EXPECT_EQ(LineOf(lines, aboutid::kUserLine).text, c.user);
    EXPECT_EQ(LineOf(lines, aboutid::kHomeLink), (AboutLine{aboutid::kHomeLink, c.homeX, 177, c.home, Style::Link}));
    EXPECT_EQ(LineOf(lines, aboutid::kSeparator),
              (AboutLine{aboutid::kSeparator, c.separatorX, 177, "|", Style::Separator}));
    EXPECT_EQ(LineOf(lines, aboutid::kHelpLink), (AboutLine{aboutid::kHelpLink, c.helpX, 177, c.help, Style::Link}));
    // The user line lies below the notices and above the links.
    EXPECT_GT(LineOf(lines, aboutid::kUserLine).y, 108);
    EXPECT_LT(LineOf(lines, aboutid::kUserLine).y, 177);
  }
  // 0xb4 is 180, the grey level the widget test's separator pixel check relies on.
  EXPECT_EQ(AboutColour(Style::Separator), 0xb4b4b4u);
  EXPECT_NE(AboutColour(Style::Link), AboutColour(Style::Plain));
}

TEST_F(AboutFixture, WithoutALoginTheUserLineShowsOnlyItsLabel) {
  EXPECT_EQ(LineOf(Open(true, "").Lines(), aboutid::kUserLine).text, "사용자 : ");
  EXPECT_EQ(LineOf(Open(false, "").Lines(), aboutid::kUserLine).text, "User : ");
}

TEST_F(AboutFixture, LinkKeysAndClicksOpenThePagesAndLeaveTheDialogOpen) {
  const std::string home = "http://home.example:8080/radio/brio/";
  const std::string help = "http://home.example:8080/radio/brio/help.html";
  const struct {
    int key;
    const std::string& page;
  } keys[] = {{Qt::Key_1, home}, {Qt::Key_H, home}, {Qt::Key_2, help}, {Qt::Key_F, help}};
  Open(true);
  for (const auto& k : keys) {
    opened.clear();
    // Key returns true only for handled keys: 1 and H open home, 2 and F open help.
    EXPECT_TRUE(logic->Key(k.key));
    EXPECT_EQ(opened, std::vector<std::string>{k.page});
  }
  opened.clear();
  for (const int other : {Qt::Key_3, Qt::Key_G, Qt::Key_Space}) EXPECT_FALSE(logic->Key(other));
  // Commands open pages in the order given, and a non-link id opens nothing.
  logic->Command(aboutid::kHelpLink);
  logic->Command(aboutid::kHomeLink);
  logic->Command(aboutid::kUserLine);  // not a link
  EXPECT_EQ(opened, (std::vector<std::string>{help, home}));
  // Opening links never ends the dialog.
  EXPECT_EQ(view.finishes, 0);
}

TEST_F(AboutFixture, APressOnTheBackgroundEndsTheDialogOnce) {
  Open(false);
  logic->BackgroundPressed();
  EXPECT_EQ(view.finishes, 1);
  // After the first finish, further presses and keys do nothing: no second Finish and no page.
  logic->BackgroundPressed();
  logic->Key(Qt::Key_H);
  EXPECT_EQ(view.finishes, 1);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace brio
