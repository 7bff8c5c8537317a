// The installed skins: one folder each under the program folder's
// "skins_v3". Entry 0 is always the default skin "aqua"; the others follow
// in name order (case-insensitive), "." and ".." and files skipped. The
// catalogue holds 20 entries: further folders are not listed.
#pragma once

#include "app/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brio {

inline constexpr std::size_t kMaxSkins = 20;

struct SkinEntry {
  std::string name;   // the folder's name (UTF-8)
  std::string title;  // [General] "Title"
  std::int32_t version = 1;
  std::string serverDir;  // filled when the skin is loaded
};

struct SkinCatalogue {
  std::filesystem::path base;  // the program folder
  std::vector<SkinEntry> entries;

  std::filesystem::path Root() const;
  // The skin's folder as it exists on disk (any letter case), else the plain path.
  std::filesystem::path Folder(const std::string& name) const;
};

// None when the default skin's INI file cannot be opened.
std::optional<SkinCatalogue> BuildSkinCatalogue(const std::filesystem::path& base);

// Every skin on disk below the program folder, without the catalogue's limit:
// the default skin first when its folder exists, then the other folders in
// the catalogue's order (by name, letter case aside).
std::vector<SkinEntry> ListSkinFolders(const std::filesystem::path& base);

// The persisted skin must be the catalogue entry at the persisted index
// (names compared case-insensitively); otherwise index 0, "aqua".
void SelectSavedSkin(const SkinCatalogue& catalogue, Settings& settings);

}  // namespace brio
