/*
 * Runs HTTP exchanges on libcurl's easy interface. CurlTransport builds an optional combined CA
 * bundle once. Connect gives each CurlConnection references to the transport's options and bundle.
 * Each Send configures the connection's single easy handle, runs the whole exchange, and returns
 * the response from memory. Two callbacks gather the body and headers into a Collector, which
 * MemoryAnswer then serves. A transfer that broke off after a status line is still returned, with
 * its error kept for the reader.
 */
#include "net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace brio::net {
namespace {

// Lets unique_ptr free the easy handle with curl_easy_cleanup when the connection is destroyed.
struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// A missing or unreadable file gives an empty string, which the constructor treats as no extra CA.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 0x7F from reaching std::tolower as negative
  // values, for which it is undefined.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The body and headers of one response, collected while curl runs.
struct Collector {
  std::string body;
  // Copied from the request's maxBodyBytes; capped records that the body reached it.
  std::size_t cap = 0;
  bool capped = false;
  std::map<std::string, std::string> headers;  // lower-case names, last response only
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* c = static_cast<Collector*>(user);
  const std::size_t n = size * count;
  // A chunk that would pass the cap is trimmed to fit exactly: with cap 10, 8 bytes stored and 5
  // arriving, 2 are kept. Returning fewer bytes than curl handed over makes curl abort the
  // transfer with a write error.
  if (c->body.size() + n > c->cap) {
    c->body.append(data, c->cap - c->body.size());
    c->capped = true;
    return 0;  // stops the transfer
  }
  c->body.append(data, n);
  return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* c = static_cast<Collector*>(user);
  const std::size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    c->headers.clear();  // a new response (after 100 Continue) starts afresh
    return n;
  }
  // Lines without a colon, such as the blank line that ends the headers, are skipped.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
    value.remove_suffix(1);
  // A repeated header keeps only its last value.
  c->headers[Lower(line.substr(0, colon))] = std::string(value);
  return n;
}

class MemoryAnswer final : public HttpAnswer {
 public:
  MemoryAnswer(int status, Collector collected, std::string error)
      : status_(status), collected_(std::move(collected)), error_(std::move(error)) {}
  int Status() const override { return status_; }
  std::size_t Read(char* buffer, std::size_t size) override {
    // Serves the stored body from pos_ onward.
    const std::size_t n = std::min(size, collected_.body.size() - pos_);
    // At the end of a body that broke off, a non-empty read throws instead of returning 0, so a
    // truncated body cannot pass as complete.
    if (n == 0 && size > 0 && !error_.empty()) throw NetworkError(error_);
    std::memcpy(buffer, collected_.body.data() + pos_, n);
    pos_ += n;
    return n;
  }
  std::optional<std::string> Header(std::string_view name) const override {
    const auto it = collected_.headers.find(Lower(name));
    if (it == collected_.headers.end()) return std::nullopt;
    return it->second;
  }

 private:
  int status_;
  Collector collected_;
  std::string error_;  // set when the body broke off: reading past what came throws it
  std::size_t pos_ = 0;
};

class CurlConnection final : public HttpConnection {
 public:
  CurlConnection(const CurlOptions& options, const std::string& caBundle, Endpoint endpoint,
                 ClientSettings settings)
      : options_(options), caBundle_(caBundle), endpoint_(std::move(endpoint)),
        settings_(std::move(settings)), handle_(curl_easy_init()) {
    // curl_easy_init returns null on failure; throwing here means Send never works with a null
    // handle.
    if (!handle_) throw NetworkError("no internet client");
  }

