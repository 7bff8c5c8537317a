// The message window and the message list window with the real web engine
// (offscreen) and the shipped skin: their pictures and places, the edit's
// restrictions with real input events, and a message sent to the demo
// broadcaster's board, its picture chosen on the image board and shown in
// the list.
#include "MessageFakes.h"
#include "support/DemoProcess.h"
#include "support/Fakes.h"

#include "messages/MessageWindows.h"
#include "net/CurlTransport.h"
#include "windows/web/WebHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brio::messages {
namespace {

using test::FakeHost;

bool WaitUntil(const std::function<bool()>& done, int deadlineMs = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < deadlineMs) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

std::filesystem::path Dist() {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  return dist != nullptr ? std::filesystem::path(dist) : std::filesystem::path();
}

MessageSkin Aqua() { return {Dist() / "skins_v3" / "aqua", "aqua.ini", true}; }

QPixmap Picture(const char* name) { return QPixmap(QString::fromStdString((Aqua().folder / name).string())); }

std::string PageText(QWebEnginePage& page) {
  std::string text;
  bool done = false;
  page.toPlainText([&](const QString& t) {
    text = t.toStdString();
    done = true;
  });
  WaitUntil([&] { return done; }, 5000);
  return text;
}

void Key(QWidget& to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&to, &press);
}

void Mouse(QWidget& to, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(5, 5);
  QMouseEvent event(type, at, to.mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                    Qt::NoModifier);
  QApplication::sendEvent(&to, &event);
}

class MessageWindowsTest : public ::testing::Test {
 protected:
  MessageWindowsTest() {
    servers.content = {"127.0.0.1", 9};  // nothing listens: pages fail, sends fail
    servers.board = {"127.0.0.1", 9};
  }
  ~MessageWindowsTest() override {
    // Windows closed by the listener are freed later: before the web host goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  MessageWindows Make() { return MessageWindows({web, host, transport, servers, boxes, Aqua()}); }

  web::WebHost web{[this](const std::string& address) { caught.push_back(address); }};
  std::vector<std::string> caught;
  FakeHost host;
  net::CurlTransport transport;
  net::ServerConfig servers;
  brio::test::RecordingMessageBoxes boxes;
};

TEST_F(MessageWindowsTest, ComposeWindowFromTheSkin) {
  ASSERT_FALSE(Picture("Msg_bg.bmp").isNull());
  MessageWindows messages = Make();
  messages.OpenCompose();
  ComposeWindow* compose = messages.Compose();
  ASSERT_NE(compose, nullptr);
  EXPECT_TRUE(compose->isVisible());
  EXPECT_EQ(compose->windowTitle().toStdString(), "QIV Brio - Message View");
  EXPECT_EQ(compose->size(), Picture("Msg_bg.bmp").size());
  EXPECT_FALSE(compose->mask().isEmpty());
  EXPECT_NE(compose->mask(), QRegion(compose->rect()));  // the red key is cut away
  EXPECT_EQ(compose->Edit().geometry(), QRect(14, 32, 288, 74));
  EXPECT_EQ(compose->Edit().toPlainText().toStdString(), kPrompt);
  EXPECT_TRUE(compose->Edit().isEnabled());
  // The image board waits below the window while its page does not load.
  EXPECT_EQ(compose->ImageBoard().y(), compose->height());
  EXPECT_EQ(compose->ImageBoard().Address(), "http://127.0.0.1:9/image_board/input.php?ID=listener");
  EXPECT_TRUE(compose->Docked());
  EXPECT_EQ(compose->pos(), ComposePlace(false, host.main, compose->size(), {}));

  // Opening again brings the same window forward without a new set-up.
  compose->Edit().setPlainText(QStringLiteral("typed"));
  messages.OpenCompose();
  EXPECT_EQ(messages.Compose(), compose);
  EXPECT_EQ(compose->Edit().toPlainText(), QStringLiteral("typed"));

  // The main window moves: the docked window follows.
  host.main.moveTo(200, 50);
  messages.MainWindowMoved();
  EXPECT_EQ(compose->pos(), ComposePlace(false, host.main, compose->size(), {}));
}

TEST_F(MessageWindowsTest, WithoutABoardTheEditIsDisabledAndNoListOpens) {
  host.key = "none:0-1";
  MessageWindows messages = Make();
  messages.OpenCompose();
  ASSERT_NE(messages.Compose(), nullptr);
  EXPECT_FALSE(messages.Compose()->Edit().isEnabled());
  EXPECT_EQ(messages.Compose()->Edit().toPlainText().toStdString(), kPrompt);
  messages.OpenList();
  EXPECT_EQ(messages.List(), nullptr);
  // A programme with a board comes on air: the edit takes text again.
  host.key = "morning:2-a";
  messages.ProgrammeRefreshed();
  EXPECT_TRUE(messages.Compose()->Edit().isEnabled());
}

TEST_F(MessageWindowsTest, TheEditRefusesControlKeysInsertAndTheRightButton) {
  MessageWindows messages = Make();
  messages.OpenCompose();
  QPlainTextEdit& edit = messages.Compose()->Edit();
  QWidget& viewport = *edit.viewport();

  // Typing over the prompt replaces it; Enter adds no line.
  Key(edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  Key(edit, Qt::Key_Return);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("a"));
  EXPECT_TRUE(boxes.shown.empty());

  struct Case {
    std::function<void()> input;
    const char* box;
  } cases[] = {
      {[&] { Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }, kControlKeyText},
      {[&] { Key(edit, Qt::Key_Control, Qt::ControlModifier); }, kControlKeyText},
      {[&] { Key(edit, Qt::Key_Insert, Qt::ShiftModifier); }, kInsertKeyText},
      {[&] { Mouse(viewport, QEvent::MouseButtonPress, Qt::RightButton); }, kRightMouseText},
  };
  for (const Case& c : cases) {
    boxes.shown.clear();
    c.input();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.box;
    EXPECT_EQ(boxes.shown[0].text, c.box);
    EXPECT_EQ(boxes.shown[0].caption, "QIV Brio");
  }
  boxes.shown.clear();
  Mouse(viewport, QEvent::MouseButtonRelease, Qt::RightButton);  // the press was answered
  Mouse(viewport, QEvent::MouseButtonPress, Qt::MiddleButton);   // no selection paste
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("a"));

