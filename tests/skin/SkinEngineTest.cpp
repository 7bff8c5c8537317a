/*
 * Drives SkinEngine through the start-up steps against skins written into a temporary folder, with
 * recording fakes for the window, host, message boxes and repair. The tests read back what the
 * engine handed the window: pictures per control, places, visibility, tooltips, text styles,
 * geometry and shape. The failure tests check for the message text, a repair run and a request to
 * exit with code 0. When a picture is missing, the window or the current skin must stay as it was.
 */
#include "skin/SkinEngine.h"

#include "skin/SkinControlIds.h"

#include "SkinFakes.h"
#include "SkinFixture.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brio {
namespace {

using namespace skinid;

// The values hit edge rules: Adjust_X 150 in [Main] and -5 in [MainS] both count as 0 when
// placing, ScrollColor_R 300 wraps to 44 (300 - 256), and colour parts that are not given read
// 255.
const char kAquaIni[] =
    "[General]\nTitle=아쿠아\nVersion=2\nSkinServerDir=aqua_dir\n"
    "[Main]\nAdjust_X=150\nAdjust_Y=4\n"
    "Play_X=20\nPlay_Y=14\nPlay_CX=10\nPlay_CY=8\n"
    "CH1_X=1\nCH1_Y=2\nCH1_CX=3\nCH1_CY=4\nCH8_X=80\nCH8_Y=2\nCH8_CX=3\nCH8_CY=4\n"
    "Explorer_X=5\nExplorer_Y=50\nExplorer_CX=100\nExplorer_CY=60\n"
    "Alpha_X=0\nAlpha_Y=0\nAlpha_CX=9\nAlpha_CY=2\nAlpha_V=1\n"
    "ScrollColor_R=300\nScrollMsgFont=굴림\nScrollMsgFontSize=12\n"
    "TitleFont2=Verdana\nTimerFontWeight=700\nTextColor_G=9\n"
    "[MainS]\nAdjust_X=-5\nAdjust_Y=3\nAlpha_P=1\nMaximize_X=40\nMaximize_Y=6\nMaximize_CX=7\nMaximize_CY=5\n"
    "Play_X=10\nPlay_Y=5\nPlay_CX=4\nPlay_CY=4\n"
    "[Pira]\nAdjust_X=7\nAdjust_Y=-3\nAdjustS_X=11\n";

// Each Engine() builds an engine over this rig's settings and fakes; the exit callback records
// codes instead of quitting, and because the callbacks capture this, the rig must outlive the
// engine.
struct Rig {
  test::TempDir base;
  Settings settings;
  test::RecordingSkinWindow window;
  test::FakeSkinHost host;
  test::RecordingMessageBoxes boxes;
  test::CountingRepair repair;
  std::vector<int> exits;
  bool korean = true;
  bool legacyFaces = false;

  SkinEngine Engine() {
    return SkinEngine({settings, window, host, boxes, repair, [this](int code) { exits.push_back(code); },
                       [this] { return base.Path(); }, korean, legacyFaces});
  }
  // The start-up's skin steps, in their order.
  void StartUp(SkinEngine& engine, int big = 1, bool hidden = false) {
    // Same order as start-up: the catalogue must exist before a saved skin is chosen, and every
    // picture is loaded before any layout is applied.
    engine.BuildSkinCatalogue();
    engine.SelectSavedSkin();
    engine.PrepareSkinImages();
    engine.LoadSkinImages();
    engine.ApplySkinAndLayout(big, hidden);
  }
};

TEST(SkinEngine, StartUpLoadsEveryPictureAndLaysOutTheNormalLayout) {
  Rig r;
  // The normal background is 200 x 100 and the small one 50 x 20.
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni, {200, 100}, {50, 20});
  auto engine = r.Engine();
  r.StartUp(engine);
  ASSERT_FALSE(engine.Failed());
  EXPECT_TRUE(r.boxes.shown.empty());
  EXPECT_EQ(r.window.created, 1);
  EXPECT_EQ(r.window.normalBackground.size(), QSize(200, 100));
  EXPECT_EQ(r.window.smallBackground.size(), QSize(50, 20));
  EXPECT_EQ(engine.Catalogue()->entries[0].serverDir, "aqua_dir");
  EXPECT_EQ(r.settings.skinName, "aqua");

