/*
 * Tests SkinUpdater against FakeSource, a scripted content server, with skins installed in a
 * temporary program folder. It covers parsing the server list, counting new and changed skins, and
 * replacing one skin folder from an archive. It also covers failures that must leave the installed
 * skin as it was, the start-up check and list-update dialogs, and repair. Rig connects the updater
 * to the source, to recording message boxes whose answers tests script, and to a counter for the
 * re-enumeration callback. ExpectNoScratch then checks that only skins_v3 is left in the base
 * folder.
 */
#include "skin/SkinUpdate.h"

#include "SkinFixture.h"
#include "ZipBuilder.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

namespace brio {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;

// The content server as the updater sees it.
struct FakeSource final : SkinSource {
  std::optional<std::string> list;              // none: unreachable
  std::map<std::string, std::string> archives;  // by name; a missing one fails
  std::set<std::string> cutOff;                 // half written, then the download fails
  // Counts FetchList calls, so a test can check that every updater call reads the list again.
  int listFetches = 0;
  std::vector<std::string> fetched;

  std::optional<std::string> FetchList() override {
    ++listFetches;
    return list;
  }
  bool FetchArchive(const std::string& name, const fs::path& file) override {
    // Each request is recorded before the lookup, failed ones included, so tests see the full
    // order of attempts.
    fetched.push_back(name);
    const auto it = archives.find(name);
    if (it == archives.end()) return false;
    const bool cut = cutOff.count(name) != 0;
    // For a cut-off name, the first half of the archive is written (100 bytes gives 50) and then
    // failure is reported, leaving a partial file behind.
    std::ofstream(file, std::ios::binary) << (cut ? it->second.substr(0, it->second.size() / 2) : it->second);
    return !cut;
  }
};

std::string SkinIni(int version, const std::string& title = "Skin") {
  // Uses \r\n line ends, as the server archives do.
  return "[General]\r\nTitle=" + title + "\r\nVersion=" + std::to_string(version) + "\r\n";
}

// A skin archive as the server sends it: the INI file and a thumbnail.
std::string SkinZip(const std::string& name, int version) {
  // The INI title carries the name and version, such as "night v3", so a test can tell which
  // archive was unpacked.
  return test::MakeZip({ZipEntry::File(name + ".ini", SkinIni(version, name + " v" + std::to_string(version))),
                        ZipEntry::File("thumb_N.bmp", "thumb of " + name, true)});
}

// An installed skin: its folder with the INI file and one more file.
void Install(const fs::path& base, const std::string& name, int version) {
  const fs::path folder = base / "skins_v3" / name;
  fs::create_directories(folder);
  test::WriteText(folder / (name + ".ini"), SkinIni(version));
  // old.bmp marks the installed copy: a full replacement removes it, and a failed install keeps
  // it.
  test::WriteText(folder / "old.bmp", "from the installed version");
}

int VersionOnDisk(const fs::path& base, const std::string& name) {
  // Reads the version through InstalledSkins and matches the name exactly. It returns -1 when no
  // installed skin has that name.
  for (const auto& entry : InstalledSkins(base))
    if (entry.name == name) return entry.version;
  return -1;
}

struct Rig {
  test::TempDir base;
  FakeSource source;
  test::RecordingMessageBoxes boxes;
  int reenumerated = 0;
  // reenumerated counts calls of the updater's last callback, which the installs run after each
  // successful round.
  SkinUpdater updater{{source, boxes, [this] { return base.Path(); }, [this] { ++reenumerated; }}};

  // The server offers these skins, with their archives.
  void Offer(const std::string& listText, const std::map<std::string, int>& versions) {
    source.list = listText;
    // Only names given in versions get an archive. Other names in listText have none, so
    // downloading them fails.
    for (const auto& [name, version] : versions) source.archives[name] = SkinZip(name, version);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown) texts.push_back(box.text);
    return texts;
  }
  // Only the skins' folder and nothing left over beside it.
  void ExpectNoScratch() const {
    // Any entry other than skins_v3, such as a leftover download or unpack folder, fails the test.
    for (const auto& entry : fs::directory_iterator(base.Path()))
      EXPECT_EQ(entry.path().filename(), "skins_v3") << "left over: " << entry.path();
  }
};

