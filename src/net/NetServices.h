// The player's server client: every exchange with the content server, the
// two schedule tables, the ticker list, presence, and the version checks and
// updater download of the start-up. It owns the transport and serves the
// main window (ServerDataPort) and the start-up sequence (UpdatePort).
//
// Every exchange is synchronous and catches its own network failures; a
// failure gives the exchange's default, a message only where one is named.
//
// The player builds it once:
//   const ServerConfig config =
//       LoadServerConfig(ProgramDir() / kConfigFileName, [](const char* n) { return std::getenv(n); });
//   NetServices net({MakeCurlTransport(config), config, boxes, tickClock, playerContext,
//                    desktopBrowser, detachedStarter, ProgramDir(), settings.updaterVersion});
// and later hands it the member web view and the ticker control's sink.
#pragma once

#include "app/StartupPorts.h"
#include "mainwnd/MainWindowPorts.h"
#include "net/HttpTransport.h"
#include "net/NetPorts.h"
#include "net/Schedule.h"
#include "net/ServerConfig.h"
#include "net/Ticker.h"
#include "platform/MessageBox.h"
#include "platform/TickClock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace brio::net {

inline constexpr char kPlayerAgent[] = "brio_v3";
inline constexpr char kPresenceAgent[] = "Brio Browser";
inline constexpr int kPlayerVersion = 3219;  // 3.2.1.9
inline constexpr char kUpdaterFileName[] = "updeck_v3";
inline constexpr char kUpdaterObject[] = "/image/download_v3/updeck_v3.exe";

struct ChannelInfo {
  int code = 1;      // 0: the channel may play
  std::string text;  // the stream address, or the server's refusal text
};

class NetServices final : public ServerDataPort, public UpdatePort, private TickerSource {
 public:
  struct Parts {
    std::unique_ptr<HttpTransport> transport;
    ServerConfig config;
    MessageBoxes& boxes;
    const TickClock& ticks;
    PlayerContext& player;
    BrowserLauncher& browser;
    ProcessStarter& processes;
    std::filesystem::path programDir;
    std::int32_t installedUpdaterVersion = 0;  // "up_ver_v3"
  };
  explicit NetServices(Parts parts);
  ~NetServices() override;

  // The main window's member web view and ticker control, once they exist.
  void SetMemberWebView(MemberWebView* view) { webView_ = view; }
  void SetTickerSink(TickerSink* sink) { tickerSink_ = sink; }
  void SetInstalledUpdaterVersion(std::int32_t version) { installedUpdaterVersion_ = version; }

  // Channel information for the channel code "1".."8" (audio) or "11".."18"
  // (Pira video); a refusal is shown in a box when showRefusal.
  ChannelInfo RequestChannelInfo(const std::string& channelCode, bool showRefusal);

  // ServerDataPort
  bool RequestServerDate(ServerClock& clock) override;
  void LoadSchedule() override;
  void FetchPiraSchedule() override;
  int FindProgramme(int weekday, int channel, int timeKey) override;
  int FindPiraProgramme(int weekday, int channel, int timeKey) override;
  void RegisterPresence() override;
  void UnregisterPresence() override;
  void CheckNotice() override;

  // true when the server acknowledged the delete request.
  bool Unregister();
  const std::string& Guid() const { return guid_; }
  void OpenMemberPage(const std::string& move);
  void OpenMemberPageInView(const std::string& move);

  const ScheduleTable& Schedule() const { return schedule_; }
  const ScheduleTable& PiraSchedule() const { return pira_; }
  // The programme on air now on the current channel (broadcast clock).
  bool ProgrammeNow(ScheduleEntry& entry) const;
  std::string ProgrammePageAddress() const;
  std::string SongListAddress() const;

  // The ticker: Reset at a channel change, then Show(true) at once.
  TickerList& Ticker() { return ticker_; }
  std::string NextTickerText(bool advance) { return ticker_.NextTickerText(advance); }
  // Takes the next text and hands it with its speed and mode to the sink.
  void ShowTicker(bool advance);

  // UpdatePort
  bool CheckUpdaterVersion() override;
  bool DownloadUpdater() override;
  std::int32_t ServerUpdaterVersion() const override { return serverUpdaterVersion_; }
  bool CheckProgramVersion() override;
  bool UpdaterExists() override;
  bool StartUpdater(const std::string& objectPath) override;

 private:
  std::string TickerObject() override;
  Repeat FetchRepeatCount() override;
  bool FetchItems(const std::string& object, std::vector<TickerItem>& items) override;

  Endpoint ContentEndpoint() const;
  ClientSettings Client(ProxyMode proxy, const char* agent = kPlayerAgent) const;
  // GETs an object of the content server and reads its first line; false
  // when another status came (status tells which); throws NetworkError.
  bool FirstLine(const std::string& object, std::string& line, int& status);
  void FetchScheduleFiles(ScheduleTable& table, const std::string& folder, bool& errorShown,
                          const char* errorText);
  std::string MemberAddress(const char* page, const std::string& move) const;

  std::unique_ptr<HttpTransport> transport_;
  ServerConfig config_;
  MessageBoxes& boxes_;
  const TickClock& ticks_;
  PlayerContext& player_;
  BrowserLauncher& browser_;
  ProcessStarter& processes_;
  std::filesystem::path programDir_;
  std::int32_t installedUpdaterVersion_;
  std::int32_t serverUpdaterVersion_ = -1;
  MemberWebView* webView_ = nullptr;
  TickerSink* tickerSink_ = nullptr;

  std::mt19937 random_;
  ScheduleTable schedule_;
  ScheduleTable pira_;
  bool scheduleErrorShown_ = false;
  bool piraErrorShown_ = false;
  TickerList ticker_;
  std::string guid_;
};

// The transport the player uses: libcurl with the configured extra CA.
std::unique_ptr<HttpTransport> MakeCurlTransport(const ServerConfig& config);

}  // namespace brio::net
