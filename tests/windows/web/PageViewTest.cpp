// The embedded web view with the real web engine (offscreen): links that a
// page opens in a new window, and links that leave the web, reach the link
// catcher and navigate nothing.
#include "windows/web/ContentsPlacement.h"
#include "windows/web/ContentsWindow.h"
#include "windows/web/PageView.h"
#include "windows/web/SongListWindow.h"
#include "windows/web/WebHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace brio::web {
namespace {

bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < deadlineMs) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

TEST(WebLinks, OnlyWebAddressesStayInThePage) {
  const std::pair<const char*, bool> cases[] = {
      {"http://radio.example/a.html", true}, {"https://radio.example/", true}, {"about:blank", true},
      {"mms://vod.example/aod/ch1.mp3", false}, {"mmsh://vod.example/a", false}, {"mailto:dj@radio.example", false},
      {"file:///etc/passwd", false}, {"javascript-ish:nothing", false},
  };
  for (const auto& [address, stays] : cases) EXPECT_EQ(StaysInPage(QUrl(QString::fromLatin1(address))), stays) << address;
}

TEST(PageViewTest, NewWindowsAndMediaLinksGoToTheCatcher) {
  std::vector<std::string> caught;
  WebHost host([&](const std::string& address) { caught.push_back(address); });
  {
    PageView view(host);
    view.resize(320, 240);
    view.show();
    EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(view.page()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));

    bool loaded = false;
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&](bool ok) { loaded = loaded || ok; });
    view.setHtml(QStringLiteral("<a id=web href='http://radio.invalid/board' target='_blank'>board</a>"
                                "<a id=media href='mms://vod.invalid/aod/ch1.mp3' target='_blank'>aod</a>"
                                "<a id=here href='mms://vod.invalid/aod/ch2.mp3'>here</a>"),
                 QUrl(QStringLiteral("http://radio.invalid/")));
    ASSERT_TRUE(WaitUntil([&] { return loaded; }, 20000)) << "the page did not load";
    const QUrl before = view.page()->url();

    view.page()->runJavaScript(QStringLiteral("document.getElementById('web').click();"));
    ASSERT_TRUE(WaitUntil([&] { return caught.size() >= 1; }, 10000));
    view.page()->runJavaScript(QStringLiteral("document.getElementById('media').click();"));
    ASSERT_TRUE(WaitUntil([&] { return caught.size() >= 2; }, 10000));
    view.page()->runJavaScript(QStringLiteral("document.getElementById('here').click();"));
    ASSERT_TRUE(WaitUntil([&] { return caught.size() >= 3; }, 10000));
    view.page()->runJavaScript(QStringLiteral("window.open('mmsh://vod.invalid/aod/ch3.mp3');"));
    ASSERT_TRUE(WaitUntil([&] { return caught.size() >= 4; }, 10000));

    EXPECT_EQ(caught, (std::vector<std::string>{"http://radio.invalid/board", "mms://vod.invalid/aod/ch1.mp3",
                                                "mms://vod.invalid/aod/ch2.mp3", "mmsh://vod.invalid/aod/ch3.mp3"}));
    // The page itself stayed where it was.
    EXPECT_EQ(view.page()->url(), before);
  }
}

// The song list window as the program's pictures draw it: their size, the
// red key cut away, the page where the picture leaves room for it; Esc and
// the close button close it, and each opening loads the page again.
TEST(SongListWindowTest, FixedLookWindowWithThePage) {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  ASSERT_NE(dist, nullptr);
  const std::filesystem::path res = std::filesystem::path(dist) / "res";
  WebHost host([](const std::string&) {});
  for (const bool korean : {true, false}) {
    SCOPED_TRACE(korean ? "Korean" : "English");
    int closed = 0;
    SongListWindow window(host, res, korean, [&] { ++closed; });
    const QPixmap picture(QString::fromStdString((res / (korean ? "songlist_ko_bg.bmp" : "songlist_en_bg.bmp")).string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(window.size(), picture.size());
    EXPECT_FALSE(window.mask().isEmpty());
    EXPECT_NE(window.mask(), QRegion(window.rect()));  // the red corners are cut away
    EXPECT_EQ(window.Page().geometry(), SongListWindow::kPageRect);
    EXPECT_EQ(window.windowTitle().toStdString(), kSongListCaption);

    window.Open("http://radio.invalid/music_list/none.html");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Page().Address(), "http://radio.invalid/music_list/none.html");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed, 1);
  }
}

