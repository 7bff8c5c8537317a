/*
 * Builds the skins' list file and per-skin zip archives from the subfolders of one folder.
 * ListFile and Archive both pick folders through SkinFolders, so only a folder that can be listed
 * can be archived. Archive zips the chosen folder into a temporary file with minizip, reads the
 * bytes back and keeps them in a map under a mutex. After a success, each skin is zipped at most
 * once per run.
 */
#include "SkinArchive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/Cp949.h"

namespace demo {
namespace fs = std::filesystem;
namespace {

// Gives an empty string when the file cannot be opened, since the stream then yields no bytes.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Tracks whether the last section header seen was [General], matched case-insensitively. The first
// Version key inside it wins, and lines before any header are ignored.
int SkinVersion(const fs::path& skin) {
  const std::string name = skin.filename().string();
  std::istringstream ini(ReadAll(skin / (name + ".ini")));
  bool general = false;
  for (std::string line; std::getline(ini, line);) {
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      general = Lower(line) == "[general]";
    } else if (general) {
      const auto equals = line.find('=');
      if (equals != std::string::npos && Lower(Trim(line.substr(0, equals))) == "version")
        return brio::CAtoi(line.substr(equals + 1));
    }
  }
  return 1;
}

// A folder that cannot be read gives an empty list. Hidden folders and names holding ';', CR or LF
// are skipped, since such a name would break a "name;version" CRLF line. Sorting keeps the order
// stable.
std::vector<fs::path> SkinFolders(const fs::path& folder) {
  std::vector<fs::path> skins;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(error) && !name.empty() && name.front() != '.' &&
        name.find_first_of(";\r\n") == std::string::npos)
      skins.push_back(entry.path());
  }
  std::sort(skins.begin(), skins.end());
  return skins;
}

struct ZipCloser {
  void operator()(void* zip) const { zipClose(zip, nullptr); }
};

// A temporary file removed when it goes out of scope.
class TempFile {
 public:
  // mkstemp fills in the XXXXXX and creates the file. Only the path is kept, and it stays empty on
  // failure, which Archive checks.
  TempFile() {
    std::string pattern = (fs::temp_directory_path() / "brio-demo-skin-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      close(fd);
      path_ = pattern;
    }
  }
  ~TempFile() {
    std::error_code error;
    if (!path_.empty()) fs::remove(path_, error);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

bool ZipFolder(const fs::path& skin, const fs::path& target) {
  std::unique_ptr<void, ZipCloser> zip(zipOpen64(target.c_str(), APPEND_STATUS_CREATE));
  if (!zip) return false;
  std::error_code error;
  std::vector<fs::path> files;
  // is_regular_file follows links, so the is_symlink test is what keeps linked files out. The sort
  // fixes the entry order.
  for (auto it = fs::recursive_directory_iterator(skin, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_regular_file(error) && !it->is_symlink(error)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = fs::relative(file, skin, error).generic_string();
    if (error || name.empty()) return false;
    const std::string data = ReadAll(file);
    zip_fileinfo info{};
    // The entry's date: the file's modification time (local time, as zip keeps it).
    const auto modified = std::chrono::file_clock::to_sys(fs::last_write_time(file, error));
    const std::time_t seconds = error ? std::time(nullptr) : std::chrono::system_clock::to_time_t(modified);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0. The year is made full here, while the
    // month is passed on 0-based.
    info.tmz_date = {static_cast<uInt>(local.tm_sec), static_cast<uInt>(local.tm_min), static_cast<uInt>(local.tm_hour),
                     static_cast<uInt>(local.tm_mday), static_cast<uInt>(local.tm_mon),
                     static_cast<uInt>(local.tm_year + 1900)};
    if (zipOpenNewFileInZip64(zip.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
      return false;
    const bool written = zipWriteInFileInZip(zip.get(), data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    // The entry is closed even after a failed write, and only then is the failure reported. On
    // every early return, the deleter closes the partial archive.
    if (zipCloseFileInZip(zip.get()) != ZIP_OK || !written) return false;
  }
  // release() hands the handle to this final close, so its result is checked and the deleter
  // cannot close it a second time.
  return zipClose(zip.release(), nullptr) == ZIP_OK;
}

}  // namespace

SkinArchive::SkinArchive(fs::path folder) : folder_(std::move(folder)) {}

std::string SkinArchive::ListFile() const {
  std::string list = "// Brio demo broadcaster skins\r\n";
  if (folder_.empty()) return list;
  for (const auto& skin : SkinFolders(folder_))
    list += skin.filename().string() + ";" + std::to_string(SkinVersion(skin)) + "\r\n";
  return list;
}

std::optional<std::string> SkinArchive::Archive(const std::string& name) {
  if (folder_.empty()) return std::nullopt;
  // The lock covers the whole build, so two requests for one skin zip it once. A failed build is
  // not cached and is tried again on the next request.
  const std::lock_guard lock(mutex_);
  if (const auto cached = archives_.find(name); cached != archives_.end()) return cached->second;
  for (const auto& skin : SkinFolders(folder_)) {
    if (skin.filename().string() != name) continue;  // only listed folders, never a path
    TempFile temp;
    if (temp.Path().empty() || !ZipFolder(skin, temp.Path())) return std::nullopt;
    return archives_[name] = ReadAll(temp.Path());
  }
  return std::nullopt;
}

}  // namespace demo
