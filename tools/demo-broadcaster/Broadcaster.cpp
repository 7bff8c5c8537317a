/*
 * Serves a demo broadcaster over HTTP. Install routes every GET and POST to Handle. Handle first
 * applies any fault configured for the exact path, then tries a file from the data folder, then a
 * live MP3 stream, and finally the fixed routes in Respond. Routes build Answer values. Text
 * answers are written in UTF-8 and converted to CP949 in Handle just before sending, to match the
 * euc-kr charset they announce. Login tokens, message boards and the stop flag share mutex_, while
 * the stream and call counters are atomics read by StatsJson. Stop wakes every Wait, which ends
 * delayed faults and idle stream loops.
 */
#include "Broadcaster.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

#include "Catalogue.h"
#include "Forms.h"
#include "platform/Cp949.h"

namespace demo {
namespace fs = std::filesystem;
namespace {

// The euc-kr charset matches the CP949 conversion Handle applies to every answer whose text flag
// is true.
constexpr const char* kHtml = "text/html; charset=euc-kr";
constexpr const char* kText = "text/plain; charset=euc-kr";
// A new board is refused once this many exist, though an existing board can still be written to.
constexpr std::size_t kMaxBoards = 200;
// Boards keep the newest messages at the front and drop the oldest past this count.
constexpr std::size_t kMaxMessagesPerBoard = 50;
// Measured in bytes after percent-decoding the contents field, so multibyte characters count more
// than once.
constexpr std::size_t kMaxMessageBytes = 2000;
// Unconfirmed login tokens beyond this count are evicted oldest first, in the order kept by
// token_order_.
constexpr std::size_t kMaxTokens = 1000;
// Passed to every new StreamCursor when a listener connects.
constexpr double kStreamPrerollSeconds = 1.0;

// Pira stream codes by channel index ("14" is channel index 0, "11" index 1 ...).
constexpr std::array<std::string_view, 8> kPiraCodes = {"14", "11", "13", "12", "15", "16", "17", "18"};

// Each entry is an id, a password and the display name Login returns. The last account's id and
// password hold characters that must be percent-encoded in a form body, so they exercise the
// decoding in Login.
const std::vector<Account> kAccounts = {
    {"listener", "brio1234", "청취자"},
    {"dj", "brio5678", "DJ 한소리"},
    {"브리오", "brio1234", "브리오 가족"},
    {"a&b", "p+ss w=rd&1", "특수문자 회원"},
};

// The text flag is true, so Handle converts the body to CP949. The status defaults to 200.
Answer Text(std::string body, int status = 200) { return Answer{status, std::move(body), kText, true}; }

// Only the title is escaped here; the body is inserted as given, so callers escape any text they
// put into it.
Answer Html(std::string_view title, const std::string& body) {
  return Answer{200,
                "<!DOCTYPE html>\r\n<html><head><meta charset=\"euc-kr\"><title>" + HtmlEscape(title) +
                    "</title><style>body{font-family:sans-serif;font-size:12px;margin:6px;background:#f4f7fb}"
                    "h1{font-size:15px;color:#245}li{margin:3px 0}.t{color:#777}</style></head><body>\r\n" + body +
                    "\r\n</body></html>\r\n",
                kHtml, true};
}

// A plain-text 404, converted like any other text answer.
Answer NotFound() { return Text("Not Found\r\n", 404); }

// A 1x1 GIF of one colour (browsers stretch it to the size the page asks).
std::string Gif(unsigned char r, unsigned char g, unsigned char b) {
  // The three colour parameters are the only bytes that vary, so every call yields an image of the
  // same shape.
  const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, r, g, b, 0, 0, 0,
                                 ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, ';'};
  // sizeof bytes keeps the zero bytes inside the table, which a C-string conversion would cut off.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Entry i gives the colour of picture p(i+1).gif, served under /image_board/pics/.
constexpr std::array<std::array<unsigned char, 3>, 8> kPictureColours = {{
    {0xE8, 0x5D, 0x75}, {0xF2, 0xA6, 0x3B}, {0xF7, 0xE0, 0x5A}, {0x6C, 0xC5, 0x6E},
    {0x4A, 0x9B, 0xE8}, {0x8E, 0x6C, 0xE0}, {0x44, 0x44, 0x55}, {0xB0, 0xE0, 0xF0},
}};
// Entry i is the link title of picture p(i+1).gif on the image board page, in the same order as
// kPictureColours.
constexpr std::array<std::string_view, 8> kPictureNames = {"장미", "오렌지", "햇살", "새싹", "바다", "보라", "밤", "하늘"};

// Percent-encodes every byte but letters, digits and ". _ -".
std::string UrlEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast keeps bytes above 0x7F from reaching isalnum as negative values, so every
    // CP949 lead and trail byte is encoded.
    if (std::isalnum(u) || c == '.' || c == '_' || c == '-') {
      out += c;
    } else {
      // The high nibble comes first, so "a&b" becomes "a%26b" and a space becomes "%20".
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string RandomHex(std::size_t length) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string out;
  // Draws a fresh value from the device for each character and keeps its low four bits. Login asks
  // for 24 characters.
  for (std::size_t i = 0; i < length; ++i) out += kHex[device() % 16];
  return out;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // Gives the same "MM-DD hh:mm" shape as the seeded board messages.
  std::strftime(text, sizeof text, "%m-%d %H:%M", &local);
  return text;
}

// The first `limit` characters of UTF-8 text.
std::string Shorten(const std::string& text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only bytes that are not UTF-8 continuation bytes start a character. Reaching the start of
    // character number limit+1 cuts there. With "abcdef" and limit 3, the check at i=3 finds
    // characters equal to 3 and returns "abc...". Text with limit characters or fewer is returned
    // whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == limit) return text.substr(0, i) + "...";
  }
  return text;
}

// substr clamps to the text's length, so text shorter than head simply compares unequal.
bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }
bool EndsWith(std::string_view text, std::string_view tail) {
  // The size check comes first because substr throws when its start position is past the end.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Number of a channel-numbered file name such as "ch3.mp3"; 0 when it is not one.
int ChannelFile(std::string_view name, std::string_view head, std::string_view tail) {
  // The exact length allows one character between head and tail. With head "ch" and tail ".mp3",
  // "ch3.mp3" (7 bytes) gives 3, while "ch10.mp3" and "ch0.mp3" give 0.
  if (!StartsWith(name, head) || !EndsWith(name, tail) || name.size() != head.size() + 1 + tail.size()) return 0;
  const char digit = name[head.size()];
  return digit >= '1' && digit <= '8' ? digit - '0' : 0;
}

std::string ReadFile(const fs::path& path) {
  // Reads the whole file as bytes. Callers check is_regular_file before calling.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ticker folder of a programme key: "_" before single-digit codes 0 to 6.
std::string TickerFolder(std::string_view key) {
  const std::string code = KeyCode(key);
  // Code "3" gives folder "_3", while "7" and "12" are used as they stand.
  return (code.size() == 1 && code[0] >= '0' && code[0] <= '6' ? "_" : "") + code;
}

std::string ProgrammeLine(const Programme& programme) {
  const Channel* channel = FindChannel(programme.channel);
  // Times come from ClockText, the channel's Korean name is inserted unescaped, and the title is
  // stripped by PlainTitle and escaped.
  return ClockText(programme.start) + "-" + ClockText(programme.end) + " [" + std::string(channel->korean) + "] " +
         HtmlEscape(PlainTitle(programme.title));
}

}  // namespace

// The same table Login checks and IndexPage lists.
const std::vector<Account>& DemoAccounts() { return kAccounts; }

Broadcaster::Broadcaster(Options options, std::array<Mp3Clip, 8> clips)
    : options_(std::move(options)), clips_(std::move(clips)), skins_(options_.skins_dir) {
  SeedBoards();
}

void Broadcaster::SeedBoards() {
  for (const auto& programme : Programmes()) {
    const std::string page = KeyPage(programme.key);
    if (page == "none" || boards_.count(page) != 0) continue;
    // Seeds each distinct page once with two messages, newest first. Programmes whose page is
    // "none" get no board, since BoardWrite refuses that name too.
    boards_[page] = {{"브리오 가족", "'" + PlainTitle(programme.title) + "' 항상 잘 듣고 있어요!", "", "12-01 08:15"},
                     {"listener", "Hello from the demo board. 신청곡 부탁드려요~", "", "12-01 07:40"}};
  }
}

void Broadcaster::Install(httplib::Server& server) {
  // One handler serves both methods on every path, so all routing happens in Handle and Respond.
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  };
  server.Get(".*", handler);
  server.Post(".*", handler);
  // The HTTP library refuses a request whose query holds a second "?" (400
  // before the headers are read), yet the player's addresses carry whole
  // addresses unencoded in their queries (the message list's linkUrl, the
  // member pages' move). Such a request is answered here from its request
  // line alone, and the connection closed since its headers were not read.
  server.set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& request,
                                                                        httplib::Response& response) {
    // Only a GET that the library already rejected with 400 and whose target holds at least two
    // '?' is taken over. Everything else keeps the library's default error answer.
    const auto mark = request.target.find('?');
    if (response.status != 400 || request.method != "GET" || mark == std::string::npos ||
        request.target.find('?', mark + 1) == std::string::npos)
      return httplib::Server::HandlerResponse::Unhandled;
    Handle(request, response);
    // Closing avoids reading the unread headers as the start of a next request on the same
    // connection.
    response.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  }));
  // Bodies are capped at 64 KiB, idle keep-alive connections close after 2 seconds, and reads and
  // writes time out after 5 seconds.
  server.set_payload_max_length(64 * 1024);
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
}

