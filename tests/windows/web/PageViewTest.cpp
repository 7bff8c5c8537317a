// The embedded web view with the real web engine (offscreen): links that a
// page opens in a new window, and links that leave the web, reach the link
// catcher and navigate nothing.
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

}  // namespace
}  // namespace brio::web

int main(int argc, char** argv) {
  brio::web::RegisterMediaSchemes();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