TEST(SkinList, LinesAreParsedTrimmedAndChecked) {
  const std::string text =
      "// Brio skins\r\n"
      "aqua;1\r\n"
      "  night ; 3 \r\n"
      "\r\n"
      "plain\n"
      " //not a comment;2\n"  // not at the start: its name is not a folder name
      "empty;\n"
      "junk;x7\n"
      "../evil;9\n"
      "a/b;2\n"
      "back\\slash;2\n"
      ".hidden;2\n"
      "with space;2\n"
      "C:;2\n"
      "NIGHT;5\n"  // listed again in other letters
      "스킨;4\n"
      "last;2";
  // The expected result shows how each line is handled. A leading // line is skipped, spaces
  // around the name and version are trimmed, and blank lines are dropped. A missing version reads
  // 1, while an empty or non-numeric version reads 0. Names with separators, a leading dot,
  // spaces, a colon or "//" are dropped. A name repeated in other letters (NIGHT) is dropped and
  // the first kept. A Hangul name is accepted, and the last line is read without a newline.
  EXPECT_EQ(ParseSkinList(text), (std::vector<ServerSkin>{{"aqua", 1},
                                                           {"night", 3},
                                                           {"plain", 1},
                                                           {"empty", 0},
                                                           {"junk", 0},
                                                           {"스킨", 4},
                                                           {"last", 2}}));
  EXPECT_TRUE(ParseSkinList("").empty());
  // "//aqua;1" is a comment, ";3" has an empty name and the last line is only spaces, so nothing
  // is left.
  EXPECT_TRUE(ParseSkinList("//aqua;1\n;3\n  \n").empty());

  std::string many;
  // The list has 100 valid lines, but only the first kMaxServerSkins are kept, in order, so the
  // last one kept is skin(kMaxServerSkins - 1).
  for (int i = 0; i < 100; ++i) many += "skin" + std::to_string(i) + ";1\n";
  const auto capped = ParseSkinList(many);
  ASSERT_EQ(capped.size(), kMaxServerSkins);
  EXPECT_EQ(capped.back().name, "skin" + std::to_string(kMaxServerSkins - 1));
}

TEST(SkinList, CountsCompareNamesWithoutCaseAndVersions) {
  struct Case {
    const char* what;
    std::string list;
    std::map<std::string, int> installed;
    int newSkins, changedSkins;
  };
  // A skin counts as changed when the server version is above the installed one, or when it is not
  // installed at all. A listed skin with no version counts as 1. Names are matched without letter
  // case. For example, night;3 against night 2 gives 0 new and 1 changed.
  const std::vector<Case> cases = {
      {"newer on the server", "night;3", {{"aqua", 1}, {"night", 2}}, 0, 1},
      {"the same version", "night;3", {{"aqua", 1}, {"night", 3}}, 0, 0},
      {"older on the server", "night;2", {{"aqua", 1}, {"night", 3}}, 0, 0},
      {"no version means 1", "night", {{"aqua", 1}, {"night", 1}}, 0, 0},
      {"no version against 0", "night", {{"aqua", 1}, {"night", 0}}, 0, 1},
      {"not installed is new and changed", "night;3\naqua;1", {{"aqua", 1}}, 1, 1},
      {"letter case", "Aqua;1\nNIGHT;1", {{"aqua", 1}, {"Night", 1}}, 0, 0},
      {"nothing installed", "aqua;1\nnight;3", {}, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.source.list = c.list;
    for (const auto& [name, version] : c.installed) Install(r.base.Path(), name, version);
    EXPECT_EQ(r.updater.CountNewSkins(), c.newSkins);
    EXPECT_EQ(r.updater.CountChangedSkins(), c.changedSkins);
    EXPECT_TRUE(r.source.fetched.empty()) << "counting downloads nothing";
  }
}

TEST(SkinList, UnreachableServerCountsNothingAndInstallsNothing) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  // A list with no value makes FetchList report the server as unreachable.
  r.source.list.reset();
  EXPECT_EQ(r.updater.CountNewSkins(), 0);
  EXPECT_EQ(r.updater.CountChangedSkins(), 0);
  EXPECT_EQ(r.updater.InstallNewSkins().installed, 0);
  EXPECT_EQ(r.updater.InstallChangedSkins(0, true).installed, 0);
  r.updater.CheckAtStartup();
  EXPECT_TRUE(r.boxes.shown.empty());
  EXPECT_TRUE(r.source.fetched.empty());
  EXPECT_EQ(r.reenumerated, 0);
}

