// The skins we ship, in the real main window on a real X display: both
// layouts of "aqua", "night" after a skin change, and the damaged-skin path
// when one of their bitmaps is missing. The window pictures are kept in the
// build's "screens" folder for people to look at.
#include "mainwnd/CMiniQIVDlg.h"
#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/PortFakes.h"
#include "skin/SkinControlIds.h"
#include "skin/SkinEngine.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace brio {
namespace {

namespace fs = std::filesystem;

// Uses BRIO_DIST_DIR, or build/dist relative to the working folder when it is unset.
fs::path DistDir() {
  const char* dir = std::getenv("BRIO_DIST_DIR");
  return dir ? fs::path(dir) : fs::path("build/dist");
}

// Uses BRIO_SCREENS_DIR, or brio-screens under the system temporary folder. The folder is created
// on every call, so saving a picture never finds it missing.
fs::path ScreensDir() {
  const char* dir = std::getenv("BRIO_SCREENS_DIR");
  fs::path path = dir ? fs::path(dir) : fs::temp_directory_path() / "brio-screens";
  fs::create_directories(path);
  return path;
}

class ShippedSkins : public ::testing::Test {
 protected:
  // base_ is the folder the engine searches for skins, and the damaged variant passes a copy here.
  // The logic is attached to the window and versionOk is set before any engine exists.
  explicit ShippedSkins(fs::path base = DistDir()) : base_(std::move(base)) {
    window.SetLogic(&logic);
    logic.State().versionOk = true;
  }

  // The engine is built on first use and then kept. It reads the base folder through a lambda.
  // Every exit code it asks for is recorded in exits instead of ending the test program.
  SkinEngine& Engine() {
    if (!engine_) {
      engine_ = std::make_unique<SkinEngine>(SkinEngineParts{
          logic.CurrentSettings(), window, window, boxes, repair, [this](int code) { exits.push_back(code); },
          [this] { return base_; }, false, false});
    }
    return *engine_;
  }

  // Runs the skin steps in start-up order: catalogue, saved choice, image preparation, image
  // loading. It then applies the normal layout (big 1), not hidden.
  void StartUp() {
    Engine().BuildSkinCatalogue();
    Engine().SelectSavedSkin();
    Engine().PrepareSkinImages();
    Engine().LoadSkinImages();
    Engine().ApplySkinAndLayout(1, false);
  }

  // The window as the screen shows it: the picture through its mask.
  QImage Shot(const char* name) {
    // Showing the window and pumping events 20 times lets Qt lay out and paint before the grab.
    window.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The picture is drawn again clipped to the mask. Points outside the mask become transparent,
    // as on screen.
    if (!window.mask().isEmpty()) {
      QImage masked(image.size(), QImage::Format_ARGB32);
      masked.fill(Qt::transparent);
      QPainter painter(&masked);
      painter.setClipRegion(window.mask());
      painter.drawImage(0, 0, image);
      painter.end();
      image = masked;
    }
    image.save(QString::fromStdString((ScreensDir() / name).string()));
    return image;
  }

  // Every visible control lies inside the window and over a part of it.
  void ExpectControlsInside() {
    int visible = 0;
    // Only direct children that are visible and are not separate windows count. Each must lie
    // inside the window rectangle, and, when there is a mask, its centre must be on the mask. More
    // than five must be visible, so an empty layout cannot pass.
    for (QObject* child : window.children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (!widget || !widget->isVisible() || widget->isWindow()) continue;
      ++visible;
      EXPECT_TRUE(window.rect().contains(widget->geometry())) << widget->metaObject()->className();
      if (!window.mask().isEmpty()) {
        EXPECT_TRUE(window.mask().contains(widget->geometry().center()));
      }
    }
    EXPECT_GT(visible, 5);
  }

