// The real transport: libcurl, HTTP/1.1, TLS through OpenSSL with the peer's
// certificate and host name always verified. Time-outs of our own end an
// exchange that cannot connect or stops making progress; they count as
// network failures like any other.
#pragma once

#include "net/HttpTransport.h"

#include <filesystem>
#include <string>

namespace brio::net {

struct CurlOptions {
  long connectTimeoutMs = 10000;
  // An answer that delivers no byte for this long is a failure.
  long noProgressSeconds = 20;
  // A text answer (not a download) must be complete within this time.
  long totalTimeoutMs = 60000;
  // An extra certificate authority (PEM) trusted besides the system's own.
  std::filesystem::path extraCaFile;
  // The system's CA bundle that the extra one is added to.
  std::filesystem::path systemCaBundle = "/etc/ssl/certs/ca-certificates.crt";
};

// libcurl's global set-up (reference-counted by libcurl), held by each transport.
class CurlGlobal {
 public:
  CurlGlobal();
  ~CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

// Connections refer to their transport's settings: the transport outlives them.
class CurlTransport final : public HttpTransport {
 public:
  explicit CurlTransport(CurlOptions options = {});
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  std::unique_ptr<HttpConnection> Connect(const Endpoint& endpoint,
                                          const ClientSettings& settings) override;

 private:
  CurlGlobal global_;
  CurlOptions options_;
  std::string caBundle_;  // system CAs plus the extra one; empty: curl's default store
};

// Percent-encodes the bytes a request line cannot carry (controls, blanks,
// bytes above 0x7F and a few delimiters); everything else, "&", "=", "?" and
// "%" included, goes out as it is.
std::string EscapeObject(std::string_view object);

}  // namespace brio::net