  // Every button and slider of both layouts has its pictures.
  std::vector<int> buttons(kChannels.begin(), kChannels.end());
  for (int id : {kNextChannel, kPrevChannel, kMinimize, kClose, kShowList, kPlay, kStop, kMute, kPira, kGlobal,
                 kMessage, kContents, kSearch, kLogo, kSmallChannel, kSmallNext, kSmallPrev, kSmallPlay, kSmallStop,
                 kSmallMute, kMaximize, kSmallClose, kSmallPira, kSmallLogo})
    buttons.push_back(id);
  for (int id : buttons) {
    ASSERT_TRUE(r.window.buttons.count(id)) << id;
    for (const auto& set : r.window.buttons[id].sets) EXPECT_FALSE(set.normal.isNull()) << id;
  }
  for (int id : {kVolume, kSmallVolume, kSeek, kSmallSeek, kAlphaBar, kAlphaSlider, kSmallAlphaBar, kSmallAlphaSlider})
    EXPECT_FALSE(r.window.sliders[id].isNull()) << id;
  // Picture sets and behaviours.
  EXPECT_EQ(r.window.buttons[kPlay].sets.size(), 2u);
  EXPECT_EQ(r.window.buttons[kShowList].sets.size(), 2u);
  EXPECT_EQ(r.window.buttons[kSmallChannel].sets.size(), 8u);
  EXPECT_EQ(r.window.buttons[kMute].mode, kButtonToggle);
  EXPECT_EQ(r.window.buttons[kClose].mode, kButtonPush);
  EXPECT_EQ(r.window.buttons[kChannels[0]].mode, kButtonLatch);
  EXPECT_EQ(r.window.pictureSets[kPira], 1);
  EXPECT_FALSE(r.window.enabledState[kPira]);
  EXPECT_FALSE(r.window.enabledState[kSmallPira]);
  EXPECT_EQ(r.window.pictureSets[kPlay], 0);

  // Normal layout: window centred in the work area, positions stored.
  EXPECT_EQ(r.window.geometry, QRect(400, 350, 200, 100));
  EXPECT_EQ(r.settings.posx, 400);
  EXPECT_EQ(r.settings.posy, 350);
  EXPECT_TRUE(r.window.normalLayout);
  ASSERT_TRUE(r.window.shape);
  EXPECT_EQ(r.window.opacity, 200);
  // Adjust_X 150 counts as 0, Adjust_Y 4 is subtracted.
  EXPECT_EQ(r.window.places[kPlay], QRect(20, 10, 10, 8));
  EXPECT_EQ(r.window.places[kChannels[7]], QRect(80, -2, 3, 4));
  // Stop has no keys, so each reads -1, and Y becomes -1 - 4 = -5.
  EXPECT_EQ(r.window.places[kStop], QRect(-1, -5, -1, -1)) << "missing keys read -1";
  // Explorer_Y 50 - 4 = 46.
  EXPECT_EQ(r.window.explorer, QRect(5, 46, 100, 60));
  EXPECT_TRUE(r.window.explorerVisible);
  // Pira's sums use the raw values before any zeroing: X is 150 + 7 = 157 and Y is 4 + (-3) = 1.
  EXPECT_EQ(engine.Layout().piraSumX, 157) << "the raw adjust values are summed";
  EXPECT_EQ(engine.Layout().piraSumY, 1);
  // Alpha_P 0: the slider, vertical.
  EXPECT_TRUE(r.window.Visible(kAlphaSlider));
  EXPECT_FALSE(r.window.Visible(kAlphaBar));
  EXPECT_TRUE(r.window.verticalState[kAlphaSlider]);
  // Alpha_Y 0 - 4 = -4; since Alpha_V is 1 the slider is vertical.
  EXPECT_EQ(r.window.places[kAlphaSlider], QRect(0, -4, 9, 2));
  // Text settings.
  EXPECT_EQ(r.window.styles[kScroll].colour, (SkinColour{44, 255, 255}));
  EXPECT_EQ(r.window.styles[kScroll].face, "굴림");
  EXPECT_EQ(r.window.styles[kScroll].size, 12);
  EXPECT_EQ(r.window.styles[kTitles[1]].face, "Verdana");
  EXPECT_EQ(r.window.styles[kDate].weight, 700);
  EXPECT_EQ(r.window.messageColour, (SkinColour{255, 9, 255}));
  // The date line is set to empty text, while the three title lines keep whatever they showed.
  EXPECT_TRUE(r.window.staticTexts[kDate]) << "the date line starts empty";
  EXPECT_FALSE(r.window.staticTexts[kTitles[0]]) << "title lines keep their text";
  EXPECT_EQ(r.window.scrollFinished, 1);
  EXPECT_EQ(r.host.applied, (std::vector<std::string>{"aqua"}));
}

