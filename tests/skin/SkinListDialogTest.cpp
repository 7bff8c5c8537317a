/*
 * Tests the skin list in two layers: SkinListLogic against FakeListHost, which logs each host
 * call, and SkinListDialog, whose widgets drive the same logic headless. ListRig adds three skins,
 * aqua and night with thumbnails and blue without. It routes the logic's changed and setTopmost
 * callbacks into the view and host logs, so tests compare the order of calls. The duringUpdate and
 * duringApply hooks let a test change the catalogue, or look at the dialog, in the middle of a
 * host call.
 */
#include "skin/SkinListDialog.h"

#include "SkinFixture.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brio {
namespace {

namespace fs = std::filesystem;

// The player as the list sees it; every call is logged.
struct FakeListHost final : SkinListHost {
  test::TempDir base;
  std::vector<SkinEntry> skins;
  int current = 0;
  std::vector<std::string> log;
  bool updateReplacesSelection = false;
  std::function<void()> duringUpdate;  // e.g. a skin installed
  std::function<void()> duringApply;

  std::vector<SkinEntry> Skins() override { return skins; }
  fs::path SkinFolder(const std::string& name) override { return base / name; }
  int CurrentSkin() override { return current; }
  // The hook runs before the log entry, so anything it logs comes just ahead of "apply n".
  void ApplySkin(int index) override {
    if (duringApply) duringApply();
    log.push_back("apply " + std::to_string(index));
    current = index;
  }
  // The order is: log, hook, refresh, then ask for the selection. The selection is therefore read
  // from the refreshed list. The return value is whatever the test set, and the Update test shows
  // the logic applies the selection only when it is true.
  bool UpdateSkins(const std::function<int()>& selection, const std::function<void()>& refresh) override {
    log.push_back("update");
    if (duringUpdate) duringUpdate();
    refresh();
    log.push_back("selection " + std::to_string(selection()));
    return updateReplacesSelection;
  }

  void Add(const std::string& name, const std::string& title, bool thumbs) {
    skins.push_back({name, title, 1, {}});
    fs::create_directories(base / name);
    if (!thumbs) return;
    QImage normal(180, 64, QImage::Format_RGB32), selected(180, 64, QImage::Format_RGB32);
    normal.fill(Qt::blue);
    selected.fill(Qt::yellow);
    test::WriteBmp(base / name / "thumb_N.bmp", normal);
    // The normal thumbnail is blue and the selected one yellow, so a test tells the two apart by
    // one pixel.
    test::WriteBmp(base / name / "THUMB_S.BMP", selected);  // found in any letter case
  }
};

struct ListRig {
  FakeListHost host;
  // Declared after host, so host is constructed first and the logic receives a live reference.
  SkinListLogic logic{host};
  std::vector<std::string> view;  // what the window was told
  ListRig() {
    host.Add("aqua", "아쿠아", true);
    host.Add("blue", "Blue", false);
    host.Add("night", "밤", true);
    // Each change notification appends "changed"; the Fill test expects exactly one.
    logic.changed = [this] { view.push_back("changed"); };
    logic.setTopmost = [this](bool on) { host.log.push_back(on ? "topmost" : "not topmost"); };
  }
};

TEST(SkinListLogic, FillLoadsThumbnailsAndSelectsTheCurrentSkin) {
  ListRig r;
  r.host.current = 2;
  r.logic.Fill();
  ASSERT_EQ(r.logic.Items().size(), 3u);
  EXPECT_EQ(r.logic.Selection(), 2);
  EXPECT_EQ(r.view, (std::vector<std::string>{"changed"}));
  const auto& aqua = r.logic.Items()[0];
  EXPECT_EQ(aqua.title, "아쿠아");
  ASSERT_FALSE(aqua.normal.isNull());
  ASSERT_FALSE(aqua.selected.isNull());
  EXPECT_EQ(aqua.normal.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(aqua.selected.pixelColor(0, 0), QColor(Qt::yellow));
  EXPECT_TRUE(r.logic.Items()[1].normal.isNull()) << "blue has no thumbnails";
}

TEST(SkinListLogic, DoubleClickAppliesAnotherSkinWhileTopmost) {
  ListRig r;
  r.logic.Fill();
  r.logic.Activate(0);  // the current skin: nothing is applied
  r.logic.Activate(2);
  r.logic.Activate(7);  // no such row
  // Activating the current row still switches topmost on and off but applies nothing. Row 2
  // applies between "topmost" and "not topmost". Row 7 adds nothing to the log.
  EXPECT_EQ(r.host.log,
            (std::vector<std::string>{"topmost", "not topmost", "topmost", "apply 2", "not topmost"}));
  EXPECT_EQ(r.logic.Selection(), 2);
}

TEST(SkinListLogic, OkAppliesTheSelectionWhenItIsNotCurrent) {
  ListRig r;
  r.logic.Fill();
  // The current skin, 0, is selected, so this Accept applies nothing. The out-of-range Select
  // calls that follow leave the selection at 1, so the second Accept applies 1.
  r.logic.Accept();
  r.logic.Select(1);
  r.logic.Select(-1);  // ignored
  r.logic.Select(9);   // ignored
  r.logic.Accept();
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"apply 1"}));
}

