/*
 * Implements the player's exchanges with the content server. Each one builds a ServerRequest on
 * the owned transport, sends GET, POST or form requests, and reads lines or raw blocks of the
 * answer, catching NetworkError to return its default. The schedule and Pira tables, the ticker
 * list and the presence GUID persist between calls. LoadSchedule fills schedule_, which
 * ProgrammeNow, the page addresses and TickerObject read, and RegisterPresence sets guid_, which
 * Unregister and the member addresses send. DownloadUpdater writes the updater into the program
 * folder, from where StartUpdater runs it.
 */
#include "net/NetServices.h"

#include "net/ServerMessages.h"

#include "net/CurlTransport.h"
#include "net/ServerDate.h"
#include "net/ServerRequest.h"
#include "platform/Cp949.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace brio::net {
namespace {

constexpr char kScheduleFolder[] = "/tool/schedule_data_v3/";
constexpr char kPiraFolder[] = "/pira_admin/piraradio/org_files/";
constexpr char kTickerFolder[] = "/tool/ticker_data_v3/";
constexpr char kScheduleErrorText[] =
    "방송 스케쥴 정보에 오류가 있습니다.\n\n선곡표와 사연 보내기 기능을 제외한 나머지 기능은 "
    "정상적으로 작동합니다.";
constexpr char kPiraErrorText[] =
    "보이는 라디오 스케쥴 정보에 오류가 있습니다.\n\n보이는 라디오 기능을 제외한 나머지 기능은 "
    "정상적으로 작동합니다.";
constexpr char kRefusalCaption[] = "미디어 접속 실패";
constexpr char kDownloadCaption[] = "BRIO - 다운로드에 실패하였습니다.";
constexpr char kNoUpgradeText[] = "업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.";
constexpr char kUpgradeErrorText[] = "업그레이드 오류가 발생했습니다.\n업그레이드를 취소합니다.";
// Size of each raw read during the updater download, and of the stack buffer DownloadUpdater reads
// into.
constexpr std::size_t kDownloadBlock = 4096;

// A file descriptor that closes itself.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Close(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  // Gives true when there was nothing to close; fd_ becomes -1 either way, so the destructor does
  // not close the descriptor a second time.
  bool Close() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

// Repeats write until every byte is out, since write may accept fewer bytes than asked; the first
// error gives false, with earlier bytes already written.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// random_ is seeded once and feeds both the digits of the date request and the GUID suffix;
// ticker_ is given *this, the TickerSource whose overrides below supply its object, repeat count
// and items.
NetServices::NetServices(Parts parts)
    : transport_(std::move(parts.transport)),
      config_(std::move(parts.config)),
      boxes_(parts.boxes),
      ticks_(parts.ticks),
      player_(parts.player),
      browser_(parts.browser),
      processes_(parts.processes),
      programDir_(std::move(parts.programDir)),
      installedUpdaterVersion_(parts.installedUpdaterVersion),
      random_(std::random_device{}()),
      ticker_(*this) {}

NetServices::~NetServices() = default;

Endpoint NetServices::ContentEndpoint() const {
  return Endpoint{config_.content.host, config_.content.port, false};
}

ClientSettings NetServices::Client(ProxyMode proxy, const char* agent) const {
  return ClientSettings{agent, proxy};
}

// A non-OK status returns false before any body is read, with status still set; only the first
// line of an OK answer is read.
bool NetServices::FirstLine(const std::string& object, std::string& line, int& status) {
  ServerRequest request(*transport_, ContentEndpoint(), Client(ProxyMode::Preconfigured));
  status = request.Send(Verb::Get, object);
  if (status != kStatusOk) return false;
  request.ReadLine(line);
  return true;
}

// ---- Channel information and server date ----

ChannelInfo NetServices::RequestChannelInfo(const std::string& channelCode, bool showRefusal) {
  // The default code 1 means a non-OK status yields a not-playable answer with empty text.
  ChannelInfo result;
  try {
    ServerRequest request(*transport_, ContentEndpoint(), Client(ProxyMode::Direct));
    // The form carries the user ID and the channel code; the answer's first line is the code, the
    // second the stream address or the refusal text.
    const std::string body = "id=" + player_.UserId() + "&channel=" + channelCode;
    if (request.SendForm("/live_player/channelMini.php", body) != kStatusOk) return result;
    std::string first;
    request.ReadLine(first);
    result.code = CAtoi(first);
    std::string second;
    request.ReadLine(second);
    // The box depends on the first line's text rather than on the parsed code, and shows the
    // second line under the refusal caption.
    if (!SameText(first, "0") && showRefusal) {
      boxes_.Show({second, kRefusalCaption, MsgIcon::Exclamation});
    }
    result.text = second;
  } catch (const NetworkError&) {
    // A line that broke off leaves the text empty; the code read stays.
    result.text.clear();
  }
  return result;
}

bool NetServices::RequestServerDate(ServerClock& clock) {
  // Ten random digits follow the "?", so the address varies from call to call, e.g.
  // /tool/getdate.php?4071938265.
  std::string object = "/tool/getdate.php?";
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 10; ++i) object += static_cast<char>('0' + digit(random_));
  try {
    std::string line;
    int status = 0;
    if (!FirstLine(object, line, status)) return false;
    // The parsed server time is paired with the tick clock's Now taken after the answer arrived.
    ApplyServerDate(ParseServerDate(line), ticks_.Now(), clock);
    return true;
  } catch (const NetworkError&) {
    return false;
  }
}