TEST(SkinEngine, NormalLayoutShowsItsControlsOnly) {
  Rig r;
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni);
  auto engine = r.Engine();
  r.StartUp(engine);
  for (int id : kChannels) EXPECT_TRUE(r.window.Visible(id)) << id;
  for (int id : {kMinimize, kClose, kShowList, kPlay, kStop, kMute, kVolume, kMessage, kPira, kContents, kSearch,
                 kGlobal, kSeek, kDate, kTitles[0], kTitles[1], kTitles[2], kLogo, kScroll})
    EXPECT_TRUE(r.window.Visible(id)) << id;
  for (int id : {kSingleChannel, kNextChannel, kPrevChannel, kAlphaBar, kSmallAlphaBar, kSmallAlphaSlider})
    EXPECT_FALSE(r.window.Visible(id)) << id;
  for (int id : kSmallLayout) EXPECT_FALSE(r.window.Visible(id)) << id;
  // Next and previous are placed though hidden.
  EXPECT_TRUE(r.window.places.count(kNextChannel));
}

TEST(SkinEngine, SmallLayoutFollowsOption5) {
  for (int option5 : {0, 1}) {
    Rig r;
    r.settings.option5 = option5;
    test::WriteSkin(r.base.Path(), "aqua", kAquaIni, {200, 100}, {50, 20});
    auto engine = r.Engine();
    r.StartUp(engine, 0);
    SCOPED_TRACE(option5);
    EXPECT_FALSE(r.window.normalLayout);
    // Bottom-right corner of the work area, stored as the small position.
    EXPECT_EQ(r.window.geometry, QRect(950, 780, 50, 20));
    EXPECT_EQ(r.settings.posx2, 950);
    EXPECT_EQ(r.settings.posy2, 780);
    EXPECT_EQ(r.settings.posx, -1) << "the normal position stays unplaced";
    // Adjust_X -5 counts as 0; Adjust_Y 3.
    EXPECT_EQ(r.window.places[kSmallPlay], QRect(10, 2, 4, 4));
    EXPECT_EQ(r.window.places[kMaximize], QRect(40, 3, 7, 5));
    EXPECT_EQ(r.window.places[kMinimize], QRect(40, 3, 7, 5)) << "minimize shares the maximize rectangle";
    // The small sum uses [MainS] Adjust_X -5 plus [Pira] AdjustS_X 11, which gives 6.
    EXPECT_EQ(engine.Layout().piraSumX, 6);
    EXPECT_TRUE(r.window.Visible(kSmallAlphaBar)) << "[MainS] Alpha_P 1: the level bar";
    EXPECT_FALSE(r.window.explorerVisible);
    EXPECT_EQ(r.window.explorer, QRect(0, 300, 100, 100));
    for (int id : {kSmallChannel, kSmallNext, kSmallPrev, kSmallPlay, kSmallStop, kSmallMute, kSmallVolume, kSmallClose,
                   kSmallPira, kSmallSeek, kSmallLogo, kScroll})
      EXPECT_TRUE(r.window.Visible(id)) << id;
    for (int id : {kChannels[0], kPlay, kClose, kDate, kTitles[0], kLogo}) EXPECT_FALSE(r.window.Visible(id)) << id;
    // Maximize and minimize share one rectangle, and option5 decides which of the two is shown.
    EXPECT_EQ(r.window.Visible(kMaximize), option5 == 1);
    EXPECT_EQ(r.window.Visible(kMinimize), option5 == 0);
    EXPECT_EQ(r.window.buttons[kMinimize].sets.size(), 1u) << "the small minimize picture";
    EXPECT_EQ(r.window.tooltips[kMinimize], option5 ? "작은 브리오으로" : "브리오 감추기");
    EXPECT_EQ(r.window.tooltips[kClose], option5 ? "브리오 감추기" : "브리오 종료하기");
    EXPECT_EQ(r.window.tooltips[kSmallClose], r.window.tooltips[kClose]);
    // Title and date lines keep their settings in the small layout.
    EXPECT_EQ(r.window.styles[kTitles[1]].face, "Verdana");
  }
}

