/*
 * Runs TextLineLogic, the message box focus helpers and LinkLabelLogic on a manual clock, where
 * each Advance fires every timer falling due and records its id in fired. A line built with an
 * owner behaves as a ticker and reports finished passes to it; one with a null owner acts as a
 * title line and never posts. Step-timer counts confirm how many moves lie behind each position.
 */
#include "skin/controls/TextLineLogic.h"

#include "mainwnd/MainWindowIds.h"
#include "skin/controls/ControlFakes.h"
#include "skin/controls/ControlIds.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brio::skin {
namespace {

using test::FakeSurface;
using test::OwnerEvent;
using test::Posted;
using test::RecordingOwner;

constexpr int kPassDone = mainwnd::kMsgTickerPassDone;

struct LineRig {
  // Clock, timers, surface and owner are declared before line so they exist when line takes them;
  // the owner is passed only for a ticker.
  explicit LineRig(bool ticker, int clientWidth = 200) : line(timers, surface, ticker ? &owner : nullptr) {
    line.SetClientWidth(clientWidth);
  }
  brio::test::ManualClock clock;
  brio::test::ManualTimerHost timers{clock};
  FakeSurface surface;
  RecordingOwner owner;
  TextLineLogic line;

  long Steps() const { return std::count(timers.fired.begin(), timers.fired.end(), kTimerStep); }
};

TEST(TickerLine, ScrollsInFromTheRightAndAsksForTheNextMessageOnceGone) {
  LineRig rig(true);
  // Text 300 wide, 2 pixels every 30 ms: it starts at the client width 200 and takes 250 steps to
  // reach -300.
  rig.line.SetText(false, 300, 30, 2);
  rig.line.StartScroll();
  EXPECT_EQ(rig.line.X(), 200);
  EXPECT_TRUE(rig.line.DrawsText());

  rig.timers.Advance(250 * 30);
  EXPECT_EQ(rig.line.X(), -300) << "exactly at -width the text has not yet left";
  EXPECT_TRUE(rig.owner.events.empty());

  // The 251st step reaches -302, past -300, which posts pass-done once and stops stepping.
  rig.timers.Advance(30);
  EXPECT_EQ(rig.Steps(), 251);
  EXPECT_EQ(rig.line.X(), -302);
  EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{Posted(kPassDone, 0, 0)}));
  EXPECT_FALSE(rig.line.Running());

  // Idle until the owner starts the next message.
  rig.timers.Advance(10000);
  EXPECT_EQ(rig.owner.events.size(), 1u);
  EXPECT_EQ(rig.Steps(), 251);
}

TEST(TickerLine, HoldStandsThenCreepsOnePixelAndHoldsAgain) {
  LineRig rig(true, 100);
  rig.line.SetText(false, 40, 20, 5);
  // The text stands at x 10 for 1500 ms, then moves 1 pixel per 20 ms step, ignoring the step of 5
  // given to SetText.
  rig.line.StartHold(10);
  rig.timers.Advance(1499);
  EXPECT_EQ(rig.line.X(), 10);
  EXPECT_EQ(rig.Steps(), 0);

  rig.timers.Advance(1 + 20);  // the hold ends, then one step
  EXPECT_EQ(rig.line.X(), 9);
  EXPECT_EQ(rig.line.Step(), 1) << "after a hold the line always moves one pixel";
  rig.timers.Advance(20);
  EXPECT_EQ(rig.line.X(), 8);

  // From 8 to below -40 takes 49 more steps; then it stands at 10 again.
  rig.timers.Advance(48 * 20);
  EXPECT_EQ(rig.line.X(), -40);
  // The step after -40 puts the text back at 10 in hold mode with the hold-end timer armed,
  // telling the owner nothing.
  rig.timers.Advance(20);
  EXPECT_EQ(rig.line.X(), 10);
  EXPECT_EQ(rig.line.Mode(), TextLineLogic::kHold);
  EXPECT_TRUE(rig.timers.IsActive(kTimerHoldEnd));
  EXPECT_TRUE(rig.owner.events.empty()) << "a hold restarts by itself";
}

TEST(TextLines, StaticAlignment) {
  struct Case {
    int alignment;
    int x;
  };
  for (const bool ticker : {true, false}) {
    for (const Case& c : {Case{0, 30}, Case{1, 60}, Case{-1, 0}, Case{7, 0}}) {
      SCOPED_TRACE(::testing::Message() << (ticker ? "ticker " : "title ") << c.alignment);
      LineRig rig(ticker, 100);
      rig.line.SetText(false, 40, 30, 2);
      rig.line.ShowStatic(c.alignment);
      EXPECT_EQ(rig.line.X(), c.x);
      rig.timers.Advance(1000);
      EXPECT_EQ(rig.line.X(), c.x);
      // Static text is painted by one firing of the static-paint timer, which then stops.
      EXPECT_EQ(std::count(rig.timers.fired.begin(), rig.timers.fired.end(), kTimerStaticPaint), 1)
          << "one paint, then still";
      EXPECT_FALSE(rig.timers.IsActive(kTimerStaticPaint));
    }
  }
}

