// What the server client asks of the rest of the player: the main window's
// state it needs, the desktop's browser, the main window's member web view
// and the starting of the updater. Real ones are in DesktopLaunchers.h; tests
// use fakes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brio::net {

// The main window's state the exchanges read.
class PlayerContext {
 public:
  virtual ~PlayerContext() = default;
  virtual std::string UserId() const = 0;       // the logged-in ID, as typed
  virtual int CurrentChannel() const = 0;       // slot 0..7, 8 on demand, -1 none yet
  virtual int PiraViewChannel() const = 0;      // the Pira view's own channel value, 0 without one
  virtual int BroadcastWeekday() const = 0;     // of the broadcast clock
  virtual int BroadcastTimeKey() const = 0;     // hour * 100 + minute of the broadcast clock
  virtual std::string SkinServerDir() const = 0;  // the skin's server folder, "" when unset
  virtual bool OnDemandMode() const = 0;
  virtual bool TickerTestSource() const = 0;
};

// The desktop's default browser.
class BrowserLauncher {
 public:
  virtual ~BrowserLauncher() = default;
  virtual bool Open(const std::string& address) = 0;
};

// The main window's second web view (the member pages).
class MemberWebView {
 public:
  virtual ~MemberWebView() = default;
  // Navigates without reading or writing the HTTP cache.
  virtual void NavigateUncached(const std::string& address) = 0;
};

// Starts a program detached, in a folder, with an argument vector (no shell).
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  virtual bool StartDetached(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDir) = 0;
};

}  // namespace brio::net
