// Zip archives made byte by byte for the tests: any entry name (NUL bytes,
// backslashes, "..", absolute), any recorded attributes (symbolic links,
// directories), stored or deflated data, and sizes in the headers that lie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brio::test {

struct ZipEntry {
  std::string name;  // as stored, bytes unchanged
  std::string data;
  bool deflate = false;
  // The maker's system (3 = Unix) and the Unix mode in the attributes.
  std::uint16_t madeBy = (3 << 8) | 20;
  std::uint32_t externalAttributes = 0100644u << 16;
  // Written into both headers instead of the real uncompressed size.
  std::optional<std::uint32_t> claimedSize;

  static ZipEntry File(std::string name, std::string data, bool deflate = false) {
    ZipEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    e.deflate = deflate;
    return e;
  }
  static ZipEntry Directory(std::string name) {
    ZipEntry e;
    e.name = std::move(name);
    e.externalAttributes = (040755u << 16) | 0x10u;
    return e;
  }
  static ZipEntry Symlink(std::string name, std::string target) {
    ZipEntry e;
    e.name = std::move(name);
    e.data = std::move(target);
    e.externalAttributes = 0120777u << 16;
    return e;
  }
};

std::string MakeZip(const std::vector<ZipEntry>& entries);
void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

}  // namespace brio::test
