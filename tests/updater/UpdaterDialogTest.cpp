// The dialog draws what the logic tells it: the bitmap bar's painting rule
// on the generated pictures, the button, the window's close as the button.
#include "updater/ProgressPaint.h"
#include "updater/UpdaterDialog.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace brio::updater {
namespace {

TEST(ProgressPaintTest, FilledWidthFollowsThePositionWithinTheRange) {
  struct Case {
    long long position, minimum, maximum, width, filled;
  };
  // filled = width × (position − minimum) / (maximum − minimum), truncated and clamped to
  // 0..width. For example, 260 × 5000 / 10000 = 130, 9999 gives 259.74 and so 259, and (60 − 50) ×
  // 200 / 100 = 20. An empty range gives 0.
  const Case cases[] = {
      {0, 0, 260, 260, 0},        {25, 0, 260, 260, 25},     {260, 0, 260, 260, 260},
      {5000, 0, 10000, 260, 130}, {9999, 0, 10000, 260, 259}, {300, 0, 260, 260, 260},
      {-5, 0, 260, 260, 0},       {50, 0, 0, 260, 0},          {60, 50, 150, 200, 20},
      // A 64 MiB download: no overflow on the way.
      {32LL << 20, 0, 64LL << 20, 260, 130},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilledWidth(c.position, c.minimum, c.maximum, c.width), c.filled)
        << c.position << " in (" << c.minimum << ", " << c.maximum << ")";
  }
}

// The folder with the generated pictures; with BRIO_DIST_DIR unset it is the relative path "res".
std::filesystem::path ResourceDir() {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  return std::filesystem::path(dist ? dist : "") / "res";
}

TEST(UpdaterDialogTest, TheBarDrawsTheFullPictureUpToThePosition) {
  const QImage empty(QString::fromStdString((ResourceDir() / "updater_progress_empty.bmp").string()));
  const QImage full(QString::fromStdString((ResourceDir() / "updater_progress_full.bmp").string()));
  ASSERT_FALSE(empty.isNull()) << "the generated pictures are missing";
  ASSERT_FALSE(full.isNull());
  // A column where the pictures differ, to tell them apart.
  const int y = empty.height() / 2;

  UpdaterDialog dialog(ResourceDir());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brio v3 Upgrader"));
  dialog.SetUpVisuals();
  ASSERT_NE(dialog.Bar(), nullptr);
  // The bar sits at (30, 44) and takes the empty picture's size.
  EXPECT_EQ(dialog.Bar()->geometry(), QRect(30, 44, empty.width(), empty.height()));
  EXPECT_FALSE(dialog.windowIcon().isNull());

  dialog.show();
  dialog.SetProgressRange(0, 1000);
  // 500 of 0..1000 fills half the width. The pixels tested lie 2 away from the middle on each
  // side, clear of the boundary column.
  dialog.SetProgress(500);
  const QImage drawn = dialog.Bar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int half = empty.width() / 2;
  for (int x : {1, half - 2}) {
    EXPECT_EQ(drawn.pixel(x, y), full.convertToFormat(QImage::Format_RGB32).pixel(x, y)) << x;
  }
  for (int x : {half + 2, empty.width() - 2}) {
    EXPECT_EQ(drawn.pixel(x, y), empty.convertToFormat(QImage::Format_RGB32).pixel(x, y)) << x;
  }
  // Without this check, equal pictures would let the comparisons above pass for either picture.
  EXPECT_NE(full.pixel(1, y), empty.pixel(1, y)) << "the pictures do not differ where tested";
}

TEST(UpdaterDialogTest, ShowsTheLogicsTextsAndForwardsTheButtonAndTheClose) {
  UpdaterDialog dialog(ResourceDir());
  EXPECT_EQ(dialog.Button()->text(), QStringLiteral("취소"));
  EXPECT_EQ(dialog.StatusLabel()->text(), QStringLiteral("프로그램 업그레이드 중입니다."));
  int presses = 0;
  dialog.onButton = [&presses] { ++presses; };
  dialog.SetStatus("업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.");
  dialog.SetButtonText("종료");
  EXPECT_EQ(dialog.StatusLabel()->text(), QStringLiteral("업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다."));
  EXPECT_EQ(dialog.Button()->text(), QStringLiteral("종료"));
  dialog.Button()->click();
  // reject stands for closing the window and counts as a press, hence two presses.
  dialog.reject();  // the window's close
  EXPECT_EQ(presses, 2);
  // With the button disabled, neither a click nor a close reaches onButton.
  dialog.EnableButton(false);
  dialog.Button()->click();
  dialog.reject();
  EXPECT_EQ(presses, 2);
}

TEST(UpdaterDialogTest, RunSkipsTheDialogWhenTheSetUpClosedIt) {
  UpdaterDialog dialog(ResourceDir());
  // When the set-up step calls Exit, Run returns that code without showing the dialog; Close
  // instead gives 0.
  EXPECT_EQ(dialog.Run([&dialog] { dialog.Exit(3); }), 3);
  UpdaterDialog second(ResourceDir());
  EXPECT_EQ(second.Run([&second] { second.Close(); }), 0);
}

}  // namespace
}  // namespace brio::updater
