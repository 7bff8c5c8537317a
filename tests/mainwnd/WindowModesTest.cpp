/*
 * Tests the window-mode helpers as pure functions through case tables: edge snapping with docked
 * companion windows, opacity quantisation and wheel steps, and small-layout placement. WindowModes
 * is then exercised against a port fake that records its calls in order and message boxes with
 * queued answers, so tests check the state flags, the stored positions and the exact call
 * sequence. The last tests build the tray menu for each mode and language.
 */
#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/TrayMenu.h"
#include "mainwnd/WindowModes.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brio {
namespace {

using modes::Extents;
using modes::OpacityLevel;

// A 1280 by 1000 work area at the origin, shared by several cases.
const QRect kWork(0, 0, 1280, 1000);

// An edge snaps when it is under 20 px from the work area's edge: 19 snaps, 20 stays. Docked
// companions widen the group. For "docked below", the companion reaches 193 px below the window,
// so the group ends at 993, 7 px short of 1000, and the window moves down 7 to y 707.
TEST(SnapTest, EdgesAndDockedGroupsAgainstTheWorkArea) {
  struct Case {
    const char* what;
    QRect main;
    std::vector<QRect> docked;
    QRect work;
    QPoint expected;
  };
  const Case cases[] = {
      {"far from every edge", {500, 400, 300, 100}, {}, kWork, {500, 400}},
      {"19 px from the left", {19, 400, 300, 100}, {}, kWork, {0, 400}},
      {"20 px from the left stays", {20, 400, 300, 100}, {}, kWork, {20, 400}},
      {"dragged past the left edge", {-50, 400, 300, 100}, {}, kWork, {0, 400}},
      {"19 px from the top", {500, 19, 300, 100}, {}, kWork, {500, 0}},
      {"right edge 19 px inside", {961, 400, 300, 100}, {}, kWork, {980, 400}},
      {"right edge 20 px inside stays", {960, 400, 300, 100}, {}, kWork, {960, 400}},
      {"right edge beyond the work area stays", {1000, 400, 300, 100}, {}, kWork, {1000, 400}},
      {"bottom edge 5 px inside", {500, 895, 300, 100}, {}, kWork, {500, 900}},
      {"work area not at the origin", {110, 60, 300, 100}, {}, {100, 50, 800, 600}, {100, 50}},
      {"corner: both axes", {5, 890, 300, 100}, {}, kWork, {0, 900}},
      // A companion below the window (3 px gap): the group's bottom snaps.
      {"docked below, group bottom snaps", {500, 700, 300, 100}, {{500, 803, 300, 190}}, kWork, {500, 707}},
      {"docked below, window alone would not", {500, 880, 300, 100}, {{500, 983, 300, 190}}, kWork, {500, 880}},
      // A companion left of the window (small layout): its left edge snaps.
      {"docked left, group left snaps", {215, 400, 300, 30}, {{10, 400, 202, 150}}, kWork, {205, 400}},
      {"docked right, group right snaps", {700, 400, 300, 100}, {{1003, 400, 270, 100}}, kWork, {707, 400}},
      {"empty companion ignored", {961, 400, 300, 100}, {{0, 0, 0, 0}}, kWork, {980, 400}},
  };
  for (const Case& c : cases) {
    // Extents are computed first, so Snap moves the whole group rather than the window alone.
    const Extents e = modes::DockedExtents(c.main, c.docked);
    EXPECT_EQ(modes::Snap(c.main, e, c.work), c.expected) << c.what;
  }
}

TEST(SnapTest, ExtentsCountOnlyWhatReachesBeyondTheWindow) {
  const QRect main(100, 100, 300, 100);
  // Extents come out as left, top, right and bottom. A companion spanning y 203 to 253 under a
  // window ending at 200 adds 53 at the bottom.
  EXPECT_EQ(modes::DockedExtents(main, {}), (Extents{0, 0, 0, 0}));
  EXPECT_EQ(modes::DockedExtents(main, {{100, 203, 300, 50}}), (Extents{0, 0, 0, 53}));
  // The second companion reaches from x 403 to 443 and from y 100 to 400, adding 43 at the right.
  // Its bottom overhang of 200 replaces the first companion's 53 as the larger one.
  EXPECT_EQ(modes::DockedExtents(main, {{100, 203, 300, 50}, {403, 100, 40, 300}}), (Extents{0, 0, 43, 200}));
  EXPECT_EQ(modes::DockedExtents(main, {{100, 0, 300, 97}}), (Extents{0, 100, 0, 0}));
}

TEST(OpacityTest, QuantisationTable) {
  struct Case {
    int value;
    OpacityLevel level;
  };
  // Each value rounds up to the next level in steps of 20 from 35 up to 235, and everything above
  // 235 becomes 255. Each level is paired with the second number shown.
  const Case cases[] = {{0, {35, 0}},     {35, {35, 0}},     {36, {55, 9}},     {55, {55, 9}},
                        {56, {75, 18}},   {70, {75, 18}},    {115, {115, 36}},  {116, {135, 45}},
                        {215, {215, 81}}, {216, {235, 90}},  {235, {235, 90}},  {236, {255, 100}},
                        {255, {255, 100}}};
  for (const Case& c : cases) EXPECT_EQ(modes::QuantiseOpacity(c.value), c.level) << c.value;
}

TEST(OpacityTest, WheelSteps) {
  struct Case {
    int opacity;
    int delta;
    OpacityLevel level;
  };
  // A notch of 120 moves the opacity by 20 and then quantises. 50 becomes 70, stored as 75. 100
  // becomes 80, which rounds up to 95.
  const Case cases[] = {
      {50, 120, {75, 18}},    // 70 stored as 75
      {35, -120, {35, 0}},    // the floor holds
      {34, -120, {35, 0}},    // not above 34: no step, raised to the floor
      {255, 120, {255, 100}}, // the ceiling holds
      {235, 120, {255, 100}},
      {255, -120, {235, 90}},
      {100, -120, {95, 27}},
  };
  for (const Case& c : cases) {
    const auto level = modes::WheelOpacity(static_cast<std::uint8_t>(c.opacity), c.delta, true, 0);
    ASSERT_TRUE(level) << c.opacity;
    EXPECT_EQ(*level, c.level) << c.opacity << " " << c.delta;
  }
  // With the option set to 1, or while the window is hidden, the wheel returns no level at all.
  EXPECT_FALSE(modes::WheelOpacity(200, 120, true, 1)) << "option12 turns the wheel off";
  EXPECT_FALSE(modes::WheelOpacity(200, 120, false, 0)) << "not while hidden";
}

TEST(SmallLayoutTest, NeverPlacedLandsBottomRight) {
  Settings s;
  s.posx2 = s.posy2 = -1;
  // Only when both small-layout coordinates are -1 is the 300 by 30 rectangle placed at the work
  // area's bottom-right corner. With the second area that corner is at (1280, 976), giving y 946.
  EXPECT_EQ(modes::SmallLayoutTarget(s, {280, 26}, {0, 0, 1280, 1000}), QRect(980, 970, 300, 30));
  EXPECT_EQ(modes::SmallLayoutTarget(s, {280, 26}, {40, 0, 1240, 976}), QRect(980, 946, 300, 30));
  s.posx2 = 12;
  // Otherwise the stored coordinates are used as they are, even a remaining -1, with the given
  // size.
  EXPECT_EQ(modes::SmallLayoutTarget(s, {280, 26}, kWork), QRect(12, -1, 280, 26)) << "only both at -1 mean unplaced";
  s.posy2 = 40;
  EXPECT_EQ(modes::SmallLayoutTarget(s, {280, 26}, kWork), QRect(12, 40, 280, 26));
  EXPECT_EQ(modes::TrayFallbackRect(kWork), QRect(1130, 970, 150, 30));
}

// A window that records what the modes do with it.
class FakeModePort final : public WindowModePort {
 public:
  bool TrayAvailable() const override { return tray; }
  bool BalloonOpen() const override { return balloon; }
  void CloseBalloon() override { balloon = false; }
  void HideCompanions() override { calls.push_back("hide companions"); }
  void ShowCompanions(bool normal) override { calls.push_back(normal ? "companions normal" : "companions small"); }
  // Fixed rectangles, so no test depends on a real screen.
  QRect WindowRect() const override { return {10, 10, 300, 100}; }
  QRect TrayRect() const override { return {1130, 970, 150, 30}; }
  void Animate(const QRect&, const QRect&) override {}
  void HideWindow() override { calls.push_back("hide"); }
  void ShowWindow() override { calls.push_back("show"); }
  void BringToFront(bool) override { calls.push_back("front"); }
  void MinimiseToTaskbar() override { calls.push_back("minimise"); }
  void LayOut(bool normal) override { calls.push_back(normal ? "layout normal" : "layout small"); }
  void RestartTextDisplays() override {}
  void SaveAndExit() override { calls.push_back("save and exit"); }
  bool tray = true;
  bool balloon = false;
  std::vector<std::string> calls;
};

// A fresh state, settings and boxes for each test. The state's defaults appear as visible and in
// the big layout, going by the first assertions.
class WindowModesTest : public ::testing::Test {
 protected:
  FakeModePort port;
  MainWindowState state;
  Settings settings;
  test::RecordingMessageBoxes boxes;
  WindowModes modes{port, state, settings, boxes, true};
};

TEST_F(WindowModesTest, Option5ZeroCloseEndsWithoutAskingButXAsks) {
  // With option5 at 0, the close button saves and exits without a box. AskExit still asks with Yes
  // and No, No being the default at index 1.
  settings.option5 = 0;
  modes.CloseButton();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(port.calls, (std::vector<std::string>{"save and exit"}));

  port.calls.clear();
  boxes.answers = {MsgResult::No};
  modes.AskExit();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "정말로 BRIO을 종료하시겠습니까?");
  EXPECT_EQ(boxes.shown[0].caption, "BRIO - 종료");
  EXPECT_NE(modes::ExitConfirmation(false).text, boxes.shown[0].text) << "English for other languages";
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.shown[0].defaultButton, 1) << "No is the default";
  // Answering No must leave the port untouched.
  EXPECT_TRUE(port.calls.empty()) << "No keeps the player running";

  boxes.answers = {MsgResult::Yes};
  modes.AskExit();
  EXPECT_EQ(port.calls, (std::vector<std::string>{"save and exit"}));
}