void Broadcaster::Stop() {
  {
    // stopped_ is set under the mutex so that a Wait between checking its predicate and sleeping
    // cannot miss the notification.
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopped_cv_.notify_all();
}

bool Broadcaster::Wait(int ms) {
  std::unique_lock lock(mutex_);
  // wait_for with a predicate returns the predicate's value, so this is true when ms elapsed
  // without a stop and false once Stop has been called.
  return !stopped_cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopped_; });
}

// plain_port_ is set outside this file. Every absolute link and stream address the player receives
// is built on it.
std::string Broadcaster::Base() const { return "http://127.0.0.1:" + std::to_string(plain_port_); }

std::string Broadcaster::Date() const {
  if (options_.date) return *options_.date;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // One weekday digit from tm_wday (0 is Sunday) followed by a four-digit year and two-digit
  // month, day, hour, minute and second, 15 characters in all. A fixed options_.date replaces it
  // entirely.
  std::snprintf(text, sizeof text, "%d%04d%02d%02d%02d%02d%02d", local.tm_wday, local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void Broadcaster::Handle(const httplib::Request& request, httplib::Response& response) {
  const std::string& path = request.path;
  // The query is cut raw from the target after the first '?', undecoded, so any later '?' and '&'
  // stay in it for the routes that parse whole addresses.
  const auto mark = request.target.find('?');
  const std::string query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);

  // Faults are looked up by the exact decoded path, without the query.
  const auto found = options_.faults.find(path);
  const Fault* fault = found == options_.faults.end() ? nullptr : &found->second;
  // A delay interrupted by Stop answers 503 with no body instead of going on.
  if (fault != nullptr && fault->delay_ms > 0 && !Wait(fault->delay_ms)) {
    response.status = 503;
    return;
  }
  if (fault != nullptr && fault->status) {
    response.status = *fault->status;
    response.set_content("demo fault: status " + std::to_string(*fault->status) + "\r\n", "text/plain");
    return;
  }

  // A file in the data folder overrides every route, including streams and faults other than delay
  // and status.
  std::optional<Answer> answer = Override(path);
  if (!answer) {
    if (ServeStream(path, response)) return;
    answer = Respond(request, path, query);
  }
  // Override and binary answers set text to false, so their bytes go out unchanged.
  std::string body = answer->text ? brio::Utf8ToCp949(answer->body) : std::move(answer->body);
  response.status = answer->status;
  if (fault != nullptr && (fault->cut || fault->length)) {
    // A body cut short or a Content-Length that lies: the announced length is
    // never reached, and the connection closes after what was sent.
    const std::size_t announced = fault->length ? *fault->length : body.size();
    // With a 100-byte body and cut 40 but no length, 100 bytes are announced and 40 sent. With
    // length alone, the whole body is sent under the announced length.
    if (fault->cut) body.resize(std::min(*fault->cut, body.size()));
    auto sent = std::make_shared<std::string>(std::move(body));
    response.set_header("Connection", "close");
    response.set_content_provider(announced, answer->type,
                                  [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // Returning false once the bytes run out ends the response
                                    // short of any larger announced length.
                                    if (offset >= sent->size()) return false;
                                    return sink.write(sent->data() + offset, sent->size() - offset);
                                  });
    return;
  }
  response.set_content(body, answer->type.c_str());
}

std::optional<Answer> Broadcaster::Override(const std::string& path) const {
  // The path must be at least "/x" long and free of NUL bytes before it is mapped into the data
  // folder.
  if (options_.data_dir.empty() || path.size() < 2 || path[0] != '/' || path.find('\0') != std::string::npos)
    return std::nullopt;
  const fs::path relative = fs::path(path.substr(1)).lexically_normal();
  // After normalisation, "/a/../x.html" becomes "x.html". A path whose first component is ".." is
  // refused, as is one that normalises to nothing.
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
  std::error_code error;
  const fs::path file = options_.data_dir / relative;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  // Only ".html" files get the euc-kr HTML type. Override answers are never converted, so files
  // must already be in their sending encoding.
  return Answer{200, ReadFile(file), EndsWith(path, ".html") ? kHtml : "application/octet-stream", false};
}

bool Broadcaster::ServeStream(const std::string& path, httplib::Response& response) {
  if (!StartsWith(path, "/live/")) return false;
  // "/live/" is six characters, so name is the file name alone, such as "ch3.mp3" or "pira14.mp3".
  const std::string name = path.substr(6);
  int channel = ChannelFile(name, "ch", ".mp3");
  if (channel == 0 && StartsWith(name, "pira") && EndsWith(name, ".mp3")) {
    // Drops "pira" and ".mp3" (eight bytes in all), so "pira14.mp3" yields "14". Its index in
    // kPiraCodes plus one is the channel, accepted only when HasPira says that channel has one.
    const std::string code = name.substr(4, name.size() - 8);
    for (std::size_t index = 0; index < kPiraCodes.size(); ++index)
      if (kPiraCodes[index] == code && HasPira(static_cast<int>(index) + 1)) channel = static_cast<int>(index) + 1;
  }
  if (channel == 0) return false;
  // A listener over max_streams gets 503 with a short text body instead of audio.
  if (open_streams_.load() >= options_.max_streams) {
    response.status = 503;
    response.set_content("Too many listeners\r\n", "text/plain");
    return true;
  }

  // Counts the listener while the response (and so this state) lives.
  struct Listener {
    // Channel c uses slot c-1 of both streams_ and clips_, so c must be 1 to 8 as ChannelFile and
    // the code lookup guarantee.
    Listener(Broadcaster& b, int c) : owner(b), stats(b.streams_[static_cast<std::size_t>(c - 1)]),
        cursor(b.clips_[static_cast<std::size_t>(c - 1)], kStreamPrerollSeconds), start(std::chrono::steady_clock::now()) {
      ++stats.open;
      ++stats.total;
      ++owner.open_streams_;
    }
    // Runs when the last shared_ptr copy held by the content provider is released, so open counts
    // drop when the library discards the response.
    ~Listener() {
      --stats.open;
      --owner.open_streams_;
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    Broadcaster& owner;
    StreamStats& stats;
    StreamCursor cursor;
    std::chrono::steady_clock::time_point start;
  };
  auto listener = std::make_shared<Listener>(*this, channel);
  response.set_header("Cache-Control", "no-cache, no-store");
  response.set_header("icy-name", std::string(FindChannel(channel)->english));
  // Each call sends whatever frames the cursor yields for the time elapsed since connecting, so
  // output follows the clock rather than the speed of the socket.
  response.set_chunked_content_provider("audio/mpeg", [listener](std::size_t, httplib::DataSink& sink) {
    if (!sink.is_writable()) return false;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - listener->start;
    std::string frames;
    listener->cursor.Take(elapsed.count(), frames);
    // With nothing due yet, the provider sleeps 40 ms and keeps the stream open, or ends it once
    // Stop has been called.
    if (frames.empty()) return listener->owner.Wait(40);
    if (!sink.write(frames.data(), frames.size())) return false;
    listener->stats.bytes += static_cast<long long>(frames.size());
    return true;
  });
  return true;
}

Answer Broadcaster::Respond(const httplib::Request& request, const std::string& path, const std::string& query) {
  const bool post = request.method == "POST";
  static constexpr std::string_view kSchedules = "/tool/schedule_data_v3/";
  static constexpr std::string_view kTickers = "/tool/ticker_data_v3/";
  static constexpr std::string_view kPira = "/pira_admin/piraradio/org_files/";
  static constexpr std::string_view kSkins = "/image/skin_download_v3/";
  static constexpr std::string_view kDownloads = "/image/download_v3/";

  // Routes are matched in order and the first match answers. Anything unmatched falls through to
  // NotFound at the end.
  if (path == "/" || path == "/index.html") return IndexPage();
  if (path == "/__demo/stats") return Answer{200, StatsJson(), "application/json", false};

  // Content server.
  if (path == "/tool/getdate.php") return Text(Date() + "\r\n");
  // Routes that are POST only answer 405 to any other method.
  if (path == "/live_player/channelMini.php") return post ? ChannelInfo(request) : Text("POST only\r\n", 405);
  if (path == "/login/insert.php" || path == "/login/delete.php")
    return post ? Presence(query, path == "/login/insert.php") : Text("POST only\r\n", 405);
  if (path == "/login/select_popup.php") {
    // An empty query asks only whether a notice exists; the answer is the marker with 1 when
    // options_.notice is set, else 0.
    if (query.empty()) return Text(options_.notice ? "<!--1-->\r\n" : "<!--0-->\r\n");
    return MemberPage(query, true);
  }
  if (path == "/login/select.php") return MemberPage(query, false);
  if (StartsWith(path, kSchedules)) {
    const std::string rest = path.substr(kSchedules.size());
    // ChannelFile accepts digits 1 to 8, and this route keeps days 1 to 6. Day 0 needs its own
    // check because ChannelFile rejects '0'.
    if (const int day = ChannelFile(rest, "schedule", ".html"); day > 0 && day <= 6) return Text(ScheduleFile(day));
    if (rest == "schedule0.html") return Text(ScheduleFile(0));
    // "music_list/" is 11 characters, so SongPage gets only the part after it.
    if (StartsWith(rest, "music_list/")) return SongPage(rest.substr(11));
    // Programme pages: <skin server folder>/<page>.html or none_<channel>.html.
    const auto slash = rest.find('/');
    // The folder before the slash must be non-empty, but its name is not compared with anything.
    if (slash == std::string::npos || slash == 0 || !EndsWith(rest, ".html")) return NotFound();
    // Takes the text between the first slash and ".html", so "x/page.html" gives "page". A second
    // slash leaves one in name and is refused below.
    const std::string name = rest.substr(slash + 1, rest.size() - slash - 1 - 5);
    if (name.find('/') != std::string::npos) return NotFound();
    if (StartsWith(name, "none_")) {
      // Channels 1 to 8 and 10 are accepted. 10 selects the on-demand page in ProgrammePage.
      const int channel = brio::CAtoi(name.substr(5));
      if ((channel >= 1 && channel <= 8) || channel == 10) return ProgrammePage("none", channel, query);
      return NotFound();
    }
    if (FindProgrammeByPage(name) == nullptr) return NotFound();
    return ProgrammePage(name, 0, query);
  }
  if (StartsWith(path, kPira)) {
    const std::string rest = path.substr(kPira.size());
    if (rest == "schedule0.html") return Text(PiraScheduleFile(0));
    if (const int day = ChannelFile(rest, "schedule", ".html"); day > 0 && day <= 6) return Text(PiraScheduleFile(day));
    return NotFound();
  }
  if (StartsWith(path, kTickers)) {
    const std::string rest = path.substr(kTickers.size());
    // A fixed answer of 2.
    if (rest == "ticker_repeat.html") return Text("2\r\n");
    if (StartsWith(rest, "ticker_ch") && EndsWith(rest, ".html")) {
      // "ticker_ch" is nine bytes and ".html" five, so "ticker_ch3.html" gives "3". Only one or
      // two digits pass the check below.
      const std::string number = rest.substr(9, rest.size() - 9 - 5);
      if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos)
        return NotFound();
      if (const auto ticker = ChannelTicker(brio::CAtoi(number))) return Text(*ticker);
      return NotFound();
    }
    const auto slash = rest.find('/');
    if (slash != std::string::npos && EndsWith(rest, "_ticker.html")) {
      // "_ticker.html" is twelve bytes, so "_3/3_ticker.html" gives key "3", and its folder must
      // equal TickerFolder of that key.
      const std::string key = rest.substr(slash + 1, rest.size() - slash - 1 - 12);
      const Programme* programme = FindProgrammeByKey(key);
      if (programme != nullptr && rest.substr(0, slash) == TickerFolder(key)) return Text(ProgrammeTicker(*programme));
    }
    return NotFound();
  }
  if (path == "/tool/go_bbs.php") {
    const auto para = query.find("para=");
    // Everything after "para=" to the end of the query is taken as the board name,
    // percent-decoded, then converted from CP949.
    return BoardPage(para == std::string::npos ? std::string()
                                               : brio::Cp949ToUtf8(PercentDecode(query.substr(para + 5))));
  }
  if (StartsWith(path, kDownloads)) {
    const std::string rest = path.substr(kDownloads.size());
    if (rest == "version.html") return Text(std::to_string(options_.player_version) + "\r\n");
    if (rest == "up_version.html") return Text(std::to_string(options_.updater_version) + "\r\n");
    // An unset file option serves a placeholder script, while a set but missing file is a 404.
    if (rest == "brio_v3.exe")
      return Download(options_.player_file, "#!/bin/sh\necho 'Brio demo broadcaster: placeholder player download'\n");
    if (rest == "updeck_v3.exe")
      return Download(options_.updater_file, "#!/bin/sh\necho 'Brio demo broadcaster: placeholder updater download'\n");
    return NotFound();
  }
  if (StartsWith(path, kSkins)) {
    const std::string rest = path.substr(kSkins.size());
    if (rest == "skin_download.html") return Text(skins_.ListFile());
    // Strips ".zip" and asks skins_ for that archive. The size check keeps a bare ".zip" from
    // asking for an empty name.
    if (EndsWith(rest, ".zip") && rest.size() > 4) {
      if (auto archive = skins_.Archive(rest.substr(0, rest.size() - 4)))
        return Answer{200, std::move(*archive), "application/zip", false};
    }
    return NotFound();
  }
  if (path == "/image_board/input.php") return ImageBoard(query);
  if (path == "/image_board/default/default.gif") return Answer{200, Gif(0xFF, 0xFF, 0xFF), "image/gif", false};
  if (StartsWith(path, "/image_board/pics/")) {
    // The prefix is 18 characters, so only "p1.gif" to "p8.gif" map to a colour, at index
    // picture-1.
    const int picture = ChannelFile(path.substr(18), "p", ".gif");
    if (picture == 0) return NotFound();
    const auto& colour = kPictureColours[static_cast<std::size_t>(picture - 1)];
    return Answer{200, Gif(colour[0], colour[1], colour[2]), "image/gif", false};
  }
  if (StartsWith(path, "/aod/")) {
    const int channel = ChannelFile(path.substr(5), "ch", ".mp3");
    if (channel == 0) return NotFound();
    // Serves the whole clip for channels 1 to 8, with no pacing.
    return Answer{200, clips_[static_cast<std::size_t>(channel - 1)].Bytes(), "audio/mpeg", false};
  }

  // The broadcaster's home page.
  if (path == "/radio/brio/zone/aod/aod1/index.html") return ContentsPage();
  if (path == "/radio/brio/" || path == "/radio/brio/index.html")
    return Html("Brio", "<h1>QIV 인터넷 라디오 브리오 v3</h1><p>브리오 데모 방송국의 홈페이지입니다. "
                        "This is the demo broadcaster's home page.</p><p><a href=\"help.html\">도움말 Help</a></p>");
  if (path == "/radio/brio/help.html")
    return Html("Brio help", "<h1>도움말</h1><ul><li>채널 버튼을 누르면 방송이 나옵니다. Click a channel button to listen.</li>"
                             "<li>데모 계정: listener / brio1234</li></ul>");

  // Login server.
  if (path == "/Logon/LogonMiniEx_v3_2.asp") return post ? Login(request) : Text("POST only\r\n", 405);
  if (path == "/Logon/LogonConfirm_v3.asp") return post ? Confirm(request) : Text("POST only\r\n", 405);
  if (path == "/Join/Search.asp")
    return Html("ID/Pass찾기", "<h1>아이디/비밀번호 찾기</h1><p>데모 방송국에서는 다음 계정을 쓰세요: "
                               "listener / brio1234</p>");
  if (path == "/Join/Join.asp")
    return Html("회원가입", "<h1>회원가입</h1><p>데모 방송국은 새 회원을 받지 않습니다. The demo broadcaster has fixed "
                            "accounts: listener / brio1234.</p>");

  // Board server.
  if (path == "/board/message/brio.write.do") return post ? BoardWrite(request) : Text("POST only\r\n", 405);
  if (path == "/board/message/brio.list.app.do") return BoardList(query);

  return NotFound();
}

Answer Broadcaster::ChannelInfo(const httplib::Request& request) {
  const auto fields = OrderedFields(request.body, {"id", "channel"});
  // The reply's first line is a status code: 2 when the form is malformed or the id is empty.
  if (!fields || (*fields)[0].empty()) return Text("2\r\n로그인 후에 들으실 수 있습니다.\r\n");
  const std::string& code = (*fields)[1];
  // A single digit 1 to 8 is a plain channel. Codes 7 and 0 follow, with 0 giving the stream
  // address on the next line.
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '8') {
    const int channel = code[0] - '0';
    if (options_.refused_channels.count(channel) != 0)
      return Text("7\r\n지금은 이 채널을 들으실 수 없습니다. (데모 방송국 설정)\r\n");
    return Text("0\r\n" + Base() + "/live/ch" + code + ".mp3\r\n");
  }
  // Any other code is looked up among the two-character codes of kPiraCodes. A match on a channel
  // without HasPira gives 5, and no match at all gives 3.
  for (std::size_t index = 0; index < kPiraCodes.size(); ++index) {
    if (kPiraCodes[index] != code) continue;
    if (!HasPira(static_cast<int>(index) + 1)) return Text("5\r\n보이는 라디오를 지원하지 않는 채널입니다.\r\n");
    return Text("0\r\n" + Base() + "/live/pira" + code + ".mp3\r\n");
  }
  return Text("3\r\n존재하지 않는 채널입니다.\r\n");
}