TEST(SkinDownload, ReplacesTheSkinFolderWithTheArchive) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  // The installed folder is Night. Downloading night must reuse that folder, not add a lower-case
  // one.
  Install(r.base.Path(), "Night", 2);  // the installed folder in other letters
  r.Offer("night;3", {{"night", 3}});
  const auto result = r.updater.DownloadSkin("night");
  ASSERT_TRUE(result.Ok());
  // The archive holds two files: the INI and the thumbnail.
  EXPECT_EQ(result.unpack.files, 2u);
  const fs::path folder = r.base / "skins_v3" / "Night";
  EXPECT_EQ(test::ReadFile(folder / "night.ini"), SkinIni(3, "night v3"));
  EXPECT_EQ(test::ReadFile(folder / "thumb_N.bmp"), "thumb of night");
  EXPECT_FALSE(fs::exists(folder / "old.bmp")) << "the skin is what its archive holds";
  EXPECT_FALSE(fs::exists(r.base / "skins_v3" / "night")) << "no second folder";
  // The replaced folder ends up with mode 0755.
  EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms(0755));
  r.ExpectNoScratch();

  // A skin that was not there gets its folder, and the skins' folder is made.
  Rig fresh;
  // This fresh rig has no skins_v3 yet; DownloadSkin creates it.
  fresh.Offer("aqua;1", {{"aqua", 1}});
  ASSERT_TRUE(fresh.updater.DownloadSkin("aqua").Ok());
  EXPECT_EQ(VersionOnDisk(fresh.base.Path(), "aqua"), 1);
  fresh.ExpectNoScratch();
}

