// The real demo broadcaster from the program folder, asked over HTTP and HTTPS
// the way the player asks: every answer the player parses, the live streams,
// the fault switches and the secure login.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Cp949.h"
#include "support/DemoProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  // The default of -1 means no descriptor is owned, and the destructor closes only non-negative
  // values. Copying is deleted so that two objects never close the same descriptor.
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The demo broadcaster as a child process.
using Broadcaster = brio::test::DemoProcess;

// The result of one request. `code` is curl's transfer result, which is separate from `status`,
// the HTTP status code. `status` stays 0 when no response was read.
struct Reply {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;  // as received (CP949 for text)
  std::string Utf8() const { return brio::Cp949ToUtf8(body); }
  // Splits the decoded body on '\n' and drops a trailing '\r', so CRLF and LF answers compare the
  // same. An empty body gives no lines, and a final newline does not add an empty last line.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Utf8());
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// Lets std::unique_ptr release a curl handle with curl_easy_cleanup.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// The curl write callback. Each chunk is appended before `keep_going` is asked, so the chunk that
// triggers a hang-up is still kept in the body. Returning anything other than size * count makes
// curl abort the transfer with CURLE_WRITE_ERROR.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  // `user` is the pair built in Fetch, which stays on Fetch's stack until curl_easy_perform
  // returns. An empty std::function is never called.
  auto* state = static_cast<std::pair<std::string*, const std::function<bool(std::size_t)>*>*>(user);
  state->first->append(data, size * count);
  if (*state->second && !(*state->second)(state->first->size())) return 0;
  return size * count;
}

// `post`: a form body ("" posts an empty one), nullptr for GET; `ca_file`:
// the CA to trust for HTTPS; `keep_going`: told the bytes so far, false hangs up.
Reply Fetch(const std::string& url, const char* post = nullptr, const std::string& ca_file = "",
            const std::function<bool(std::size_t)>& keep_going = {}, long timeout_ms = 5000) {
  Reply reply;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");  // loopback never goes through a proxy
  // This limits the whole transfer, not just the connect, so a stream that never ends stops here
  // unless `keep_going` hangs up first.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeout_ms);
  // Keeps curl from using signals for its timeouts, because several tests fetch from more than one
  // thread at once.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  if (post != nullptr) {
    // Setting POSTFIELDS turns the request into a POST. curl reads `post` during perform, which
    // happens before this function returns.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, post);
    // The explicit length lets "" send an empty body instead of leaving the length unset.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(std::strlen(post)));
  }
  // With no CA file, curl keeps its default trust store, and the demo certificate then fails
  // verification.
  if (!ca_file.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca_file.c_str());
  std::pair<std::string*, const std::function<bool(std::size_t)>*> state{&reply.body, &keep_going};
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &state);
  reply.code = curl_easy_perform(curl.get());
  // The status is read even after a failed or aborted transfer, so a hang-up after the headers
  // still reports the HTTP status.
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

Reply Get(const std::string& url) { return Fetch(url); }
Reply Post(const std::string& url, const char* body) { return Fetch(url, body); }

// `pattern` is a regular expression placed before `\s*:\s*(\d+)`, and the first match wins. For
// example, "\"board_write\"" on `{"board_write": 3}` gives 3. A missing key, or a value that is
// not a non-negative integer, gives -1.
long long JsonNumber(const std::string& json, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(json, match, std::regex(pattern + R"(\s*:\s*(\d+))"))) return -1;
  return std::stoll(match[1]);
}

long long StreamStat(const std::string& json, int channel, const std::string& field) {
  // Looks for the field only inside the channel's object, up to its first '}'. For channel 2 and
  // "bytes", the expression is `"2"\s*:\s*\{[^}]*"bytes"`, and on `"2": {"open": 0, "bytes": 512}`
  // it yields 512.
  return JsonNumber(json, "\"" + std::to_string(channel) + R"("\s*:\s*\{[^}]*")" + field + "\"");
}