Answer Broadcaster::Login(const httplib::Request& request) {
  // Counts every attempt, whether or not it succeeds.
  ++logins_;
  const auto id = FieldValue(request.body, "ID");
  const auto password = FieldValue(request.body, "PASSWORD");
  // Both fields arrive as percent-encoded CP949 and are compared in UTF-8 against the account
  // table. A missing field becomes empty and so matches no account.
  const std::string user = id ? brio::Cp949ToUtf8(PercentDecode(*id)) : std::string();
  const std::string secret = password ? brio::Cp949ToUtf8(PercentDecode(*password)) : std::string();
  for (const auto& account : kAccounts) {
    if (account.id != user || account.password != secret) continue;
    const std::string key = RandomHex(24);
    {
      const std::lock_guard lock(mutex_);
      tokens_[key] = user;
      token_order_.push_back(key);
      // Evicts oldest first by insertion order. Keys already erased by Confirm stay in
      // token_order_ until evicted, and erasing them again does nothing.
      while (token_order_.size() > kMaxTokens) {
        tokens_.erase(token_order_.front());
        token_order_.pop_front();
      }
    }
    // Three lines: status 0, the display name, and the confirm address. The id in that address is
    // converted back to CP949 and percent-encoded for the player to send back.
    return Text("0\r\n" + account.name + "\r\n" + Base() + "/Logon/LogonConfirm_v3.asp?ID=" +
                UrlEncode(brio::Utf8ToCp949(user)) + "&KEY=" + key + "\r\n");
  }
  return Text("1\r\n아이디 또는 비밀번호가 맞지 않습니다.\r\n");
}