// ---- Schedules ----

void NetServices::FetchScheduleFiles(ScheduleTable& table, const std::string& folder,
                                     bool& errorShown, const char* errorText) {
  // The table is emptied before any request, so a failure partway leaves only the weekdays parsed
  // before it.
  table.Clear();
  try {
    // One request object serves all seven weekday files; a weekday whose GET gives another status
    // is skipped and stays empty.
    ServerRequest request(*transport_, ContentEndpoint(), Client(ProxyMode::Preconfigured));
    for (int day = 0; day < ScheduleTable::kWeekdays; ++day) {
      const std::string object = folder + "schedule" + std::to_string(day) + ".html";
      if (request.Send(Verb::Get, object) != kStatusOk) continue;
      const NextLine next = [&request](std::string& line) { return request.ReadLine(line); };
      // A format error stops the remaining weekdays, and because the flag is never reset, each
      // table shows its box at most once for the life of this object.
      if (ParseScheduleFile(next, day, table) == ScheduleParse::FormatError) {
        if (!errorShown) {
          errorShown = true;
          // The player agent string doubles as the box caption.
          boxes_.Show({errorText, kPlayerAgent, MsgIcon::Exclamation});
        }
        return;
      }
    }
  } catch (const NetworkError&) {
    // Silent: what was stored stays.
  }
}

void NetServices::LoadSchedule() {
  FetchScheduleFiles(schedule_, kScheduleFolder, scheduleErrorShown_, kScheduleErrorText);
}

void NetServices::FetchPiraSchedule() {
  FetchScheduleFiles(pira_, kPiraFolder, piraErrorShown_, kPiraErrorText);
}

int NetServices::FindProgramme(int weekday, int channel, int timeKey) {
  ScheduleEntry entry;
  entry.ordinal = -1;
  // Find leaves the entry untouched for a slot of 8 or more, so presetting ordinal to -1 makes
  // that case return -1 too.
  return schedule_.Find(weekday, channel, timeKey, entry) ? entry.ordinal : -1;
}

int NetServices::FindPiraProgramme(int weekday, int channel, int timeKey) {
  ScheduleEntry entry;
  entry.ordinal = -1;
  return pira_.Find(weekday, channel, timeKey, entry) ? entry.ordinal : -1;
}

bool NetServices::ProgrammeNow(ScheduleEntry& entry) const {
  return schedule_.Find(player_.BroadcastWeekday(), player_.CurrentChannel(),
                        player_.BroadcastTimeKey(), entry);
}

