/*
 * Builds the server addresses from one INI section and the environment. ReadIniSection scans the
 * file once into a shared map and returns a lookup closure over it. LoadServerConfig asks the
 * environment first and then that closure for each key, and keeps the default already in
 * ServerConfig when neither text parses. ParseHostPort and ParsePort check each candidate, so a
 * malformed value falls through to the next source.
 */
#include "net/ServerConfig.h"

#include "net/LineReader.h"
#include "platform/Cp949.h"

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>

namespace brio::net {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Allows at most five digits with no sign or space, so CAtoi cannot overflow; "0" and "70000" pass
// the digit check but fail the range, and port is written only on success.
bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const int value = CAtoi(text);
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

// Port 80 is left out of the text, so {"srv", 8080} gives "srv:8080" and {"srv", 80} gives "srv".
std::string HostPort::Text() const { return port == 80 ? host : host + ":" + std::to_string(port); }

bool ParseHostPort(std::string_view text, HostPort& out) {
  text = Trim(text);
  // The result is built in a local and copied out only at the end, so every failing path leaves
  // out unchanged.
  HostPort parsed;
  parsed.port = 80;
  const auto colon = text.find(':');
  // Without a colon, substr(0, npos) takes the whole text as the host and the port stays 80;
  // "srv:" fails because ParsePort rejects an empty port, and "a:1:2" fails on the second colon.
  std::string_view host = text.substr(0, colon);
  if (colon != std::string_view::npos && !ParsePort(text.substr(colon + 1), parsed.port)) return false;
  if (host.empty() || host.size() > 253) return false;
  for (const char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  }
  parsed.host = std::string(host);
  out = parsed;
  return true;
}

IniLookup ReadIniSection(const std::filesystem::path& file, std::string_view section) {
  auto values = std::make_shared<std::map<std::string, std::string>>();
  std::ifstream in(file);
  const std::string wanted = Lower(section);
  bool inSection = false;
  std::string raw;
  // An unreadable file never enters the loop, so the lookup answers empty for every key.
  while (in && std::getline(in, raw)) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // Here close is at least 1 because the line starts with "[", so "[ servers ]" matches
      // "Servers"; a header without "]" ends the current section.
      inSection = close != std::string_view::npos && Lower(Trim(line.substr(1, close - 1))) == wanted;
      continue;
    }
    if (!inSection) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = line.substr(eq + 1);
    // A ";" anywhere in the value cuts it there, so no value can contain ";".
    const auto comment = value.find(';');
    if (comment != std::string_view::npos) value = value.substr(0, comment);
    values->emplace(Lower(Trim(line.substr(0, eq))), std::string(Trim(value)));  // the first one counts
  }
  // The closure shares ownership of the map, so it stays valid after this returns; a missing key
  // and an empty value both give an empty string.
  return [values](std::string_view key) {
    const auto it = values->find(Lower(key));
    return it == values->end() ? std::string() : it->second;
  };
}

ServerConfig LoadServerConfig(const std::filesystem::path& iniFile, const EnvLookup& env) {
  ServerConfig config;
  const IniLookup ini = ReadIniSection(iniFile, "Servers");
  // The environment's value when it is usable, else the file's, else the default.
  auto sources = [&](const char* key, const char* variable) {
    // An empty env function or an unset variable yields an empty text, which the callers below
    // skip as unusable.
    const char* fromEnv = env ? env(variable) : nullptr;
    return std::array<std::string, 2>{fromEnv ? std::string(fromEnv) : std::string(), ini(key)};
  };
  auto host = [&](HostPort& target, const char* key, const char* variable) {
    for (const std::string& text : sources(key, variable))
      if (!text.empty() && ParseHostPort(text, target)) return;
  };
  host(config.content, "Content", "BRIO_CONTENT_SERVER");
  host(config.login, "Login", "BRIO_LOGIN_SERVER");
  host(config.board, "Board", "BRIO_BOARD_SERVER");
  host(config.home, "Home", "BRIO_HOME_SERVER");
  for (const std::string& text : sources("LoginSecurePort", "BRIO_LOGIN_SECURE_PORT"))
    if (ParsePort(Trim(text), config.loginSecurePort)) break;
  // The CA file comes only from the environment, and an empty value is ignored.
  if (const char* ca = env ? env("BRIO_CA_FILE") : nullptr; ca && *ca) config.caFile = ca;
  return config;
}

}  // namespace brio::net