// Whatever goes wrong, the installed skin stays as it was.
TEST(SkinDownload, FailuresKeepTheInstalledSkin) {
  struct Case {
    const char* what;
    std::optional<std::string> archive;  // none: the server has none
    bool cut = false;
    SkinInstall expected;
  };
  // A missing or partial download is DownloadFailed. Non-zip data, an entry name that leaves the
  // folder, a symbolic link and an empty archive are each BadArchive. An archive without
  // <name>.ini at its top level is NotASkin.
  const std::vector<Case> cases = {
      {"no archive on the server", std::nullopt, false, SkinInstall::DownloadFailed},
      {"download broke off", SkinZip("night", 3), true, SkinInstall::DownloadFailed},
      {"an error page instead of a zip", "<html>500 Internal Server Error</html>", false, SkinInstall::BadArchive},
      {"a name leaving the folder",
       test::MakeZip({ZipEntry::File("night.ini", SkinIni(3)), ZipEntry::File("../../escaped.txt", "x")}), false,
       SkinInstall::BadArchive},
      {"a symbolic link", test::MakeZip({ZipEntry::File("night.ini", SkinIni(3)), ZipEntry::Symlink("a", "/etc")}),
       false, SkinInstall::BadArchive},
      {"no INI file", test::MakeZip({ZipEntry::File("thumb_N.bmp", "n")}), false, SkinInstall::NotASkin},
      {"the INI file one folder down", test::MakeZip({ZipEntry::File("night/night.ini", SkinIni(3))}), false,
       SkinInstall::NotASkin},
      {"an empty archive", test::MakeZip({}), false, SkinInstall::BadArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    Install(r.base.Path(), "night", 2);
    r.source.list = "night;3";
    if (c.archive) r.source.archives["night"] = *c.archive;
    if (c.cut) r.source.cutOff.insert("night");
    EXPECT_EQ(r.updater.DownloadSkin("night").outcome, c.expected);
    EXPECT_EQ(VersionOnDisk(r.base.Path(), "night"), 2);
    EXPECT_EQ(test::ReadFile(r.base / "skins_v3" / "night" / "old.bmp"), "from the installed version");
    EXPECT_FALSE(fs::exists(r.base / "escaped.txt"));
    // The escaping entry is looked for in both the base folder and its parent.
    EXPECT_FALSE(fs::exists(r.base.Path().parent_path() / "escaped.txt"));
    r.ExpectNoScratch();
    // night is still changed (3 on the server against 2 installed), so each non-forced call tries
    // it again and fails: 0 installed and 1 failed each time.
    EXPECT_EQ(r.updater.InstallChangedSkins(0, false).installed, 0);
    EXPECT_EQ(r.updater.InstallChangedSkins(0, false).failed, 1);
  }
}

TEST(SkinDownload, NamesThatAreNotFolderNamesAreNeverFetched) {
  Rig r;
  // Every one of these names is rejected before any fetch, and skins_v3 is never created, as the
  // checks after the loop confirm.
  for (const std::string name : {"../x", "", ".", "..", "a/b", "a\\b", ".hidden", "x y", "a?b", "a%2Fb"}) {
    EXPECT_EQ(r.updater.DownloadSkin(name).outcome, SkinInstall::BadName) << name;
  }
  EXPECT_TRUE(r.source.fetched.empty());
  EXPECT_FALSE(fs::exists(r.base / "skins_v3"));
}

// The program folder may not be writable: a folder that cannot be made is
// a failed install, reported, never a crash. (A file where the skins'
// folder should be fails the same way for root, who may write anywhere.)
TEST(SkinDownload, FolderThatCannotBeMadeFailsCleanly) {
  Rig r;
  // A regular file named skins_v3 stops the folder from being made.
  test::WriteText(r.base / "skins_v3", "a file, not a folder");
  r.Offer("aqua;1\nnight;3", {{"aqua", 1}, {"night", 3}});
  EXPECT_EQ(r.updater.DownloadSkin("night").outcome, SkinInstall::NoFolder);
  const auto result = r.updater.InstallNewSkins();
  EXPECT_EQ(result.installed, 0);
  // Nothing is installed, so aqua and night are both new; both fail, giving 2.
  EXPECT_EQ(result.failed, 2);
  EXPECT_EQ(test::ReadFile(r.base / "skins_v3"), "a file, not a folder");

}

TEST(SkinDownload, ReadOnlyProgramFolderFailsCleanly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Rig r;
  r.Offer("night;3", {{"night", 3}});
  // Leaves the owner read and exec only, so nothing can be created in base. Rights are given back
  // before the checks, so the temporary folder can still be removed.
  fs::permissions(r.base.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto outcome = r.updater.DownloadSkin("night").outcome;
  fs::permissions(r.base.Path(), fs::perms::owner_all);
  EXPECT_EQ(outcome, SkinInstall::NoFolder);
  // NoFolder is reached before any archive is requested.
  EXPECT_TRUE(r.source.fetched.empty());
}

TEST(SkinInstall, NewThenChangedEachSkinOnce) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  Install(r.base.Path(), "night", 2);
  r.Offer("// skins\naqua;1\nnight;3\nblue;2\n", {{"aqua", 1}, {"night", 3}, {"blue", 2}});
  // blue is new. night (3 against 2) and blue (not installed) are both changed, giving 2.
  EXPECT_EQ(r.updater.CountNewSkins(), 1);
  EXPECT_EQ(r.updater.CountChangedSkins(), 2);

  const auto added = r.updater.InstallNewSkins();
  EXPECT_EQ(added.installed, 1);
  // Only the new skin is fetched; night waits for the changed round.
  EXPECT_EQ(r.source.fetched, (std::vector<std::string>{"blue"}));
  // The new skin is installed now: only night is still changed.
  EXPECT_EQ(r.updater.CountNewSkins(), 0);
  EXPECT_EQ(r.updater.CountChangedSkins(), 1);

  // Installed order: aqua, blue, night; the selection 2 is night.
  const auto changed = r.updater.InstallChangedSkins(2, false);
  EXPECT_EQ(changed.installed, 1);
  // Index 2 of the installed order is night, which this round installed.
  EXPECT_TRUE(changed.selectedUpdated);
  EXPECT_EQ(r.source.fetched, (std::vector<std::string>{"blue", "night"}));
  EXPECT_EQ(VersionOnDisk(r.base.Path(), "night"), 3);
  EXPECT_EQ(r.updater.CountChangedSkins(), 0);

  // Forced: every server skin again; the selection aqua is among them.
  r.source.fetched.clear();
  // The forced round fetches every listed skin in list order, whatever its version. Selection 0 is
  // aqua, so the selected skin is among them.
  const auto forced = r.updater.InstallChangedSkins(0, true);
  EXPECT_EQ(forced.installed, 3);
  EXPECT_TRUE(forced.selectedUpdated);
  EXPECT_EQ(r.source.fetched, (std::vector<std::string>{"aqua", "night", "blue"}));
  // A selection that is not updated, or out of range.
  EXPECT_FALSE(r.updater.InstallChangedSkins(1, false).selectedUpdated);
  // 99 is past the installed skins, so it reports false even though the forced round installs all
  // of them.
  EXPECT_FALSE(r.updater.InstallChangedSkins(99, true).selectedUpdated);
  EXPECT_GE(r.source.listFetches, 8) << "every call reads the list again";
}

TEST(SkinStartupCheck, AsksAboutNewThenChangedSkins) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  Install(r.base.Path(), "night", 2);
  // aqua is listed without an archive, but it is neither new nor changed, so it is never fetched.
  r.Offer("aqua;1\nnight;3\nblue;2\ngreen;1\n", {{"night", 3}, {"blue", 2}, {"green", 1}});
  r.boxes.answers = {MsgResult::Yes, MsgResult::Yes};
  r.updater.CheckAtStartup();
  const MessageBoxRequest expected[] = {
      {"2 개의 새로운 스킨이 있습니다.\n설치하시겠습니까?", "확인", MsgIcon::Question, MsgButtons::YesNo},
      {"2 개의 새로운 스킨을 설치했습니다.", "확인", MsgIcon::Information, MsgButtons::Ok},
      {"1 개의 변경된 스킨이 있습니다.\n설치하시겠습니까?", "확인", MsgIcon::Question, MsgButtons::YesNo},
      {"1 개의 변경된 스킨을 설치했습니다.", "확인", MsgIcon::Information, MsgButtons::Ok},
  };
  // The changed question counts 1, not 3, so it is counted after the new skins are installed; only
  // night is left.
  EXPECT_EQ(r.boxes.shown, std::vector<MessageBoxRequest>(std::begin(expected), std::end(expected)));
  // One re-enumeration after each round that installed something.
  EXPECT_EQ(r.reenumerated, 2);
  EXPECT_EQ(VersionOnDisk(r.base.Path(), "blue"), 2);
  EXPECT_EQ(VersionOnDisk(r.base.Path(), "green"), 1);
  EXPECT_EQ(VersionOnDisk(r.base.Path(), "night"), 3);
}