// The player's reading of a schedule file: trimmed lines, blank and "//"
// lines skipped, "[N]" then N sections [Chan1] .. [Chan8] in slot order,
// entries "start;end;title;key".
struct Entry {
  int channel, start, end;
  std::string title, key;
};
// `error` is never cleared here, so callers pass an empty string. Parsing goes on past problems,
// and `error` keeps only the last one found.
std::vector<Entry> ParseSchedule(const std::vector<std::string>& raw, std::string& error) {
  std::vector<std::string> lines;
  for (auto line : raw) {
    const auto first = line.find_first_not_of(" \t");
    // Trims spaces and tabs at both ends, and a line that is all blanks becomes "".
    line = first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t") - first + 1);
    if (!line.empty() && line.rfind("//", 0) != 0) lines.push_back(line);
  }
  std::vector<Entry> entries;
  // Only a header of exactly "[8]" is accepted. Without it, no entries are returned at all.
  if (lines.empty() || lines[0] != "[8]") {
    error = "first line is not [8]";
    return entries;
  }
  int section = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Indexing [0] is safe because empty lines were already removed.
    if (lines[i][0] == '[') {
      ++section;
      // Sections are numbered by how often a '[' line has appeared. The third bracketed line must
      // therefore be "[Chan3]", whatever section names came before it.
      if (lines[i] != "[Chan" + std::to_string(section) + "]") error = "section out of order: " + lines[i];
      continue;
    }
    std::smatch m;
    // An entry needs a section above it and four ';' fields. The title holds no ';', while the key
    // takes the rest of the line, ';' included. For example, "530;700;Morning;page:1-a" under
    // [Chan2] gives channel 2, start 530, end 700.
    if (section == 0 || !std::regex_match(lines[i], m, std::regex(R"((\d+);(\d+);([^;]+);(.+))"))) {
      error = "bad entry line: " + lines[i];
      continue;
    }
    entries.push_back({section, std::stoi(m[1]), std::stoi(m[2]), m[3], m[4]});
  }
  // The section count is checked after all lines, so a missing [Chan8] is reported even when every
  // entry line parsed.
  if (section != 8) error = "expected 8 sections, found " + std::to_string(section);
  return entries;
}

// Everything before the last ':'. For example, "page:1-a" gives "page", and a key without ':' is
// returned whole.
std::string KeyPage(const std::string& key) { return key.substr(0, key.rfind(':')); }
// The text after the first ':' up to the last '-'. For example, "page:1-a" gives "1", and a key
// with no '-' after its ':' gives "".
std::string KeyCode(const std::string& key) {
  const std::string rest = key.substr(key.find(':') + 1);
  const auto dash = rest.rfind('-');
  return dash == std::string::npos ? "" : rest.substr(0, dash);
}
// The folder of a key's ticker and song list: "_" before single-digit codes 0 to 6.
std::string Folder(const std::string& key) {
  const std::string code = KeyCode(key);
  // For example, "page:3-x" gives "_3", "page:7-x" gives "7", and "page:12-x" gives "12", because
  // only one-character codes get the prefix.
  return (code.size() == 1 && code[0] >= '0' && code[0] <= '6' ? "_" : "") + code;
}

class DemoBroadcasterTest : public ::testing::Test {
 protected:
  // Builds one data and skin tree and starts a single broadcaster that every DemoBroadcasterTest
  // test shares. The ticker_ch3 file is there to be served from --data. "secret" sits beside the
  // data folder for the path-escape cases. The "aqua" skin has no Version line, while "night" has
  // an img subfolder for the archive test.
  static void SetUpTestSuite() {
    data_ = std::make_unique<brio::test::TempDir>();
    fs::create_directories(data_->Path() / "data/tool/ticker_data_v3");
    std::ofstream(data_->Path() / "data/tool/ticker_data_v3/ticker_ch3.html") << "*;*;*;override\r\n";
    std::ofstream(data_->Path() / "secret") << "outside the data folder\r\n";
    fs::create_directories(data_->Path() / "skins/night/img");
    std::ofstream(data_->Path() / "skins/night/night.ini") << "[General]\r\nTitle=Night\r\nVersion=3\r\n";
    std::ofstream(data_->Path() / "skins/night/img/thumb_N.bmp") << "BMdata";
    fs::create_directories(data_->Path() / "skins/aqua");
    std::ofstream(data_->Path() / "skins/aqua/aqua.ini") << "[General]\r\nTitle=Aqua\r\n";

    // Port 0 lets the system choose the ports, which are read back later from the printed
    // assignments. The fixed date, the refused channel 5 and the four fault switches are each
    // checked by the tests below.
    server_ = std::make_unique<Broadcaster>(std::vector<std::string>{
        "--port", "0", "--tls-port", "0", "--date", "320080315013025", "--refuse-channel", "5",
        "--data", (data_->Path() / "data").string(), "--skins", (data_->Path() / "skins").string(),
        "--fault", "/tool/ticker_data_v3/ticker_repeat.html=status:404",
        "--fault", "/image/download_v3/brio_v3.exe=cut:10",
        "--fault", "/image/download_v3/updeck_v3.exe=length:99999",
        "--fault", "/login/select.php=delay:300"});
  }
  // Released in reverse order of creation: the broadcaster first, then the temporary folder that
  // holds its data and skins.
  static void TearDownTestSuite() {
    server_.reset();
    data_.reset();
  }
  // An empty content address means the broadcaster never printed its assignments, and every test
  // then stops at once.
  void SetUp() override { ASSERT_FALSE(server_->Value("BRIO_CONTENT_SERVER").empty()) << "the broadcaster did not start"; }

