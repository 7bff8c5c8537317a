/*
 * Turns the command-line arguments into an Options value or an error message, in a single pass
 * that takes the next argument as the value of each option that needs one. Numbers go through
 * Number, and each --fault rule is split by AddFault into the fields of the Fault kept under its
 * path. The first problem found ends parsing, and its message is returned without reading the
 * rest.
 */
#include "Options.h"

#include <charconv>

namespace demo {
namespace {

// from_chars must use up all of text, so an empty string, a leading '+' or space, or trailing
// characters as in "80x" all give nullopt. So does any value outside low..high inclusive; "-5"
// parses but fails a low of 0.
std::optional<long long> Number(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// "status:404,delay:300" into `fault`; false on a malformed rule.
bool AddFault(std::string_view rule, Fault& fault) {
  // Each pass takes the item before the next comma and drops it from rule, so a trailing comma
  // ends the loop cleanly. An empty item between two commas has no colon and fails.
  // "status:404,delay:300" sets status 404, then delay_ms 300. An unknown kind, a status outside
  // 100..599 or a delay over 600000 returns false.
  while (!rule.empty()) {
    const auto comma = rule.find(',');
    const std::string_view item = rule.substr(0, comma);
    rule = comma == std::string_view::npos ? std::string_view() : rule.substr(comma + 1);
    const auto colon = item.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view kind = item.substr(0, colon);
    const auto value = Number(item.substr(colon + 1), 0, 1'000'000'000);
    if (!value) return false;
    if (kind == "status" && *value >= 100 && *value <= 599) fault.status = static_cast<int>(*value);
    else if (kind == "delay" && *value <= 600'000) fault.delay_ms = static_cast<int>(*value);
    else if (kind == "cut") fault.cut = static_cast<std::size_t>(*value);
    else if (kind == "length") fault.length = static_cast<std::size_t>(*value);
    else return false;
  }
  return true;
}

}  // namespace

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--notice") {
      options.notice = true;
      continue;
    }
    // The usage text itself comes back as the variant's string, and main tells it from an error by
    // its "usage:" prefix.
    if (name == "--help" || name == "-h") return std::string(kUsage);
    static const std::set<std::string> kWithValue = {
        "--port", "--tls-port", "--date", "--data", "--skins", "--demo-dir", "--player-file", "--updater-file",
        "--player-version", "--updater-version", "--refuse-channel", "--fault", "--max-connections", "--max-streams"};
    if (kWithValue.count(name) == 0) return "unknown option " + name;
    if (i + 1 >= args.size()) return "missing value after " + name;
    const std::string& value = args[++i];
    auto number = [&](long long low, long long high) { return Number(value, low, high); };
    if (name == "--port" || name == "--tls-port" || name == "--max-connections" || name == "--max-streams") {
      const bool port = name == "--port" || name == "--tls-port";
      // Ports allow 0, meaning any free port, while the two limits need at least 1.
      const auto n = port ? number(0, 65535) : number(1, 10000);
      if (!n) return "bad number for " + name + ": " + value;
      (name == "--port" ? options.port
       : name == "--tls-port" ? options.tls_port
       : name == "--max-connections" ? options.max_connections
                                     : options.max_streams) = static_cast<int>(*n);
    } else if (name == "--player-version" || name == "--updater-version") {
      const auto n = number(0, 2'000'000'000);
      if (!n) return "bad number for " + name + ": " + value;
      (name == "--player-version" ? options.player_version : options.updater_version) = static_cast<int>(*n);
    } else if (name == "--refuse-channel") {
      const auto n = number(1, 8);
      if (!n) return "--refuse-channel takes a channel number 1 to 8";
      options.refused_channels.insert(static_cast<int>(*n));
    } else if (name == "--date") {
      // Only the length, all-digit content and a first digit of at most 6 are checked; the date
      // digits themselves are not.
      if (value.size() != 15 || value.find_first_not_of("0123456789") != std::string::npos || value[0] > '6')
        return "--date takes 15 digits: weekday 0-6, then yyyymmddhhmmss";
      options.date = value;
    } else if (name == "--data") {
      options.data_dir = value;
    } else if (name == "--skins") {
      options.skins_dir = value;
    } else if (name == "--demo-dir") {
      options.demo_dir = value;
    } else if (name == "--player-file") {
      options.player_file = value;
    } else if (name == "--updater-file") {
      options.updater_file = value;
    } else if (name == "--fault") {
      const auto equals = value.find('=');
      // The path must start with '/' and come before the '='. faults[...] returns the existing
      // Fault for a repeated path, so several --fault options for one path merge, later fields
      // overwriting earlier ones. An empty rule stores a Fault with only its defaults.
      if (equals == std::string::npos || equals == 0 || value[0] != '/' ||
          !AddFault(std::string_view(value).substr(equals + 1), options.faults[value.substr(0, equals)]))
        return "bad fault '" + value + "': expected /path=status:N|delay:MS|cut:BYTES|length:BYTES";
    } else {
      return "unknown option " + name;
    }
  }
  return options;
}

}  // namespace demo
