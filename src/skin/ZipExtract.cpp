/*
 * Unpacks a zip archive into an existing folder using minizip's unzip API, walking the entries in
 * directory order. Each stored name is turned into a relative path by SafeEntryPath, and its kind
 * comes from KindOf. Header sizes, encryption and compression method are checked before the entry
 * is inflated in 64 KiB chunks into a file, with the real bytes counted against the limits.
 * UnzCloser, OpenEntry and UniqueFd close the archive, entry and file on every early return. The
 * first failure ends the walk, and files already written stay on disk.
 */
#include "skin/ZipExtract.h"

#include <unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace brio {
namespace {

struct UnzCloser {
  void operator()(void* archive) const { unzClose(archive); }
};
using UniqueUnz = std::unique_ptr<void, UnzCloser>;

// The entry opened for reading; closing it checks the CRC once all was read.
class OpenEntry {
 public:
  // Opens the current entry at construction; open_ records whether that worked, so the destructor
  // closes only what was opened.
  explicit OpenEntry(unzFile archive) : archive_(archive), open_(unzOpenCurrentFile(archive) == UNZ_OK) {}
  // On an early return the close result, including any checksum error, is discarded; only Close
  // reports it.
  ~OpenEntry() {
    if (open_) unzCloseCurrentFile(archive_);
  }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;
  bool IsOpen() const { return open_; }
  // UNZ_OK, or UNZ_CRCERROR when the data does not match its checksum.
  int Close() {
    // Cleared before closing so the destructor does not close the entry a second time.
    open_ = false;
    return unzCloseCurrentFile(archive_);
  }

 private:
  unzFile archive_;
  bool open_;
};

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  // Gives up ownership first so the destructor cannot close twice; a failing close is reported
  // because it can carry a write error that surfaced late.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Loops because write may take fewer bytes than asked, and retries on EINTR. Example: 65536 bytes,
// first write takes 40000, the next call is given the remaining 25536.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr unsigned kMadeByUnix = 3;
constexpr unsigned long kDosDirectory = 0x10;

// What the entry is, from the name and the attributes its maker recorded.
enum class EntryKind { File, Directory, Special };

EntryKind KindOf(const unz_file_info64& info, bool nameIsDirectory) {
  // The host system is the high byte of "version made by". For Unix makers the file mode sits in
  // the upper 16 bits of the external attributes. Example: 0x41ED0000 gives mode 040755, a
  // directory.
  const unsigned madeBy = static_cast<unsigned>(info.version >> 8) & 0xFFu;
  if (madeBy == kMadeByUnix) {
    const auto mode = static_cast<mode_t>((info.external_fa >> 16) & 0xFFFFu);
    const mode_t type = mode & S_IFMT;
    if (type == S_IFDIR) return EntryKind::Directory;
    // A type of 0 means no mode was recorded, so the trailing slash decides.
    if (type != 0 && type != S_IFREG) return EntryKind::Special;  // links, devices, pipes, sockets
  } else if (info.external_fa & kDosDirectory) {
    return EntryKind::Directory;
  }
  return nameIsDirectory ? EntryKind::Directory : EntryKind::File;
}

// Takes the result by value, keeping files and bytes counted so far, and adds the status and
// offending name.
ZipResult Fail(ZipResult result, ZipStatus status, std::string entry = {}) {
  result.status = status;
  result.entry = std::move(entry);
  return result;
}

}  // namespace

std::optional<std::filesystem::path> SafeEntryPath(std::string_view name, bool& isDirectory,
                                                   std::size_t maxNameBytes) {
  // Cleared first; it is set for a trailing slash even if the name is rejected later, so callers
  // read it only with a returned path.
  isDirectory = false;
  if (name.empty() || name.size() > maxNameBytes) return std::nullopt;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\') return std::nullopt;  // NUL, control bytes, backslashes
  }
  if (name.front() == '/') return std::nullopt;  // absolute
  // Only a leading "X:" is refused here; colons elsewhere pass.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return std::nullopt;  // a drive letter
  if (name.back() == '/') {
    isDirectory = true;
    name.remove_suffix(1);
    if (name.empty()) return std::nullopt;
  }
  std::filesystem::path path;
  std::size_t start = 0;
  // Splits on "/", and each part must be non-empty. Example: "skin/img/a.bmp" gives
  // skin/img/a.bmp, while "a//b" and "skin//" are refused for their empty part.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= std::string(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return path;
}

