// The options and about dialogs' windows on the offscreen platform: the
// pictures of the user's language, the shape and the place on the work area,
// and keys and clicks reaching the logic.
#include "windows/AboutDialog.h"
#include "windows/OptionsDialog.h"

#include "skin/SkinControlIds.h"
#include "skin/controls/SkinButton.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace brio {
namespace {

std::filesystem::path ResDir() {
  // BRIO_DIST_DIR/res when set, otherwise ../../dist/res relative to the running binary, found
  // through the Linux /proc/self/exe link.
  const char* dist = std::getenv("BRIO_DIST_DIR");
  return (dist != nullptr ? std::filesystem::path(dist)
                          : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../dist") /
         "res";
}

QImage Picture(const std::string& name) {
  // Converted to RGB32 so comparisons with grabbed window images cannot differ by format alone; a
  // missing file yields a null image.
  return QImage(QString::fromStdString((ResDir() / name).string())).convertToFormat(QImage::Format_RGB32);
}

// Sends a left press at a widget-local point and, unless release is false, the matching release;
// the about dialog ends on the press itself.
void PressAt(QWidget* widget, const QPoint& at, bool release = true) {
  const QPointF local(at);
  const QPointF global = widget->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  if (!release) return;
  QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &up);
}

// Clicks the centre of the widget.
void Click(QWidget* widget) { PressAt(widget, QPoint(widget->width() / 2, widget->height() / 2)); }

// Sends only a press, never a release.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
}

struct RecordingHost final : OptionsHost {
  // The small layout is never active, and each tooltip, topmost change and reset is recorded for
  // checks.
  bool SmallLayoutActive() const override { return false; }
  void ShowSmallLayoutSwitch(bool) override {}
  void SetButtonTooltip(int controlId, const std::string& text) override { tooltips[controlId] = text; }
  void SetAlwaysOnTop(bool on) override { topmost.push_back(on); }
  void ResetStartPosition() override { ++resets; }
  std::map<int, std::string> tooltips;
  std::vector<bool> topmost;
  int resets = 0;
};

struct OptionsWidgetFixture : ::testing::Test {
  Settings settings;
  RecordingHost host;
  test::RecordingMessageBoxes boxes;
  // A 1000 by 700 work area whose corner is at (100, 40), so centring has to add the offset.
  const QRect workArea{100, 40, 1000, 700};

  std::unique_ptr<OptionsDialog> Make(bool korean, const std::filesystem::path& res = ResDir()) {
    // res may name a missing folder, as the no-pictures test does.
    return std::make_unique<OptionsDialog>(OptionsDialog::Setup{{settings, host, boxes, korean}, res, workArea});
  }
};

TEST_F(OptionsWidgetFixture, PicturesOfTheUsersLanguageShapedAndCentredOnTheWorkArea) {
  const QImage korean = Picture("options_ko_bg.bmp");
  const QImage english = Picture("options_en_bg.bmp");
  ASSERT_FALSE(korean.isNull());
  ASSERT_NE(korean, english);
  for (const bool useKorean : {true, false}) {
    SCOPED_TRACE(useKorean ? "Korean" : "English");
    auto dialog = Make(useKorean);
    dialog->show();
    EXPECT_EQ(dialog->size(), QSize(350, 400));
    // Centred on the work area: x = 100 + 1000/2 - 350/2 = 425, y = 40 + 700/2 - 400/2 = 190.
    EXPECT_EQ(dialog->pos(), QPoint(100 + 500 - 175, 40 + 350 - 200));
    // The red corners are cut away, the middle is kept.
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(dialog->mask().contains(QPoint(175, 200)));
    const QImage shown = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The title drawn on the background, and the tab picture over it.
    const QImage& bg = useKorean ? korean : english;
    for (const QPoint p : {QPoint(300, 18), QPoint(175, 250)}) EXPECT_EQ(shown.pixel(p), bg.pixel(p));
    const QImage tab = Picture(useKorean ? "options_ko_tab_general_on.bmp" : "options_en_tab_general_on.bmp");
    // The general tab's on picture is drawn at (25, 38), pixel for pixel.
    EXPECT_EQ(shown.copy(25, 38, tab.width(), tab.height()), tab);
    for (int id : kOptionsControls) {
      SCOPED_TRACE(id);
      const ControlRect place = OptionsControlPlace(id, useKorean);
      // The two mode buttons belong to the second page, so on the first they are hidden, while
      // every other control sits at OptionsControlPlace's rect for the language.
      const bool radio = id == optionsid::kModeSwitch || id == optionsid::kModeTray;
      EXPECT_EQ(dialog->Button(id)->isVisible(), !radio);
      if (!radio) {
        EXPECT_EQ(dialog->Button(id)->geometry(), QRect(place.x, place.y, place.width, place.height));
      }
    }
  }
}

