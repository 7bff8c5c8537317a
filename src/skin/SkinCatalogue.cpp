/*
 * Builds the list of installed skins. The default skin comes first, found by name in any letter
 * case; the other subdirectories of the skin root follow, sorted by lowercased name. ReadEntry
 * takes each skin's title and version from its INI file. BuildSkinCatalogue needs the default
 * skin's INI file and stops at kMaxSkins entries. ListSkinFolders needs only the default skin's
 * folder and has no limit. SelectSavedSkin resets the stored index and name to the default unless
 * the stored name is the entry at the stored index.
 */
#include "skin/SkinCatalogue.h"

#include "skin/IniFile.h"
#include "skin/SkinFormat.h"
#include "skin/SkinPaths.h"

#include <algorithm>
#include <system_error>

namespace brio {
namespace {

// Only ASCII A to Z is folded; other bytes, such as UTF-8 sequences, are left as they are.
std::string LowerAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Title and version of a skin folder; a missing INI file gives the defaults.
SkinEntry ReadEntry(const std::filesystem::path& folder, const std::string& name) {
  // A skin without an INI file keeps title kUntitledSkin and version 1.
  SkinEntry entry{name, std::string(kUntitledSkin), 1, {}};
  if (const auto ini = ReadableFile(folder, name + ".ini")) {
    const auto general = ReadGeneral(IniFile::Load(*ini));
    entry.title = general.title;
    entry.version = general.version;
  }
  return entry;
}

// The skin folders below `root` other than the default skin's, listed in the
// order of their names, letter case aside, as the skins' home system
// enumerates them; the order keeps stored indexes meaningful.
std::vector<std::filesystem::path> OtherSkinFolders(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  // An unreadable root, or an error while iterating, ends the list early without throwing.
  std::filesystem::directory_iterator it(root, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read counts as not a directory and is skipped.
    if (!it->is_directory(typeError)) continue;
    const auto name = it->path().filename().string();
    if (name == "." || name == ".." || SameNameNoCase(name, kDefaultSkin)) continue;
    folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
    const auto la = LowerAscii(a.filename().string()), lb = LowerAscii(b.filename().string());
    // Names equal apart from case are ordered by their raw bytes, so the order stays fixed: "Blue"
    // sorts before "blue" because 'B' < 'b'.
    return la != lb ? la < lb : a.filename().string() < b.filename().string();
  });
  return folders;
}

}  // namespace

std::filesystem::path SkinCatalogue::Root() const {
  return FindEntryNoCase(base, kSkinRoot).value_or(base / std::string(kSkinRoot));
}

std::filesystem::path SkinCatalogue::Folder(const std::string& name) const {
  const auto root = Root();
  return FindEntryNoCase(root, name).value_or(root / name);
}

std::optional<SkinCatalogue> BuildSkinCatalogue(const std::filesystem::path& base) {
  SkinCatalogue catalogue{base, {}};
  const auto root = catalogue.Root();
  // The default skin, in whatever letter case its folder and INI file have.
  const std::string aqua(kDefaultSkin);
  const auto aquaFolder = catalogue.Folder(aqua);
  if (!ReadableFile(aquaFolder, aqua + ".ini")) return std::nullopt;
  catalogue.entries.push_back(ReadEntry(aquaFolder, aqua));

  for (const auto& folder : OtherSkinFolders(root)) {
    // The default skin counts toward kMaxSkins, so at most kMaxSkins - 1 other folders are listed.
    if (catalogue.entries.size() == kMaxSkins) break;
    catalogue.entries.push_back(ReadEntry(folder, folder.filename().string()));
  }
  return catalogue;
}

std::vector<SkinEntry> ListSkinFolders(const std::filesystem::path& base) {
  const SkinCatalogue layout{base, {}};
  const auto root = layout.Root();
  std::vector<SkinEntry> skins;
  const std::string aqua(kDefaultSkin);
  std::error_code error;
  // Here the default skin is listed when its folder exists, even without its INI file.
  if (const auto folder = FindEntryNoCase(root, aqua); folder && std::filesystem::is_directory(*folder, error)) {
    skins.push_back(ReadEntry(*folder, aqua));
  }
  for (const auto& folder : OtherSkinFolders(root)) skins.push_back(ReadEntry(folder, folder.filename().string()));
  return skins;
}

void SelectSavedSkin(const SkinCatalogue& catalogue, Settings& settings) {
  const auto index = settings.skinIndex;
  // The stored skin is kept only when its index is in range and the entry there has the stored
  // name, in any letter case.
  if (index >= 0 && static_cast<std::size_t>(index) < catalogue.entries.size() &&
      SameNameNoCase(catalogue.entries[static_cast<std::size_t>(index)].name, settings.skinName)) {
    return;
  }
  settings.skinIndex = 0;
  settings.skinName = std::string(kDefaultSkin);
}

}  // namespace brio
