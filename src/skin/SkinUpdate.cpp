/*
 * Compares the skins offered by a server list with the skin folders installed under the base
 * folder, and installs the new or newer ones after asking. The list is lines of a name and an
 * optional version after a semicolon. A skin counts as new when no installed folder has its name
 * in any letter case, and as changed when it is new or its version is higher. Every count and
 * install fetches the list and scans the folders again, and the entry points call Reenumerate
 * after installing so the catalogue sees the result. DownloadSkin fetches one archive into a
 * scratch folder, unpacks it and renames it into place.
 */
#include "skin/SkinUpdate.h"

#include "platform/Cp949.h"
#include "skin/SkinFormat.h"
#include "skin/SkinPaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace brio {
namespace {

namespace fs = std::filesystem;

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // Example: "  aqua;3\r" trims to "aqua;3"; text of only whitespace gives an empty view.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

const SkinEntry* FindInstalled(const std::vector<SkinEntry>& installed, std::string_view name) {
  for (const auto& entry : installed)
    if (SameNameNoCase(entry.name, name)) return &entry;
  return nullptr;
}

bool IsNew(const std::vector<SkinEntry>& installed, const ServerSkin& skin) {
  return FindInstalled(installed, skin.name) == nullptr;
}

bool IsChanged(const std::vector<SkinEntry>& installed, const ServerSkin& skin) {
  const SkinEntry* entry = FindInstalled(installed, skin.name);
  return entry == nullptr || entry->version < skin.version;
}

// A folder removed with everything in it when it goes out of scope.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& parent) {
    // mkdtemp replaces the XXXXXX in place and creates the folder with owner-only access; on
    // failure path_ stays empty and the destructor removes nothing.
    std::string pattern = (parent / ".skin-download-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

namespace skinupdate {
std::string WithCount(std::string_view text, int count) {
  std::string result(text);
  // Only the first %d is replaced: "%d skins" with 3 gives "3 skins"; text without %d comes back
  // unchanged.
  if (const auto at = result.find("%d"); at != std::string::npos) result.replace(at, 2, std::to_string(count));
  return result;
}
}  // namespace skinupdate

bool IsPlainSkinName(std::string_view name) {
  // The leading-dot rule rejects "." and "..". Bytes 0x80 and above pass, so non-ASCII names are
  // allowed, while spaces, control bytes and the listed punctuation are not.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
    if (std::string_view("/\\:;?#%\"<>|*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::vector<ServerSkin> ParseSkinList(std::string_view text) {
  std::vector<ServerSkin> skins;
  while (!text.empty() && skins.size() < kMaxServerSkins) {
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Only lines beginning with // before trimming are comments.
    if (raw.substr(0, 2) == "//") continue;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    const auto semicolon = line.find(';');
    ServerSkin skin;
    skin.name = std::string(Trim(line.substr(0, semicolon)));
    // Without a semicolon the version keeps ServerSkin's default.
    if (semicolon != std::string_view::npos) skin.version = CAtoi(line.substr(semicolon + 1));
    // Invalid names and case-insensitive repeats are dropped, with the first spelling kept;
    // kMaxServerSkins limits accepted skins, not lines read.
    if (!IsPlainSkinName(skin.name)) continue;
    const bool listed = std::any_of(skins.begin(), skins.end(),
                                    [&](const ServerSkin& s) { return SameNameNoCase(s.name, skin.name); });
    if (!listed) skins.push_back(std::move(skin));
  }
  return skins;
}

std::vector<SkinEntry> InstalledSkins(const fs::path& base) { return ListSkinFolders(base); }

SkinUpdater::SkinUpdater(Parts parts) : p_(std::move(parts)) {}

fs::path SkinUpdater::Base() const {
  if (p_.baseDir) return p_.baseDir();
  std::error_code error;
  auto dir = fs::current_path(error);
  // Without a baseDir callback the working directory is the base, or "." if it cannot be read.
  return error ? fs::path(".") : dir;
}

std::vector<ServerSkin> SkinUpdater::ServerList() {
  const auto text = p_.source.FetchList();
  return text ? ParseSkinList(*text) : std::vector<ServerSkin>{};
}

void SkinUpdater::Reenumerate() {
  if (p_.reenumerate) p_.reenumerate();
}

int SkinUpdater::CountNewSkins() {
  const auto installed = InstalledSkins(Base());
  const auto server = ServerList();
  return static_cast<int>(
      std::count_if(server.begin(), server.end(), [&](const ServerSkin& s) { return IsNew(installed, s); }));
}

int SkinUpdater::CountChangedSkins() {
  const auto installed = InstalledSkins(Base());
  const auto server = ServerList();
  // IsChanged also holds for skins not installed, so this count includes the new ones.
  return static_cast<int>(
      std::count_if(server.begin(), server.end(), [&](const ServerSkin& s) { return IsChanged(installed, s); }));
}

InstallResult SkinUpdater::InstallNewSkins() {
  InstallResult result;
  const auto installed = InstalledSkins(Base());
  for (const auto& skin : ServerList()) {
    if (!IsNew(installed, skin)) continue;
    if (DownloadSkin(skin.name).Ok()) {
      ++result.installed;
    } else {
      ++result.failed;
    }
  }
  return result;
}

InstallResult SkinUpdater::InstallChangedSkins(int selected, bool force) {
  InstallResult result;
  const auto installed = InstalledSkins(Base());
  // `selected` indexes the freshly scanned installed folders; an out-of-range index leaves
  // selectedName empty and selectedUpdated false.
  const std::string selectedName =
      selected >= 0 && static_cast<std::size_t>(selected) < installed.size()
          ? installed[static_cast<std::size_t>(selected)].name
          : std::string();
  for (const auto& skin : ServerList()) {
    // force downloads every listed skin regardless of version.
    if (!force && !IsChanged(installed, skin)) continue;
    if (DownloadSkin(skin.name).Ok()) {
      ++result.installed;
      if (!selectedName.empty() && SameNameNoCase(skin.name, selectedName)) result.selectedUpdated = true;
    } else {
      ++result.failed;
    }
  }
  return result;
}

DownloadResult SkinUpdater::DownloadSkin(const std::string& name) {
  DownloadResult result;
  const auto fail = [&result](SkinInstall outcome) {
    result.outcome = outcome;
    return result;
  };
  if (!IsPlainSkinName(name)) return fail(SkinInstall::BadName);

  const fs::path base = Base();
  // The skins' root is found in any letter case and created when missing.
  const fs::path root = FindEntryNoCase(base, kSkinRoot).value_or(base / std::string(kSkinRoot));
  std::error_code error;
  fs::create_directories(root, error);
  if (error || !fs::is_directory(root, error)) return fail(SkinInstall::NoFolder);

  // Downloaded and unpacked beside the skins' folder (so that the finished
  // skin moves into place by a rename), never inside it, where a leftover
  // would be listed as a skin.
  ScratchFolder scratch(root.parent_path());
  if (scratch.Path().empty()) return fail(SkinInstall::NoFolder);
  const fs::path archive = scratch.Path() / (name + ".zip");
  if (!p_.source.FetchArchive(name, archive)) return fail(SkinInstall::DownloadFailed);

  const fs::path unpacked = scratch.Path() / "skin";
  if (!fs::create_directory(unpacked, error) || error) return fail(SkinInstall::NoFolder);
  result.unpack = ExtractZip(archive, unpacked, p_.limits);
  if (!result.unpack.Ok()) return fail(SkinInstall::BadArchive);
  if (!ReadableFile(unpacked, name + ".ini")) return fail(SkinInstall::NotASkin);
  ::chmod(unpacked.c_str(), 0755);

  // The installed folder, in whatever letter case it has, is swapped for
  // the new one; it comes back when the new one cannot take its place.
  const fs::path target = FindEntryNoCase(root, name).value_or(root / name);
  const fs::path previous = scratch.Path() / "previous";
  // Uses symlink_status so a dangling link at the target still counts as present and is moved
  // aside.
  const bool replacing = fs::exists(fs::symlink_status(target, error));
  if (replacing) {
    // The old folder goes into the scratch folder and is deleted with it once the new one is in
    // place.
    fs::rename(target, previous, error);
    if (error) return fail(SkinInstall::SwapFailed);
  }
  fs::rename(unpacked, target, error);
  if (error) {
    std::error_code restoreError;
    if (replacing) fs::rename(previous, target, restoreError);
    return fail(SkinInstall::SwapFailed);
  }
  return result;
}

MsgResult SkinUpdater::Ask(std::string_view text, int count) {
  return p_.boxes.Show({skinupdate::WithCount(text, count), std::string(skinupdate::kCaption), MsgIcon::Question,
                        MsgButtons::YesNo});
}

void SkinUpdater::Tell(std::string_view text, int count) {
  p_.boxes.Show({skinupdate::WithCount(text, count), std::string(skinupdate::kCaption), MsgIcon::Information,
                 MsgButtons::Ok});
}

void SkinUpdater::CheckAtStartup() {
  using namespace skinupdate;
  if (const int n = CountNewSkins(); n > 0 && Ask(kNewQuestion, n) == MsgResult::Yes) {
    Tell(kNewInstalled, InstallNewSkins().installed);
    Reenumerate();
  }
  const int m = CountChangedSkins();
  // Counted after the new-skin step, so skins just installed are no longer counted here; declined
  // new skins are counted again as changed.
  if (m == 0 || Ask(kChangedQuestion, m) != MsgResult::Yes) return;
  Tell(kChangedInstalled, InstallChangedSkins(0, false).installed);
  Reenumerate();
}

bool SkinUpdater::UpdateFromList(const std::function<int()>& selection, const std::function<void()>& refresh) {
  using namespace skinupdate;
  // From the list, every check reports its result, even when there is nothing to install.
  if (const int n = CountNewSkins(); n == 0) {
    Tell(kNoNew, 0);
  } else if (Ask(kNewQuestion, n) == MsgResult::Yes) {
    Tell(kNewInstalled, InstallNewSkins().installed);
    Reenumerate();
    // refresh runs after Reenumerate, so the list refills from the updated catalogue.
    if (refresh) refresh();
  }
  const int m = CountChangedSkins();
  if (m == 0) {
    Tell(kNoChanged, 0);
    return false;
  }
  if (Ask(kChangedQuestion, m) != MsgResult::Yes) return false;
  const InstallResult changed = InstallChangedSkins(selection ? selection() : 0, false);
  Tell(kChangedInstalled, changed.installed);
  Reenumerate();
  if (refresh) refresh();
  // True only when the skin at the list's selection downloaded successfully.
  return changed.selectedUpdated;
}

void SkinUpdater::RepairSkins() {
  // The missing skins first, then every server skin again, except those
  // just fetched: each skin is downloaded once and counted once.
  const auto before = InstalledSkins(Base());
  const int added = InstallNewSkins().installed;
  Reenumerate();
  const auto after = InstalledSkins(Base());
  int replaced = 0;
  for (const auto& skin : ServerList()) {
    // Example: with server skins a, b and c and only a installed, b and c are installed first
    // (added 2) and skipped here, a is downloaded again (replaced 1), and the box reports 3. A
    // skin whose first download failed is still missing and is tried once more here.
    if (IsNew(before, skin) && !IsNew(after, skin)) continue;  // installed a moment ago
    if (DownloadSkin(skin.name).Ok()) ++replaced;
  }
  Reenumerate();
  p_.boxes.Show({skinupdate::WithCount(skinupdate::kRepaired, added + replaced), std::string(skinupdate::kCaption),
                 MsgIcon::Information, MsgButtons::Ok, 0, true});
}

}  // namespace brio
