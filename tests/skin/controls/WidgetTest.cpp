// The controls' widgets under the offscreen platform: real mouse events in,
// owner messages and pixels out.
#include "mainwnd/MainWindowIds.h"
#include "skin/controls/ControlFakes.h"
#include "skin/controls/ControlIds.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinSlider.h"
#include "skin/controls/TextLines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace brio::skin {
namespace {

using test::OwnerEvent;
using test::Posted;
using test::RecordingOwner;

// A one-colour picture, so a pixel read back tells which picture was drawn there.
QPixmap Solid(int w, int h, QColor color) {
  QPixmap pixmap(w, h);
  pixmap.fill(color);
  return pixmap;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// A skinned window stand-in: paints one colour, as a background bitmap would.
class PaintedParent final : public QWidget {
 public:
  // Large enough to hold the controls these tests place on it.
  explicit PaintedParent(QColor color) : color_(color) { resize(240, 60); }
  void SetColor(QColor color) {
    color_ = color;
    // Schedules a repaint in the new colour; a child holding a copy of the old background keeps
    // showing that copy.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

 private:
  QColor color_;
};

TEST(SkinButtonWidget, ClickSendsTheCommandAndLatchDrawsThePressedPicture) {
  RecordingOwner owner;
  PaintedParent parent(Qt::black);
  // Control id 1016 is what the Command event must carry; the pictures are told apart by colour,
  // red before the click and green once latched.
  SkinButton button(1016, owner, nullptr, &parent);
  button.SetBitmaps(Solid(20, 10, Qt::red), Solid(20, 10, Qt::green), Solid(20, 10, Qt::blue), 5, 7, kModeLatch,
                    false, true);
  parent.show();
  // Geometry is the skin position plus the picture's size.
  EXPECT_EQ(button.geometry(), QRect(5, 7, 20, 10));
  EXPECT_EQ(At(button.grab().toImage(), 10, 5), QColor(Qt::red));

  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(owner.events, (std::vector<OwnerEvent>{{OwnerEvent::Command, 1016, 0, 0}}));
  EXPECT_TRUE(button.Toggled());
  EXPECT_EQ(At(button.grab().toImage(), 10, 5), QColor(Qt::green));

  // Twice the size on a dense screen, the same picture.
  button.SetScale(2);
  // Scale doubles position and size alike; pixel 39,19 is the far corner, so the picture is
  // stretched rather than drawn at its own size.
  EXPECT_EQ(button.geometry(), QRect(10, 14, 40, 20));
  const QImage doubled = button.grab().toImage();
  EXPECT_EQ(At(doubled, 39, 19), QColor(Qt::green));

  // Untoggling from code brings the red picture back.
  button.SetToggled(false);
  EXPECT_EQ(At(button.grab().toImage(), 39, 19), QColor(Qt::red));
}

TEST(SkinButtonWidget, ReleaseOutsideSendsNoCommand) {
  RecordingOwner owner;
  PaintedParent parent(Qt::black);
  SkinButton button(1005, owner, nullptr, &parent);
  button.SetBitmaps(Solid(20, 10, Qt::red), {}, {}, 0, 0, kModePush, false, true);
  parent.show();
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
  // Released at x 60, outside the 20-wide button, so the press ends without a command.
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 5));
  EXPECT_TRUE(owner.events.empty());
}

TEST(SkinSliderWidget, VolumeDragPostsAndMovesTheThumb) {
  RecordingOwner owner;
  PaintedParent parent(Qt::black);
  SkinSlider slider("slider", owner, nullptr, &parent);
  slider.SetBitmaps(Solid(60, 8, Qt::gray), Solid(10, 8, Qt::yellow), 0, 0, 0, true);
  parent.show();

  // Span 60 - 10 = 50: the press at 5 posts 10, the move to 30 posts 60, and the release posts
  // nothing.
  QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(5, 4));
  QTest::mouseMove(&slider, QPoint(30, 4));
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(30, 4));
  EXPECT_EQ(owner.events, (std::vector<OwnerEvent>{Posted(mainwnd::kMsgSetVolume, 100, 10),
                                                   Posted(mainwnd::kMsgSetVolume, 100, 60)}));

  const QImage image = slider.grab().toImage();
  // The thumb sits at 60 * 50 / 100 = 30, covering columns 30 to 39 of the gray track.
  EXPECT_EQ(At(image, 29, 4), QColor(Qt::gray));
  EXPECT_EQ(At(image, 30, 4), QColor(Qt::yellow));
  EXPECT_EQ(At(image, 39, 4), QColor(Qt::yellow));
  EXPECT_EQ(At(image, 40, 4), QColor(Qt::gray));
}

