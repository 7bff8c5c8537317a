// The login dialog's window on the offscreen platform: pictures for the
// user's language, clicks on the bitmap buttons reaching the logic, and the
// toggles' pictures following the flags.
#include "account/LoginDialog.h"
#include "account/LoginIds.h"

#include "net/FakeTransport.h"
#include "skin/controls/SkinButton.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace brio::account {
namespace {

// Uses BRIO_DIST_DIR when it is set; otherwise it resolves the running binary through
// /proc/self/exe and goes to ../../dist beside it, which works only where /proc exists. "res" is
// appended in both cases.
std::filesystem::path ResDir() {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  return (dist != nullptr ? std::filesystem::path(dist)
                          : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../dist") /
         "res";
}

// Sends a press and then a release at the widget's centre straight through sendEvent, so no event
// loop has to run. The release carries NoButton because no button is held once it is released.
void Click(QWidget* widget) {
  const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

struct WidgetFixture : ::testing::Test {
  Settings settings;
  test::RecordingMessageBoxes boxes;
  net::test::FakeBrowser browser;
  std::vector<std::pair<std::string, std::string>> logins;
  std::vector<int> quits;

  // The login callback records the pair and always refuses with "refused". "find" and "join" are
  // the page addresses that the click test later expects the browser to receive.
  std::unique_ptr<LoginDialog> Make(bool korean, const std::filesystem::path& res = ResDir()) {
    return std::make_unique<LoginDialog>(LoginDialog::Setup{
        {settings, boxes, browser,
         [this](const std::string& id, const std::string& password) {
           logins.emplace_back(id, password);
           return LoginAnswer{false, "refused"};
         },
         [this](int code) { quits.push_back(code); }, {}, false, korean, "find", "join"},
        res});
  }
};

// Each language's background is loaded straight from disk, and one pixel at (160, 40) of the
// grabbed window is compared with it. Converting both images to RGB32 keeps a difference in pixel
// format from failing the comparison. The ASSERT_NE makes sure the two pictures differ, so the
// check can tell the languages apart.
TEST_F(WidgetFixture, BackgroundOfTheUsersLanguageShapesTheWindow) {
  const QImage korean(QString::fromStdString((ResDir() / "login_ko_bg.bmp").string()));
  const QImage english(QString::fromStdString((ResDir() / "login_en_bg.bmp").string()));
  ASSERT_FALSE(korean.isNull());
  ASSERT_NE(korean, english);
  for (const bool useKorean : {true, false}) {
    auto dialog = Make(useKorean);
    dialog->show();
    EXPECT_EQ(dialog->size(), QSize(320, 236));
    // A non-empty mask shows that the window took its shape from the picture.
    EXPECT_FALSE(dialog->mask().isEmpty());
    EXPECT_EQ(dialog->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(160, 40),
              (useKorean ? korean : english).convertToFormat(QImage::Format_RGB32).pixel(160, 40));
    EXPECT_EQ(dialog->PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->windowTitle(), "QIV Brio - Login");
  }
}

// Sends only a key press, so the dialog must act on the press without waiting for a release.
void Key(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Without its pictures the window is unshaped and its buttons have no size,
// but the fields, Enter and Escape still work.
TEST_F(WidgetFixture, WithoutItsPicturesTheKeysStillWork) {
  // A folder that does not exist makes every picture fail to load.
  auto dialog = Make(true, "/nonexistent-res");
  dialog->show();
  EXPECT_EQ(dialog->size(), QSize(320, 236));
  EXPECT_TRUE(dialog->mask().isEmpty());
  dialog->IdEdit()->setText("listener");
  dialog->PasswordEdit()->setText("x");
  // Both fields are filled, so Enter makes exactly one call to the login callback, which refuses.
  Key(dialog.get(), Qt::Key_Enter);
  EXPECT_EQ(logins.size(), 1u);
  // Escape gives the same quit code, 18, and hides the window, just as the Cancel button does in
  // the next test.
  Key(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(quits, std::vector<int>{18});
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WidgetFixture, ClicksReachTheLogicAndTogglesShowTheirState) {
  settings.option0 = 1;
  settings.option1 = 0;
  settings.option2 = 0;
  auto dialog = Make(true);
  dialog->show();
  // ImageSet 1 is the picture for a toggle that is on: option0 is 1 here, so the secure-login
  // toggle is on, while option1 is 0, so remember-ID is off.
  EXPECT_EQ(dialog->Button(loginid::kSecureLogin)->ImageSet(), 1);
  EXPECT_EQ(dialog->Button(loginid::kRememberId)->ImageSet(), 0);

  dialog->IdEdit()->setText("listener");
  // Ticking automatic login also ticks remember-ID and copies the typed ID into settings.id at
  // once.
  Click(dialog->Button(loginid::kAutoLogin));
  EXPECT_EQ(dialog->Button(loginid::kAutoLogin)->ImageSet(), 1);
  EXPECT_EQ(dialog->Button(loginid::kRememberId)->ImageSet(), 1);
  EXPECT_EQ(settings.option2, 1);
  EXPECT_EQ(settings.id, "listener");

  Click(dialog->Button(loginid::kSecureLogin));
  EXPECT_EQ(dialog->Button(loginid::kSecureLogin)->ImageSet(), 0);
  EXPECT_EQ(settings.option0, 0);

  Click(dialog->Button(loginid::kFindAccount));
  Click(dialog->Button(loginid::kJoin));
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"find", "join"}));

  // The refused login shows one box with the callback's text and clears the password field, and
  // the window stays open for another try.
  dialog->PasswordEdit()->setText("wrong");
  Click(dialog->Button(loginid::kLogin));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "refused");
  EXPECT_EQ(dialog->PasswordEdit()->text(), "");
  EXPECT_TRUE(dialog->isVisible());

  Click(dialog->Button(loginid::kCancel));
  EXPECT_EQ(quits, std::vector<int>{18});
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->Result(), LoginDialogResult::Cancel);
}

}  // namespace
}  // namespace brio::account