TEST(SkinStartupCheck, NoToNewSkinsCountsThemAsChanged) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  Install(r.base.Path(), "night", 2);
  r.Offer("night;3\nblue;2\n", {{"night", 3}, {"blue", 2}});
  r.boxes.answers = {MsgResult::No, MsgResult::No};
  r.updater.CheckAtStartup();
  // Declining the new skins leaves blue uninstalled, so the changed question counts it along with
  // night: 2.
  EXPECT_EQ(r.Texts(), (std::vector<std::string>{"1 개의 새로운 스킨이 있습니다.\n설치하시겠습니까?",
                                                 "2 개의 변경된 스킨이 있습니다.\n설치하시겠습니까?"}));
  EXPECT_TRUE(r.source.fetched.empty());
  EXPECT_EQ(r.reenumerated, 0);

  // Nothing to do: no box at all.
  Rig quiet;
  Install(quiet.base.Path(), "aqua", 1);
  quiet.Offer("aqua;1\n", {{"aqua", 1}});
  quiet.updater.CheckAtStartup();
  // With nothing new or changed, no box is shown at all.
  EXPECT_TRUE(quiet.boxes.shown.empty());
}

TEST(SkinStartupCheck, FailedDownloadsAreNotCountedAsInstalled) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  // red is listed but has no archive, so its download fails.
  r.Offer("blue;2\nred;1\n", {{"blue", 2}});  // red has no archive
  // After blue is installed, red is still uninstalled and so counts as changed; the second answer
  // declines that question.
  r.boxes.answers = {MsgResult::Yes, MsgResult::No};
  r.updater.CheckAtStartup();
  ASSERT_GE(r.boxes.shown.size(), 2u);
  // The report counts only successful installs: 1, although two were attempted.
  EXPECT_EQ(r.boxes.shown[1].text, "1 개의 새로운 스킨을 설치했습니다.");
  EXPECT_EQ(VersionOnDisk(r.base.Path(), "blue"), 2);
  EXPECT_FALSE(fs::exists(r.base / "skins_v3" / "red"));
}