  // At most 200 characters.
  edit.setPlainText(QString(250, QChar(0xAC00)));
  EXPECT_EQ(edit.toPlainText().size(), 200);

  // While the main window blocks, nothing reaches the window.
  host.blocked = true;
  edit.setPlainText(QStringLiteral("b"));
  Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  Key(edit, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("b"));
  host.blocked = false;

  // Esc closes the window; it is freed and the main window redraws its texts.
  Key(edit, Qt::Key_Escape);
  EXPECT_EQ(messages.Compose(), nullptr);
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(MessageWindowsTest, NoProgrammeHidesBothWindowsUntilTheNextOne) {
  MessageWindows messages = Make();
  messages.OpenCompose();
  messages.OpenList();
  ASSERT_NE(messages.List(), nullptr);
  EXPECT_TRUE(messages.List()->isVisible());
  host.key.reset();
  messages.ProgrammeRefreshed();
  EXPECT_FALSE(messages.Compose()->isVisible());
  EXPECT_FALSE(messages.List()->isVisible());
  host.key = "evening:3-b";
  messages.ProgrammeRefreshed();
  EXPECT_TRUE(messages.Compose()->isVisible());
  EXPECT_TRUE(messages.List()->isVisible());
  EXPECT_NE(messages.List()->List().Address().find("?boardName=evening&"), std::string::npos);
  // The small layout hides them, the normal one shows them again.
  messages.SetShown(false);
  EXPECT_FALSE(messages.Compose()->isVisible());
  EXPECT_FALSE(messages.List()->isVisible());
  messages.SetShown(true);
  EXPECT_TRUE(messages.List()->isVisible());
}

TEST_F(MessageWindowsTest, ListWindowFromTheSkinDockedAndClosedByEsc) {
  ASSERT_FALSE(Picture("Msg_List_bg.bmp").isNull());
  MessageWindows messages = Make();
  messages.OpenCompose();
  messages.OpenList();
  MessageListWindow* list = messages.List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle().toStdString(), "QIV Brio - Message List View");
  EXPECT_EQ(list->size(), Picture("Msg_List_bg.bmp").size());
  EXPECT_FALSE(list->mask().isEmpty());
  EXPECT_TRUE(list->Docked());
  EXPECT_TRUE(list->Chained());
  ASSERT_TRUE(list->DockingPlace());
  EXPECT_EQ(list->pos(), *list->DockingPlace());
  // The shipped skin puts it right under the message window.
  EXPECT_EQ(list->y(), messages.Compose()->y() + messages.Compose()->height() + 3);
  EXPECT_EQ(list->List().Address(),
            "http://127.0.0.1:9/board/message/brio.list.app.do?boardName=morning&listCount=4&contentlimit=100"
            "&linkUrl=http://127.0.0.1:9/tool/go_bbs.php?para=morning");
  // The page cannot load: the view stays parked below the visible part.
  bool failed = false;
  QObject::connect(&list->List(), &QWebEngineView::loadFinished, [&](bool ok) { failed = failed || !ok; });
  list->Refresh();
  ASSERT_TRUE(WaitUntil([&] { return failed; }));
  EXPECT_EQ(list->List().y(), list->height());

