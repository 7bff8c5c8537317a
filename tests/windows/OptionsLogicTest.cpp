// The options dialog's rules without a window: working copies, pages, keys,
// check boxes and radios, OK, Cancel and the start-position reset, with a
// recording view, a recording main window and recorded message boxes.
#include "windows/OptionsLogic.h"

#include "skin/SkinControlIds.h"
#include "support/Fakes.h"

#include <Qt>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace brio {
namespace {

using namespace optionsid;

// Keeps the latest rect and selection per control id (maps keep only the last value), counts every
// placement, picture change and repaint, and logs each Finish so a test can tell whether and how
// the dialog closed.
struct FakeView final : OptionsView {
  void PlaceControl(int controlId, const ControlRect& rect) override {
    places[controlId] = rect;
    ++placements;
  }
  void ShowSelected(int controlId, bool on) override {
    selected[controlId] = on;
    ++pictureChanges;
  }
  void StayOnTop(bool topmost) override { onTop = topmost; }
  void Repaint() override { ++repaints; }
  void Finish(bool accepted) override { finishes.push_back(accepted); }

  std::map<int, ControlRect> places;
  std::map<int, bool> selected;
  // Empty until StayOnTop is called, so "never told" differs from "told false".
  std::optional<bool> onTop;
  int placements = 0;
  int pictureChanges = 0;
  int repaints = 0;
  std::vector<bool> finishes;
};

// Stands in for the main window: small answers which layout is active, and every call is recorded
// so a test can check that nothing reached the main window before OK.
struct FakeHost final : OptionsHost {
  bool SmallLayoutActive() const override { return small; }
  void ShowSmallLayoutSwitch(bool switchButton) override { switches.push_back(switchButton); }
  void SetButtonTooltip(int controlId, const std::string& text) override { tooltips[controlId] = text; }
  void SetAlwaysOnTop(bool on) override { topmost.push_back(on); }
  void ResetStartPosition() override { ++resets; }

  bool small = false;
  std::vector<bool> switches;
  std::map<int, std::string> tooltips;
  std::vector<bool> topmost;
  int resets = 0;
};

struct OptionsFixture : ::testing::Test {
  Settings settings;
  FakeHost host;
  test::RecordingMessageBoxes boxes;
  FakeView view;
  // Held by unique_ptr so Open can run several times in one test; each Open destroys the previous
  // logic and builds a new one over the same settings, host, boxes and view.
  std::unique_ptr<OptionsLogic> logic;