Answer Broadcaster::Confirm(const httplib::Request& request) {
  const auto key = FieldValue(request.body, "KEY");
  const auto id = FieldValue(request.body, "ID");
  const std::lock_guard lock(mutex_);
  const auto found = key ? tokens_.find(*key) : tokens_.end();
  // The key must exist and belong to the same decoded id. Any failure answers status 1.
  if (found == tokens_.end() || !id || found->second != brio::Cp949ToUtf8(PercentDecode(*id)))
    return Text("1\r\n로그인 확인에 실패했습니다. 다시 로그인해 주세요.\r\n");
  // Erasing the token makes each key confirmable only once.
  tokens_.erase(found);
  return Text("0\r\n");
}

Answer Broadcaster::Presence(const std::string& query, bool insert) {
  const auto fields = insert ? OrderedFields(query, {"QIVID", "GUID", "CH"}) : OrderedFields(query, {"QIVID", "GUID"});
  if (!fields || (*fields)[0].empty() || (*fields)[1].empty()) return Text("FAIL\r\n");
  // Only a request with a non-empty QIVID and GUID is counted, each in its own counter.
  ++(insert ? presence_insert_ : presence_delete_);
  return Text("SUCCESS\r\n");
}

Answer Broadcaster::BoardWrite(const httplib::Request& request) {
  // imageUrl and registerKey are sent unencoded and may hold "&".
  const auto fields =
      OrderedFields(request.body, {"boardName", "imageUrl", "registerKey", "registerName", "contents"});
  // A body without all five fields in the listed order fails outright.
  if (!fields) return Text("FAIL\r\n");
  const auto& [board_field, image, key, name, contents] =
      std::tie((*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3], (*fields)[4]);
  // The board name is converted from CP949 like the other routes' board names. The contents are
  // only percent-decoded.
  const std::string board = brio::Cp949ToUtf8(PercentDecode(board_field));
  const std::string text = PercentDecode(contents);
  if (board.empty() || board == "none" || text.empty() || text.size() > kMaxMessageBytes) return Text("FAIL\r\n");
  std::string shown = PercentDecode(name);
  // Without a registerName, the raw registerKey is shown, converted from CP949 but not
  // percent-decoded.
  if (shown.empty()) shown = brio::Cp949ToUtf8(key);
  const std::lock_guard lock(mutex_);
  // Writing to an existing board never hits the board cap; only creating a 201st board fails.
  if (boards_.count(board) == 0 && boards_.size() >= kMaxBoards) return Text("FAIL\r\n");
  auto& messages = boards_[board];
  // The newest message goes to the front, and the image address is stored exactly as sent.
  messages.push_front({shown, text, image, Now()});
  if (messages.size() > kMaxMessagesPerBoard) messages.pop_back();
  ++board_writes_;
  return Text("SUCCESS\r\n");
}