// Example: an empty skin folder and slot 2 with key "talk:7-x" give
// .../schedule_data_v3/default/talk.html, a "none" page gives none_3.html, and on demand it is
// always none_10.html.
std::string NetServices::ProgrammePageAddress() const {
  std::string folder = player_.SkinServerDir();
  if (folder.empty()) folder = "default";
  const std::string prefix = "http://" + config_.content.Text() + kScheduleFolder + folder + "/";
  if (player_.OnDemandMode()) return prefix + "none_10.html";
  const std::string channelNumber = std::to_string(player_.CurrentChannel() + 1);
  ScheduleEntry entry;
  if (!ProgrammeNow(entry)) return prefix + "none_" + channelNumber + ".html";
  const std::string page = KeyPage(entry.key);
  return prefix + page + (page == "none" ? "_" + channelNumber : std::string()) + ".html";
}

// Example: key "show:12-a" gives music_list/12/show:12-a_info.html, "show:3-a" gives
// music_list/_3/show:3-a_info.html through CodeFolder, and a "none" page skips the folder.
std::string NetServices::SongListAddress() const {
  const std::string prefix =
      "http://" + config_.content.Text() + kScheduleFolder + "music_list/";
  ScheduleEntry entry;
  if (!ProgrammeNow(entry)) return prefix + "none.html";
  if (KeyPage(entry.key) == "none") return prefix + entry.key + "_info.html";
  return prefix + CodeFolder(KeyCode(entry.key)) + "/" + entry.key + "_info.html";
}

// ---- Ticker and notice ----

std::string NetServices::TickerObject() {
  if (player_.TickerTestSource()) return std::string(kTickerFolder) + "ticker_ch0.html";
  // On demand, slot 9 stands in for the channel: it has no programme and gives ch10.
  const int slot = player_.OnDemandMode() ? 9 : player_.CurrentChannel();
  ScheduleEntry entry;
  // Example: slot 2 with key "news:5-b" gives /tool/ticker_data_v3/_5/news:5-b_ticker.html; no
  // match or a "none" page falls back to ticker_ch3.html.
  if (schedule_.Find(player_.BroadcastWeekday(), slot, player_.BroadcastTimeKey(), entry) &&
      KeyPage(entry.key) != "none") {
    return kTickerFolder + CodeFolder(KeyCode(entry.key)) + "/" + entry.key + "_ticker.html";
  }
  return std::string(kTickerFolder) + "ticker_ch" + std::to_string(slot + 1) + ".html";
}

TickerSource::Repeat NetServices::FetchRepeatCount() {
  try {
    std::string line;
    int status = 0;
    // Three outcomes: another status gives NotFound with the default count, an answer gives its
    // parsed first line, and a network failure gives Failed with 0.
    if (!FirstLine(std::string(kTickerFolder) + "ticker_repeat.html", line, status)) {
      return {Repeat::Outcome::NotFound, kDefaultRepeat};
    }
    return {Repeat::Outcome::Answer, CAtoi(line)};
  } catch (const NetworkError&) {
    return {Repeat::Outcome::Failed, 0};
  }
}

bool NetServices::FetchItems(const std::string& object, std::vector<TickerItem>& items) {
  try {
    ServerRequest request(*transport_, ContentEndpoint(), Client(ProxyMode::Preconfigured));
    if (request.Send(Verb::Get, object) != kStatusOk) return false;
    // items is assigned only when ParseTickerLines returns, and another status returns false
    // before touching it.
    items = ParseTickerLines([&request](std::string& line) { return request.ReadLine(line); });
    return true;
  } catch (const NetworkError&) {
    // An answer that broke off counts as none: the previous list stays.
    return false;
  }
}

void NetServices::ShowTicker(bool advance) {
  const std::string text = ticker_.NextTickerText(advance);
  if (!tickerSink_) return;
  // Without a current item the sink gets kChannelFailedText with the fixed speed 20 and mode 1
  // instead of an item's settings.
  if (const TickerItem* item = ticker_.CurrentItem()) {
    tickerSink_->SetTickerText(text, item->speed, item->mode);
  } else {
    tickerSink_->SetTickerText(kChannelFailedText, 20, 1);
  }
}

