// The desktop side of the server client: the default browser through
// QDesktopServices, detached processes through QProcess.
#pragma once

#include "net/NetPorts.h"

namespace brio::net {

class DesktopBrowser final : public BrowserLauncher {
 public:
  bool Open(const std::string& address) override;
};

class DetachedProcessStarter final : public ProcessStarter {
 public:
  bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDir) override;
};

}  // namespace brio::net