TEST(SkinEngine, LayoutSwitchKeepsEachLayoutsPlaceAndStoredPlacesAreUsedAsTheyAre) {
  Rig r;
  // The stored position is used as it stands, with no clamping to the screen.
  r.settings.posx = -3000;  // off-screen, used as is
  r.settings.posy = 20;
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni, {200, 100}, {50, 20});
  auto engine = r.Engine();
  r.StartUp(engine);
  EXPECT_EQ(r.window.geometry, QRect(-3000, 20, 200, 100));
  engine.ShapeSmall(false);
  EXPECT_EQ(r.window.geometry, QRect(950, 780, 50, 20));
  r.settings.posx2 = 5;
  r.settings.posy2 = 6;
  // Once a small position is stored, it replaces the corner placement.
  engine.ShapeSmall(false);
  EXPECT_EQ(r.window.geometry, QRect(5, 6, 50, 20));
  engine.ShapeNormal(true);
  // When hidden, the window keeps its stored position but gets a 0 x 0 size.
  EXPECT_EQ(r.window.geometry, QRect(-3000, 20, 0, 0)) << "hidden: no size";
  EXPECT_EQ(engine.LayoutFlag(), 1);
}

TEST(SkinEngine, TooltipsFollowLanguageAndState) {
  Rig r;
  r.korean = false;
  r.host.muted = true;
  r.host.playing = true;
  r.host.hasInfo = true;
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni);
  auto engine = r.Engine();
  r.StartUp(engine);
  // The host's muted, playing and info states pick the tooltips and picture sets; channel tooltips
  // stay Korean even when the language is not Korean.
  EXPECT_EQ(r.window.tooltips[kMute], "Mute Off");
  EXPECT_EQ(r.window.tooltips[kSmallMute], "Mute Off");
  EXPECT_TRUE(r.window.toggledState[kMute]);
  EXPECT_EQ(r.window.tooltips[kPlay], "Pause");
  EXPECT_EQ(r.window.pictureSets[kSmallPlay], 1);
  EXPECT_EQ(r.window.tooltips[kShowList], "Broadcasting Information");
  EXPECT_EQ(r.window.tooltips[kMessage], "Write Not Service");
  EXPECT_EQ(r.window.tooltips[kLogo], "Go to BRIO Home page");
  EXPECT_EQ(r.window.tooltips[kChannels[2]], "채널3");
  EXPECT_EQ(r.window.tooltips[kClose], "Tray Icon");
  EXPECT_EQ(r.window.tooltips[kMinimize], "Minimize BRIO");
}

TEST(SkinEngine, LegacyFacesReplaceEveryFaceOfTheSkin) {
  for (bool legacy : {false, true}) {
    Rig r;
    r.legacyFaces = legacy;
    test::WriteSkin(r.base.Path(), "aqua", kAquaIni);
    auto engine = r.Engine();
    r.StartUp(engine);
    // Legacy faces replace the skin's faces and the default face of the date line, but leave sizes
    // alone.
    EXPECT_EQ(r.window.styles[kScroll].face, legacy ? "돋움" : "굴림");
    EXPECT_EQ(r.window.styles[kTitles[1]].face, legacy ? "돋움" : "Verdana");
    EXPECT_EQ(r.window.styles[kDate].face, legacy ? "돋움" : "Arial");
    EXPECT_EQ(r.window.styles[kScroll].size, 12) << "only the face changes";
  }
}

