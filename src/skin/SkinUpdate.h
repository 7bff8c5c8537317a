// Keeping the installed skins in step with the skins the content server
// offers: the server's skin list, the counts of new and changed skins, their
// download and unpacking, the start-up check with its questions, the update
// from the skin list and the repair of a damaged installation.
//
// Nothing is kept between calls: every count and install fetches the list
// again and reads the installed skins from disk again.
//
// A skin is downloaded into a temporary folder beside the skins and unpacked
// there; only a complete archive that unpacks cleanly and holds the skin's
// INI file replaces the installed folder, so a failed download never damages
// a working skin. A skin folder that cannot be made or written (a read-only
// program folder) is a failed install, counted as not installed.
#pragma once

#include "platform/MessageBox.h"
#include "skin/SkinCatalogue.h"
#include "skin/SkinWindow.h"
#include "skin/ZipExtract.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

inline constexpr std::string_view kSkinListObject = "/image/skin_download_v3/skin_download.html";
inline constexpr std::string_view kSkinArchiveFolder = "/image/skin_download_v3/";

// The texts of the skin update's message boxes (Korean only).
namespace skinupdate {
inline constexpr std::string_view kCaption = "확인";
inline constexpr std::string_view kNewQuestion = "%d 개의 새로운 스킨이 있습니다.\n설치하시겠습니까?";
inline constexpr std::string_view kNewInstalled = "%d 개의 새로운 스킨을 설치했습니다.";
inline constexpr std::string_view kChangedQuestion = "%d 개의 변경된 스킨이 있습니다.\n설치하시겠습니까?";
inline constexpr std::string_view kChangedInstalled = "%d 개의 변경된 스킨을 설치했습니다.";
inline constexpr std::string_view kNoNew = "새로운 스킨이 없습니다.";
inline constexpr std::string_view kNoChanged = "변경된 스킨이 없습니다.";
inline constexpr std::string_view kRepaired = "%d 개의 스킨을 복구했습니다.\n\nBrio v3를 다시 시작해주세요.";
// The text with its one "%d" replaced by the number.
std::string WithCount(std::string_view text, int count);
}  // namespace skinupdate

// Where the skins come from: the content server, or a fake in tests.
class SkinSource {
 public:
  virtual ~SkinSource() = default;
  // The skin list as UTF-8 text; none when the server cannot be reached or
  // has no list.
  virtual std::optional<std::string> FetchList() = 0;
  // Writes the archive of the skin folder `name` to `file` (created or
  // truncated); true only when the whole archive arrived.
  virtual bool FetchArchive(const std::string& name, const std::filesystem::path& file) = 0;
};

struct ServerSkin {
  std::string name;
  std::int32_t version = 1;
  bool operator==(const ServerSkin&) const = default;
};

// At most this many skins are read from a list; the rest is ignored.
inline constexpr std::size_t kMaxServerSkins = 64;

// One skin per line: the folder name, optionally ";" and a decimal version
// (none means 1). Lines starting with "//" are skipped, the others trimmed;
// lines whose name is not a plain folder name are skipped, and a name listed
// again (letter case aside) counts once, as first listed.
std::vector<ServerSkin> ParseSkinList(std::string_view text);

// A folder name a skin may have: not empty, not "." or "..", no path
// separators, drive colons, control bytes, spaces or URL specials, not
// hidden, at most 100 bytes.
bool IsPlainSkinName(std::string_view name);

// The installed skins as they are on disk: the default skin first (when its
// folder exists), then every other folder in the catalogue's order, without
// the catalogue's limit of 20; title and version from each INI file.
std::vector<SkinEntry> InstalledSkins(const std::filesystem::path& base);

enum class SkinInstall { Installed, BadName, NoFolder, DownloadFailed, BadArchive, NotASkin, SwapFailed };

struct DownloadResult {
  SkinInstall outcome = SkinInstall::Installed;
  ZipResult unpack;  // when the archive was unpacked
  bool Ok() const { return outcome == SkinInstall::Installed; }
};

struct InstallResult {
  int installed = 0;       // skins installed
  int failed = 0;          // skins that were due but did not install
  bool selectedUpdated = false;
};

class SkinUpdater final : public SkinRepairPort {
 public:
  struct Parts {
    SkinSource& source;
    MessageBoxes& boxes;
    // The program folder; the skins are in its "skins_v3".
    std::function<std::filesystem::path()> baseDir;
    // The installed skins changed: the owner of the catalogue reads it again.
    std::function<void()> reenumerate;
    ZipLimits limits = {};
  };
  explicit SkinUpdater(Parts parts);

  // Server skins whose folder (letter case aside) is not installed.
  int CountNewSkins();
  // Server skins not installed, or installed with a lower version.
  int CountChangedSkins();
  // Downloads every server skin that is not installed.
  InstallResult InstallNewSkins();
  // Downloads every server skin not installed or installed with a lower
  // version; with `force`, every server skin. `selected` is an index into
  // the installed skins as InstalledSkins lists them (the catalogue's order).
  InstallResult InstallChangedSkins(int selected, bool force);
  // Downloads and unpacks one skin, replacing its folder only on success.
  DownloadResult DownloadSkin(const std::string& name);

  // The start-up check: questions about new, then changed skins.
  void CheckAtStartup();
  // The skin list's update button: as the start-up check, with a message
  // when there is nothing to install. `selection` gives the list's current
  // selection (asked before the changed skins are installed), `refresh`
  // refills and redraws the list after an install. True when the selected
  // skin was replaced (the caller applies it again).
  bool UpdateFromList(const std::function<int()>& selection, const std::function<void()>& refresh);
  // Downloads the new skins and then every server skin again, and asks for
  // a restart; the caller ends the program.
  void RepairSkins() override;

 private:
  std::filesystem::path Base() const;
  std::vector<ServerSkin> ServerList();
  void Reenumerate();
  MsgResult Ask(std::string_view text, int count);
  void Tell(std::string_view text, int count);

  Parts p_;
};

}  // namespace brio