  static std::string Url(const std::string& path) { return server_->Content() + path; }

  // These are static, so counters in the stats carry over between tests. That is why tests compare
  // against a count taken just before rather than against fixed numbers.
  static std::unique_ptr<brio::test::TempDir> data_;
  static std::unique_ptr<Broadcaster> server_;
};
std::unique_ptr<brio::test::TempDir> DemoBroadcasterTest::data_;
std::unique_ptr<Broadcaster> DemoBroadcasterTest::server_;

TEST_F(DemoBroadcasterTest, PrintsTheAssignmentsThatPointAPlayerAtIt) {
  const std::regex address(R"(127\.0\.0\.1:\d+)");
  for (const char* name : {"BRIO_CONTENT_SERVER", "BRIO_LOGIN_SERVER", "BRIO_BOARD_SERVER", "BRIO_HOME_SERVER"})
    EXPECT_TRUE(std::regex_match(server_->Value(name), address)) << name << "=" << server_->Value(name);
  EXPECT_TRUE(std::regex_match(server_->Value("BRIO_LOGIN_SECURE_PORT"), std::regex(R"([1-9]\d*)")));
  EXPECT_NE(server_->Value("BRIO_LOGIN_SECURE_PORT"), server_->Value("BRIO_CONTENT_SERVER").substr(10));
  EXPECT_TRUE(fs::path(server_->Value("BRIO_CA_FILE")).is_absolute());
  EXPECT_TRUE(fs::is_regular_file(server_->Value("BRIO_CA_FILE")));
}

