/*
 * Wraps an HttpTransport connection so callers deal in UTF-8 while the wire carries CP949. Each
 * Send drops the previous reader and answer, opens the connection on first use and reuses it, then
 * wraps the new answer in a LineReader that ReadLine and ReadBlock draw from. Close and the
 * destructor release the reader, the answer and the connection, in that order.
 */
#include "net/ServerRequest.h"

#include "platform/Cp949.h"

#include <cctype>

namespace brio::net {

ServerRequest::ServerRequest(HttpTransport& transport, Endpoint endpoint, ClientSettings settings)
    : transport_(transport), endpoint_(std::move(endpoint)), settings_(std::move(settings)) {}

ServerRequest::~ServerRequest() { Close(); }

int ServerRequest::Send(Verb verb, const std::string& object) {
  HttpRequest request;
  request.verb = verb;
  request.object = object;
  return Send(std::move(request));
}

int ServerRequest::SendForm(const std::string& object, const std::string& body) {
  HttpRequest request;
  request.verb = Verb::Post;
  request.object = object;
  request.formBody = true;
  request.body = body;
  return Send(std::move(request));
}

int ServerRequest::Send(HttpRequest request) {
  // The reader holds a raw pointer into answer_, so it must go before answer_ is replaced.
  reader_.reset();
  answer_.reset();
  request.object = Utf8ToCp949(request.object);
  request.body = Utf8ToCp949(request.body);
  // The connection is made once and kept for later requests until Close.
  if (!connection_) connection_ = transport_.Connect(endpoint_, settings_);
  answer_ = connection_->Send(request);
  HttpAnswer* answer = answer_.get();
  reader_.emplace([answer](char* buffer, std::size_t size) { return answer->Read(buffer, size); });
  return answer_->Status();
}

bool ServerRequest::ReadLine(std::string& line) {
  line.clear();
  // Before any Send, or after Close, this gives false and an empty line.
  if (!reader_) return false;
  std::string raw;
  const bool more = reader_->ReadLine(raw);
  line = Cp949ToUtf8(raw);
  return more;
}

std::size_t ServerRequest::ReadBlock(char* buffer, std::size_t size) {
  return reader_ ? reader_->ReadBlock(buffer, size) : 0;
}

std::string ServerRequest::ContentLengthText() const {
  if (!answer_) return {};
  return answer_->Header("Content-Length").value_or(std::string());
}

// The reader uses the answer and the answer came from the connection, so they are released in that
// order.
void ServerRequest::Close() {
  reader_.reset();
  answer_.reset();
  connection_.reset();
}

bool SameText(std::string_view line, std::string_view text) {
  // Different lengths never match; otherwise each byte is compared after std::tolower.
  if (line.size() != text.size()) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) !=
        std::tolower(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

}  // namespace brio::net