// With option5 at 1, minimise switches to the small layout and stays visible, and close hides to
// the tray. With option5 at 0, minimise hides and keeps the layout.
TEST_F(WindowModesTest, ButtonsFollowOption5) {
  settings.option5 = 1;
  modes.MinimiseButton();
  EXPECT_EQ(state.big, 0);
  EXPECT_TRUE(state.visible);
  modes.CloseButton();
  EXPECT_FALSE(state.visible) << "close hides to the tray";
  EXPECT_TRUE(boxes.shown.empty());

  state.visible = true;
  settings.option5 = 0;
  modes.MinimiseButton();
  EXPECT_FALSE(state.visible) << "minimise hides to the tray";
  EXPECT_EQ(state.big, 0) << "the layout stays";
}

// Without a tray, hiding minimises to the taskbar instead. The window counts as visible, and
// Iconic holds until Restored.
TEST_F(WindowModesTest, WithoutATrayHidingMinimisesToTheTaskbar) {
  port.tray = false;
  modes.HideToTray();
  EXPECT_TRUE(state.visible);
  EXPECT_TRUE(modes.Iconic());
  EXPECT_EQ(port.calls, (std::vector<std::string>{"minimise"}));
  modes.Restored();
  EXPECT_FALSE(modes.Iconic());
}