// Every text answer the player reads line by line: status and the shape of
// each line, after decoding from CP949.
TEST_F(DemoBroadcasterTest, TextAnswersHaveTheShapesThePlayerParses) {
  const std::string any_address = R"(http://127\.0\.0\.1:\d+/\S+)";
  const struct {
    const char* path;
    const char* post;  // nullptr: GET
    long status;
    // Extra lines in a reply are allowed, because only the listed lines are matched. An empty list
    // checks the status alone.
    std::vector<std::string> lines;  // a regular expression per line, from the first
  } cases[] = {
      {"/tool/getdate.php?0123456789", nullptr, 200, {"320080315013025"}},
      {"/live_player/channelMini.php", "id=listener&channel=3", 200, {"0", R"(http://127\.0\.0\.1:\d+/live/ch3\.mp3)"}},
      {"/live_player/channelMini.php", "id=a&b&channel=8", 200, {"0", R"(http://\S+/live/ch8\.mp3)"}},
      {"/live_player/channelMini.php", "id=listener&channel=5", 200, {"7", ".*[가-힣].*"}},  // refused by option
      {"/live_player/channelMini.php", "id=listener&channel=11", 200, {"0", R"(http://\S+/live/pira11\.mp3)"}},
      {"/live_player/channelMini.php", "id=listener&channel=14", 200, {"[1-9]\\d*", ".+"}},  // no Pira on channel 1
      {"/live_player/channelMini.php", "id=listener&channel=99", 200, {"[1-9]\\d*", ".+"}},
      {"/live_player/channelMini.php", "id=&channel=1", 200, {"[1-9]\\d*", ".+"}},
      {"/live_player/channelMini.php", nullptr, 405, {}},
      {"/image/download_v3/version.html", nullptr, 200, {"3219"}},
      {"/image/download_v3/up_version.html", nullptr, 200, {"3203"}},
      {"/login/select_popup.php", nullptr, 200, {"<!--0-->"}},
      {"/login/insert.php?QIVID=listener&GUID=listener12345678&CH=0", "", 200, {"SUCCESS"}},
      {"/login/delete.php?QIVID=listener&GUID=listener12345678", "", 200, {"SUCCESS"}},
      {"/login/insert.php?CH=0", "", 200, {"FAIL"}},
      {"/tool/ticker_data_v3/ticker_ch1.html", nullptr, 200, {"//.*", R"(\*;\*;\*;.+)", R"(2;1;80;.*;.*)"}},
      {"/tool/ticker_data_v3/ticker_ch0.html", nullptr, 200, {"//.*", R"(\*;\*;\*;.+)"}},
      {"/tool/ticker_data_v3/ticker_ch10.html", nullptr, 200, {R"(\*;\*;\*;.+)"}},
      {"/tool/ticker_data_v3/ticker_ch9.html", nullptr, 200, {R"(\*;\*;\*;.+)"}},  // the on-demand slot
      {"/tool/ticker_data_v3/ticker_ch11.html", nullptr, 404, {}},
      {"/tool/ticker_data_v3/ticker_ch3.html", nullptr, 200, {R"(\*;\*;\*;override)"}},  // from --data
      {"/tool/ticker_data_v3/_1/nosuch:1-a_ticker.html", nullptr, 404, {}},
      {"/image/skin_download_v3/skin_download.html", nullptr, 200, {"//.*", "aqua;1", "night;3"}},
      {"/Logon/LogonMiniEx_v3_2.asp", "ID=listener&PASSWORD=wrong", 200, {"1", ".*[가-힣].*"}},
      {"/Logon/LogonMiniEx_v3_2.asp", "ID=listener&PASSWORD=brio1234", 200, {"0", "청취자", any_address}},
      // FormEncode: "&" %26, "=" %3D, space %20, "+" unchanged; Hangul as CP949 bytes.
      {"/Logon/LogonMiniEx_v3_2.asp", "ID=a%26b&PASSWORD=p+ss%20w%3Drd%261", 200, {"0", ".+", any_address}},
      {"/Logon/LogonMiniEx_v3_2.asp", "ID=%BA%EA%B8%AE%BF%C0&PASSWORD=brio1234", 200, {"0", ".+", any_address}},
      {"/board/message/brio.write.do", "boardName=sunset&imageUrl=&registerKey=listener&registerName=&contents=", 200,
       {"FAIL"}},
      {"/no/such/path", nullptr, 404, {}},
      {"/..%2fsecret", nullptr, 404, {}},  // never a file outside the data folder
      {"/tool/ticker_data_v3/..%2f..%2f..%2fsecret", nullptr, 404, {}},
  };
  for (const auto& c : cases) {
    // Names the path and any posted body, so a failure shows which case it came from.
    SCOPED_TRACE(std::string(c.path) + (c.post != nullptr ? std::string(" <- ") + c.post : ""));
    const Reply reply = c.post != nullptr ? Post(Url(c.path), c.post) : Get(Url(c.path));
    // A transport failure stops the whole test, because the later checks would only repeat it.
    ASSERT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.status, c.status);
    const auto lines = reply.Lines();
    // A reply with fewer lines than expected stops the test and prints the decoded body.
    ASSERT_GE(lines.size(), c.lines.size()) << reply.Utf8();
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_TRUE(std::regex_match(lines[i], std::regex(c.lines[i]))) << "line " << i + 1 << ": " << lines[i];
  }
}