void NetServices::CheckNotice() {
  try {
    std::string line;
    int status = 0;
    // The notice opens in the member view only when an OK answer's first line matches the marker;
    // any other status or text does nothing.
    if (FirstLine("/login/select_popup.php", line, status) && SameText(line, "<!--1-->")) {
      OpenMemberPageInView("notice");
    }
  } catch (const NetworkError&) {
  }
}

// ---- Presence ----

void NetServices::RegisterPresence() {
  const int pira = player_.PiraViewChannel();
  // A nonzero Pira view channel takes precedence over the current channel.
  const int channel = pira != 0 ? pira : player_.CurrentChannel();
  std::uniform_int_distribution<int> number(0, 99999999);
  char digits[16];
  // The GUID is the user ID followed by eight zero-padded digits, e.g. "abc" and 4217 give
  // "abc00004217"; it is replaced on every call, even when the request then fails.
  std::snprintf(digits, sizeof digits, "%08d", number(random_));
  guid_ = player_.UserId() + digits;
  try {
    ServerRequest request(*transport_, ContentEndpoint(),
                          Client(ProxyMode::Preconfigured, kPresenceAgent));
    const std::string object = "/login/insert.php?QIVID=" + player_.UserId() + "&GUID=" + guid_ +
                               "&CH=" + std::to_string(channel);
    if (request.Send(Verb::Post, object) == kStatusOk) {
      std::string line;
      request.ReadLine(line);  // "SUCCESS" or not, nothing changes
    }
  } catch (const NetworkError&) {
  }
}

bool NetServices::Unregister() {
  try {
    ServerRequest request(*transport_, ContentEndpoint(),
                          Client(ProxyMode::Preconfigured, kPresenceAgent));
    const std::string object = "/login/delete.php?QIVID=" + player_.UserId() + "&GUID=" + guid_;
    if (request.Send(Verb::Post, object) != kStatusOk) return false;
    std::string line;
    request.ReadLine(line);
    // Only a first line matching SUCCESS counts as acknowledged; another status or a network error
    // gives false.
    return SameText(line, "SUCCESS");
  } catch (const NetworkError&) {
    return false;
  }
}

void NetServices::UnregisterPresence() { Unregister(); }

std::string NetServices::MemberAddress(const char* page, const std::string& move) const {
  return "http://" + config_.content.Text() + page + "?QIVID=" + player_.UserId() +
         "&GUID=" + guid_ + "&move=" + move;
}

void NetServices::OpenMemberPage(const std::string& move) {
  // Both member openers register first, so the address carries a freshly made GUID.
  RegisterPresence();
  browser_.Open(MemberAddress("/login/select.php", move));
}

void NetServices::OpenMemberPageInView(const std::string& move) {
  RegisterPresence();
  // Without a web view set, presence is still registered but nothing is shown.
  if (webView_) webView_->NavigateUncached(MemberAddress("/login/select_popup.php", move));
}

// ---- Versions and the updater ----

bool NetServices::CheckUpdaterVersion() {
  // Reset first, so after another status or a network error ServerUpdaterVersion reports -1.
  serverUpdaterVersion_ = -1;
  try {
    std::string line;
    int status = 0;
    // Another status returns false, as an older installed updater would, while a network error
    // returns true.
    if (!FirstLine("/image/download_v3/up_version.html", line, status)) return false;
    serverUpdaterVersion_ = CAtoi(line);
    return installedUpdaterVersion_ >= serverUpdaterVersion_;
  } catch (const NetworkError&) {
    return true;  // an unreachable server never forces an upgrade
  }
}

bool NetServices::CheckProgramVersion() {
  try {
    std::string line;
    int status = 0;
    if (!FirstLine("/image/download_v3/version.html", line, status)) return false;
    // Up to date when the server's number is at most kPlayerVersion, e.g. 3219 passes and 3220
    // does not.
    return CAtoi(line) <= kPlayerVersion;
  } catch (const NetworkError&) {
    return true;
  }
}

