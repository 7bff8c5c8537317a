// File names in skins compare case-insensitively, as on the system skins are
// made on: "CH1_N.bmp" is found as "ch1_n.bmp" too. The exact spelling wins
// when it exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace brio {

bool SameNameNoCase(std::string_view a, std::string_view b);

// `dir` / `name` as it exists on disk (exact spelling first), or none.
std::optional<std::filesystem::path> FindEntryNoCase(const std::filesystem::path& dir, std::string_view name);

// The file `name` in `dir` exists as a regular file and opens for reading.
std::optional<std::filesystem::path> ReadableFile(const std::filesystem::path& dir, std::string_view name);

}  // namespace brio