ZipResult ExtractZip(const std::filesystem::path& archivePath, const std::filesystem::path& target,
                     const ZipLimits& limits) {
  ZipResult result;
  UniqueUnz archive(unzOpen64(archivePath.c_str()));
  if (!archive) return Fail(result, ZipStatus::CannotOpen);
  unzFile zip = archive.get();

  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return Fail(result, ZipStatus::CannotOpen);
  // The header count is only a first check; entries are counted again while walking, since the
  // header can be wrong.
  if (global.number_entry > limits.maxEntries) return Fail(result, ZipStatus::TooManyEntries);
  // An archive with no entries is Ok with zero files.
  if (global.number_entry == 0) return result;

  std::vector<char> buffer(64 * 1024);
  std::size_t entries = 0;
  int at = unzGoToFirstFile(zip);
  for (; at == UNZ_OK; at = unzGoToNextFile(zip)) {
    if (++entries > limits.maxEntries) return Fail(result, ZipStatus::TooManyEntries);

    unz_file_info64 info{};
    // The first call learns the name length, and the second fills a buffer of exactly that size.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return Fail(result, ZipStatus::Damaged);
    std::string stored(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, stored.data(), static_cast<uLong>(stored.size()), nullptr, 0, nullptr,
                                0) != UNZ_OK)
      return Fail(result, ZipStatus::Damaged);

    bool nameIsDirectory = false;
    const auto relative = SafeEntryPath(stored, nameIsDirectory, limits.maxNameBytes);
    if (!relative) return Fail(result, ZipStatus::UnsafeName, stored);
    const EntryKind kind = KindOf(info, nameIsDirectory);
    if (kind == EntryKind::Special) return Fail(result, ZipStatus::SpecialEntry, stored);

    const std::filesystem::path destination = target / *relative;
    std::error_code error;
    if (kind == EntryKind::Directory) {
      std::filesystem::create_directories(destination, error);
      // Also refuses a path that already exists but is not a folder.
      if (error || !std::filesystem::is_directory(destination, error))
        return Fail(result, ZipStatus::WriteFailed, stored);
      continue;
    }
    // The attributes say file but the name ends in "/".
    if (nameIsDirectory) return Fail(result, ZipStatus::UnsafeName, stored);  // "x/" marked as a file

    // The headers' size is checked first, the real size while inflating.
    if (info.uncompressed_size > limits.maxEntryBytes) return Fail(result, ZipStatus::EntryTooLarge, stored);
    // Example: with a 128 MiB cap and 100 MiB written, an entry claiming 40 MiB is refused before
    // anything is opened.
    if (result.bytes + info.uncompressed_size > limits.maxTotalBytes) return Fail(result, ZipStatus::TooLarge, stored);
    // Bit 0 of the general-purpose flag marks encryption; method 0 is stored.
    if ((info.flag & 1u) != 0 || (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
      return Fail(result, ZipStatus::Damaged, stored);  // encrypted, or a method we cannot inflate

    // Parent folders are made here as well, since a folder entry may be missing or come after its
    // files.
    if (relative->has_parent_path()) {
      std::filesystem::create_directories(target / relative->parent_path(), error);
      if (error) return Fail(result, ZipStatus::WriteFailed, stored);
    }
    // The entry is opened before the file, so a failed open creates no empty file.
    OpenEntry entry(zip);
    if (!entry.IsOpen()) return Fail(result, ZipStatus::Damaged, stored);
    // O_NOFOLLOW refuses to write through a link at the last name part; O_TRUNC overwrites an
    // existing file.
    UniqueFd file(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.Get() < 0) return Fail(result, ZipStatus::WriteFailed, stored);

    std::uint64_t written = 0;
    for (;;) {
      const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n < 0) return Fail(result, ZipStatus::Damaged, stored);
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      // Counts the inflated bytes, so an understated header still stops at the cap; the partly
      // written file remains.
      if (written > limits.maxEntryBytes) return Fail(result, ZipStatus::EntryTooLarge, stored);
      if (result.bytes + written > limits.maxTotalBytes) return Fail(result, ZipStatus::TooLarge, stored);
      if (!WriteAll(file.Get(), buffer.data(), static_cast<std::size_t>(n)))
        return Fail(result, ZipStatus::WriteFailed, stored);
    }
    // Reached only after the whole entry was read, so a checksum mismatch is reported here as
    // Damaged.
    if (entry.Close() != UNZ_OK) return Fail(result, ZipStatus::Damaged, stored);
    if (!file.Close()) return Fail(result, ZipStatus::WriteFailed, stored);
    // Totals grow only once an entry is complete.
    result.bytes += written;
    ++result.files;
  }
  // A normal walk ends with UNZ_END_OF_LIST_OF_FILE; any other code means the directory could not
  // be read through.
  if (at != UNZ_END_OF_LIST_OF_FILE) return Fail(result, ZipStatus::Damaged);
  return result;
}

std::string_view ZipStatusText(ZipStatus status) {
  switch (status) {
    case ZipStatus::Ok: return "ok";
    case ZipStatus::CannotOpen: return "not a readable zip archive";
    case ZipStatus::Damaged: return "damaged entry";
    case ZipStatus::UnsafeName: return "unsafe entry name";
    case ZipStatus::SpecialEntry: return "link or special entry";
    case ZipStatus::TooManyEntries: return "too many entries";
    case ZipStatus::EntryTooLarge: return "entry too large";
    case ZipStatus::TooLarge: return "archive unpacks too large";
    case ZipStatus::WriteFailed: return "cannot write";
  }
  // Reached only for a value outside the enumeration.
  return "unknown";
}

}  // namespace brio
