// The demo broadcaster's command line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace demo {

// A deliberate misbehaviour of one object path, for tests.
struct Fault {
  std::optional<int> status;          // answer with this status instead
  int delay_ms = 0;                   // wait this long before answering
  std::optional<std::size_t> cut;     // send only this many body bytes, then close
  std::optional<std::size_t> length;  // announce this Content-Length, send the real body, then close
};

struct Options {
  int port = 8080;                    // 0: any free port
  int tls_port = 8443;
  std::optional<std::string> date;    // fixed server date, 15 digits
  std::filesystem::path data_dir;     // files overriding answers by object path
  std::filesystem::path skins_dir;    // skin folders offered for download
  std::filesystem::path demo_dir;     // media clips and certificates
  std::filesystem::path player_file;
  std::filesystem::path updater_file;
  int player_version = 3219;
  int updater_version = 3203;
  std::set<int> refused_channels;
  bool notice = false;
  std::map<std::string, Fault> faults;
  int max_connections = 200;
  int max_streams = 64;
};

inline constexpr const char* kUsage =
    "usage: demo-broadcaster [options]\n"
    "  --port N               plain HTTP port (default 8080, 0 = any free port)\n"
    "  --tls-port N           HTTPS port for the secure login (default 8443, 0 = any free port)\n"
    "  --date DIGITS          fixed server date, e.g. 320080315013025 (weekday, yyyymmddhhmmss)\n"
    "  --data DIR             files below DIR answer their object path instead of the built-in answer\n"
    "  --skins DIR            offer the skin folders in DIR (default: skins_v3 beside the program)\n"
    "  --demo-dir DIR         media clips and certificates (default: demo beside the program)\n"
    "  --player-file PATH     serve PATH as /image/download_v3/brio_v3.exe\n"
    "  --updater-file PATH    serve PATH as /image/download_v3/updeck_v3.exe\n"
    "  --player-version N     announce player version N (default 3219)\n"
    "  --updater-version N    announce updater version N (default 3203)\n"
    "  --refuse-channel N     refuse channel N (1-8) in channelMini.php; may repeat\n"
    "  --notice               announce a notice at start-up (select_popup.php answers <!--1-->)\n"
    "  --fault PATH=RULE      misbehave on PATH; RULE is status:N, delay:MS, cut:BYTES or\n"
    "                         length:BYTES, several joined with ','; may repeat\n"
    "  --max-connections N    connections served at once (default 200)\n"
    "  --max-streams N        live listeners at once (default 64)\n";

// The options, or a message saying what is wrong with the command line.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args);

}  // namespace demo
