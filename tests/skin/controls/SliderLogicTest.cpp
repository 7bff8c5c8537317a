/*
 * Checks SliderLogic and LevelBarLogic without any window: each rig wires a logic object to
 * recording fakes, and the tests feed it press, move and release coordinates in skin pixels. They
 * then compare the owner's events, the value and the drawn rectangles with numbers worked out from
 * the picture sizes. The caption alone chooses whether a slider drives volume, seeking or
 * transparency, and that choice decides which message is posted and when.
 */
#include "skin/controls/SliderLogic.h"

#include "mainwnd/MainWindowIds.h"
#include "skin/controls/ControlFakes.h"

#include <gtest/gtest.h>

namespace brio::skin {
namespace {

using test::FakeFlags;
using test::FakeSurface;
using test::FakeTooltip;
using test::OwnerEvent;
using test::Posted;
using test::RecordingOwner;

// Expected messages use the main window's own ids, so posting to any other id fails the
// comparison.
constexpr int kVolume = mainwnd::kMsgSetVolume;
constexpr int kSeek = mainwnd::kMsgSeek;
constexpr int kOpacity = mainwnd::kMsgSetOpacity;
constexpr int kVodTimer = mainwnd::kTimerVodProgress;

struct SliderRig {
  // The fakes are declared before slider so they exist when it is built around them; moving slider
  // up would hand it unconstructed members.
  explicit SliderRig(const char* caption) : slider(SliderKindFromCaption(caption), owner, surface, tooltip, &flags) {}
  RecordingOwner owner;
  FakeSurface surface;
  FakeTooltip tooltip;
  FakeFlags flags;
  SliderLogic slider;
};

TEST(SliderLogic, CaptionNamesWhatTheSliderControls) {
  // Matching is on the whole caption, ignoring case, with an optional trailing s; a missing space,
  // an empty caption or a trailing blank gives Plain.
  const std::pair<const char*, SliderKind> cases[] = {
      {"slider", SliderKind::Volume},        {"SLIDERS", SliderKind::Volume},
      {"Seek slider", SliderKind::Seek},     {"seek SLIDERS", SliderKind::Seek},
      {"alpha_slider", SliderKind::Alpha},   {"Alpha_Sliders", SliderKind::Alpha},
      {"Seekslider", SliderKind::Plain},     {"", SliderKind::Plain},
      {"slider ", SliderKind::Plain}};
  for (const auto& [caption, kind] : cases) EXPECT_EQ(SliderKindFromCaption(caption), kind) << caption;
}

TEST(SliderLogic, VolumePostsAtPressAndEveryMoveButNotOnRelease) {
  SliderRig rig("slider");
  // The thumb can travel 60 - 10 = 50 pixels, so the press at x 5 is 5 / 50 = 10 percent, posted
  // as lParam with wParam 100.
  rig.slider.SetPictures(60, 8, 10, 8, 0);  // span 50
  rig.slider.LeftDown(5, 3);
  EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{Posted(kVolume, 100, 10)}));
  rig.slider.MouseMove(25, 3);
  rig.slider.MouseMove(80, 3);   // beyond the end: offset 50
  rig.slider.MouseMove(-7, 3);   // before the start: offset 0
  rig.slider.LeftUp(-7, 3);
  EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{Posted(kVolume, 100, 10), Posted(kVolume, 100, 50),
                                                       Posted(kVolume, 100, 100), Posted(kVolume, 100, 0)}));
  // Release adds no event, and the value stays where the last move clamped it.
  EXPECT_EQ(rig.slider.GetValue(), 0);
}

TEST(SliderLogic, SeekPostsOnlyOnReleaseThenReArmsTheOwnersTimer) {
  SliderRig rig("Seek sliders");
  // Span 100: the press only stops the progress timer, moves just store the value, and the release
  // posts x 75 before starting the timer again.
  rig.slider.SetPictures(110, 6, 10, 6, 0);  // span 100
  rig.slider.LeftDown(10, 2);
  rig.slider.MouseMove(40, 2);
  rig.slider.MouseMove(70, 2);
  EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{{OwnerEvent::StopTimer, kVodTimer, 0, 0}}));
  EXPECT_EQ(rig.slider.GetValue(), 70) << "the thumb follows the drag";
  rig.slider.LeftUp(75, 2);
  EXPECT_EQ(rig.owner.events,
            (std::vector<OwnerEvent>{{OwnerEvent::StopTimer, kVodTimer, 0, 0},
                                     Posted(kSeek, 100, 75),
                                     {OwnerEvent::StartTimer, kVodTimer, 0, 0}}));
}