Answer Broadcaster::BoardList(const std::string& query) {
  const auto board_at = query.find("boardName=");
  const auto count_at = query.find("&listCount=");
  // boardName must come before "&listCount=", because the board name is taken as everything
  // between the two.
  if (board_at == std::string::npos || count_at == std::string::npos || count_at < board_at) return NotFound();
  const std::string board = brio::Cp949ToUtf8(PercentDecode(query.substr(board_at + 10, count_at - board_at - 10)));
  // listCount defaults to 4 and is clamped to 1..50, while contentlimit defaults to 100 characters
  // and is clamped to 1..1000.
  const int count = std::clamp(brio::CAtoi(FieldValue(query, "listCount").value_or("4")), 1, 50);
  const int limit = std::clamp(brio::CAtoi(FieldValue(query, "contentlimit").value_or("100")), 1, 1000);
  const auto link_at = query.find("&linkUrl=");
  // The link is the rest of the query after "&linkUrl=", so it keeps its own '?' and '&'. Only
  // http and https links are kept.
  std::string link = link_at == std::string::npos ? std::string() : query.substr(link_at + 9);
  if (!StartsWith(link, "http://") && !StartsWith(link, "https://")) link.clear();

  std::string body = "<h1>최근 사연 - " + HtmlEscape(board) + "</h1><ul>";
  const std::lock_guard lock(mutex_);
  const auto found = boards_.find(board);
  int shown = 0;
  if (found != boards_.end()) {
    for (const auto& message : found->second) {
      // With count 2 and three messages, shown reaches 2 after two items and the third pass
      // breaks. Only whether shown stayed 0 matters afterwards.
      if (shown++ == count) break;
      body += "<li><b>" + HtmlEscape(message.name) + "</b> <span class=t>" + HtmlEscape(message.time) + "</span><br>" +
              HtmlEscape(Shorten(message.text, static_cast<std::size_t>(limit))) + "</li>";
    }
  }
  if (shown == 0) body += "<li>아직 사연이 없습니다.</li>";
  body += "</ul>";
  if (!link.empty()) body += "<p><a href=\"" + HtmlEscape(link) + "\" target=\"_blank\">사연 더 보기 More</a></p>";
  return Html("최근 사연", body);
}