TEST(ContentsPlacementTest, OpeningPlaceKeepsTheWindowOnTheWorkArea) {
  const QRect work(0, 0, 1280, 800);
  const QSize size(360, 300);
  // Small layout, the main window's right edge 10 pixels from the work
  // area's: the main window moves left so that the contents window fits.
  {
    const QRect main(1280 - 10 - 200, 500, 200, 60);
    const ContentsAdjust adjust{0, -20, 0, 0};
    const ContentsOpening opening = OpeningPlace(true, main, size, adjust, work);
    ASSERT_TRUE(opening.mainMove);
    EXPECT_EQ(*opening.mainMove, QPoint(1280 - 360 - 200 - 3, 500));
    EXPECT_EQ(opening.position, QPoint(1280 - 360, 480));
  }
  // Normal layout, placed above: the main window at y = 20 under a 300-pixel
  // window moves down to y = 303.
  {
    const QRect main(400, 20, 440, 270);
    const ContentsOpening opening = OpeningPlace(false, main, size, {0, 0, 0, 0}, work);
    ASSERT_TRUE(opening.mainMove);
    EXPECT_EQ(*opening.mainMove, QPoint(400, 303));
    EXPECT_EQ(opening.position, QPoint(400 + 40, 0));
  }
  // Placed to the right by the skin (as the shipped skins do): nothing moves
  // while the window fits, whatever the main window's height on the screen.
  {
    const QRect main(100, 20, 440, 270);
    const ContentsAdjust right{0, 0, 2 * (440 + 3 + (360 - 440) / 2), 300 + 3};
    const ContentsOpening opening = OpeningPlace(false, main, size, right, work);
    EXPECT_FALSE(opening.mainMove);
    EXPECT_EQ(opening.position, QPoint(100 + 440 + 3, 20));
  }
}

TEST(ContentsPlacementTest, DraggingDocksWithin20PixelsAndSnapsToTheEdges) {
  const QRect work(0, 0, 1280, 800);
  const QSize size(360, 300);
  const QRect main(400, 400, 440, 270);
  const ContentsAdjust adjust{0, 0, 0, 0};
  const QPoint dock = DockingPlace(false, main, size, adjust);
  EXPECT_EQ(dock, QPoint(440, 97));
  struct Case {
    QPoint proposed;
    QPoint position;
    bool docked;
  } cases[] = {
      {dock + QPoint(19, -19), dock, true},
      {dock + QPoint(20, 0), dock + QPoint(20, 0), false},
      {QPoint(12, 300), QPoint(0, 300), false},                // the left edge snaps
      {QPoint(600, 800 - 300 - 15), QPoint(600, 500), false},  // the bottom edge snaps
      {QPoint(-5, 300), QPoint(-5, 300), false},               // off the area: left alone
  };
  for (const Case& c : cases) {
    const ContentsMove moved = MovedTo(c.proposed, size, false, main, adjust, work);
    EXPECT_EQ(moved.position, c.position) << c.proposed.x() << "," << c.proposed.y();
    EXPECT_EQ(moved.docked, c.docked) << c.proposed.x() << "," << c.proposed.y();
  }
}

// The contents window of the shipped skin: its picture, docked beside the
// main window, the page parked until it has loaded, the close button.
TEST(ContentsWindowTest, SkinnedWindowDockedToTheMainWindow) {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  ASSERT_NE(dist, nullptr);
  const std::filesystem::path aqua = std::filesystem::path(dist) / "skins_v3" / "aqua";
  WebHost host([](const std::string&) {});
  QRect main(100, 200, 440, 270);
  std::vector<QPoint> mainMoves;
  int closed = 0;
  ContentsWindow window(host, {aqua, "aqua.ini", true}, [&] { return main; }, [] { return false; },
                        [&](QPoint to) { mainMoves.push_back(to); }, [&] { ++closed; });
  const QPixmap picture(QString::fromStdString((aqua / "Contents_bg.bmp").string()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(window.size(), picture.size());
  EXPECT_FALSE(window.mask().isEmpty());
  EXPECT_EQ(window.windowTitle().toStdString(), kContentsCaption);
  EXPECT_EQ(window.Page().y(), window.height());  // parked below until loaded

  window.Open("http://radio.invalid/radio/brio/zone/aod/aod1/index.html");
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.Docked());
  EXPECT_TRUE(mainMoves.empty());
  EXPECT_EQ(window.pos(), DockingPlace(false, main, window.size(), window.Adjust()));
  // The main window moves: the docked window follows.
  main.moveTo(150, 260);
  window.FollowMain();
  EXPECT_EQ(window.pos(), DockingPlace(false, main, window.size(), window.Adjust()));
}

}  // namespace
}  // namespace brio::web

int main(int argc, char** argv) {
  brio::web::RegisterMediaSchemes();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
