// What the updater's logic needs from its surroundings: the dialog's
// controls and the instance locks. Tests replace both.
#pragma once

#include <string>
#include <string_view>

namespace brio::updater {

class UpdaterView {
 public:
  virtual ~UpdaterView() = default;
  // The window icons and the bitmap progress bar (its range becomes (0, bar width)).
  virtual void SetUpVisuals() = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetProgressRange(long long minimum, long long maximum) = 0;
  // Shown at once, also while the logic keeps the event loop busy.
  virtual void SetProgress(long long position) = 0;
  virtual void SetButtonText(const std::string& text) = 0;
  virtual void EnableButton(bool enabled) = 0;
  // Closes the dialog; the program then ends.
  virtual void Close() = 0;
  // Ends the program at once with this exit code.
  virtual void Exit(int code) = 0;
};

// The players' instance locks ("v2", "v3").
class InstanceWatch {
 public:
  virtual ~InstanceWatch() = default;
  // Waits up to timeoutMs for no other process to hold the lock; false on time-out.
  virtual bool WaitUntilFree(std::string_view majorVersion, int timeoutMs) = 0;
};

}  // namespace brio::updater