Answer Broadcaster::BoardPage(const std::string& board) {
  // Lists every stored message in full, newest first, unlike BoardList, which limits count and
  // length.
  std::string body = "<h1>브리오 게시판 - " + HtmlEscape(board) + "</h1><ul>";
  const std::lock_guard lock(mutex_);
  if (const auto found = boards_.find(board); found != boards_.end()) {
    for (const auto& message : found->second) {
      body += "<li><b>" + HtmlEscape(message.name) + "</b> <span class=t>" + HtmlEscape(message.time) + "</span><br>" +
              HtmlEscape(message.text);
      if (StartsWith(message.image, "http://") || StartsWith(message.image, "https://"))
        body += "<br><img width=32 height=32 src=\"" + HtmlEscape(message.image) + "\">";
      body += "</li>";
    }
  } else {
    body += "<li>게시판이 없습니다. No such board.</li>";
  }
  return Html("브리오 게시판", body + "</ul>");
}

Answer Broadcaster::MemberPage(const std::string& query, bool popup) {
  // QIVID=<id>&GUID=<guid>&move=<address>, none of them encoded.
  const auto guid_at = query.find("&GUID=");
  // The id is whatever lies between "QIVID=" and "&GUID=", or to the end of the query when there
  // is no GUID. It is converted from CP949 but not percent-decoded.
  const std::string id = brio::Cp949ToUtf8(StartsWith(query, "QIVID=") ? query.substr(6, guid_at == std::string::npos
                                                                                        ? std::string::npos
                                                                                        : guid_at - 6)
                                                                         : std::string());
  // The search for "&move=" starts at the GUID so that it takes the first one after it. move is
  // then the rest of the query, so a whole address with its own query survives.
  const auto move_at = query.find("&move=", guid_at == std::string::npos ? 0 : guid_at);
  const std::string move = move_at == std::string::npos ? std::string() : query.substr(move_at + 6);
  const bool web = StartsWith(move, "http://") || StartsWith(move, "https://");
  std::string body = "<h1>브리오 회원 페이지</h1><p>" + HtmlEscape(id) + " 님, 반갑습니다.</p>";
  if (web) {
    body += "<p><a href=\"" + HtmlEscape(move) + "\">" + HtmlEscape(move) + "</a>(으)로 이동합니다.</p>";
    // A web address gets a one-second refresh placed before the page text as well as a visible
    // link.
    body = "<meta http-equiv=\"refresh\" content=\"1;url=" + HtmlEscape(move) + "\">" + body;
  } else if (move == "notice") {
    body += "<h1>공지사항</h1><p>브리오 데모 방송국에 오신 것을 환영합니다! Welcome to the Brio demo broadcaster.</p>";
  } else if (move == "wbbs") {
    body += "<p>사연 게시판입니다. 프로그램마다 사연을 보낼 수 있습니다.</p>";
  } else if (StartsWith(move, "pira")) {
    body += "<h1>보이는 라디오 편성표</h1><ul>";
    for (const auto& programme : Programmes())
      if (HasPira(programme.channel) && programme.title.find("보이는 라디오") != std::string_view::npos)
        body += "<li>" + ProgrammeLine(programme) + "</li>";
    body += "</ul>";
  } else {
    // An unknown move is echoed back escaped.
    body += "<p>" + HtmlEscape(move) + "</p>";
  }
  return Html(popup ? "브리오" : "브리오 회원", body);
}