  // Opening twice brings the same window forward.
  messages.OpenList();
  EXPECT_EQ(messages.List(), list);

  // Input is swallowed while the channel pop-up is open; a click closes it.
  host.popup = true;
  Key(*list, Qt::Key_Escape);
  EXPECT_EQ(messages.List(), list);
  Mouse(*list, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(host.popupsClosed, 1);
  host.menuDialog = true;
  Key(*list, Qt::Key_Escape);
  EXPECT_EQ(messages.List(), list);
  host.menuDialog = false;

  Key(*list, Qt::Key_Escape);
  EXPECT_EQ(messages.List(), nullptr);
  EXPECT_EQ(host.redraws, 1);
  ASSERT_NE(messages.Compose(), nullptr);  // the message window stays
}

// The whole road against the demo broadcaster: the image board loads and is
// shown, a picture opened from it becomes the message's picture, the send
// succeeds, the content view is sent to the programme page with para=2, the
// list shows the message once loaded, and its link goes to the select page.
TEST_F(MessageWindowsTest, SendToTheDemoBoardWithAPictureAndSeeItListed) {
  brio::test::DemoProcess demo({"--port", "0", "--tls-port", "0"});
  ASSERT_TRUE(demo.Running());
  ASSERT_TRUE(net::ParseHostPort(demo.Value("BRIO_CONTENT_SERVER"), servers.content));
  ASSERT_TRUE(net::ParseHostPort(demo.Value("BRIO_BOARD_SERVER"), servers.board));
  const std::string content = demo.Content();
  host.key = "아침 마당:1-a";
  host.programmePage = content + "/tool/schedule_data_v3/default/none_1.html";

  MessageWindows messages = Make();
  messages.OpenCompose();
  ComposeWindow& compose = *messages.Compose();
  ASSERT_TRUE(WaitUntil([&] { return compose.ImageBoard().geometry() == compose.BoardRect(); }))
      << "the image board was not shown";
  compose.ImageBoard().page()->runJavaScript(QStringLiteral("document.querySelector('a[target=_blank]').click();"));
  ASSERT_TRUE(WaitUntil([&] { return !compose.Logic().ImageAddress().empty(); }));
  EXPECT_EQ(compose.Logic().ImageAddress(), content + "/image_board/pics/p1.gif");
  EXPECT_EQ(compose.ImageBoard().geometry(), compose.BoardRect());
  EXPECT_TRUE(caught.empty());  // the host's link catcher saw nothing

  messages.OpenList();
  MessageListWindow& list = *messages.List();
  ASSERT_TRUE(WaitUntil([&] { return list.List().geometry() == list.PageRect(); })) << "the list was not shown";

  compose.Edit().setPlainText(QStringLiteral("데모 사연 hello"));
  messages.SendComposed();
  EXPECT_EQ(compose.Edit().toPlainText().toStdString(), kConfirmation);
  EXPECT_EQ(host.pagesShown, (std::vector<std::string>{host.programmePage + "?para=2"}));
  EXPECT_EQ(compose.Logic().LastSent(), "데모 사연 hello");
  // The list loads again, parked until it is there, and shows the message.
  ASSERT_TRUE(WaitUntil([&] {
    return list.List().geometry() == list.PageRect() && PageText(*list.List().page()).find("데모 사연 hello") != std::string::npos;
  })) << PageText(*list.List().page());
  EXPECT_NE(PageText(*list.List().page()).find("아침 마당"), std::string::npos);

  // The same text again: the box, nothing sent.
  compose.Edit().setPlainText(QStringLiteral("데모 사연 HELLO"));
  messages.SendComposed();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, kDuplicateText);

  // The list's link to the whole board goes to the select page, not into the view.
  const QUrl listed = list.List().page()->url();
  list.List().page()->runJavaScript(QStringLiteral("document.querySelector('a[target=_blank]').click();"));
  ASSERT_TRUE(WaitUntil([&] { return !host.memberPages.empty(); }));
  EXPECT_EQ(host.memberPages[0], content + "/tool/go_bbs.php?para=%BE%C6%C4%A7%20%B8%B6%B4%E7");
  EXPECT_EQ(list.List().page()->url(), listed);
  EXPECT_TRUE(caught.empty());
}

}  // namespace
}  // namespace brio::messages

int main(int argc, char** argv) {
  // The tests talk to loopback servers: no proxy in between.
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    unsetenv(name);
  brio::web::RegisterMediaSchemes();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