// A week of schedules that the player's parser accepts, and every programme's
// ticker, song list and page found where the player will look for them.
TEST_F(DemoBroadcasterTest, ScheduleWeekParsesAndItsAddressesAnswer) {
  // Each of these flags only has to be seen once anywhere in the week.
  bool midnight = false, gap = false, markers = false, korean = false, none_page = false;
  std::set<std::string> weekday_titles;
  for (int day = 0; day <= 6; ++day) {
    SCOPED_TRACE("weekday " + std::to_string(day));
    const Reply reply = Get(Url("/tool/schedule_data_v3/schedule" + std::to_string(day) + ".html"));
    ASSERT_EQ(reply.status, 200);
    std::string error;
    const auto entries = ParseSchedule(reply.Lines(), error);
    ASSERT_EQ(error, "");
    // The last end time per channel. Entries on a channel must come in time order, each starting
    // no earlier than the previous one ended, and a strictly later start counts as a gap.
    std::map<int, int> last_end;
    for (const auto& e : entries) {
      // Times are HHMM and run from 0500 up to 2900, so a day goes on past midnight as 24xx to
      // 28xx. For example, 2330 to 2500 counts as crossing midnight.
      EXPECT_TRUE(e.start >= 500 && e.start < e.end && e.end <= 2900 && e.start % 100 < 60 && e.end % 100 < 60)
          << e.start << "-" << e.end;
      EXPECT_TRUE(std::regex_match(e.key, std::regex(R"([^:]+:[^-]+-.+)"))) << e.key;
      if (last_end.count(e.channel) != 0) {
        EXPECT_LE(last_end[e.channel], e.start) << "overlap on channel " << e.channel;
        gap = gap || last_end[e.channel] < e.start;
      }
      last_end[e.channel] = e.end;
      midnight = midnight || (e.start < 2400 && e.end > 2400);
      markers = markers || e.title.find("[2]") != std::string::npos;
      korean = korean || std::regex_search(e.title, std::regex("[가-힣]"));
      none_page = none_page || KeyPage(e.key) == "none";
      if (day == 3) weekday_titles.insert(e.title);
      if (day == 0) weekday_titles.erase(e.title);
    }
    if (day != 3) continue;  // the addresses once, from one weekday
    for (const auto& e : entries) {
      SCOPED_TRACE(e.key);
      const std::string page = KeyPage(e.key);
      const std::string music = "/tool/schedule_data_v3/music_list/";
      // A "none" page has no ticker. Its song list sits directly under music_list, and its page is
      // a per-channel default such as none_3.html.
      if (page == "none") {
        EXPECT_EQ(Get(Url(music + e.key + "_info.html")).status, 200);
        EXPECT_EQ(Get(Url("/tool/schedule_data_v3/default/none_" + std::to_string(e.channel) + ".html")).status, 200);
        continue;
      }
      // Any other key's ticker and song list sit in the Folder() of its code. For example,
      // "page:1-a" is fetched under "_1/".
      const Reply ticker = Get(Url("/tool/ticker_data_v3/" + Folder(e.key) + "/" + e.key + "_ticker.html"));
      EXPECT_EQ(ticker.status, 200);
      // at(1) throws if the ticker has fewer than two lines, and gtest reports that as a failure
      // of this test.
      EXPECT_TRUE(std::regex_match(ticker.Lines().at(1), std::regex(R"(\*;\*;\*;.+)")));
      EXPECT_EQ(Get(Url(music + Folder(e.key) + "/" + e.key + "_info.html")).status, 200);
      EXPECT_EQ(Get(Url("/tool/schedule_data_v3/default/" + page + ".html")).status, 200);
    }
  }
  EXPECT_TRUE(midnight);
  EXPECT_TRUE(gap);
  EXPECT_TRUE(markers);
  EXPECT_TRUE(korean);
  EXPECT_TRUE(none_page);
  EXPECT_FALSE(weekday_titles.empty()) << "the weekend schedule should differ from the weekdays'";
}

TEST_F(DemoBroadcasterTest, PiraScheduleHasEntriesOnlyForChannelIndexesOneAndThree) {
  std::set<int> channels;
  for (int day = 0; day <= 6; ++day) {
    const Reply reply = Get(Url("/pira_admin/piraradio/org_files/schedule" + std::to_string(day) + ".html"));
    ASSERT_EQ(reply.status, 200);
    std::string error;
    for (const auto& e : ParseSchedule(reply.Lines(), error)) channels.insert(e.channel);
    EXPECT_EQ(error, "") << "weekday " << day;
  }
  // ParseSchedule numbers sections from 1, so sections 2 and 4 are channel indexes 1 and 3 when
  // counted from 0.
  EXPECT_EQ(channels, (std::set<int>{2, 4}));
}

