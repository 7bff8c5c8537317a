// The main window with a real skin under the offscreen platform.
#include "mainwnd/CMiniQIVDlg.h"
#include "skin/Region.h"
#include "skin/SkinControlIds.h"
#include "skin/SkinEngine.h"
#include "skin/controls/TextLines.h"

#include "SkinFakes.h"
#include "SkinFixture.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

// A background with red corners, a red hole and a red stripe.
QImage ShapedBackground() {
  QImage image(64, 32, QImage::Format_RGB32);
  image.fill(QColor(20, 60, 90));
  const QColor red(255, 0, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4 - i; ++j) {
      image.setPixelColor(i, j, red);
      image.setPixelColor(63 - i, 31 - j, red);
    }
  for (int x = 20; x < 30; ++x)
    for (int y = 10; y < 14; ++y) image.setPixelColor(x, y, red);
  for (int x = 0; x < 64; ++x) image.setPixelColor(x, 31, red);
  image.setPixelColor(40, 5, QColor(254, 0, 0));  // nearly red: part of the window
  return image;
}

QRegion NonRedPixels(const QImage& image) {
  QRegion region;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(255, 0, 0)) region += QRect(x, y, 1, 1);
  return region;
}

TEST(MainWindowSkin, MaskExcludesExactlyTheRedPixelsAndControlsSitWhereTheSkinSays) {
  test::TempDir base;
  const auto folder = test::WriteSkin(base.Path(), "aqua",
                                      "[General]\n[Main]\nPlay_X=12\nPlay_Y=7\nPlay_CX=4\nPlay_CY=4\n"
                                      "Adjust_X=2\nAdjust_Y=1\nTitleFont=Verdana\nTitleFontSize=14\n");
  const QImage background = ShapedBackground();
  test::WriteBmp(folder / "aqua.bmp", background);

  Settings settings;
  CMiniQIVDlg window;
  test::RecordingMessageBoxes boxes;
  NoSkinRepair repair;
  std::vector<int> exits;
  SkinEngine engine({settings, window, window, boxes, repair, [&](int code) { exits.push_back(code); },
                     [&] { return base.Path(); }, true, false});
  engine.BuildSkinCatalogue();
  engine.SelectSavedSkin();
  engine.PrepareSkinImages();
  engine.LoadSkinImages();
  engine.ApplySkinAndLayout(1, false);
  ASSERT_TRUE(boxes.shown.empty());
  ASSERT_TRUE(exits.empty());

  EXPECT_EQ(window.size(), QSize(64, 32));
  const QRegion expected = NonRedPixels(background);
  EXPECT_TRUE((window.mask() ^ expected).isEmpty());
  EXPECT_FALSE(window.mask().contains(QPoint(25, 12)));
  EXPECT_TRUE(window.mask().contains(QPoint(40, 5)));

  QWidget* play = window.SkinControl(skinid::kPlay);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->geometry(), QRect(10, 6, 4, 4));
  EXPECT_FALSE(play->isHidden());
  EXPECT_TRUE(window.SkinControl(skinid::kSmallPlay)->isHidden());

  // A re-layout gives the title lines their settings and keeps their text;
  // the date line starts empty.
  auto* title = qobject_cast<skin::TitleLine*>(window.SkinControl(skinid::kTitles[0]));
  auto* date = qobject_cast<skin::TitleLine*>(window.SkinControl(skinid::kDate));
  ASSERT_TRUE(title && date);
  title->SetText("오늘의 프로그램", 9, 30, 1, "Arial", 400);
  date->SetText("2026-12-12", 9, 30, 1, "Arial", 400);
  engine.ShapeNormal(false);
  EXPECT_EQ(title->Text(), QString::fromUtf8("오늘의 프로그램"));
  EXPECT_EQ(title->TextFont().family(), "Verdana");
  EXPECT_TRUE(date->Text().isEmpty());

  // At scale 2 the window, its controls and its mask grow together.
  window.SetSkinScale(2);
  engine.ShapeNormal(false);
  EXPECT_EQ(window.size(), QSize(128, 64));
  EXPECT_TRUE((window.mask() ^ ScaleRegion(expected, 2)).isEmpty());
  EXPECT_EQ(play->geometry(), QRect(20, 12, 8, 8));
}

// The content view: placed on the explorer rectangle (at the skin scale),
// shown only once its page has loaded, never in the small layout, and a page
// is only loaded again when its address changes.
TEST(MainWindowSkin, ContentViewShowsOnlyALoadedPageOnTheExplorerRectangle) {
  CMiniQIVDlg window;
  QWidget view(&window);
  std::vector<std::string> navigated;
  window.SetExplorer(&view, [&](const std::string& address) { navigated.push_back(address); });
  window.PlaceExplorer(QRect(10, 30, 200, 100), true);
  window.show();
  EXPECT_FALSE(view.isVisible());  // nothing loaded yet

  window.ShowProgrammePage("http://radio.invalid/a.html");
  window.ShowProgrammePage("http://radio.invalid/a.html");
  EXPECT_EQ(navigated, std::vector<std::string>{"http://radio.invalid/a.html"});
  EXPECT_FALSE(view.isVisible());
  window.SetExplorerLoaded(true);
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(view.geometry(), QRect(10, 30, 200, 100));
  window.SetSkinScale(2);
  EXPECT_EQ(view.geometry(), QRect(20, 60, 400, 200));

  window.SetExplorerLoaded(false);  // a page that failed
  EXPECT_FALSE(view.isVisible());
  window.SetExplorerLoaded(true);
  window.PlaceExplorer(QRect(0, 300, 100, 100), false);  // the small layout parks it
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace brio
