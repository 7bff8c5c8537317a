// Fakes for the updater's ports: a scripted download server, a recording
// dialog, a recording process starter and a scripted instance watch.
#pragma once

#include "net/HttpTransport.h"
#include "net/NetPorts.h"
#include "updater/UpdaterPorts.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brio::updater::test {

// One scripted answer: status, headers, body; the body breaks off after
// breakAfter bytes when set; failSend makes the request itself fail.
struct ScriptedAnswer {
  int status = 200;
  std::map<std::string, std::string> headers;
  std::string body;
  std::optional<std::size_t> breakAfter;
  bool failSend = false;
};

struct SentRequest {
  std::string object;
  std::string agent;
  net::ProxyMode proxy = net::ProxyMode::Direct;
  bool download = false;
  std::string host;
  int port = 0;
};

class ScriptedTransport final : public net::HttpTransport {
 public:
  std::unique_ptr<net::HttpConnection> Connect(const net::Endpoint& endpoint,
                                               const net::ClientSettings& settings) override;
  ScriptedAnswer answer;
  std::vector<SentRequest> sent;
};

// An answer announcing the body's own length.
ScriptedAnswer FileAnswer(const std::string& body);

class RecordingView final : public UpdaterView {
 public:
  void SetUpVisuals() override { visuals = true; }
  void SetStatus(const std::string& text) override { status = text; }
  void SetProgressRange(long long minimum, long long maximum) override { range = {minimum, maximum}; }
  void SetProgress(long long position) override { positions.push_back(position); }
  void SetButtonText(const std::string& text) override { buttonText = text; }
  void EnableButton(bool enabled) override { buttonEnabled = enabled; }
  void Close() override { closed = true; }
  void Exit(int code) override { exitCode = code; }

  bool visuals = false;
  std::string status = "프로그램 업그레이드 중입니다.";
  std::pair<long long, long long> range{0, 260};
  std::vector<long long> positions;
  std::string buttonText = "취소";
  bool buttonEnabled = true;
  bool closed = false;
  std::optional<int> exitCode;
};

class RecordingStarter final : public net::ProcessStarter {
 public:
  struct Start {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path workingDir;
  };
  bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDir) override {
    started.push_back({program, arguments, workingDir});
    return true;
  }
  std::vector<Start> started;
};

// Each lock is held for a given number of waits, then free.
class ScriptedWatch final : public InstanceWatch {
 public:
  bool WaitUntilFree(std::string_view majorVersion, int timeoutMs) override;
  std::map<std::string, int> busyWaits;
  std::vector<std::pair<std::string, int>> calls;
};

}  // namespace brio::updater::test