Answer Broadcaster::ProgrammePage(const std::string& page, int channel, const std::string& query) {
  std::string body;
  // A page found among the programmes wins. Otherwise channel 10 gives the on-demand page, and any
  // other value is looked up with FindChannel.
  if (const Programme* programme = FindProgrammeByPage(page)) {
    const Channel* on = FindChannel(programme->channel);
    body = "<h1>" + HtmlEscape(PlainTitle(programme->title)) + "</h1><p>" + std::string(on->korean) + " (" +
           HtmlEscape(on->english) + ") " + ClockText(programme->start) + " - " + ClockText(programme->end) +
           "</p><p>사연을 보내주시면 방송에서 소개해 드립니다.</p>";
  } else if (channel == 10) {
    body = "<h1>다시 듣기</h1><p>지난 방송을 골라 들으세요. Brio on demand.</p>";
  } else {
    const Channel* on = FindChannel(channel);
    body = "<h1>" + std::string(on->korean) + "</h1><p>" + HtmlEscape(on->english) +
           ": 지금은 음악이 흐르는 시간입니다. Music on air.</p>";
  }
  // para=2 in the query appends a thank-you line after a message is posted.
  if (FieldValue(query, "para").value_or("") == "2") body += "<p><b>사연이 등록되었습니다. 고맙습니다!</b></p>";
  return Html("Brio", body);
}

