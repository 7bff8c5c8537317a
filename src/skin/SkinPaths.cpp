/*
 * Resolves skin file names on a case-sensitive file system the way a case-insensitive one would:
 * the exact path first, then a scan of the folder.
 */
#include "skin/SkinPaths.h"

#include <fstream>
#include <system_error>

namespace brio {

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A–Z are folded; bytes of multibyte names must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::filesystem::path> FindEntryNoCase(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  const auto exact = dir / std::filesystem::path(std::string(name));
  if (std::filesystem::exists(exact, ec)) return exact;
  std::filesystem::directory_iterator it(dir, ec);
  // Errors stop the scan instead of throwing; among several case variants the first in directory
  // order wins, and the file system decides that order.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (SameNameNoCase(it->path().filename().string(), name)) return it->path();
  return std::nullopt;
}

std::optional<std::filesystem::path> ReadableFile(const std::filesystem::path& dir, std::string_view name) {
  auto found = FindEntryNoCase(dir, name);
  std::error_code ec;
  if (!found || !std::filesystem::is_regular_file(*found, ec)) return std::nullopt;
  if (!std::ifstream(*found, std::ios::binary)) return std::nullopt;
  return found;
}

}  // namespace brio
