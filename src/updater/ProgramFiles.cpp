/*
 * Writes the download with bounded writes and seals it. The player is then replaced by
 * hard-linking it under the previous name and renaming the download over it, with the folder
 * synced after the entries change. Recover and RemoveLeftovers clear what an interrupted run left,
 * and Report hands each step to the optional hook.
 */
#include "updater/ProgramFiles.h"

#include "updater/UpdaterIds.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brio::updater {
namespace fs = std::filesystem;

namespace {

// A descriptor closed when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool Exists(const fs::path& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling symlink still counts as present.
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

// O_NOFOLLOW refuses a symlink at this path, and O_TRUNC empties an existing file. If open fails,
// fd_ stays -1 and Write and Seal return false.
DownloadFile::DownloadFile(fs::path path, long long announced)
    : path_(std::move(path)), announced_(announced) {
  // Not executable until it is whole.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

DownloadFile::~DownloadFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool DownloadFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  // Bytes past the announced length are dropped while true is still returned: with 1000 announced
  // and 900 written, a 256-byte block writes only 100.
  const long long room = std::max(0LL, announced_ - written_);
  std::size_t left = static_cast<std::size_t>(std::min<long long>(room, static_cast<long long>(size)));
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      // Short writes continue from the next unwritten byte; an interrupted call is retried.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    written_ += n;
  }
  return true;
}

bool DownloadFile::Seal() {
  if (fd_ < 0) return false;
  // Each step runs even after an earlier one failed. fd_ becomes -1, so neither the destructor nor
  // a second Seal closes it again.
  bool ok = ::fchmod(fd_, 0755) == 0;
  ok = ::fsync(fd_) == 0 && ok;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  return ok;
}

ProgramFiles::ProgramFiles(fs::path folder, StepHook hook)
    : folder_(std::move(folder)), hook_(std::move(hook)) {}

fs::path ProgramFiles::Player() const { return folder_ / kPlayerFile; }
fs::path ProgramFiles::Download() const { return folder_ / kDownloadFile; }
fs::path ProgramFiles::Previous() const { return folder_ / kPreviousFile; }

void ProgramFiles::Recover() {
  // The kept previous player is renamed back only when no player exists; RemoveLeftovers then runs
  // in every case.
  if (!Exists(Player()) && Exists(Previous())) {
    ::rename(Previous().c_str(), Player().c_str());
    SyncFolder();
  }
  RemoveLeftovers();
}

// The stale previous name is unlinked first because link does not replace an existing name.
bool ProgramFiles::Swap() {
  // Keep the old player under a second name; a leftover of an earlier run
  // goes first, but only while a player is in place.
  if (Exists(Player())) {
    ::unlink(Previous().c_str());
    ::link(Player().c_str(), Previous().c_str());
  }
  Report(UpdateStep::OldKept);
  const bool moved = ::rename(Download().c_str(), Player().c_str()) == 0;
  Report(UpdateStep::NewMovedIn);
  SyncFolder();
  Report(UpdateStep::FolderSynced);
  // If the rename left no player, the kept link is renamed back and the swap reports false.
  if (!Exists(Player()) && Exists(Previous())) {
    ::rename(Previous().c_str(), Player().c_str());
    SyncFolder();
    return false;
  }
  return moved && Exists(Player());
}

void ProgramFiles::RemoveLeftovers() {
  const bool removed = ::unlink(Download().c_str()) == 0;
  const bool removedPrevious = ::unlink(Previous().c_str()) == 0;
  // The folder is synced only when a file was actually removed; the step is reported either way.
  if (removed || removedPrevious) SyncFolder();
  Report(UpdateStep::LeftoversRemoved);
}

void ProgramFiles::SyncFolder() const {
  const ScopedFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // fsync on the directory makes the renames and unlinks durable; a folder that cannot be opened
  // is skipped silently.
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

}  // namespace brio::updater
