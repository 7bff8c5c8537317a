// The skin engine with the real updater: the start-up check and the
// catalogue read again after an install.
#include "skin/SkinEngine.h"
#include "skin/SkinUpdate.h"

#include "SkinFakes.h"
#include "SkinFixture.h"
#include "ZipBuilder.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace brio {
namespace {

namespace fs = std::filesystem;

struct ListOnlySource final : SkinSource {
  std::string list;
  std::map<std::string, std::string> archives;
  std::optional<std::string> FetchList() override { return list; }
  bool FetchArchive(const std::string& name, const fs::path& file) override {
    const auto it = archives.find(name);
    if (it == archives.end()) return false;
    std::ofstream(file, std::ios::binary) << it->second;
    return true;
  }
};

struct Rig {
  test::TempDir base;
  Settings settings;
  test::RecordingSkinWindow window;
  test::FakeSkinHost host;
  test::RecordingMessageBoxes boxes;
  ListOnlySource source;
  std::vector<int> exits;
  SkinUpdater updater{{source, boxes, [this] { return base.Path(); }, [this] { engine.ReloadCatalogue(); }}};
  SkinEngine engine{{settings, window, host, boxes, updater, [this](int code) { exits.push_back(code); },
                     [this] { return base.Path(); }, true, false}};

  Rig() {
    test::WriteSkin(base.Path(), "aqua", "[General]\nVersion=1\n");
    test::WriteSkin(base.Path(), "night", "[General]\nVersion=1\n");
    engine.SetUpdater(&updater);
    // The server offers amber, sorted between aqua and night.
    source.list = "aqua;1\nnight;1\namber;1\n";
    source.archives["amber"] = test::MakeZip({test::ZipEntry::File("amber.ini", "[General]\r\nVersion=1\r\n")});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : engine.Catalogue()->entries) names.push_back(e.name);
    return names;
  }
};

TEST(SkinEngineUpdates, StartUpCheckInstallsAndTheSavedSkinFollowsItsName) {
  Rig r;
  r.settings.skinIndex = 1;
  r.settings.skinName = "night";
  r.boxes.answers = {MsgResult::Yes};
  r.engine.BuildSkinCatalogue();
  r.engine.CheckSkinUpdates();
  r.engine.SelectSavedSkin();
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"aqua", "amber", "night"}));
  EXPECT_EQ(r.settings.skinIndex, 2) << "night is still the saved skin";
  EXPECT_EQ(r.settings.skinName, "night");
  EXPECT_EQ(r.boxes.shown.size(), 2u);  // the question and the count
  EXPECT_TRUE(r.exits.empty());
}

TEST(SkinEngineUpdates, ReloadKeepsTheAppliedSkinsIndexAndAMismatchStillFallsBack) {
  Rig r;
  r.settings.skinIndex = 1;
  r.settings.skinName = "night";
  r.engine.BuildSkinCatalogue();
  r.engine.SelectSavedSkin();
  r.engine.PrepareSkinImages();
  r.engine.LoadSkinImages();
  r.engine.ApplySkinAndLayout(1, false);
  ASSERT_EQ(r.engine.Current()->index, 1);
  ASSERT_TRUE(r.updater.DownloadSkin("amber").Ok());
  r.engine.ReloadCatalogue();
  EXPECT_EQ(r.engine.Current()->index, 2);
  EXPECT_EQ(r.settings.skinIndex, 2);
  r.engine.ApplySkin(r.engine.Current()->index, false);  // applying "the current skin" again is still night
  EXPECT_EQ(r.settings.skinName, "night");

  // A saved skin that did not match its index is not made to match.
  Rig m;
  m.settings.skinIndex = 1;
  m.settings.skinName = "gone";
  m.engine.BuildSkinCatalogue();
  ASSERT_TRUE(m.updater.DownloadSkin("amber").Ok());
  m.engine.ReloadCatalogue();
  m.engine.SelectSavedSkin();
  EXPECT_EQ(m.settings.skinIndex, 0);
  EXPECT_EQ(m.settings.skinName, "aqua");
}

TEST(SkinEngineUpdates, NoUpdaterNoCheckAndRepairUsesTheUpdater) {
  Rig r;
  r.engine.SetUpdater(nullptr);
  r.engine.BuildSkinCatalogue();
  r.engine.CheckSkinUpdates();
  EXPECT_TRUE(r.boxes.shown.empty());

  // The default skin gone: the missing-skin box, the repair's download and
  // its restart request, then the exit.
  Rig broken;
  fs::remove(broken.base / "skins_v3" / "aqua" / "aqua.ini");
  broken.source.archives["aqua"] = test::MakeZip({test::ZipEntry::File("aqua.ini", "[General]\r\nVersion=1\r\n")});
  broken.engine.BuildSkinCatalogue();
  ASSERT_EQ(broken.boxes.shown.size(), 2u);
  // amber is new; aqua's folder is there, so it comes with the forced
  // round; night has no archive on this server.
  EXPECT_EQ(broken.boxes.shown[1].text, "2 개의 스킨을 복구했습니다.\n\nBrio v3를 다시 시작해주세요.");
  EXPECT_EQ(broken.exits, std::vector<int>{0});
  EXPECT_TRUE(fs::exists(broken.base / "skins_v3" / "aqua" / "aqua.ini"));
}

}  // namespace
}  // namespace brio
