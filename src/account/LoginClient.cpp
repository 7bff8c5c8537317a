/*
 * Login sends the form to the login host, on the secure port with TLS or on the plain port. An
 * answer of "0" is followed by the display name and a confirmation address; any other answer is
 * followed by the failure text. Confirm then makes a plain request to that address, and only its
 * "0" turns the result into Ok. A NetworkError in either exchange becomes Unreachable, and a
 * status other than 200 leaves Refused with an empty text.
 */
#include "account/LoginClient.h"

#include "account/FormEncode.h"
#include "net/ServerRequest.h"

namespace brio::account {
namespace {

// Both exchanges send the login agent name and go direct, not through a proxy.
net::ClientSettings Direct() { return {kLoginAgent, net::ProxyMode::Direct}; }

}  // namespace

ConfirmationAddress SplitConfirmationAddress(std::string_view address) {
  ConfirmationAddress out;
  const std::size_t colon = address.find(':');
  // Without a ":" the whole address becomes the scheme.
  out.scheme = std::string(address.substr(0, colon));
  const std::size_t slashes = address.find("//");
  const std::size_t hostStart = slashes == std::string_view::npos ? 0 : slashes + 2;
  const std::size_t hostEnd = address.find('/', hostStart);
  out.host = std::string(address.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos
                                                                                       : hostEnd - hostStart));
  // With no "/" after the host, the path and the query stay empty.
  if (hostEnd == std::string_view::npos) return out;
  const std::string_view rest = address.substr(hostEnd + 1);
  const std::size_t question = rest.find('?');
  if (question == std::string_view::npos) {
    out.query = std::string(rest);
  } else {
    out.path = std::string(rest.substr(0, question));
    out.query = std::string(rest.substr(question + 1));
  }
  return out;
}

LoginResult LoginClient::Login(const std::string& id, const std::string& password, bool secure) {
  const net::Endpoint endpoint = secure ? net::Endpoint{config_.login.host, config_.loginSecurePort, true}
                                        : net::Endpoint{config_.login.host, config_.login.port, false};
  LoginResult result;
  try {
    net::ServerRequest request(transport_, endpoint, Direct());
    if (request.SendForm(kLoginObject, "ID=" + FormEncode(id) + "&PASSWORD=" + FormEncode(password)) !=
        net::kStatusOk)
      return result;
    std::string line;
    request.ReadLine(line);
    if (!net::SameText(line, "0")) {
      request.ReadLine(result.failureText);
      return result;
    }
    request.ReadLine(result.displayName);
    std::string address;
    request.ReadLine(address);
    // The first exchange is closed before Confirm opens the second.
    request.Close();
    const LoginResult confirmed = Confirm(address);
    // The display name from the first answer is kept even when the confirmation refuses.
    result.status = confirmed.status;
    result.failureText = confirmed.failureText;
  } catch (const net::NetworkError&) {
    result.status = LoginStatus::Unreachable;
  }
  return result;
}

LoginResult LoginClient::Confirm(const std::string& address) {
  const ConfirmationAddress parts = SplitConfirmationAddress(address);
  LoginResult result;
  // An address naming no usable host cannot be reached, as with any other
  // host that does not answer.
  net::HostPort host;
  if (!net::ParseHostPort(parts.host, host)) throw net::NetworkError("unusable confirmation address");
  net::ServerRequest request(transport_, net::Endpoint{host.host, host.port, false}, Direct());
  // The path gets its leading "/" back; a status other than 200 leaves the result Refused with no
  // text.
  if (request.SendForm("/" + parts.path, parts.query) != net::kStatusOk) return result;
  std::string line;
  request.ReadLine(line);
  if (net::SameText(line, "0")) {
    result.status = LoginStatus::Ok;
  } else {
    request.ReadLine(result.failureText);
  }
  return result;
}

}  // namespace brio::account