TEST(TextLines, FinishCodes) {
  struct Case {
    const char* name;
    bool ticker;
    int mode;
    int code;
    std::vector<OwnerEvent> posted;
    bool runningAfter;
    int xAfter;
  };
  // Only a ticker posts, with the code as both wParam and lParam, except a static ticker finished
  // with 0, which stays centred; a title restarts a scroll at the edge on 0 and stops on 1.
  const Case cases[] = {
      {"ticker scroll, 0", true, TextLineLogic::kScroll, 0, {Posted(kPassDone, 0, 0)}, false, 0},
      {"ticker hold, 3", true, TextLineLogic::kHold, 3, {Posted(kPassDone, 3, 3)}, false, 0},
      {"ticker static, 0", true, TextLineLogic::kStatic, 0, {}, true, 30},
      {"ticker static, 1", true, TextLineLogic::kStatic, 1, {Posted(kPassDone, 1, 1)}, false, 0},
      {"title scroll, 0", false, TextLineLogic::kScroll, 0, {}, true, 100},
      {"title static, 0", false, TextLineLogic::kStatic, 0, {}, true, 30},
      {"title scroll, 1", false, TextLineLogic::kScroll, 1, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineRig rig(c.ticker, 100);
    rig.line.SetText(false, 40, 30, 2);
    if (c.mode == TextLineLogic::kScroll) rig.line.StartScroll();
    if (c.mode == TextLineLogic::kHold) rig.line.StartHold(5);
    if (c.mode == TextLineLogic::kStatic) rig.line.ShowStatic(0);
    // 90 ms is three 2-pixel steps, so a title scroll found at 100 was moved back to the edge.
    rig.timers.Advance(90);  // moved a little
    rig.line.Finish(c.code);
    EXPECT_EQ(rig.owner.events, c.posted);
    EXPECT_EQ(rig.line.Running(), c.runningAfter);
    if (c.runningAfter) {
      EXPECT_EQ(rig.line.X(), c.xAfter);
    } else {
      rig.timers.Advance(5000);
      EXPECT_FALSE(rig.line.Running()) << "a stopped line stays stopped";
    }
  }
}

TEST(TextLines, RestartContinuesMidPassButANewTextStartsAtTheEdge) {
  LineRig rig(true);
  rig.line.SetText(false, 50, 10, 3);
  rig.line.StartScroll();
  rig.timers.Advance(40);
  ASSERT_EQ(rig.line.X(), 188);
  // Starting the same text again continues from 188; only a new SetText makes the next start begin
  // at the client width.
  rig.line.StartScroll();
  EXPECT_EQ(rig.line.X(), 188);
  rig.line.SetText(false, 60, 10, 3);
  EXPECT_FALSE(rig.line.DrawsText()) << "a new text waits to be started";
  rig.line.StartScroll();
  EXPECT_EQ(rig.line.X(), 200);
}

TEST(TextLines, MissingSpeedsStillLetAPassEnd) {
  LineRig rig(true, 20);
  rig.line.SetText(false, 10, -1, -1);  // a skin without move keys
  rig.line.StartScroll();
  // Even with both speeds -1, a 10-wide text on a 20-wide line ends its pass within a minute and
  // posts once.
  rig.timers.Advance(60000);
  EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{Posted(kPassDone, 0, 0)}));
}

TEST(TextLines, EmptyTextPaintsOnlyTheBackground) {
  LineRig rig(true);
  // True marks the text empty, so the static line paints no text.
  rig.line.SetText(true, 0, 30, 2);
  rig.line.ShowStatic(0);
  EXPECT_FALSE(rig.line.DrawsText());
}

TEST(MessageBoxPlaceholder, FocusRules) {
  using namespace text_box;
  struct Case {
    std::string before;
    std::string afterFocusIn;
    std::string afterFocusOut;
  };
  // Focus in clears the prompt, the sent notice and empty text; focus out turns those into the
  // prompt; anything else, a lone space included, passes both unchanged.
  const Case cases[] = {
      {kPrompt, "", kPrompt},
      {kSent, "", kPrompt},
      {"", "", kPrompt},
      {"안녕하세요 DJ님", "안녕하세요 DJ님", "안녕하세요 DJ님"},
      {" ", " ", " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(OnFocusIn(c.before), c.afterFocusIn);
    EXPECT_EQ(OnFocusOut(c.before), c.afterFocusOut);
  }
  // Typed text survives a round of focus changes; an untouched box returns
  // to the prompt.
  EXPECT_EQ(OnFocusOut(OnFocusIn("사연")), "사연");
  EXPECT_EQ(OnFocusOut(OnFocusIn(kPrompt)), kPrompt);
}

TEST(LinkLabelLogic, HoverColourLastsWhileThePointerStays) {
  brio::test::ManualClock clock;
  brio::test::ManualTimerHost timers{clock};
  FakeSurface surface;
  LinkLabelLogic label(timers, surface);
  label.SetColor(0x0000FF);
  label.SetHoverColor(0xFF8800, true);

  // While the pointer stays in, the hover colour lasts past 500 ms; once it leaves, a kLinkHoverMs
  // tick restores the normal colour and stops the timer.
  surface.pointerInside = true;
  label.MouseMove();
  EXPECT_EQ(label.CurrentColor(), 0xFF8800u);
  timers.Advance(500);
  EXPECT_EQ(label.CurrentColor(), 0xFF8800u);
  surface.pointerInside = false;
  timers.Advance(kLinkHoverMs);
  EXPECT_EQ(label.CurrentColor(), 0x0000FFu);
  EXPECT_FALSE(timers.IsActive(kTimerLinkHover));

  // With hover turned off a move changes nothing and starts no timer.
  label.SetHoverColor(0xFF8800, false);
  label.MouseMove();
  EXPECT_EQ(label.CurrentColor(), 0x0000FFu);
  EXPECT_FALSE(timers.IsActive(kTimerLinkHover));
}

}  // namespace
}  // namespace brio::skin