TEST(SliderLogic, VerticalTransparencyRisesFromTheBottom) {
  SliderRig rig("alpha_slider");
  rig.slider.SetPictures(8, 60, 8, 10, 0);
  rig.slider.SetVertical(true);  // thumb extent is now the thumb's height: span 50
  ASSERT_EQ(rig.slider.Span(), 50);

  struct Case {
    int y;
    int value;
    std::intptr_t opacity;
  };
  // Values count up from the bottom, 100 - y * 100 / 50 clamped to 0..100, and opacity is value *
  // 255 / 100 rounded down, so y 25 gives 50 and 127.
  for (const Case& c : {Case{-4, 100, 255}, Case{0, 100, 255}, Case{25, 50, 127}, Case{50, 0, 0},
                        Case{200, 0, 0}}) {
    SCOPED_TRACE(c.y);
    rig.owner.events.clear();
    rig.slider.LeftDown(3, c.y);
    EXPECT_TRUE(rig.owner.events.empty()) << "transparency posts nothing on press";
    rig.slider.MouseMove(3, c.y);
    rig.slider.LeftUp(3, c.y);
    EXPECT_EQ(rig.slider.GetValue(), c.value);
    // Move and release each post the opacity in wParam, hence two identical events per case.
    EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{Posted(kOpacity, c.opacity, 0), Posted(kOpacity, c.opacity, 0)}));
  }
}

TEST(SliderLogic, ThumbDrawnAtItsOffset) {
  SliderRig horizontal("slider");
  // Value 50 of span 50 puts the thumb at x 25; the rectangle takes the thumb's width but the
  // track's height, 8 not 6.
  horizontal.slider.SetPictures(60, 8, 10, 6, 50);
  EXPECT_EQ(horizontal.slider.ThumbRect(), (PixelRect{25, 0, 10, 8}));

  SliderRig vertical("alpha_sliders");
  vertical.slider.SetPictures(8, 60, 6, 10, 0);
  vertical.slider.SetVertical(true);
  // Vertically value 0 sits at the bottom, y 60 - 10 = 50, and value 100 at the top.
  EXPECT_EQ(vertical.slider.ThumbRect(), (PixelRect{0, 50, 8, 10}));
  vertical.slider.SetValue(100, false);
  EXPECT_EQ(vertical.slider.ThumbRect(), (PixelRect{0, 0, 8, 10}));
}

TEST(SliderLogic, SetValueClampsAndSetPicturesKeepsValueOnMinusOne) {
  SliderRig rig("slider");
  rig.slider.SetPictures(60, 8, 10, 8, 30);
  for (const auto& [in, out] : {std::pair{150, 100}, {-3, 0}, {42, 42}}) {
    rig.slider.SetValue(in, true);
    EXPECT_EQ(rig.slider.GetValue(), out) << in;
  }
  // A value of -1 keeps the current 42 while the track size changes.
  rig.slider.SetPictures(80, 8, 10, 8, -1);
  EXPECT_EQ(rig.slider.GetValue(), 42);
}

TEST(SliderLogic, DisabledOrUnclickableSliderPostsNothing) {
  SliderRig disabled("Seek slider");
  disabled.slider.SetPictures(60, 8, 10, 8, 20);
  // Disabled, even the seek slider's usual timer stop on press does not happen.
  disabled.slider.SetEnabled(false);
  disabled.slider.LeftDown(30, 2);
  disabled.slider.MouseMove(40, 2);
  disabled.slider.LeftUp(40, 2);
  EXPECT_TRUE(disabled.owner.events.empty());
  EXPECT_EQ(disabled.slider.GetValue(), 20);

  SliderRig fixed("slider");
  fixed.slider.SetPictures(60, 8, 10, 8, 20);
  fixed.slider.SetClickable(false);
  fixed.slider.LeftDown(30, 2);
  fixed.slider.MouseMove(40, 2);
  EXPECT_TRUE(fixed.owner.events.empty());
  EXPECT_EQ(fixed.slider.GetValue(), 20);
}