TEST(SkinListLogic, UpdateKeepsTheSelectionByNameAndAppliesAReplacedSkin) {
  ListRig r;
  r.logic.Fill();
  r.logic.Select(2);  // night
  // A new skin sorted before night is installed during the update.
  r.host.duringUpdate = [&] { r.host.skins.insert(r.host.skins.begin() + 1, SkinEntry{"amber", "Amber", 1, {}}); };
  r.host.updateReplacesSelection = true;
  // Key reports whether the key was handled; only U starts an update.
  EXPECT_FALSE(r.logic.Key(Qt::Key_X));
  EXPECT_TRUE(r.logic.Key(Qt::Key_U));
  EXPECT_EQ(r.logic.Items().size(), 4u);
  // Inserting amber at index 1 moves night from row 2 to row 3. The logic finds night again by
  // name after the refresh, reports 3 as the selection, and, because the update replaced it,
  // applies 3.
  EXPECT_EQ(r.logic.Selection(), 3) << "night moved down one row";
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"update", "selection 3", "apply 3"}));

  // An update that did not replace the selection applies nothing.
  r.host.log.clear();
  r.host.duringUpdate = {};
  r.host.updateReplacesSelection = false;
  r.logic.Update();
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"update", "selection 3"}));
}

// The window itself, headless: rows drawn from the logic, the update button,
// key U in the list, double click and OK.
TEST(SkinListDialog, WidgetsDriveTheLogic) {
  ListRig r;
  r.host.current = 0;
  // The dialog fills its list from the host when it is built; current 0 makes row 0 the current
  // row.
  SkinListDialog dialog(r.host);
  QListWidget* list = dialog.List();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->item(1)->text(), "Blue");

  // The update button is found by its object name, skinUpdate.
  QPushButton* update = dialog.findChild<QPushButton*>("skinUpdate");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->text(), QString::fromUtf8("스킨업데이트"));
  update->click();
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"update", "selection 0"}));

  r.host.log.clear();
  // The dialog is shown and the list given focus before the key click, so the key event goes to
  // the list.
  dialog.show();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_U);
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"update", "selection 0"}));

  r.host.log.clear();
  // Records the dialog's stay-on-top flag at the moment ApplySkin runs. The check after the double
  // click then shows the flag is set during the apply and cleared once it returns.
  r.host.duringApply = [&] {
    r.host.log.push_back(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? "dialog topmost" : "dialog below");
  };
  list->setCurrentRow(2);
  EXPECT_EQ(dialog.Logic().Selection(), 2);
  const QRect rect = list->visualItemRect(list->item(2));
  ASSERT_TRUE(rect.isValid());
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
  // The press comes before the double click, so the view gets a full click sequence at the centre
  // of row 2.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"dialog topmost", "apply 2"}));
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(dialog.isVisible());
  r.host.duringApply = {};
  // A row is 64 pixels high, the height of the thumbnails that Add writes.
  EXPECT_EQ(rect.height(), 64) << "a row is its thumbnail";

  r.host.log.clear();
  list->setCurrentRow(1);
  // Clicking OK with row 1 current applies skin 1 and accepts the dialog.
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(r.host.log, (std::vector<std::string>{"apply 1"}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace brio
