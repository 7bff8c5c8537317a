/*
 * Scripted HTTP transport for the tests. Connect hands out numbered connections, and each Send
 * records the request in the owner's sent list before answering from the replies map by path, or
 * with 404 "not found". Answers hand over their body in pieces of at most 7 bytes. For a reply
 * marked to break off, the answer throws NetworkError once the body is used up.
 */
#include "FakeTransport.h"

#include <algorithm>
#include <cstring>

namespace brio::net::test {
namespace {

// Drops any query, so "/tool/getdate.php?1234567890" finds the "/tool/getdate.php" reply.
std::string PathOf(const std::string& object) { return object.substr(0, object.find('?')); }

class FakeAnswer final : public HttpAnswer {
 public:
  explicit FakeAnswer(Reply reply) : reply_(std::move(reply)) {}
  int Status() const override { return reply_.status; }
  std::size_t Read(char* buffer, std::size_t size) override {
    // Small pieces, so readers meet lines split across reads.
    const std::size_t n = std::min({size, reply_.body.size() - pos_, std::size_t{7}});
    // The throw comes only after the whole body has been read, so a break-off reply still delivers
    // every byte first.
    if (n == 0 && reply_.breaksOff) throw NetworkError("connection lost");
    std::memcpy(buffer, reply_.body.data() + pos_, n);
    pos_ += n;
    return n;
  }
  std::optional<std::string> Header(std::string_view name) const override {
    const auto it = reply_.headers.find(std::string(name));
    if (it == reply_.headers.end()) return std::nullopt;
    return it->second;
  }

 private:
  Reply reply_;
  std::size_t pos_ = 0;
};

class FakeConnection final : public HttpConnection {
 public:
  FakeConnection(FakeTransport& owner, Endpoint endpoint, ClientSettings settings, int id)
      : owner_(owner), endpoint_(std::move(endpoint)), settings_(std::move(settings)), id_(id) {}
  std::unique_ptr<HttpAnswer> Send(const HttpRequest& request) override {
    // Recorded before any failure, so unreachable requests still appear in sent and For.
    owner_.sent.push_back({endpoint_, settings_, request, id_});
    if (owner_.allUnreachable) throw NetworkError("unreachable");
    const auto it = owner_.replies.find(PathOf(request.object));
    // The reply is copied, so a test may change the map while an earlier answer is still being
    // read.
    Reply reply = it == owner_.replies.end() ? Reply{404, "not found"} : it->second;
    if (reply.unreachable) throw NetworkError("unreachable");
    return std::make_unique<FakeAnswer>(std::move(reply));
  }

 private:
  FakeTransport& owner_;
  Endpoint endpoint_;
  ClientSettings settings_;
  int id_;
};

}  // namespace

std::unique_ptr<HttpConnection> FakeTransport::Connect(const Endpoint& endpoint,
                                                       const ClientSettings& settings) {
  // Pre-increment numbers connections from 1 and leaves connections equal to the count made so
  // far.
  return std::make_unique<FakeConnection>(*this, endpoint, settings, ++connections);
}

std::vector<Sent> FakeTransport::For(const std::string& path) const {
  std::vector<Sent> out;
  for (const Sent& s : sent)
    if (PathOf(s.request.object) == path) out.push_back(s);
  return out;
}

}  // namespace brio::net::test