bool NetServices::DownloadUpdater() {
  const auto fail = [this](const char* text, MsgIcon icon, const char* caption) {
    boxes_.Show({text, caption, icon});
    return false;
  };
  ServerRequest request(*transport_, ContentEndpoint(), Client(ProxyMode::Preconfigured));
  HttpRequest get;
  get.object = kUpdaterObject;
  get.download = true;
  // The body is fetched as a download, capped at kDownloadCap bytes.
  get.maxBodyBytes = kDownloadCap;
  int status = 0;
  try {
    status = request.Send(get);
  } catch (const NetworkError&) {
    return fail(kUnreachableText, MsgIcon::Information, kUnreachableCaption);
  }
  // Another status, or a Content-Length that parses to 0 or less, ends as no upgrade being
  // available.
  const long long length = status == kStatusOk ? CAtoi(request.ContentLengthText()) : 0;
  if (length <= 0) return fail(kNoUpgradeText, MsgIcon::Information, kDownloadCaption);

  // Written under a temporary name and renamed into place only when whole, so
  // a cut download never leaves a broken updater behind.
  const std::filesystem::path target = programDir_ / kUpdaterFileName;
  const std::filesystem::path partial = programDir_ / (std::string(kUpdaterFileName) + ".download");
  // O_TRUNC discards a partial file left by an earlier attempt, and O_CLOEXEC keeps the descriptor
  // from passing into programs started later.
  UniqueFd file(::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700));
  if (file.Get() < 0) return fail(kUpgradeErrorText, MsgIcon::Information, kDownloadCaption);
  long long written = 0;
  bool ok = true;
  try {
    char block[kDownloadBlock];
    while (written < length) {
      const std::size_t n = request.ReadBlock(block, sizeof block);
      // A zero read ends the loop early; the length check below then fails the download.
      if (n == 0) break;
      // Bytes past the announced length are dropped, e.g. length 10000 read in full blocks writes
      // 4096, 4096, then 1808.
      const std::size_t keep =
          static_cast<std::size_t>(std::min<long long>(static_cast<long long>(n), length - written));
      if (!WriteAll(file.Get(), block, keep)) {
        ok = false;
        break;
      }
      written += static_cast<long long>(keep);
    }
  } catch (const NetworkError&) {
    ok = false;  // the answer broke off: fewer bytes than announced
  }
  // Short-circuit order: a short file skips chmod and fsync, and a whole one is made executable
  // and flushed before the rename exposes it.
  ok = ok && written == length && ::fchmod(file.Get(), 0755) == 0 && ::fsync(file.Get()) == 0;
  // Close runs in every case, and a failed close also fails the download.
  ok = file.Close() && ok;
  std::error_code error;
  // The rename is tried only for a complete file; on any failure the partial file is removed and
  // the error box shown.
  if (ok) std::filesystem::rename(partial, target, error);
  if (!ok || error) {
    std::filesystem::remove(partial, error);
    return fail(kUpgradeErrorText, MsgIcon::Information, kDownloadCaption);
  }
  return true;
}

bool NetServices::UpdaterExists() {
  const std::filesystem::path path = programDir_ / kUpdaterFileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  // A regular file that cannot be opened for reading also counts as missing.
  return std::ifstream(path, std::ios::binary).good();
}

bool NetServices::StartUpdater(const std::string& objectPath) {
  // The updater runs in the program folder with the object path as its only argument.
  return processes_.StartDetached(programDir_ / kUpdaterFileName, {objectPath}, programDir_);
}

std::unique_ptr<HttpTransport> MakeCurlTransport(const ServerConfig& config) {
  CurlOptions options;
  // Only the extra CA file comes from the config; the other CurlOptions keep their defaults.
  options.extraCaFile = config.caFile;
  return std::make_unique<CurlTransport>(options);
}

}  // namespace brio::net