TEST(SkinSliderWidget, ScaledSeekSliderTakesSkinPixelsAndPostsOnRelease) {
  RecordingOwner owner;
  PaintedParent parent(Qt::black);
  SkinSlider slider("Seek slider", owner, nullptr, &parent);
  // With scale 2 the 110 x 6 track becomes 220 x 12 on screen.
  slider.SetScale(2);
  slider.SetBitmaps(Solid(110, 6, Qt::gray), Solid(10, 6, Qt::yellow), 0, 0, 0, true);
  parent.show();
  ASSERT_EQ(slider.size(), QSize(220, 12));

  // Widget x 20 and 150 halve to skin x 10 and 75, so the release seeks to 75 of span 100.
  QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(20, 5));
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(150, 5));
  EXPECT_EQ(owner.events, (std::vector<OwnerEvent>{{OwnerEvent::StopTimer, mainwnd::kTimerVodProgress, 0, 0},
                                                   Posted(mainwnd::kMsgSeek, 100, 75),
                                                   {OwnerEvent::StartTimer, mainwnd::kTimerVodProgress, 0, 0}}));
}

TEST(SkinLevelBarWidget, VerticalBarDrawsTheFullPartFromTheLevelDown) {
  RecordingOwner owner;
  PaintedParent parent(Qt::black);
  SkinLevelBar bar(owner, nullptr, &parent);
  bar.SetBitmaps(Solid(8, 60, Qt::gray), Solid(8, 60, Qt::cyan), 0, 0);
  bar.SetVertical(true);
  // Half of 60 rows: the full picture is drawn from y 30 to the bottom, the empty one above.
  bar.SetPercent(50);
  parent.show();
  const QImage image = bar.grab().toImage();
  EXPECT_EQ(At(image, 4, 29), QColor(Qt::gray));
  EXPECT_EQ(At(image, 4, 30), QColor(Qt::cyan));
  EXPECT_EQ(At(image, 4, 59), QColor(Qt::cyan));
}