Answer Broadcaster::SongPage(const std::string& rest) {
  if (rest == "none.html") return Html("선곡표", "<h1>선곡표</h1><p>선곡표가 없습니다. No song list.</p>");
  if (!EndsWith(rest, "_info.html")) return NotFound();
  const auto slash = rest.find('/');
  // "_info.html" is ten bytes, so "_3/3_info.html" gives key "3" and "3_info.html" gives "3" with
  // no folder.
  const std::string key = rest.substr(slash == std::string::npos ? 0 : slash + 1,
                                      rest.size() - (slash == std::string::npos ? 0 : slash + 1) - 10);
  const Programme* programme = FindProgrammeByKey(key);
  if (programme == nullptr) return NotFound();
  const bool none = KeyPage(key) == "none";
  // "none" programmes have no folder; the others sit in the folder of their code.
  if (none ? slash != std::string::npos : (slash == std::string::npos || rest.substr(0, slash) != TickerFolder(key)))
    return NotFound();
  // Titles and song names are escaped. The list order follows SongList.
  std::string body = "<h1>선곡표 - " + HtmlEscape(PlainTitle(programme->title)) + "</h1><ol>";
  for (const auto& song : SongList(key)) body += "<li>" + HtmlEscape(song) + "</li>";
  return Html("선곡표", body + "</ol>");
}

Answer Broadcaster::ImageBoard(const std::string& query) {
  // The ID is taken from the query and converted from CP949 without percent-decoding, then
  // escaped.
  const std::string id = brio::Cp949ToUtf8(FieldValue(query, "ID").value_or(""));
  std::string body = "<p>" + HtmlEscape(id) + " 님, 사연과 함께 보낼 그림을 고르세요.</p><p>";
  for (std::size_t i = 0; i < kPictureColours.size(); ++i) {
    // Absolute addresses built on Base, one for each of the eight colours.
    const std::string picture = Base() + "/image_board/pics/p" + std::to_string(i + 1) + ".gif";
    body += "<a href=\"" + picture + "\" target=\"_blank\" title=\"" + std::string(kPictureNames[i]) +
            "\"><img width=36 height=36 border=1 src=\"" + picture + "\"></a> ";
  }
  return Html("그림 게시판", body + "</p>");
}

Answer Broadcaster::ContentsPage() {
  // Media links use the streaming scheme "mms" so the player plays them
  // itself; the same object paths answer over HTTP.
  const std::string host = "127.0.0.1:" + std::to_string(plain_port_);
  std::string body = "<h1>다시 듣기 On demand</h1><ul>";
  for (const auto& channel : Channels()) {
    body += "<li><a href=\"mms://" + host + "/aod/ch" + std::to_string(channel.number) + ".mp3\" target=\"_blank\">" +
            std::string(channel.korean) + " - " + HtmlEscape(channel.english) + " 하이라이트</a></li>";
  }
  body += "</ul><p><a href=\"http://" + host + "/radio/brio/\" target=\"_blank\">브리오 홈페이지</a></p>";
  return Html("다시 듣기", body);
}

Answer Broadcaster::IndexPage() {
  std::string body = "<h1>Brio demo broadcaster</h1><h2>Channels</h2><ul>";
  for (const auto& channel : Channels())
    body += "<li><a href=\"/live/ch" + std::to_string(channel.number) + ".mp3\">" + std::string(channel.korean) +
            " - " + HtmlEscape(channel.english) + "</a></li>";
  body += "</ul><h2>Accounts</h2><ul>";
  for (const auto& account : kAccounts)
    body += "<li>" + HtmlEscape(account.id) + " / " + HtmlEscape(account.password) + "</li>";
  body += "</ul><p><a href=\"/__demo/stats\">stats</a> | <a href=\"/radio/brio/zone/aod/aod1/index.html\">on demand</a>"
          " | <a href=\"/tool/schedule_data_v3/schedule1.html\">Monday schedule</a></p>";
  return Html("Brio demo broadcaster", body);
}

Answer Broadcaster::Download(const fs::path& file, const char* placeholder) const {
  // An empty path means no file was configured, so the placeholder text is sent as a binary body.
  if (file.empty()) return Answer{200, placeholder, "application/octet-stream", false};
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return NotFound();
  return Answer{200, ReadFile(file), "application/octet-stream", false};
}

std::string Broadcaster::StatsJson() const {
  std::string json = "{\"streams\":{";
  for (std::size_t i = 0; i < streams_.size(); ++i) {
    // Keys are channel numbers from 1, giving
    // {"streams":{"1":{"open":0,"total":0,"bytes":0},...},"calls":{...}}. Each counter is loaded
    // on its own, without the mutex.
    json += (i == 0 ? "\"" : ",\"") + std::to_string(i + 1) + "\":{\"open\":" + std::to_string(streams_[i].open.load()) +
            ",\"total\":" + std::to_string(streams_[i].total.load()) +
            ",\"bytes\":" + std::to_string(streams_[i].bytes.load()) + "}";
  }
  json += "},\"calls\":{\"presence_insert\":" + std::to_string(presence_insert_.load()) +
          ",\"presence_delete\":" + std::to_string(presence_delete_.load()) +
          ",\"login\":" + std::to_string(logins_.load()) + ",\"board_write\":" + std::to_string(board_writes_.load()) +
          "}}\n";
  return json;
}

}  // namespace demo