// With a balloon open, Escape only closes the balloon. The next Escape asks about exiting.
TEST_F(WindowModesTest, EscapeClosesTheBalloonBeforeAsking) {
  port.balloon = true;
  modes.Escape();
  EXPECT_FALSE(port.balloon);
  EXPECT_TRUE(boxes.shown.empty());
  boxes.answers = {MsgResult::No};
  modes.Escape();
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(WindowModesTest, ShowHideRoundTripAndLayoutSwitch) {
  modes.ShowHide();
  EXPECT_FALSE(state.visible);
  // Hiding takes the companions down before the window itself.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"hide companions", "hide"}));
  port.calls.clear();
  modes.SwitchLayout();
  // While hidden, switching layout does nothing. Showing restores the window, then lays it out,
  // then shows the companions.
  EXPECT_EQ(state.big, 1) << "no layout switch while hidden";
  modes.ShowHide();
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"show", "layout normal", "companions normal"}));
  modes.SwitchLayout();
  EXPECT_EQ(state.big, 0);
  modes.SwitchLayout();
  EXPECT_EQ(state.big, 1);
}

// A hidden window is shown, brought to the front and given its companions in the current layout,
// without being laid out again. A visible one is only brought to the front.
TEST_F(WindowModesTest, ActivationShowsAHiddenWindowWithoutLayingItOutAgain) {
  state.visible = false;
  state.big = 0;
  modes.ShowFromActivation();
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"show", "front", "companions small"}));
  port.calls.clear();
  modes.ShowFromActivation();
  EXPECT_EQ(port.calls, (std::vector<std::string>{"front"})) << "a visible window only comes to the front";
}

