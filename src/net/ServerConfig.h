// Where the broadcaster's servers are. Read from brio.ini in the program
// folder, section [Servers], each value host[:port]:
//
//   [Servers]
//   Content=127.0.0.1:8080          ; channel data, schedules, tickers, presence, versions, downloads
//   Login=127.0.0.1:8080            ; the login form, plain HTTP
//   LoginSecurePort=8443            ; the login form's HTTPS port on the same host
//   Board=127.0.0.1:8080            ; listener messages
//   Home=127.0.0.1:8080             ; the broadcaster's home page
//
// Environment variables override the file: BRIO_CONTENT_SERVER,
// BRIO_LOGIN_SERVER, BRIO_LOGIN_SECURE_PORT, BRIO_BOARD_SERVER,
// BRIO_HOME_SERVER; BRIO_CA_FILE names an extra CA certificate (PEM) trusted
// besides the system's own. An unusable value is passed over: the file's
// value, then the default, applies.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brio::net {

struct HostPort {
  std::string host;
  int port = 80;
  // "host" on port 80, else "host:port": the server part of an address.
  std::string Text() const;
};

struct ServerConfig {
  HostPort content{"127.0.0.1", 8080};
  HostPort login{"127.0.0.1", 8080};
  int loginSecurePort = 8443;
  HostPort board{"127.0.0.1", 8080};
  HostPort home{"127.0.0.1", 8080};
  std::filesystem::path caFile;
};

inline constexpr char kConfigFileName[] = "brio.ini";

// "host" or "host:port" (port 1..65535); a host is letters, digits, ".", "-"
// and "_". False leaves out unchanged.
bool ParseHostPort(std::string_view text, HostPort& out);

// Values of one INI section (case-insensitive section and key names; ";" and
// "#" start comment lines); empty when the file cannot be read.
using IniLookup = std::function<std::string(std::string_view key)>;
IniLookup ReadIniSection(const std::filesystem::path& file, std::string_view section);

using EnvLookup = std::function<const char*(const char*)>;
ServerConfig LoadServerConfig(const std::filesystem::path& iniFile, const EnvLookup& env);

}  // namespace brio::net