TEST_F(DemoBroadcasterTest, LoginAndConfirmationOverTlsWithTheGeneratedCa) {
  const std::string ca = server_->Value("BRIO_CA_FILE");
  const std::string port = server_->Value("BRIO_LOGIN_SECURE_PORT");
  // Both the address and the name are tried, so the certificate has to be valid for each of them.
  for (const std::string& host : {std::string("127.0.0.1"), std::string("localhost")}) {
    SCOPED_TRACE(host);
    const Reply login =
        Fetch("https://" + host + ":" + port + "/Logon/LogonMiniEx_v3_2.asp", "ID=listener&PASSWORD=brio1234", ca);
    ASSERT_EQ(login.code, CURLE_OK) << curl_easy_strerror(login.code);
    const auto lines = login.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "0");
    // The confirmation: the query of the address, posted to its host over plain HTTP.
    const std::string& address = lines[2];
    const auto mark = address.find('?');
    ASSERT_NE(mark, std::string::npos) << address;
    const std::string query = address.substr(mark + 1);
    // The order matters: the first post of a key answers "0", and the same key posted again
    // answers "1".
    EXPECT_EQ(Post(address.substr(0, mark), query.c_str()).Lines().at(0), "0");
    EXPECT_EQ(Post(address.substr(0, mark), query.c_str()).Lines().at(0), "1") << "a confirmation key is used once";
  }
  // Without the demo CA the certificate is not trusted.
  const Reply untrusted = Fetch("https://127.0.0.1:" + port + "/Logon/LogonMiniEx_v3_2.asp", "ID=x&PASSWORD=y");
  EXPECT_EQ(untrusted.code, CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(DemoBroadcasterTest, FaultSwitchesMisbehaveAsAsked) {
  const Reply missing = Get(Url("/tool/ticker_data_v3/ticker_repeat.html"));
  EXPECT_EQ(missing.status, 404);

  const Reply cut = Get(Url("/image/download_v3/brio_v3.exe"));
  // The "cut:10" switch ends the body after 10 bytes, which curl reports as a partial file.
  EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
  EXPECT_EQ(cut.body.size(), 10u);

  // The "length:99999" switch declares more bytes than are sent, so some body arrives but never
  // the declared length.
  const Reply lying = Get(Url("/image/download_v3/updeck_v3.exe"));
  EXPECT_EQ(lying.code, CURLE_PARTIAL_FILE);
  EXPECT_GT(lying.body.size(), 0u);
  EXPECT_LT(lying.body.size(), 99999u);

  // "delay:300" is checked as wall time around the request, so the answer takes at least 300 ms.
  const auto start = Clock::now();
  EXPECT_EQ(Get(Url("/login/select.php?QIVID=listener&GUID=listener1&move=notice")).status, 200);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));

  // Paths without a fault answer normally.
  EXPECT_EQ(Get(Url("/tool/ticker_data_v3/ticker_ch2.html")).status, 200);
}

TEST_F(DemoBroadcasterTest, BoardWriteShowsInTheListPage) {
  // "가나" and "A" as the player's UTF-8 percent-encoding; the image address unencoded with "&".
  const std::string write =
      "boardName=sunset&imageUrl=" + server_->Content() +
      "/image_board/pics/p1.gif?a=1&b=2&registerKey=listener&registerName=%ec%b2%ad&contents=%ea%b0%80%eb%82%98%41";
  // The counter is taken before the write, because earlier tests on the shared broadcaster may
  // already have written.
  const std::string before = Get(Url("/__demo/stats")).body;
  EXPECT_EQ(Post(Url("/board/message/brio.write.do"), write.c_str()).Lines().at(0), "SUCCESS");
  EXPECT_EQ(JsonNumber(Get(Url("/__demo/stats")).body, "\"board_write\""), JsonNumber(before, "\"board_write\"") + 1);

  // The linkUrl value carries its own "?" and is sent unencoded, and it has to show up in the list
  // page.
  const Reply list = Get(Url("/board/message/brio.list.app.do?boardName=sunset&listCount=4&contentlimit=100&linkUrl=" +
                             server_->Content() + "/tool/go_bbs.php?para=sunset"));
  EXPECT_EQ(list.status, 200);
  EXPECT_NE(list.Utf8().find("가나A"), std::string::npos) << list.Utf8();
  EXPECT_NE(list.Utf8().find("go_bbs.php?para=sunset"), std::string::npos);

  // An unencoded address with its own "?" in a member page's move value.
  const Reply member = Get(Url("/login/select_popup.php?QIVID=listener&GUID=listener1&move=http://127.0.0.1/x?y=1"));
  EXPECT_EQ(member.status, 200);
  EXPECT_NE(member.Utf8().find("http://127.0.0.1/x?y=1"), std::string::npos);
}

