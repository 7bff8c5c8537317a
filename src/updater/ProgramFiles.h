// The player's files in the program folder during an update.
//
// The new player is written as "brio_v3~", synced and made executable; the
// old one stays reachable as "brio_v3_" through a hard link; then "brio_v3~"
// is renamed over "brio_v3" in one step and the folder is synced. At no
// moment is there no "brio_v3": a run cut off anywhere leaves the old or the
// new player in place, and the next run's Recover() removes what is left over.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace brio::updater {

// The moments of an update, reported to a test hook just after each.
enum class UpdateStep {
  DownloadCreated,  // "brio_v3~" created, empty
  BlockWritten,     // one more block of the download written
  DownloadSealed,   // "brio_v3~" complete, synced and executable
  OldKept,          // "brio_v3_" links the old player
  NewMovedIn,       // "brio_v3~" renamed over "brio_v3"
  FolderSynced,     // the folder's entries are on disk
  LeftoversRemoved, // "brio_v3~" and "brio_v3_" deleted
};
using StepHook = std::function<void(UpdateStep)>;

// "brio_v3~" being written: never more bytes than announced.
class DownloadFile {
 public:
  DownloadFile(std::filesystem::path path, long long announced);
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Writes the part of the block that fits the announced length. False when
  // the disk refused it.
  bool Write(const char* data, std::size_t size);
  long long Written() const { return written_; }
  // Makes the file executable (0755), syncs and closes it. False on any failure.
  bool Seal();

 private:
  std::filesystem::path path_;
  long long announced_;
  long long written_ = 0;
  int fd_ = -1;
};

class ProgramFiles {
 public:
  explicit ProgramFiles(std::filesystem::path folder, StepHook hook = {});

  std::filesystem::path Player() const;
  std::filesystem::path Download() const;
  std::filesystem::path Previous() const;

  // Repairs what an interrupted run left: puts "brio_v3_" back when
  // "brio_v3" is missing, then deletes a stale "brio_v3~" and "brio_v3_".
  void Recover();

  // Puts the sealed download in place of the player. True when the new
  // player is "brio_v3" now; false leaves (or puts back) the old one.
  bool Swap();

  // Deletes "brio_v3~" and "brio_v3_"; missing files are no error.
  void RemoveLeftovers();

  void Report(UpdateStep step) const {
    if (hook_) hook_(step);
  }

 private:
  void SyncFolder() const;

  std::filesystem::path folder_;
  StepHook hook_;
};

}  // namespace brio::updater
