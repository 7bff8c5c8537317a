// A scripted transport: answers by object path (the query ignored), records
// every request, counts connections.
#pragma once

#include "net/HttpTransport.h"
#include "net/NetPorts.h"

#include <map>
#include <string>
#include <vector>

namespace brio::net::test {

// Every parameter has a default, so Reply{} is a 200 with an empty body, and because the
// constructor is not explicit a brace list such as {404} or {200, "0\n"} can be assigned into the
// replies map.
struct Reply {
  Reply(int status_ = 200, std::string body_ = {}, bool unreachable_ = false, bool breaksOff_ = false,
        std::map<std::string, std::string> headers_ = {})
      : status(status_), body(std::move(body_)), unreachable(unreachable_), breaksOff(breaksOff_),
        headers(std::move(headers_)) {}
  int status;
  std::string body;
  bool unreachable;  // no status: a network failure at the send
  bool breaksOff;    // the body stops with a network failure after its bytes
  // Response headers to hand back, with one value per name since the map keeps each key once.
  std::map<std::string, std::string> headers;
};

// One recorded request, together with the endpoint and client settings it was sent with.
struct Sent {
  Endpoint endpoint;
  ClientSettings settings;
  HttpRequest request;
  int connection = 0;  // which connection carried it
};

class FakeTransport final : public HttpTransport {
 public:
  std::map<std::string, Reply> replies;  // by path without query; missing: 404
  bool allUnreachable = false;
  std::vector<Sent> sent;
  int connections = 0;

  std::unique_ptr<HttpConnection> Connect(const Endpoint& endpoint,
                                          const ClientSettings& settings) override;
  // The requests sent for a path (query ignored).
  std::vector<Sent> For(const std::string& path) const;
};

// Each override returns the public field beside it, so a test sets the field before calling the
// code that reads it; the time key starts at 500 and the other fields at zero, false or empty.
struct FakePlayer final : PlayerContext {
  std::string userId = "listener";
  int channel = 0;
  int piraChannel = 0;
  int weekday = 0;
  int timeKey = 500;
  std::string skinDir;
  bool onDemand = false;
  bool testSource = false;
  std::string UserId() const override { return userId; }
  int CurrentChannel() const override { return channel; }
  int PiraViewChannel() const override { return piraChannel; }
  int BroadcastWeekday() const override { return weekday; }
  int BroadcastTimeKey() const override { return timeKey; }
  std::string SkinServerDir() const override { return skinDir; }
  bool OnDemandMode() const override { return onDemand; }
  bool TickerTestSource() const override { return testSource; }
};

// Open records the address and always reports success, so no test path sees a failed launch.
struct FakeBrowser final : BrowserLauncher {
  std::vector<std::string> opened;
  bool Open(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
};

// Keeps each address it is sent to, in call order.
struct FakeWebView final : MemberWebView {
  std::vector<std::string> navigated;
  void NavigateUncached(const std::string& address) override { navigated.push_back(address); }
};

// Records each program, argument list and working directory, and reports success without starting
// anything.
struct FakeStarter final : ProcessStarter {
  struct Start {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path workingDir;
  };
  std::vector<Start> started;
  bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDir) override {
    started.push_back({program, arguments, workingDir});
    return true;
  }
};

}  // namespace brio::net::test