TEST_F(DemoBroadcasterTest, StatsCountPresenceInserts) {
  const long long before = JsonNumber(Get(Url("/__demo/stats")).body, "\"presence_insert\"");
  ASSERT_GE(before, 0);
  // The QIVID and GUID values hold a raw "&", and the insert still has to count as a single
  // SUCCESS.
  EXPECT_EQ(Post(Url("/login/insert.php?QIVID=a&b&GUID=a&b00000042&CH=2"), "").Lines().at(0), "SUCCESS");
  EXPECT_EQ(JsonNumber(Get(Url("/__demo/stats")).body, "\"presence_insert\""), before + 1);
}

TEST_F(DemoBroadcasterTest, LiveStreamIsPacedMp3AndCounted) {
  const auto start = Clock::now();
  const Reply stream = Fetch(Url("/live/ch2.mp3"), nullptr, "",
                             [&](std::size_t) { return Clock::now() - start < std::chrono::milliseconds(600); });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(stream.code, CURLE_WRITE_ERROR);  // we hung up; the stream itself does not end
  ASSERT_GE(stream.body.size(), 2u);
  // 0xFF and then a byte with its top three bits set form the MP3 frame sync.
  EXPECT_EQ(static_cast<unsigned char>(stream.body[0]), 0xFF);  // starts on an MP3 frame
  EXPECT_EQ(static_cast<unsigned char>(stream.body[1]) & 0xE0, 0xE0);
  // 48 kbit/s is 6000 bytes a second, plus one second sent at once; loosely.
  EXPECT_LT(static_cast<double>(stream.body.size()), 3 * 6000 * (seconds + 1.0));

  const std::string stats = Get(Url("/__demo/stats")).body;
  EXPECT_GE(StreamStat(stats, 2, "total"), 1);
  EXPECT_GT(StreamStat(stats, 2, "bytes"), 0);
  // This relies on gtest running tests in declaration order: channel 3's stream is not fetched by
  // any earlier test in this file, and SurvivesJunkAndManyListeners streams it later.
  EXPECT_EQ(StreamStat(stats, 3, "bytes"), 0);
}

TEST_F(DemoBroadcasterTest, SkinArchiveHoldsTheSkinFolder) {
  const Reply zip = Get(Url("/image/skin_download_v3/night.zip"));
  ASSERT_EQ(zip.status, 200);
  // The archive is written into the temporary folder because unzOpen64 reads from a file.
  const fs::path file = data_->Path() / "night.zip";
  std::ofstream(file, std::ios::binary) << zip.body;
  unzFile archive = unzOpen64(file.c_str());
  ASSERT_NE(archive, nullptr);
  std::map<std::string, std::string> entries;
  for (int at = unzGoToFirstFile(archive); at == UNZ_OK; at = unzGoToNextFile(archive)) {
    char name[256];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    // The buffer is sized from each entry's uncompressed size, so it is read in one call.
    std::string data(info.uncompressed_size, '\0');
    unzOpenCurrentFile(archive);
    unzReadCurrentFile(archive, data.data(), static_cast<unsigned>(data.size()));
    unzCloseCurrentFile(archive);
    // Names are relative to the skin folder, so the expected map has no "night/" prefix.
    entries[name] = data;
  }
  unzClose(archive);
  EXPECT_EQ(entries, (std::map<std::string, std::string>{
                         {"img/thumb_N.bmp", "BMdata"}, {"night.ini", "[General]\r\nTitle=Night\r\nVersion=3\r\n"}}));
  EXPECT_EQ(Get(Url("/image/skin_download_v3/..%2Fnight.zip")).status, 404);
  EXPECT_EQ(Get(Url("/image/skin_download_v3/missing.zip")).status, 404);
}