  fs::path base_;
  test::CallLog log;
  test::ManualClock clock;
  test::FakeServerData server{log, clock};
  test::FakePlayback playback{log};
  test::FakeWindow fakeWindow{log};
  test::FakeGadgetHost gadget{log};
  test::ManualTimerHost timers{clock};
  test::QueuePoster poster;
  test::MarkingScrambler scrambler;
  Registry registry;
  SettingsStore store{RegistryKey(&registry.LocalMachine(), "SOFTWARE\\miniQIV"), scrambler};
  MainWindowLogic logic{{server, playback, fakeWindow, gadget}, timers, clock, poster, store, Settings{}, false};
  CMiniQIVDlg window;
  test::RecordingMessageBoxes boxes;
  NoSkinRepair repair;
  std::vector<int> exits;
  std::unique_ptr<SkinEngine> engine_;
};

TEST_F(ShippedSkins, AquaInBothLayoutsThenNight) {
  StartUp();
  ASSERT_TRUE(exits.empty());
  ASSERT_NE(Engine().Current(), nullptr);
  EXPECT_EQ(Engine().Current()->name, "aqua");
  const QImage normal = Shot("aqua_normal.png");
  EXPECT_GT(normal.width(), 200);
  ExpectControlsInside();
  EXPECT_TRUE(window.SkinControl(skinid::kPlay)->isVisible());
  EXPECT_FALSE(window.SkinControl(skinid::kSmallPlay)->isVisible());
  // The corners are outside the rounded window.
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));

  // Setting big to 0 and shaping small swaps the small controls in for the normal ones and makes
  // the window lower.
  logic.State().big = 0;
  Engine().ShapeSmall(false);
  const QImage small = Shot("aqua_small.png");
  EXPECT_LT(small.height(), normal.height());
  EXPECT_TRUE(window.SkinControl(skinid::kSmallPlay)->isVisible());
  EXPECT_FALSE(window.SkinControl(skinid::kPlay)->isVisible());
  ExpectControlsInside();

  // night is found by name. It must be present and must not be the first entry.
  const auto& catalogue = *Engine().Catalogue();
  int night = -1;
  for (int i = 0; i < static_cast<int>(catalogue.entries.size()); ++i) {
    if (catalogue.entries[static_cast<std::size_t>(i)].name == "night") night = i;
  }
  ASSERT_GE(night, 1);
  logic.State().big = 1;
  // big is set back to 1 before the skin is applied and shaped normal. The night picture must
  // differ in size from the aqua one.
  Engine().ApplySkin(night, false);
  Engine().ShapeNormal(false);
  ASSERT_TRUE(exits.empty());
  EXPECT_EQ(Engine().Current()->name, "night");
  const QImage nightShot = Shot("night_normal.png");
  EXPECT_NE(nightShot.size(), normal.size());
  ExpectControlsInside();
  // Night has one channel button that shows the current channel.
  EXPECT_TRUE(window.SkinControl(skinid::kSingleChannel)->isVisible());
  EXPECT_FALSE(window.SkinControl(skinid::kChannels[0])->isVisible());
}

// Copy runs as the base-class argument, before ShippedSkins is built. Its folder is static, so it
// lives for the whole test program. overwrite_existing lets the copy run again for each test into
// the same folder. Removing one bitmap of aqua damages the skin.
class DamagedShippedSkin : public ShippedSkins {
 protected:
  DamagedShippedSkin() : ShippedSkins(Copy()) {}
  static fs::path Copy() {
    static test::TempDir dir;  // lives for the test program
    fs::copy(DistDir() / "skins_v3", dir / "skins_v3", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(dir / "skins_v3" / "aqua" / "Play_N.bmp");
    return dir.Path();
  }
};

// The damaged skin shows at least one box, asks for exit code 0 and leaves no current skin.
TEST_F(DamagedShippedSkin, OneMissingBitmapTakesTheDamagedSkinPath) {
  StartUp();
  EXPECT_EQ(exits, std::vector<int>{0});
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(Engine().Current(), nullptr);
}

}  // namespace
}  // namespace brio