TEST(SkinListUpdate, SaysWhenThereIsNothingAndReportsTheSelectedSkin) {
  Rig r;
  Install(r.base.Path(), "aqua", 1);
  Install(r.base.Path(), "night", 3);
  r.Offer("aqua;1\nnight;3\n", {});
  int refreshed = 0;
  // Nothing is new or changed, so the updater shows two information boxes, never refreshes and
  // returns false.
  EXPECT_FALSE(r.updater.UpdateFromList([] { return 1; }, [&] { ++refreshed; }));
  EXPECT_EQ(r.Texts(), (std::vector<std::string>{"새로운 스킨이 없습니다.", "변경된 스킨이 없습니다."}));
  EXPECT_EQ(r.boxes.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(r.boxes.shown[0].caption, "확인");
  EXPECT_EQ(refreshed, 0);

  // night changes on the server and is the list's selection.
  Rig u;
  Install(u.base.Path(), "aqua", 1);
  Install(u.base.Path(), "night", 2);
  u.Offer("aqua;1\nnight;3\nblue;1\n", {{"night", 3}, {"blue", 1}});
  u.boxes.answers = {MsgResult::Yes, MsgResult::Yes};
  int selectionAsked = 0;
  // After blue was installed the list is aqua, blue, night: night is row 2.
  EXPECT_TRUE(u.updater.UpdateFromList(
      [&] {
        ++selectionAsked;
        return 2;
      },
      [&] { ++refreshed; }));
  EXPECT_EQ(selectionAsked, 1);
  // The refresh runs once after each install round: 2.
  EXPECT_EQ(refreshed, 2);
  EXPECT_EQ(u.Texts(), (std::vector<std::string>{"1 개의 새로운 스킨이 있습니다.\n설치하시겠습니까?",
                                                 "1 개의 새로운 스킨을 설치했습니다.",
                                                 "1 개의 변경된 스킨이 있습니다.\n설치하시겠습니까?",
                                                 "1 개의 변경된 스킨을 설치했습니다."}));
  // A changed skin that is not the selection.
  Rig other;
  Install(other.base.Path(), "aqua", 1);
  Install(other.base.Path(), "night", 2);
  other.Offer("night;3\n", {{"night", 3}});
  other.boxes.answers = {MsgResult::Yes};
  // Selection 0 is aqua. night is updated on disk, but it is not the selection, so the result is
  // false.
  EXPECT_FALSE(other.updater.UpdateFromList([] { return 0; }, {}));
  EXPECT_EQ(VersionOnDisk(other.base.Path(), "night"), 3);
}

TEST(SkinRepair, DownloadsEverySkinOnceAndAsksForARestart) {
  Rig r;
  // Only night is installed; aqua, the default skin, is missing.
  Install(r.base.Path(), "night", 3);  // the default skin is gone
  r.Offer("aqua;1\nnight;3\nblue;2\n", {{"aqua", 1}, {"night", 3}, {"blue", 2}});
  r.updater.RepairSkins();
  // The new skins aqua and blue are fetched first, then the forced round fetches night. That gives
  // an order different from the list, each skin fetched once, and two re-enumerations.
  EXPECT_EQ(r.source.fetched, (std::vector<std::string>{"aqua", "blue", "night"}));
  ASSERT_EQ(r.boxes.shown.size(), 1u);
  EXPECT_EQ(r.boxes.shown[0], (MessageBoxRequest{"3 개의 스킨을 복구했습니다.\n\nBrio v3를 다시 시작해주세요.",
                                                 "확인", MsgIcon::Information, MsgButtons::Ok, 0, true}));
  EXPECT_EQ(r.reenumerated, 2);
  EXPECT_TRUE(BuildSkinCatalogue(r.base.Path())) << "the default skin is back";
  EXPECT_FALSE(fs::exists(r.base / "skins_v3" / "night" / "old.bmp")) << "night was replaced too";

  // Unreachable: nothing repaired, still the restart request.
  Rig offline;
  // A list that was never set counts as an unreachable server, yet repair still shows the restart
  // box with 0.
  offline.updater.RepairSkins();
  ASSERT_EQ(offline.boxes.shown.size(), 1u);
  EXPECT_EQ(offline.boxes.shown[0].text, "0 개의 스킨을 복구했습니다.\n\nBrio v3를 다시 시작해주세요.");
}

TEST(SkinUpdateTexts, CountFillsThePlaceholder) {
  // %d is replaced by the count; a text without it is returned unchanged.
  EXPECT_EQ(skinupdate::WithCount("%d 개", 12), "12 개");
  EXPECT_EQ(skinupdate::WithCount("없음", 3), "없음");
}

}  // namespace
}  // namespace brio