// A move is snapped and stored in the active layout's fields. The small-layout move from (970,
// 965) snaps to (980, 970) because its right and bottom edges lie 10 and 5 px inside the work
// area.
TEST_F(WindowModesTest, MovesStoreTheSnappedPositionOfTheActiveLayout) {
  EXPECT_EQ(modes.Moved({5, 300, 300, 100}, {}, kWork), QPoint(0, 300));
  EXPECT_EQ(settings.posx, 0);
  EXPECT_EQ(settings.posy, 300);
  state.big = 0;
  modes.Moved({970, 965, 300, 30}, {}, kWork);
  EXPECT_EQ(settings.posx2, 980);
  EXPECT_EQ(settings.posy2, 970);
  EXPECT_EQ(settings.posx, 0) << "the other layout's position stays";
}

TEST_F(WindowModesTest, StartPositionResetReturnsToTheNormalLayout) {
  settings.posx = 400;
  settings.posy = 300;
  state.big = 0;
  // Resetting sets the normal layout's position back to -1 and returns to the big layout through
  // hide, layout and show.
  modes.ResetStartPosition();
  EXPECT_EQ(settings.posx, -1);
  EXPECT_EQ(settings.posy, -1);
  EXPECT_EQ(state.big, 1);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"hide", "layout normal", "show"}));
}

// Reduces a menu to its item ids so whole layouts can be compared.
std::vector<int> Ids(const std::vector<traymenu::MenuItem>& items) {
  std::vector<int> ids;
  for (const auto& item : items) ids.push_back(item.id);
  return ids;
}

TEST(TrayMenuTest, ItemsPerMode) {
  using namespace traymenu;
  struct Case {
    const char* what;
    MenuState state;
    std::vector<int> ids;
  };
  // Every mode ends with this tail. In iconic mode the menu is only the tail.
  const std::vector<int> tail = {kOptions, kSkins, kSeparator, kPlay, kStop, kSeparator, kAbout, kSeparator, kExit};
  // Puts the mode-specific head items in front of the shared tail.
  auto with = [&tail](std::vector<int> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // The first flag is visibility and the third is iconic. A visible window also gets the layout
  // switch, while a hidden one only gets show/hide.
  const Case cases[] = {
      {"visible", {true, true, false, false}, with({kShowHide, kSwitchLayout, kSeparator})},
      {"hidden", {false, true, false, false}, with({kShowHide, kSeparator})},
      {"iconic", {true, true, true, false}, tail},
  };
  for (const Case& c : cases) EXPECT_EQ(Ids(Build(c.state)), c.ids) << c.what;
}

TEST(TrayMenuTest, TextsFollowLanguageAndMode) {
  using namespace traymenu;
  struct Case {
    MenuState state;
    std::string showHide, layout;
  };
  // The last flag selects the Korean texts. The second flag picks which layout the switch item
  // offers.
  const Case cases[] = {
      {{true, true, false, true}, "브리오 감추기(&R)", "작은 브리오으로(&M)"},
      {{true, false, false, true}, "브리오 감추기(&R)", "큰 브리오으로(&M)"},
      {{true, true, false, false}, "Tray Icon (&R)", "Minimize (&M)"},
      {{true, false, false, false}, "Tray Icon (&R)", "Windowshade (&M)"},
  };
  for (const Case& c : cases) {
    const auto items = Build(c.state);
    EXPECT_EQ(items[0].text, c.showHide);
    EXPECT_EQ(items[1].text, c.layout);
  }
  EXPECT_EQ(Build({false, true, false, true})[0].text, "브리오 보이기(&R)");
  EXPECT_EQ(Build({false, true, false, false})[0].text, "Open (&R)");
  EXPECT_EQ(Build({true, true, false, true}).back(), (MenuItem{kExit, "프로그램 종료(&X)"}));
  EXPECT_FALSE(MayOpen(true));
}

}  // namespace
}  // namespace brio
