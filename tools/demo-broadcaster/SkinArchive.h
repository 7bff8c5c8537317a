// The skins offered for download: the list file and one zip archive per skin
// folder, built on first request and kept.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

class SkinArchive {
 public:
  explicit SkinArchive(std::filesystem::path folder);

  // "name;version" lines (UTF-8) for every skin folder, the version read from
  // the skin's "<name>.ini", section General, key Version (1 when missing).
  std::string ListFile() const;
  // The zip archive of one listed skin, its files relative to the skin folder.
  std::optional<std::string> Archive(const std::string& name);

 private:
  std::filesystem::path folder_;
  std::mutex mutex_;
  std::map<std::string, std::string> archives_;
};

}  // namespace demo