TEST_F(OptionsWidgetFixture, StaysOnTopOnlyWithTheSetting) {
  for (const std::int32_t option3 : {0, 1}) {
    settings.option3 = option3;
    // StaysOnTop is true only when option3 is 1.
    EXPECT_EQ(Make(true)->StaysOnTop(), option3 == 1);
  }
}

TEST_F(OptionsWidgetFixture, KeysAndClicksReachTheLogicAndOkAppliesThem) {
  settings.option2 = 0;
  settings.option5 = 1;
  auto dialog = Make(false);
  dialog->show();
  Click(dialog->Button(optionsid::kAutoLogin));
  EXPECT_EQ(dialog->Button(optionsid::kAutoLogin)->ImageSet(), 1);
  // Keypad 2 toggles always-on-top just as the plain digit would, so keypad keys count as digits.
  Key(dialog.get(), Qt::Key_2, Qt::KeypadModifier);
  EXPECT_EQ(dialog->Button(optionsid::kAlwaysOnTop)->ImageSet(), 1);

  // PageDown moves to the second page: first-page buttons hide and the mode buttons show.
  Key(dialog.get(), Qt::Key_PageDown);
  EXPECT_FALSE(dialog->Button(optionsid::kAutoLogin)->isVisible());
  EXPECT_TRUE(dialog->Button(optionsid::kModeTray)->isVisible());
  EXPECT_EQ(dialog->Button(optionsid::kModeSwitch)->geometry(), QRect(21, 82, 307, 37));
  // The mode buttons act as a pair: selecting tray clears switch.
  Click(dialog->Button(optionsid::kModeTray));
  EXPECT_EQ(dialog->Button(optionsid::kModeTray)->ImageSet(), 1);
  EXPECT_EQ(dialog->Button(optionsid::kModeSwitch)->ImageSet(), 0);
  EXPECT_EQ(settings.option5, 1);  // not before OK

  // OK hides the dialog as accepted and only then writes settings: option2 and option3 from the
  // first page and option5 0 for tray, plus the close tooltip and a single topmost true on the
  // host.
  Click(dialog->Button(optionsid::kOk));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(dialog->Accepted());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(settings.option2, 1);
  EXPECT_EQ(settings.option3, 1);
  EXPECT_EQ(settings.option5, 0);
  EXPECT_EQ(host.tooltips.at(skinid::kClose), "Exit");
  EXPECT_EQ(host.topmost, std::vector<bool>{true});
}

TEST_F(OptionsWidgetFixture, EscapeAndTheCancelButtonDiscardTheChanges) {
  for (const bool escape : {true, false}) {
    // Snapshot per round; the host is shared, so topmost must still be empty after both rounds.
    const Settings before = settings;
    auto dialog = Make(true);
    dialog->show();
    // Keys 1 and 4 change choices that Escape or Cancel must discard.
    Key(dialog.get(), Qt::Key_1);
    Key(dialog.get(), Qt::Key_4);
    if (escape) {
      Key(dialog.get(), Qt::Key_Escape);
    } else {
      Click(dialog->Button(optionsid::kCancel));
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Accepted());
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(host.topmost.empty());
  }
}

TEST_F(OptionsWidgetFixture, ResetAsksAndNoClosesWithoutSaving) {
  // The single scripted answer to the reset question is No.
  boxes.answers = {MsgResult::No};
  auto dialog = Make(true);
  dialog->show();
  Key(dialog.get(), Qt::Key_3);
  // The snapshot is taken after key 3, so the equality below shows nothing was saved on closing.
  const Settings before = settings;
  Click(dialog->Button(optionsid::kResetPosition));
  // The reset reaches the host once and the question is asked; answering No closes the dialog
  // unaccepted.
  EXPECT_EQ(host.resets, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "BRIO 시작 위치 초기화");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->Accepted());
  EXPECT_EQ(settings, before);
}

TEST_F(OptionsWidgetFixture, WithoutItsPicturesTheDialogStillWorks) {
  // With no pictures there is no mask, but the size and the key and OK handling stay the same.
  auto dialog = Make(true, "/nonexistent-res");
  dialog->show();
  EXPECT_EQ(dialog->size(), QSize(350, 400));
  EXPECT_TRUE(dialog->mask().isEmpty());
  Key(dialog.get(), Qt::Key_1);
  Click(dialog->Button(optionsid::kOk));
  EXPECT_EQ(settings.option2, 1);
  EXPECT_TRUE(dialog->Accepted());
}

