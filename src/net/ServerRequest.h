// One exchange with a server: open a connection, send requests on it (the
// seven schedule files share one), read the answer as UTF-8 lines or raw
// blocks, close. The answers are CP949 and are decoded here, once; objects
// and bodies are given as UTF-8 and encoded here, once.
#pragma once

#include "net/HttpTransport.h"
#include "net/LineReader.h"

#include <memory>
#include <optional>
#include <string>

namespace brio::net {

inline constexpr int kStatusOk = 200;

class ServerRequest {
 public:
  ServerRequest(HttpTransport& transport, Endpoint endpoint, ClientSettings settings);
  ~ServerRequest();
  ServerRequest(const ServerRequest&) = delete;
  ServerRequest& operator=(const ServerRequest&) = delete;

  // Sends the request (object and body in UTF-8) and returns the status.
  // Throws NetworkError. A request sent after another closes the earlier answer.
  int Send(Verb verb, const std::string& object);
  int SendForm(const std::string& object, const std::string& body);
  int Send(HttpRequest request);

  // The next answer line, decoded to UTF-8; false at the end of the answer.
  // Throws NetworkError when the answer broke off.
  bool ReadLine(std::string& line);
  // Raw answer bytes; 0 at the end. Throws NetworkError when the answer broke off.
  std::size_t ReadBlock(char* buffer, std::size_t size);
  // The Content-Length header as sent, or an empty text.
  std::string ContentLengthText() const;

  // Closes the answer and the connection; also done by the destructor.
  void Close();

 private:
  HttpTransport& transport_;
  Endpoint endpoint_;
  ClientSettings settings_;
  std::unique_ptr<HttpConnection> connection_;
  std::unique_ptr<HttpAnswer> answer_;
  std::optional<LineReader> reader_;
};

// True when the line is the text, compared case-insensitively as a whole.
bool SameText(std::string_view line, std::string_view text);

}  // namespace brio::net
