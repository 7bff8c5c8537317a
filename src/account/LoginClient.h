// The login exchange: the login form sent to the login server, then the
// confirmation request whose address the first answer gives. Both are plain
// ServerRequest exchanges; the form goes over TLS (certificate verified) when
// the secure login is on.
#pragma once

#include "net/HttpTransport.h"
#include "net/ServerConfig.h"

#include <string>
#include <string_view>

namespace brio::account {

inline constexpr char kLoginObject[] = "/Logon/LogonMiniEx_v3_2.asp";
inline constexpr char kLoginAgent[] = "brio_v3";

enum class LoginStatus {
  Ok,
  Refused,      // the server said no (failureText), or answered with another status (empty text)
  Unreachable,  // a network failure in either exchange: the program cannot run
};

struct LoginResult {
  LoginStatus status = LoginStatus::Refused;
  std::string failureText;  // the server's own text; empty for a status other than 200
  std::string displayName;  // line 2 of an accepted login
};

// The confirmation address cut as the login server means it: the scheme up
// to the first ":", the host from after "//" to the next "/", the path from
// after that "/" to the first "?", the query after it. Without "?" the path
// is empty and everything after the host's "/" is the query.
struct ConfirmationAddress {
  std::string scheme;
  std::string host;  // may carry ":port"
  std::string path;  // without its leading "/"
  std::string query;
};
ConfirmationAddress SplitConfirmationAddress(std::string_view address);

class LoginClient {
 public:
  LoginClient(net::HttpTransport& transport, net::ServerConfig config)
      : transport_(transport), config_(std::move(config)) {}

  // ID and password as typed (UTF-8); they go out as CP949, form-encoded.
  LoginResult Login(const std::string& id, const std::string& password, bool secure);

  const net::ServerConfig& Config() const { return config_; }

 private:
  LoginResult Confirm(const std::string& address);

  net::HttpTransport& transport_;
  net::ServerConfig config_;
};

}  // namespace brio::account