struct AboutWidgetFixture : ::testing::Test {
  std::vector<std::string> opened;
  std::unique_ptr<AboutDialog> Make(bool korean, std::string user = "listener01") {
    return std::make_unique<AboutDialog>(AboutDialog::Setup{
        {korean, std::move(user), "home.example", [this](const std::string& move) { opened.push_back(move); }},
        ResDir(),
        QRect(0, 0, 1280, 800)});
  }
};

TEST_F(AboutWidgetFixture, BackgroundOfTheLanguageWithItsLinesDrawnOverIt) {
  for (const bool korean : {true, false}) {
    SCOPED_TRACE(korean ? "Korean" : "English");
    const QImage bg = Picture(korean ? "about_ko_bg.bmp" : "about_en_bg.bmp");
    ASSERT_FALSE(bg.isNull());
    auto dialog = Make(korean);
    dialog->show();
    EXPECT_EQ(dialog->size(), QSize(340, 210));
    // Centred: 1280/2 - 340/2 = 470 and 800/2 - 210/2 = 295.
    EXPECT_EQ(dialog->pos(), QPoint(640 - 170, 400 - 105));
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0)));
    const QImage shown = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Each line leaves ink on the background inside its box.
    for (const int id : {aboutid::kVersionLine, aboutid::kNoticeLine1, aboutid::kNoticeLine2, aboutid::kUserLine,
                         aboutid::kHomeLink, aboutid::kSeparator, aboutid::kHelpLink}) {
      SCOPED_TRACE(id);
      const QRect box = dialog->LineRect(id);
      ASSERT_FALSE(box.isEmpty());
      // Each box differs from the bare background, so each line drew something.
      EXPECT_NE(shown.copy(box), bg.copy(box));
    }
    // The links and the separator sit side by side, none over another.
    const QRect home = dialog->LineRect(aboutid::kHomeLink);
    const QRect separator = dialog->LineRect(aboutid::kSeparator);
    const QRect help = dialog->LineRect(aboutid::kHelpLink);
    // The boxes run left to right and end within the dialog's 340 px width.
    EXPECT_LE(home.right(), separator.left());
    EXPECT_LE(separator.right(), help.left());
    EXPECT_LE(help.right(), 340);
    // The separator is light grey: its strongest pixel is darker than the
    // background there but no channel goes below the grey's 180 (the ink
    // and the link colour would).
    int darkest = 255 * 3;
    QRgb strongest = 0;
    // Finds the pixel with the lowest channel sum; starting from 765 (255 times 3) means the first
    // pixel always sets it.
    for (int y = separator.top(); y <= separator.bottom(); ++y) {
      for (int x = separator.left(); x <= separator.right(); ++x) {
        const QRgb p = shown.pixel(x, y);
        if (qRed(p) + qGreen(p) + qBlue(p) < darkest) {
          darkest = qRed(p) + qGreen(p) + qBlue(p);
          strongest = p;
        }
      }
    }
    EXPECT_NE(strongest, bg.pixel(separator.topLeft()));
    // 179 allows one below the 180 grey.
    EXPECT_GE(std::min({qRed(strongest), qGreen(strongest), qBlue(strongest)}), 179);
  }
}

TEST_F(AboutWidgetFixture, KeysAndLinksOpenPagesAndABackgroundPressEndsIt) {
  auto dialog = Make(true);
  dialog->show();
  Key(dialog.get(), Qt::Key_H);
  // H, keypad 2, keypad 1 and F open home, help, home and help in that order.
  Key(dialog.get(), Qt::Key_2, Qt::KeypadModifier);
  Key(dialog.get(), Qt::Key_1, Qt::KeypadModifier);
  Key(dialog.get(), Qt::Key_F);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://home.example/radio/brio/", "http://home.example/radio/brio/help.html",
                                              "http://home.example/radio/brio/", "http://home.example/radio/brio/help.html"}));
  EXPECT_TRUE(dialog->isVisible());

  opened.clear();
  // Pressing the help link's centre opens help once and keeps the dialog shown.
  PressAt(dialog.get(), dialog->LineRect(aboutid::kHelpLink).center());
  EXPECT_EQ(opened, std::vector<std::string>{"http://home.example/radio/brio/help.html"});
  EXPECT_TRUE(dialog->isVisible());

  // A right press is not the end; a left press on the background is, at once.
  const QPoint background(170, 150);
  // A right press on the same background point.
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(background), dialog->mapToGlobal(QPointF(background)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(dialog.get(), &right);
  EXPECT_TRUE(dialog->isVisible());
  // A press without release; the dialog hides on the press.
  PressAt(dialog.get(), background, false);
  EXPECT_FALSE(dialog->isVisible());
  // The background press opened no page.
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace brio