  // Every test goes through Open, so Init always runs before any key or command.
  OptionsLogic& Open(bool korean = true) {
    logic = std::make_unique<OptionsLogic>(view, OptionsLogic::Parts{settings, host, boxes, korean});
    logic->Init();
    return *logic;
  }
  // Nothing of the main window was touched.
  void ExpectHostUntouched() const {
    EXPECT_TRUE(host.switches.empty());
    EXPECT_TRUE(host.tooltips.empty());
    EXPECT_TRUE(host.topmost.empty());
  }
};

// Check boxes of the General page in digit-key order: Key_1 to Key_4 toggle them in this order.
constexpr int kBoxes[] = {kAutoLogin, kAlwaysOnTop, kSkinNotice, kWheelLock};
// Radios of the Menu page: Key_1 chooses the switch mode, Key_2 the tray mode.
constexpr int kRadios[] = {kModeSwitch, kModeTray};

TEST(OptionsPlacesTest, EachControlHasItsPlaceInBothPictureSets) {
  // Rects read as x, y, width, height: in English the skin notice box is 39 high, which pushes the
  // wheel lock box down from y 156 to 132 + 39 = 171.
  const struct {
    int id;
    ControlRect korean, english;
  } cases[] = {
      {kAutoLogin, {21, 84, 305, 24}, {21, 84, 305, 24}},
      {kAlwaysOnTop, {21, 108, 305, 24}, {21, 108, 305, 24}},
      {kSkinNotice, {21, 132, 305, 24}, {21, 132, 305, 39}},
      {kWheelLock, {21, 156, 306, 24}, {21, 171, 306, 39}},
      {kModeSwitch, {21, 82, 307, 37}, {21, 82, 307, 37}},
      {kModeTray, {21, 119, 307, 51}, {21, 119, 307, 51}},
      {kTabGeneral, {25, 38, 41, 15}, {25, 38, 63, 15}},
      {kTabMenu, {70, 38, 41, 15}, {92, 38, 50, 15}},
      {kResetPosition, {177, 372, 80, 18}, {152, 372, 80, 18}},
      {kOk, {277, 372, 28, 18}, {252, 372, 28, 18}},
      {kCancel, {309, 372, 28, 18}, {284, 372, 43, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(OptionsControlPlace(c.id, true), c.korean);
    EXPECT_EQ(OptionsControlPlace(c.id, false), c.english);
  }
  // An unknown id gets an empty rect.
  EXPECT_TRUE(OptionsControlPlace(1000, true).Empty());
}

// A click must never land on two controls: no two controls shown on the same
// page overlap, and everything fits the 350 x 400 background.
TEST(OptionsPlacesTest, ControlsOfOnePageNeverOverlapAndFitTheBackground) {
  // Strict comparisons, so rects that only touch count as apart: the auto login box ends at 84 +
  // 24 = 108, exactly where the always-on-top box starts.
  auto overlap = [](const ControlRect& a, const ControlRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const std::vector<int> common = {kTabGeneral, kTabMenu, kResetPosition, kOk, kCancel};
  // For each language and each page, the five controls shown on both pages plus that page's own
  // must fit the background and no pair may overlap.
  for (const bool korean : {true, false}) {
    for (const auto& page : {std::vector<int>(std::begin(kBoxes), std::end(kBoxes)),
                             std::vector<int>(std::begin(kRadios), std::end(kRadios))}) {
      std::vector<int> shown = common;
      shown.insert(shown.end(), page.begin(), page.end());
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const ControlRect a = OptionsControlPlace(shown[i], korean);
        EXPECT_LE(a.x + a.width, 350);
        EXPECT_LE(a.y + a.height, 400);
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          EXPECT_FALSE(overlap(a, OptionsControlPlace(shown[j], korean)))
              << shown[i] << " and " << shown[j] << (korean ? " (Korean)" : " (English)");
        }
      }
    }
  }
}

// Only an exact 1 turns a choice on: 2, -1, 7 and 3 all read as off. option2, option3, option4,
// option12 and option5 feed auto login, always on top, skin notice, wheel lock and switch mode.
TEST_F(OptionsFixture, OpeningCopiesTheSettingsAndShowsTheGeneralPage) {
  // Only a setting of exactly 1 counts as on.
  const struct {
    std::int32_t option2, option3, option4, option12, option5;
    OptionsLogic::Choices expected;
  } cases[] = {
      {0, 0, 1, 0, 1, {false, false, true, false, true}},
      {1, 1, 0, 1, 0, {true, true, false, true, false}},
      {2, -1, 7, 2, 3, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    settings.option2 = c.option2;
    settings.option3 = c.option3;
    settings.option4 = c.option4;
    settings.option12 = c.option12;
    settings.option5 = c.option5;
    // A fresh view per row, so selections and onTop show only this opening; comparing with before
    // shows that opening writes nothing back.
    view = FakeView();
    const Settings before = settings;
    Open();
    EXPECT_EQ(logic->Working(), c.expected);
    EXPECT_EQ(logic->Page(), OptionsPage::General);
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(view.selected.at(kTabGeneral));
    EXPECT_FALSE(view.selected.at(kTabMenu));
    EXPECT_EQ(view.selected.at(kAutoLogin), c.expected.autoLogin);
    EXPECT_EQ(view.selected.at(kAlwaysOnTop), c.expected.alwaysOnTop);
    EXPECT_EQ(view.selected.at(kSkinNotice), c.expected.skinNotice);
    EXPECT_EQ(view.selected.at(kWheelLock), c.expected.wheelLock);
    EXPECT_EQ(view.selected.at(kModeSwitch), c.expected.switchMode);
    EXPECT_EQ(view.selected.at(kModeTray), !c.expected.switchMode);
    // The dialog stays on top only with the player's always-on-top setting.
    EXPECT_EQ(view.onTop, std::optional<bool>(c.expected.alwaysOnTop));
  }
  ExpectHostUntouched();
}

// Opening places every control of the chosen language: General page controls at their places, the
// Menu page radios at an empty rect, which keeps them off the page.
TEST_F(OptionsFixture, OpeningPlacesTheGeneralPageOfTheLanguagesSet) {
  for (const bool korean : {true, false}) {
    view = FakeView();
    Open(korean);
    for (int id : kOptionsControls) {
      SCOPED_TRACE(id);
      const bool radio = id == kModeSwitch || id == kModeTray;
      EXPECT_EQ(view.places.at(id), radio ? ControlRect{} : OptionsControlPlace(id, korean));
    }
  }
}

// PageDown, End and Down go to Menu; PageUp, Home and Up go to General. Each switch repaints once,
// places the new page's controls, empties the other page's and flips the tab pictures; asking for
// the shown page again by key or tab click changes nothing.
TEST_F(OptionsFixture, PageKeysAndTabsSwitchPagesAndTheShownPageIsLeftAlone) {
  const struct {
    int key;
    OptionsPage page;
  } keys[] = {
      {Qt::Key_PageDown, OptionsPage::Menu}, {Qt::Key_End, OptionsPage::Menu},
      {Qt::Key_Down, OptionsPage::Menu},     {Qt::Key_PageUp, OptionsPage::General},
      {Qt::Key_Home, OptionsPage::General},  {Qt::Key_Up, OptionsPage::General},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    // The view is not reset between rows, so its counters keep growing and only differences from
    // the values saved here are checked.
    Open(false);
    // A key for General starts from Menu so that it causes a real switch.
    if (k.page == OptionsPage::General) logic->ShowPage(OptionsPage::Menu);
    const int repaints = view.repaints;
    EXPECT_TRUE(logic->Key(k.key));
    EXPECT_EQ(logic->Page(), k.page);
    EXPECT_EQ(view.repaints, repaints + 1);
    const bool general = k.page == OptionsPage::General;
    for (int id : kBoxes) EXPECT_EQ(view.places.at(id), general ? OptionsControlPlace(id, false) : ControlRect{});
    for (int id : kRadios) EXPECT_EQ(view.places.at(id), general ? ControlRect{} : OptionsControlPlace(id, false));
    EXPECT_EQ(view.selected.at(kTabGeneral), general);
    EXPECT_EQ(view.selected.at(kTabMenu), !general);

    // The same page again: nothing is placed, drawn or repainted.
    const int placements = view.placements, pictures = view.pictureChanges;
    EXPECT_TRUE(logic->Key(k.key));
    logic->Command(general ? kTabGeneral : kTabMenu);
    EXPECT_EQ(view.placements, placements);
    EXPECT_EQ(view.pictureChanges, pictures);
    EXPECT_EQ(view.repaints, repaints + 1);
  }

  // Tab clicks switch pages like the keys.
  Open();
  logic->Command(kTabMenu);
  EXPECT_EQ(logic->Page(), OptionsPage::Menu);
  logic->Command(kTabGeneral);
  EXPECT_EQ(logic->Page(), OptionsPage::General);
}

TEST_F(OptionsFixture, DigitKeysToggleTheCheckBoxesOfTheGeneralPage) {
  // Skin notice starts on, so Key_3 turns a box off while the others turn on, covering both
  // directions.
  settings.option4 = 1;
  Open();
  const struct {
    int key;
    int box;
    // A pointer to member lets one loop flip whichever Choices flag the row names.
    bool OptionsLogic::Choices::*flag;
  } cases[] = {
      {Qt::Key_1, kAutoLogin, &OptionsLogic::Choices::autoLogin},
      {Qt::Key_2, kAlwaysOnTop, &OptionsLogic::Choices::alwaysOnTop},
      {Qt::Key_3, kSkinNotice, &OptionsLogic::Choices::skinNotice},
      {Qt::Key_4, kWheelLock, &OptionsLogic::Choices::wheelLock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const OptionsLogic::Choices before = logic->Working();
    EXPECT_TRUE(logic->Key(c.key));
    OptionsLogic::Choices expected = before;
    expected.*c.flag = !(before.*c.flag);
    EXPECT_EQ(logic->Working(), expected);
    EXPECT_EQ(view.selected.at(c.box), expected.*c.flag);
  }
  // Digits beyond 4 and letters are not handled, so Key returns false.
  EXPECT_FALSE(logic->Key(Qt::Key_5));
  EXPECT_FALSE(logic->Key(Qt::Key_A));
  ExpectHostUntouched();
}

TEST_F(OptionsFixture, OnTheMenuPageOneAndTwoChooseTheRadiosAndThreeAndFourDoNothing) {
  // Switch mode starts on, so Key_2 is a real change.
  settings.option5 = 1;
  Open();
  logic->Key(Qt::Key_Down);
  const OptionsLogic::Choices before = logic->Working();
  const int pictures = view.pictureChanges;
  // On the Menu page 3 and 4 are consumed (true) yet change no choice and draw no picture.
  EXPECT_TRUE(logic->Key(Qt::Key_3));
  EXPECT_TRUE(logic->Key(Qt::Key_4));
  EXPECT_EQ(logic->Working(), before);
  EXPECT_EQ(view.pictureChanges, pictures);

  EXPECT_TRUE(logic->Key(Qt::Key_2));
  EXPECT_FALSE(logic->Working().switchMode);
  EXPECT_FALSE(view.selected.at(kModeSwitch));
  EXPECT_TRUE(view.selected.at(kModeTray));
  // Choosing the chosen radio keeps it.
  EXPECT_TRUE(logic->Key(Qt::Key_2));
  EXPECT_FALSE(logic->Working().switchMode);
  EXPECT_TRUE(logic->Key(Qt::Key_1));
  EXPECT_TRUE(logic->Working().switchMode);
  EXPECT_TRUE(view.selected.at(kModeSwitch));
  EXPECT_FALSE(view.selected.at(kModeTray));
  // The check boxes were not touched by the digits on this page.
  EXPECT_EQ(logic->Working().autoLogin, before.autoLogin);
  EXPECT_EQ(logic->Working().skinNotice, before.skinNotice);
}

// Starts in tray mode, so the first switch click is a real change; radio clicks keep the two
// radios exclusive.
TEST_F(OptionsFixture, ClicksToggleCheckBoxesAndChooseRadios) {
  settings.option5 = 0;
  const Settings before = settings;
  Open();
  logic->Command(kAlwaysOnTop);
  EXPECT_TRUE(logic->Working().alwaysOnTop);
  EXPECT_TRUE(view.selected.at(kAlwaysOnTop));
  logic->Command(kTabMenu);
  logic->Command(kModeSwitch);
  EXPECT_TRUE(logic->Working().switchMode);
  EXPECT_TRUE(view.selected.at(kModeSwitch));
  EXPECT_FALSE(view.selected.at(kModeTray));
  logic->Command(kModeTray);
  EXPECT_FALSE(logic->Working().switchMode);
  EXPECT_TRUE(view.selected.at(kModeTray));
  logic->Command(kModeSwitch);
  // Nothing reaches the settings or the main window before OK.
  EXPECT_EQ(settings, before);
  ExpectHostUntouched();
}

// Both choices flip twice, so OK writes the values they started with and finishes once with true.
TEST_F(OptionsFixture, ToggledTwiceAndConfirmedLeavesTheSettingAsItWas) {
  settings.option2 = 1;
  settings.option12 = 0;
  Open();
  for (int i = 0; i < 2; ++i) {
    logic->Key(Qt::Key_1);
    logic->Command(kWheelLock);
  }
  const Settings before = settings;
  logic->Command(kOk);
  EXPECT_EQ(settings, before);
  EXPECT_EQ(view.finishes, std::vector<bool>{true});
}

// Every box and the radio are changed on both pages before Cancel, which still writes nothing,
// touches no part of the main window and finishes with false.
TEST_F(OptionsFixture, CancelAfterAnyChangeLeavesEverythingAsItWas) {
  Open();
  logic->Key(Qt::Key_1);
  logic->Key(Qt::Key_2);
  logic->Key(Qt::Key_3);
  logic->Key(Qt::Key_4);
  logic->Key(Qt::Key_End);
  logic->Key(Qt::Key_2);
  const Settings before = settings;
  logic->Command(kCancel);
  EXPECT_EQ(settings, before);
  EXPECT_EQ(view.finishes, std::vector<bool>{false});
  ExpectHostUntouched();
  EXPECT_EQ(host.resets, 0);
  // A closed dialog takes no further commands.
  logic->Command(kOk);
  EXPECT_FALSE(logic->Key(Qt::Key_1));
  EXPECT_EQ(settings, before);
  EXPECT_EQ(view.finishes, std::vector<bool>{false});
}

TEST_F(OptionsFixture, OkWritesTheWorkingCopiesBack) {
  settings = Settings{};
  Open();
  logic->Key(Qt::Key_1);      // auto login on
  logic->Key(Qt::Key_3);      // skin notice off
  logic->Key(Qt::Key_4);      // wheel lock on
  logic->Key(Qt::Key_Down);
  logic->Key(Qt::Key_2);      // minimize to the tray, close exits
  logic->Command(kOk);
  // Starts from the same defaults, so only the four written fields may differ.
  Settings expected{};
  expected.option2 = 1;
  expected.option4 = 0;
  expected.option12 = 1;
  expected.option5 = 0;
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(view.finishes, std::vector<bool>{true});
}

TEST_F(OptionsFixture, OkSetsTheTitleButtonsAndTheirTooltipsOfTheChosenBehaviour) {
  const struct {
    bool korean;
    bool switchMode;
    const char* close;
    const char* minimise;
  } texts[] = {
      {true, true, "브리오 감추기", "작은 브리오으로"},
      {true, false, "브리오 종료하기", "브리오 감추기"},
      {false, true, "Tray Icon", "Minimize BRIO"},
      {false, false, "Exit", "Tray Icon"},
  };
  // host and view are replaced per case because their recordings are compared whole.
  for (const auto& t : texts) {
    for (const bool small : {false, true}) {
      SCOPED_TRACE(std::string(t.close) + (small ? " small" : " normal"));
      settings.option5 = t.switchMode ? 0 : 1;  // the dialog changes it
      host = FakeHost();
      host.small = small;
      view = FakeView();
      Open(t.korean);
      logic->ShowPage(OptionsPage::Menu);
      logic->Command(t.switchMode ? kModeSwitch : kModeTray);
      logic->Command(kOk);
      EXPECT_EQ(settings.option5, t.switchMode ? 1 : 0);
      // Both close buttons, normal and small, get the same tooltip; the minimize button gets the
      // other text of the chosen behaviour.
      EXPECT_EQ(host.tooltips, (std::map<int, std::string>{
                                   {skinid::kClose, t.close}, {skinid::kSmallClose, t.close},
                                   {skinid::kMinimize, t.minimise}}));
      // Only the small layout swaps its switch and minimize buttons.
      EXPECT_EQ(host.switches, small ? std::vector<bool>{t.switchMode} : std::vector<bool>{});
    }
  }
}

// Rows are the starting option3, whether the box is clicked, and the final choice. OK always sends
// SetAlwaysOnTop once with the final choice, even when unchanged ({1, false} still sends true),
// and writes option3 as 1 or 0.
TEST_F(OptionsFixture, OkKeepsOrReleasesTheWindowOnTop) {
  const struct {
    std::int32_t option3;
    bool toggle;
    bool topmost;
  } cases[] = {{1, false, true}, {1, true, false}, {0, true, true}, {0, false, false}};
  for (const auto& c : cases) {
    settings.option3 = c.option3;
    host = FakeHost();
    Open();
    if (c.toggle) logic->Command(kAlwaysOnTop);
    logic->Command(kOk);
    EXPECT_EQ(host.topmost, std::vector<bool>{c.topmost});
    EXPECT_EQ(settings.option3, c.topmost ? 1 : 0);
  }
}

// The start position is reset before the question, which then decides the other changes: Yes
// writes the always-on-top choice (option3 becomes 1, SetAlwaysOnTop(true)) and finishes with
// true; No writes nothing and finishes with false. Either answer closes the dialog.
TEST_F(OptionsFixture, ResetAsksAfterResettingAndTheAnswerDecidesAboutTheOtherChanges) {
  for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
    SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
    settings = Settings{};
    host = FakeHost();
    view = FakeView();
    boxes.shown.clear();
    // One queued answer for the one box the reset must show; whileShown runs while the box is up,
    // capturing how many resets happened by then.
    boxes.answers = {answer};
    int resetsWhileAsking = -1;
    boxes.whileShown = [&] { resetsWhileAsking = host.resets; };
    Open();
    logic->Key(Qt::Key_2);  // always on top
    logic->Command(kResetPosition);

    ASSERT_EQ(boxes.shown.size(), 1u);
    MessageBoxRequest expected;
    expected.caption = "BRIO 시작 위치 초기화";
    expected.text = "위치 초기화 후 환경설정이 종료됩니다.\n다른 설정 내용을 저장하시겠습니까?";
    expected.icon = MsgIcon::Information;
    expected.buttons = MsgButtons::YesNo;
    EXPECT_EQ(boxes.shown[0], expected);
    EXPECT_EQ(resetsWhileAsking, 1);  // the position is reset before the question
    EXPECT_EQ(host.resets, 1);
    if (answer == MsgResult::Yes) {
      EXPECT_EQ(settings.option3, 1);
      EXPECT_EQ(host.topmost, std::vector<bool>{true});
      EXPECT_EQ(view.finishes, std::vector<bool>{true});
    } else {
      EXPECT_EQ(settings, Settings{});
      ExpectHostUntouched();
      EXPECT_EQ(view.finishes, std::vector<bool>{false});
    }
  }
}

}  // namespace
}  // namespace brio