// Junk on the wire and many listeners at once leave the server answering,
// and every listener is let go again.
TEST_F(DemoBroadcasterTest, SurvivesJunkAndManyListeners) {
  const int port = std::stoi(server_->Value("BRIO_CONTENT_SERVER").substr(10));
  // Four kinds of junk: a line that is not a request, 100000 bytes with no line end, binary data
  // with a NUL (its length of 7 is given so the NUL is kept), and a body length that is declared
  // but never sent.
  for (const std::string& junk : {std::string("GARBAGE\r\n\r\n"), std::string(100000, 'A'), std::string("\0\1\2\r\n\r\n", 7),
                                 std::string("POST /login/insert.php HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n")}) {
    // Each socket is closed by Fd at the end of its iteration, usually before the server has
    // answered.
    const Fd socket_fd(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    (void)!write(socket_fd.Get(), junk.data(), junk.size());
  }
  std::vector<std::thread> listeners;
  // Starts 24 listeners, three on each channel 1 to 8 through i % 8 + 1, and each hangs up after
  // about 400 ms.
  for (int i = 0; i < 24; ++i) {
    listeners.emplace_back([this, i] {
      const auto start = Clock::now();
      Fetch(Url("/live/ch" + std::to_string(i % 8 + 1) + ".mp3"), nullptr, "",
            [&](std::size_t) { return Clock::now() - start < std::chrono::milliseconds(400); });
    });
  }
  // The date is asked for while the listeners are still streaming, so this checks that the server
  // keeps answering under load.
  EXPECT_EQ(Get(Url("/tool/getdate.php?1")).Lines().at(0), "320080315013025");
  for (auto& listener : listeners) listener.join();

  long long open = -1;
  // Polls the stats up to 40 times, 100 ms apart, until the open streams on all eight channels add
  // up to zero. A channel missing from the stats adds -1, so the sum then never reaches zero.
  for (int attempt = 0; attempt < 40 && open != 0; ++attempt) {
    const std::string stats = Get(Url("/__demo/stats")).body;
    open = 0;
    for (int channel = 1; channel <= 8; ++channel) open += StreamStat(stats, channel, "open");
    if (open != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(open, 0);
}

// The options that change answers, on a second broadcaster of their own.
TEST(DemoBroadcasterOptions, ChangeVersionsNoticeDownloadsAndListenerCap) {
  // Uses its own broadcaster and temporary folder, so nothing here changes the shared fixture's
  // counters.
  const brio::test::TempDir dir;
  // The length of 12 is given explicitly because the content holds a NUL byte.
  std::ofstream(dir / "player.bin", std::ios::binary) << std::string("\x7f" "ELF\0\1binary", 12);
  Broadcaster server({"--port", "0", "--tls-port", "0", "--notice", "--player-version", "3220", "--updater-version",
                      "3204", "--player-file", (dir / "player.bin").string(), "--max-streams", "1"});
  ASSERT_FALSE(server.Value("BRIO_CONTENT_SERVER").empty());
  const std::string base = server.Content();
  EXPECT_EQ(Get(base + "/image/download_v3/version.html").Lines().at(0), "3220");
  EXPECT_EQ(Get(base + "/image/download_v3/up_version.html").Lines().at(0), "3204");
  EXPECT_EQ(Get(base + "/login/select_popup.php").Lines().at(0), "<!--1-->");
  // The file passed with --player-file must come back byte for byte.
  EXPECT_EQ(Get(base + "/image/download_v3/brio_v3.exe").body, std::string("\x7f" "ELF\0\1binary", 12));

  // One listener at a time: a second one is turned away, and the place is
  // free again once the first has hung up.
  std::atomic<bool> listening{false};
  // The flag is set on the first chunk, so the main thread waits until the only stream place is
  // really taken.
  std::thread first([&] {
    const auto start = Clock::now();
    Fetch(base + "/live/ch4.mp3", nullptr, "", [&](std::size_t) {
      listening = true;
      return Clock::now() - start < std::chrono::milliseconds(500);
    });
  });
  while (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // With --max-streams 1, the cap holds across channels, so a different channel is still turned
  // away. The shorter timeout keeps a stream that was wrongly accepted from holding the test for
  // long.
  EXPECT_EQ(Fetch(base + "/live/ch5.mp3", nullptr, "", {}, 2000).status, 503);
  first.join();
  long status = 0;
  // The first listener's place may be freed only a while after it hangs up, so this retries up to
  // 20 times, 100 ms apart. Each try hangs up on its first chunk but still reads the status.
  for (int attempt = 0; attempt < 20 && status != 200; ++attempt) {
    status = Fetch(base + "/live/ch5.mp3", nullptr, "", [](std::size_t) { return false; }).status;
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(status, 200);
  // The broadcaster is stopped explicitly, and Stop() is expected to report 0.
  EXPECT_EQ(server.Stop(), 0);
}

// Last: a stop while a listener is connected ends the program cleanly.
TEST_F(DemoBroadcasterTest, ZStopsCleanlyWithAListenerConnected) {
  // The 10 s timeout is well past the wait below, so the listener should end because the server
  // stops rather than at the timeout.
  std::thread listener([this] { Fetch(Url("/live/ch1.mp3"), nullptr, "", {}, 10000); });
  // Gives the listener time to connect before the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(server_->Stop(), 0);
  listener.join();
}

}  // namespace
