/*
 * Serves the skin updater's two downloads over one HTTP transport: the skin list as text, and a
 * named skin archive streamed into a file. Each call opens its own ServerRequest to the content
 * endpoint without a secure connection, using the player's agent and the preconfigured proxy.
 * Network errors are caught and turned into an empty or false result, so callers never receive an
 * exception.
 */
#include "app/SkinDownloads.h"

#include "net/NetServices.h"
#include "net/ServerRequest.h"
#include "platform/Cp949.h"

#include <cstdio>
#include <memory>

namespace brio {
namespace {

// Size of the stack buffer that each ReadBlock fills; every read is written out before the next
// one.
constexpr std::size_t kBlock = 4096;

// Closes the archive file on every early return. On success the pointer is released and closed by
// hand, so that the result of the close can be checked.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

net::ClientSettings Client() { return net::ClientSettings{net::kPlayerAgent, net::ProxyMode::Preconfigured}; }

}  // namespace

SkinDownloads::SkinDownloads(std::unique_ptr<net::HttpTransport> transport, net::HostPort content)
    : transport_(std::move(transport)), content_(std::move(content)) {}

net::Endpoint SkinDownloads::Content() const { return net::Endpoint{content_.host, content_.port, false}; }

std::optional<std::string> SkinDownloads::FetchList() {
  try {
    net::ServerRequest request(*transport_, Content(), Client());
    if (request.Send(net::Verb::Get, std::string(kSkinListObject)) != net::kStatusOk) return std::nullopt;
    std::string text;
    // Each line arrives without its terminator, so a newline is put back after every line: the
    // lines "a" and "b" become "a\nb\n".
    for (std::string line; request.ReadLine(line);) text += line + "\n";
    return text;
  } catch (const net::NetworkError&) {
    return std::nullopt;
  }
}

bool SkinDownloads::FetchArchive(const std::string& name, const std::filesystem::path& file) {
  // The file is opened, and emptied, before any network traffic. A file that cannot be opened
  // fails without the server being contacted.
  UniqueFile out(std::fopen(file.c_str(), "wb"));
  if (!out) return false;
  try {
    net::ServerRequest request(*transport_, Content(), Client());
    net::HttpRequest get;
    get.object = std::string(kSkinArchiveFolder) + name + ".zip";
    get.download = true;
    get.maxBodyBytes = net::kDownloadCap;
    if (request.Send(std::move(get)) != net::kStatusOk) return false;
    const std::string announced = request.ContentLengthText();
    long long written = 0;
    char block[kBlock];
    for (std::size_t n; (n = request.ReadBlock(block, sizeof block)) > 0;) {
      if (std::fwrite(block, 1, n, out.get()) != n) return false;
      written += static_cast<long long>(n);
    }
    // The announced length is compared with the bytes written: "5000" announced with 4096 written
    // fails. Without a length header the count is not checked.
    if (!announced.empty() && CAtoi(announced) != written) return false;
  } catch (const net::NetworkError&) {
    return false;
  }
  // Both fflush and fclose must succeed, so a failing final write is reported. After release the
  // deleter no longer owns the file.
  return std::fflush(out.get()) == 0 && std::fclose(out.release()) == 0;
}

}  // namespace brio