TEST(SliderLogic, ThumbAsWideAsTheTrackGivesZeroNotACrash) {
  SliderRig rig("slider");
  // Track and thumb both 10 wide leave a span of 0; a press gives value 0 and thumb x 0 instead of
  // dividing by zero, dropping the initial 60.
  rig.slider.SetPictures(10, 8, 10, 8, 60);
  rig.slider.LeftDown(5, 2);
  EXPECT_EQ(rig.slider.GetValue(), 0);
  EXPECT_EQ(rig.slider.ThumbRect().x, 0);
}

TEST(SliderLogic, TooltipHiddenOnPressAndSilentUnderAModalDialog) {
  SliderRig rig("slider");
  rig.slider.SetPictures(60, 8, 10, 8, 0);
  // A buttonless move relays to the tooltip; the move under a modal dialog does not, so the count
  // stays 1, and a press hides it.
  rig.slider.MouseMove(3, 3);
  rig.flags.modal = true;
  rig.slider.MouseMove(4, 3);
  EXPECT_EQ(rig.tooltip.relays, 1);
  rig.slider.LeftDown(3, 3);
  EXPECT_EQ(rig.tooltip.hides, 1);
}

struct LevelRig {
  RecordingOwner owner;
  FakeSurface surface;
  FakeTooltip tooltip;
  // The bar is built with a null flags pointer.
  LevelBarLogic bar{owner, surface, tooltip, nullptr};
};

TEST(LevelBarLogic, PercentFillsFromTheLeftOrFromTheBottom) {
  struct Case {
    bool vertical;
    int percent;
    int position;
    PixelRect filled;
  };
  // Position is percent * size / 100 along x, or size minus that when vertical, so 50 of 60 gives
  // y 30 and fills the 30 rows below it.
  for (const Case& c : {Case{false, 0, 0, {0, 0, 0, 10}}, Case{false, 50, 40, {0, 0, 40, 10}},
                        Case{false, 100, 80, {0, 0, 80, 10}}, Case{true, 100, 0, {0, 0, 80, 60}},
                        Case{true, 50, 30, {0, 30, 80, 30}}, Case{true, 0, 60, {0, 60, 80, 0}}}) {
    SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.percent);
    LevelRig rig;
    rig.bar.SetPictures(80, c.vertical ? 60 : 10);
    rig.bar.SetVertical(c.vertical);
    rig.bar.SetPercent(c.percent);
    EXPECT_EQ(rig.bar.Position(), c.position);
    EXPECT_EQ(rig.bar.FilledRect(), c.filled);
    EXPECT_EQ(rig.bar.Percent(), c.percent);
  }
}

TEST(LevelBarLogic, OutOfRangeValuesAreIgnored) {
  LevelRig rig;
  rig.bar.SetPictures(80, 10);
  rig.bar.SetPercent(25);
  // Percents above 100 or below 0 are dropped, leaving 25 of 80 at position 20.
  rig.bar.SetPercent(101);
  rig.bar.SetPercent(-1);
  EXPECT_EQ(rig.bar.Position(), 20);

  // x 90, -3 and 81 lie off the 80-pixel track, so these are ignored and post nothing.
  rig.bar.LeftDown(90, 5);
  rig.bar.MouseMove(-3, 5);
  rig.bar.LeftUp(81, 5);
  EXPECT_EQ(rig.bar.Position(), 20);
  EXPECT_TRUE(rig.owner.events.empty());
}

TEST(LevelBarLogic, ClickSetsTheLevelAndTheOpacity) {
  LevelRig rig;
  rig.bar.SetPictures(80, 10);
  // The press posts nothing; the release at 40 of 80 sets 50 percent and posts 50 * 255 / 100 =
  // 127.
  rig.bar.LeftDown(40, 5);
  EXPECT_TRUE(rig.owner.events.empty());
  rig.bar.LeftUp(40, 5);
  EXPECT_EQ(rig.bar.Percent(), 50);
  EXPECT_EQ(rig.owner.events, (std::vector<OwnerEvent>{Posted(kOpacity, 127, 0)}));
}

}  // namespace
}  // namespace brio::skin