  std::unique_ptr<HttpAnswer> Send(const HttpRequest& request) override {
    CURL* h = handle_.get();
    // A reset keeps the open connection, so requests on one connection share it.
    curl_easy_reset(h);
    const std::string url = std::string(endpoint_.secure ? "https://" : "http://") + endpoint_.host +
                            ":" + std::to_string(endpoint_.port) + EscapeObject(request.object);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Keeps libcurl from using signals for its time-outs, which it needs when requests run on
    // threads other than the main one.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, settings_.agent.c_str());
    if (settings_.proxy == ProxyMode::Direct) {
      // An empty proxy plus a no-proxy list of "*" overrides any proxy environment variables for
      // every host.
      curl_easy_setopt(h, CURLOPT_PROXY, "");
      curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    }
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle_.empty()) {
      // CURL_BLOB_NOCOPY makes curl read caBundle_ in place, so the transport's string must stay
      // alive and unchanged while its connections run.
      curl_blob blob{const_cast<char*>(caBundle_.data()), caBundle_.size(), CURL_BLOB_NOCOPY};
      curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    // Fewer than 1 byte per second for noProgressSeconds aborts the transfer; for downloads this
    // is the only time bound, because the total time-out is skipped for them.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options_.noProgressSeconds);
    if (!request.download) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    // Curl refuses an answer whose announced length exceeds the cap; OnBody applies the same cap
    // to the bytes that actually arrive.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));

    // Only the form header goes out; curl's own defaults for a POST are removed.
    curl_slist* raw = nullptr;
    // An empty "Expect:" drops curl's 100-continue request, and an empty "Content-Type:" drops its
    // default form type when formBody is false.
    raw = curl_slist_append(raw, "Expect:");
    raw = curl_slist_append(raw, request.formBody ? kFormHeader : "Content-Type:");
    // The header list must outlive curl_easy_perform; it is freed when Send returns.
    Slist headers(raw);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (request.verb == Verb::Post) {
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      // The explicit size sends the whole body even if it holds zero bytes; POSTFIELDS does not
      // copy, so request.body must stay unchanged until perform returns.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
    } else {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    Collector collected;
    collected.cap = request.maxBodyBytes;
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &collected);
    // Curl writes its detailed failure message here; if the buffer stays empty, the generic text
    // for the code is used.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(h);
    // status stays 0 when no status line arrived.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (rc != CURLE_OK) {
      error = errorText[0] ? errorText : curl_easy_strerror(rc);
      // A cap overrun is reported as a size failure rather than as curl's write error.
      if (collected.capped) error = "answer larger than allowed";
      // No status line: nothing arrived that could be an answer.
      if (status == 0) throw NetworkError(error);
    }
    // Clears the handle's pointer to the header list before headers frees the list.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    return std::make_unique<MemoryAnswer>(static_cast<int>(status), std::move(collected),
                                          std::move(error));
  }

 private:
  const CurlOptions& options_;
  const std::string& caBundle_;
  Endpoint endpoint_;
  ClientSettings settings_;
  EasyHandle handle_;
};

}  // namespace

CurlGlobal::CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CurlGlobal::~CurlGlobal() { curl_global_cleanup(); }

CurlTransport::CurlTransport(CurlOptions options) : options_(std::move(options)) {
  if (!options_.extraCaFile.empty()) {
    const std::string extra = ReadWholeFile(options_.extraCaFile);
    // The system bundle and the extra CA are joined with newlines so their PEM blocks stay apart.
    if (!extra.empty()) caBundle_ = ReadWholeFile(options_.systemCaBundle) + "\n" + extra + "\n";
  }
}

CurlTransport::~CurlTransport() = default;

std::unique_ptr<HttpConnection> CurlTransport::Connect(const Endpoint& endpoint,
                                                       const ClientSettings& settings) {
  // The endpoint and client settings are copied into each connection; the options and CA bundle
  // are shared by reference.
  return std::make_unique<CurlConnection>(options_, caBundle_, endpoint, settings);
}

std::string EscapeObject(std::string_view object) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(object.size());
  for (const char ch : object) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '#' || c == '<' || c == '>' || c == '\\' ||
        c == '^' || c == '`' || c == '{' || c == '|' || c == '}') {
      // Each escaped byte becomes % and two upper-case hex digits: a space (0x20) gives %20, and
      // byte 0xC3 gives %C3.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace brio::net
