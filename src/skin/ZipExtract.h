// Unpacking a skin archive into a folder, safely: an archive from the network
// is untrusted. Every entry name is checked before anything is written (no
// "..", no absolute names, no backslashes, no drive letters, no NUL bytes),
// symbolic links and other special entries are refused, and the number of
// entries and the bytes each entry and the whole archive unpack to are capped
// (counted while inflating, whatever the archive's headers claim).
//
// Names are used as stored, letter case included; folders are made as
// needed and existing files are overwritten. An archive that breaks any rule
// is refused as a whole: callers unpack into a fresh folder and keep it only
// when the result is Ok.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brio {

struct ZipLimits {
  std::size_t maxEntries = 2048;
  std::uint64_t maxEntryBytes = 32ull * 1024 * 1024;
  std::uint64_t maxTotalBytes = 128ull * 1024 * 1024;
  std::size_t maxNameBytes = 512;
};

enum class ZipStatus {
  Ok,
  CannotOpen,     // missing, not a zip archive, or its directory is cut off
  Damaged,        // an entry cannot be read or inflated, or its checksum fails
  UnsafeName,     // a name that would leave the folder, or a name we do not write
  SpecialEntry,   // a symbolic link, device or other non-file entry
  TooManyEntries,
  EntryTooLarge,
  TooLarge,       // the whole archive unpacks to more than the cap
  WriteFailed,    // a folder or file could not be made or written
};

struct ZipResult {
  ZipStatus status = ZipStatus::Ok;
  std::string entry;  // the entry the failure is about (as stored), if any
  std::size_t files = 0;  // files written
  std::uint64_t bytes = 0;  // bytes written

  bool Ok() const { return status == ZipStatus::Ok; }
};

// The entry name as a relative path below the target folder, or none when it
// is not acceptable. `isDirectory` is set for names ending in "/".
std::optional<std::filesystem::path> SafeEntryPath(std::string_view name, bool& isDirectory,
                                                   std::size_t maxNameBytes = ZipLimits{}.maxNameBytes);

// Unpacks every entry of `archive` into `target` (which must exist).
ZipResult ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target,
                     const ZipLimits& limits = {});

// A short English description, for diagnostics and test output.
std::string_view ZipStatusText(ZipStatus status);

}  // namespace brio
