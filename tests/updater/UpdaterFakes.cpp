/*
 * ScriptedTransport hands out connections that log every request into sent and answer with a copy
 * of the transport's current answer script. Each answer serves its body from its own read offset
 * and can end the connection early with a NetworkError. ScriptedWatch answers "busy" for a version
 * as many times as busyWaits says, logging every call.
 */
#include "UpdaterFakes.h"

#include <algorithm>
#include <cstring>

namespace brio::updater::test {

namespace {

class ScriptedHttpAnswer final : public net::HttpAnswer {
 public:
  explicit ScriptedHttpAnswer(ScriptedAnswer answer) : a_(std::move(answer)) {}
  int Status() const override { return a_.status; }
  std::size_t Read(char* buffer, std::size_t size) override {
    // With breakAfter, the body ends at min(breakAfter, body size) and reaching that end throws
    // instead of returning 0. A 10-byte body with breakAfter 4 serves 4 bytes, then throws.
    const std::size_t end = a_.breakAfter ? std::min(*a_.breakAfter, a_.body.size()) : a_.body.size();
    if (offset_ >= end) {
      if (a_.breakAfter) throw net::NetworkError("connection lost");
      return 0;
    }
    const std::size_t n = std::min(size, end - offset_);
    std::memcpy(buffer, a_.body.data() + offset_, n);
    offset_ += n;
    return n;
  }
  std::optional<std::string> Header(std::string_view name) const override {
    for (const auto& [key, value] : a_.headers) {
      if (key.size() == name.size() &&
          std::equal(key.begin(), key.end(), name.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
          }))
        return value;
    }
    return std::nullopt;
  }

 private:
  ScriptedAnswer a_;
  std::size_t offset_ = 0;
};

class ScriptedConnection final : public net::HttpConnection {
 public:
  ScriptedConnection(ScriptedTransport& owner, net::Endpoint endpoint, net::ClientSettings settings)
      : owner_(owner), endpoint_(std::move(endpoint)), settings_(std::move(settings)) {}
  std::unique_ptr<net::HttpAnswer> Send(const net::HttpRequest& request) override {
    // The request is logged before the failSend check, so refused sends are recorded as well.
    owner_.sent.push_back({request.object, settings_.agent, settings_.proxy, request.download,
                           endpoint_.host, endpoint_.port});
    if (owner_.answer.failSend) throw net::NetworkError("refused");
    // The script is copied at send time, so later changes to owner_.answer affect only later
    // sends.
    return std::make_unique<ScriptedHttpAnswer>(owner_.answer);
  }

 private:
  ScriptedTransport& owner_;
  net::Endpoint endpoint_;
  net::ClientSettings settings_;
};

}  // namespace

std::unique_ptr<net::HttpConnection> ScriptedTransport::Connect(const net::Endpoint& endpoint,
                                                                const net::ClientSettings& settings) {
  return std::make_unique<ScriptedConnection>(*this, endpoint, settings);
}

ScriptedAnswer FileAnswer(const std::string& body) {
  ScriptedAnswer answer;
  // Only the length header is set; the status is ScriptedAnswer's default.
  answer.headers["Content-Length"] = std::to_string(body.size());
  answer.body = body;
  return answer;
}

bool ScriptedWatch::WaitUntilFree(std::string_view majorVersion, int timeoutMs) {
  const std::string name(majorVersion);
  calls.emplace_back(name, timeoutMs);
  // operator[] adds a zero count for a version without a script, so that version is free at once.
  int& left = busyWaits[name];
  if (left > 0) {
    --left;
    return false;
  }
  return true;
}

}  // namespace brio::updater::test