TEST(SkinEngine, SkinTypeBGivesTheSingleChannelButton) {
  for (const char* type : {"b", "B"}) {
    Rig r;
    // SkinType is compared regardless of case.
    test::WriteSkin(r.base.Path(), "aqua", std::string("[General]\nSkinType=") + type + "\n[Main]\nCH1_X=3\nCH1_Y=4\n");
    auto engine = r.Engine();
    r.StartUp(engine);
    EXPECT_TRUE(r.window.Visible(kSingleChannel)) << type;
    for (int id : kChannels) EXPECT_FALSE(r.window.Visible(id)) << type;
    EXPECT_EQ(r.window.buttons[kSingleChannel].sets.size(), 8u);
    // CH1 gives the single button its place; CX and CY are missing and read -1, and with no Adjust
    // keys Y stays 4.
    EXPECT_EQ(r.window.places[kSingleChannel], QRect(3, 4, -1, -1));
    EXPECT_FALSE(r.window.buttons.count(kChannels[0])) << "no eight-button pictures";
  }
}

TEST(SkinEngine, MissingDefaultSkinShowsTheMessageRepairsAndExits) {
  Rig r;
  std::filesystem::create_directories(r.base / "skins_v3");
  auto engine = r.Engine();
  // The later start-up steps run as well but do nothing after the failed catalogue.
  r.StartUp(engine);
  ASSERT_EQ(r.boxes.shown.size(), 1u);
  EXPECT_EQ(r.boxes.shown[0].text, "기본 스킨 파일이 존재하지 않습니다.\n\n스킨 복구를 시도합니다.");
  EXPECT_EQ(r.boxes.shown[0].caption, "스킨 파일을 찾을 수 없습니다.");
  EXPECT_EQ(r.boxes.shown[0].icon, MsgIcon::Information);
  EXPECT_TRUE(r.boxes.shown[0].topmost);
  EXPECT_EQ(r.repair.runs, 1);
  EXPECT_EQ(r.exits, (std::vector<int>{0}));
  EXPECT_EQ(r.window.created, 0) << "nothing goes on after the failure";
  EXPECT_TRUE(r.window.places.empty());
}

TEST(SkinEngine, MissingFileIsADamagedSkinAndTheWindowIsLeftUntouched) {
  // A normal-layout picture, a small-layout picture, the normal background.
  for (const char* missing : {"Stop_P.bmp", "PiraS_D.bmp", "CH8S_N.bmp", "aqua.bmp", "MinimizeS_N.bmp"}) {
    Rig r;
    const auto folder = test::WriteSkin(r.base.Path(), "aqua", kAquaIni);
    std::filesystem::remove(folder / missing);
    auto engine = r.Engine();
    r.StartUp(engine);
    SCOPED_TRACE(missing);
    ASSERT_EQ(r.boxes.shown.size(), 1u);
    EXPECT_NE(r.boxes.shown[0].text.find("스킨 버전이 업데이트 되었을 수 있습니다."), std::string::npos);
    EXPECT_EQ(r.repair.runs, 1);
    EXPECT_EQ(r.exits, (std::vector<int>{0}));
    // Every picture loads before any goes to the window, so a single missing file leaves every
    // control untouched.
    EXPECT_TRUE(r.window.buttons.empty()) << "no control got a picture of the damaged skin";
    EXPECT_TRUE(r.window.normalBackground.isNull());
    EXPECT_EQ(engine.Current(), nullptr);
  }
}

