// Before the dialog: wait until no player of the previous or the current
// major version runs, asking the listener to end them.
#pragma once

#include "platform/MessageBox.h"
#include "updater/UpdaterPorts.h"

#include <filesystem>

namespace brio::updater {

// The "v2" wait shows its box after every time-out; the "v3" wait shows the
// end-task hint once, after the 30th time-out in a row.
void WaitForPlayers(InstanceWatch& watch, MessageBoxes& boxes);

// The instance locks of this user's runtime folder, polled.
class LockFileWatch final : public InstanceWatch {
 public:
  explicit LockFileWatch(std::filesystem::path runtimeDir) : runtimeDir_(std::move(runtimeDir)) {}
  bool WaitUntilFree(std::string_view majorVersion, int timeoutMs) override;

 private:
  std::filesystem::path runtimeDir_;
};

}  // namespace brio::updater
