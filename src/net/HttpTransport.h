// The HTTP layer under every server exchange: a transport opens connections,
// a connection sends requests one after another, an answer gives its status,
// headers and body bytes. The exchanges see only these interfaces, so tests
// drive them with a scripted transport; CurlTransport is the real one.
//
// A failure of the network (no such host, refused, lost, timed out, a
// certificate that does not verify) is thrown as NetworkError, like the
// classic internet client's exception; every exchange catches it itself.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brio::net {

enum class Verb { Get, Post };

// Preconfigured: the environment's proxy settings (http_proxy, https_proxy,
// no_proxy). Direct: no proxy at all, loopback included.
enum class ProxyMode { Preconfigured, Direct };

// Text answers are a few hundred lines at most; anything beyond this is cut.
inline constexpr std::size_t kTextAnswerCap = 2 * 1024 * 1024;
// Downloads stop at their announced length, and never exceed this.
inline constexpr std::size_t kDownloadCap = 64 * 1024 * 1024;

inline constexpr char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded";

struct Endpoint {
  std::string host;
  int port = 80;
  bool secure = false;  // HTTPS, certificate verified
};

struct ClientSettings {
  std::string agent;  // "brio_v3", "updeck_v3" or "Brio Browser"
  ProxyMode proxy = ProxyMode::Preconfigured;
};

struct HttpRequest {
  Verb verb = Verb::Get;
  // The path with its query already appended, as bytes for the wire.
  std::string object;
  // Sends exactly "Content-Type: application/x-www-form-urlencoded" and the body.
  bool formBody = false;
  std::string body;
  // The body is cut at this many bytes (reading past it is a network failure).
  std::size_t maxBodyBytes = kTextAnswerCap;
  // Downloads are bounded by the no-progress time only, not by a total time.
  bool download = false;
};

class NetworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HttpAnswer {
 public:
  virtual ~HttpAnswer() = default;
  virtual int Status() const = 0;
  // Up to size bytes of the body; 0 at its end. Throws NetworkError when the
  // body broke off (connection lost, time-out, size cap) before its end.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // A response header's value (name compared case-insensitively), or nothing.
  virtual std::optional<std::string> Header(std::string_view name) const = 0;
};

class HttpConnection {
 public:
  virtual ~HttpConnection() = default;
  // Throws NetworkError when no status arrives.
  virtual std::unique_ptr<HttpAnswer> Send(const HttpRequest& request) = 0;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual std::unique_ptr<HttpConnection> Connect(const Endpoint& endpoint,
                                                  const ClientSettings& settings) = 0;
};

}  // namespace brio::net