TEST(SkinEngine, FailedSkinChangeKeepsTheCurrentSkin) {
  Rig r;
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni);
  const auto night = test::WriteSkin(r.base.Path(), "night", "[General]\n");
  std::filesystem::remove(night / "Search_N.bmp");
  auto engine = r.Engine();
  r.StartUp(engine);
  const Skin* before = engine.Current();
  const auto buttonsBefore = r.window.buttons.size();
  // Night lacks Search_N.bmp, so switching fails; aqua stays current and the settings stay
  // unchanged, yet exit 0 is still requested.
  engine.ApplySkin(1, false);
  EXPECT_EQ(engine.Current(), before);
  EXPECT_EQ(engine.Current()->name, "aqua");
  EXPECT_EQ(r.settings.skinName, "aqua");
  EXPECT_EQ(r.window.buttons.size(), buttonsBefore);
  EXPECT_EQ(r.exits, (std::vector<int>{0}));
}

TEST(SkinEngine, SkinChangeAndBadPicturesThatExist) {
  Rig r;
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni);
  // An empty SkinServerDir falls back to "default".
  const auto night = test::WriteSkin(r.base.Path(), "night", "[General]\nSkinServerDir=\n");
  test::WriteText(night / "Stop_N.bmp", "BM garbage");  // exists, does not load
  auto engine = r.Engine();
  r.StartUp(engine);
  engine.ApplySkin(1, false);
  ASSERT_TRUE(r.boxes.shown.empty());
  EXPECT_EQ(r.settings.skinIndex, 1);
  EXPECT_EQ(r.settings.skinName, "night");
  EXPECT_EQ(engine.Catalogue()->entries[1].serverDir, "default");
  // A file that exists but does not decode counts as a null picture rather than a damaged skin;
  // the other pictures of that control still load.
  EXPECT_TRUE(r.window.buttons[kStop].sets[0].normal.isNull()) << "the control is left without that picture";
  EXPECT_FALSE(r.window.buttons[kStop].sets[0].pressed.isNull());
  EXPECT_EQ(r.host.applied, (std::vector<std::string>{"aqua", "night"}));
}

TEST(SkinEngine, MissingSmallBackgroundStillApplies) {
  Rig r;
  test::WriteSkin(r.base.Path(), "aqua", kAquaIni, {200, 100}, {0, 0});
  auto engine = r.Engine();
  // Without a small background, starting in the small layout takes the normal background's 200 x
  // 100 size and sets no shape.
  r.StartUp(engine, 0);
  EXPECT_TRUE(r.boxes.shown.empty());
  EXPECT_TRUE(r.window.smallBackground.isNull());
  EXPECT_FALSE(r.window.normalLayout);
  EXPECT_EQ(r.window.geometry.size(), QSize(200, 100)) << "a window without background, not one without size";
  EXPECT_FALSE(r.window.shape) << "no picture, no shape";
}

TEST(SkinEngine, GarbageIniAndTinyBackgroundGiveDefaults) {
  Rig r;
  const auto folder = test::WriteSkin(r.base.Path(), "aqua", "", {1, 1}, {1, 1});
  // Bytes chosen so that hardly any line parses: stray NULs and high bytes, section lines without
  // ']', empty keys and a non-numeric Play_X.
  static const char kGarbage[] = "\x00\xff[[[Main\n=\n==5\nPlay_X==\n\x81\x82\n[Main\nPlay_X=zz\n";
  test::WriteText(folder / "aqua.ini", std::string(kGarbage, sizeof kGarbage - 1));
  QImage red(1, 1, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  test::WriteBmp(folder / "aqua.bmp", red);
  auto engine = r.Engine();
  r.StartUp(engine);
  ASSERT_TRUE(r.boxes.shown.empty());
  EXPECT_EQ(r.window.geometry.size(), QSize(1, 1));
  ASSERT_TRUE(r.window.shape);
  // An all-red 1 x 1 background gives an empty shape, which is different from having no shape.
  EXPECT_TRUE(r.window.shape->isEmpty()) << "an all-red background leaves nothing of the window";
  // Play_X=zz has no digits, so it reads 0; Play_Y is missing and stays -1, with no adjust
  // applied.
  EXPECT_EQ(r.window.places[kPlay], QRect(0, -1, -1, -1)) << "Play_X=zz reads 0, the other keys are missing";
  EXPECT_EQ(engine.Catalogue()->entries[0].title, "제목없음");
}

}  // namespace
}  // namespace brio