// Columns of `image` holding a pixel of `color`.
std::pair<int, int> ColumnsWith(const QImage& image, QColor color) {
  // Scans every column, returning the first and last holding the colour, or -1, -1 when none does.
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) == color) {
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

TEST(TickerLineWidget, DrawsItsTextOverTheParentsBackground) {
  RecordingOwner owner;
  PaintedParent parent(QColor(0, 0, 160));
  TickerLine ticker(owner, &parent);
  // Placed 200 wide in the parent; ShowStatic(1) right-aligns, so the text starts at 200 minus its
  // measured width.
  ticker.Place(10, 5, 200, 20);
  ticker.SetColor(Qt::white);
  ticker.SetText("WWWW", 16, 30, 2);
  ticker.ShowStatic(1);
  parent.show();
  const int textWidth = ticker.Logic().TextWidth();
  // Text wider than 20 pixels keeps the column checks below from passing on a nearly empty image.
  ASSERT_GT(textWidth, 20);
  ASSERT_EQ(ticker.Logic().X(), 200 - textWidth);

  const QImage image = ticker.grab().toImage();
  // The line draws over a copy of the parent's background, so the parent's blue shows where there
  // is no text.
  EXPECT_TRUE(ticker.HasBackgroundCopy());
  EXPECT_EQ(At(image, 0, 10), QColor(0, 0, 160)) << "the parent's background shows through";
  const auto [first, last] = ColumnsWith(image, Qt::white);
  // White columns must lie between the right-aligned start and the line's last column, 199.
  EXPECT_GE(first, 200 - textWidth);
  EXPECT_GT(last, first);
  EXPECT_LE(last, 199);
}

TEST(TickerLineWidget, PassRunsOnTheEventLoopAndEndsWithTheOwnersMessage) {
  RecordingOwner owner;
  PaintedParent parent(QColor(0, 0, 160));
  TickerLine ticker(owner, &parent);
  ticker.Place(0, 0, 100, 20);
  // A 5 ms period and 20-pixel step let a pass over 100 pixels end well inside the 3-second wait.
  ticker.SetText("WW", 16, 5, 20);
  ticker.StartScroll();
  parent.show();
  EXPECT_EQ(ticker.Logic().X(), 100);
  // qWaitFor keeps the event loop running, which is what fires the line's timers.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.events.empty(); }, 3000));
  EXPECT_EQ(owner.events, (std::vector<OwnerEvent>{Posted(mainwnd::kMsgTickerPassDone, 0, 0)}));
  // The pass ends only once the text is wholly past the left edge.
  EXPECT_LT(ticker.Logic().X(), -ticker.Logic().TextWidth());
}

TEST(TickerLineWidget, EmptyTextPaintsOnlyTheBackground) {
  RecordingOwner owner;
  PaintedParent parent(QColor(0, 0, 160));
  TickerLine ticker(owner, &parent);
  ticker.Place(0, 0, 100, 20);
  ticker.SetColor(Qt::white);
  ticker.SetText("", 16, 30, 2);
  ticker.ShowStatic(0);
  parent.show();
  const QImage image = ticker.grab().toImage();
  // No white pixel anywhere, and the blue background shows in the middle.
  EXPECT_EQ(ColumnsWith(image, Qt::white).first, -1);
  EXPECT_EQ(At(image, 50, 10), QColor(0, 0, 160));
}

TEST(TitleLineWidget, KeepsItsBackgroundCopyUntilTold) {
  PaintedParent parent(QColor(0, 0, 160));
  TitleLine title(&parent);
  title.Place(0, 0, 100, 20);
  title.SetText("", 12, 30, 1, "arial", 400);
  title.ShowStatic(0);
  parent.show();
  EXPECT_EQ(At(title.grab().toImage(), 5, 5), QColor(0, 0, 160));

  // A new skin background: the line shows its old copy until refreshed.
  parent.SetColor(QColor(0, 120, 0));
  // The parent now paints green, but the line still shows its stored blue copy.
  EXPECT_EQ(At(title.grab().toImage(), 5, 5), QColor(0, 0, 160));
  // RefreshBackground drops the copy, so the next grab shows the parent's new green.
  title.RefreshBackground();
  EXPECT_FALSE(title.HasBackgroundCopy());
  EXPECT_EQ(At(title.grab().toImage(), 5, 5), QColor(0, 120, 0));
}

TEST(LinkLabelWidget, TakesTheWidthOfItsTextAndKeepsItsHeight) {
  PaintedParent parent(Qt::white);
  LinkLabel label(&parent);
  label.setGeometry(10, 10, 5, 14);
  label.SetText("Home page", Qt::blue);
  QFont font(QStringLiteral("arial"));
  font.setPointSize(9);
  // Width becomes the text's advance in 9-point arial; x, y and the height of 14 stay as set.
  EXPECT_EQ(label.geometry(), QRect(10, 10, QFontMetrics(font).horizontalAdvance("Home page"), 14));
  EXPECT_EQ(label.CurrentColor(), QColor(Qt::blue));
}

TEST(MessageEditWidget, PlaceholderGivesWayToTypingAndComesBackWhenEmpty) {
  PaintedParent parent(Qt::black);
  MessageEdit edit(nullptr, &parent);
  edit.SetText(text_box::kPrompt);
  parent.show();

  QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(&edit, &in);
  // Focus in clears the prompt.
  EXPECT_EQ(edit.Text(), "");
  // A key event with no key code but carrying text inserts that text.
  QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("좋은 노래"));
  QApplication::sendEvent(&edit, &typed);
  QApplication::sendEvent(&edit, &out);
  // Typed text survives focus out and a second focus in.
  EXPECT_EQ(edit.Text(), "좋은 노래");
  QApplication::sendEvent(&edit, &in);
  EXPECT_EQ(edit.Text(), "좋은 노래");

  // Emptied from code, the box shows the prompt again at the next focus out.
  edit.SetText("");
  QApplication::sendEvent(&edit, &out);
  EXPECT_EQ(edit.Text(), text_box::kPrompt);
}

}  // namespace
}  // namespace brio::skin
