// Channel switches as the listener makes them, against a running broadcaster
// (the server addresses come from BRIO_CONTENT_SERVER and its siblings): the
// channel logic, both player controls, the server client and the main window's
// logic are assembled as the player assembles them, with a window that draws
// nothing. Each switch is timed from the channel key press to the main
// player's playing state; the channel logic's own waits (the deferred change,
// 100 ms, and the pause before the restart, 100 ms) are part of it.
//
// Prints
//   switch_ms_median: N ms   median of the first --median switches (default 20)
//   rss_growth_kib: N KiB    resident memory after --rss switches (default 100)
//                            minus resident memory before them; both counted
//                            after --warmup switches (default 5) that load the
//                            GStreamer plugins and fill the caches once
// and the single switch times on stderr. A switch that does not reach playing
// within 20 s ends the run with status 2.
//
// Usage: bench_channel_switch [--median N] [--rss N] [--warmup N] [--user ID]
#include "app/NetAdapters.h"
#include "app/PendingSubsystems.h"
#include "app/Settings.h"
#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/PlaybackController.h"
#include "net/NetServices.h"
#include "net/ServerConfig.h"
#include "platform/MessageBox.h"
#include "platform/Poster.h"
#include "platform/Registry.h"
#include "platform/TickClock.h"
#include "platform/TimerHost.h"
#include "player/GstMediaPlayer.h"
#include "player/PlayerIds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace brio {
namespace {

// The main player control with a hook on its playing state; everything else
// goes straight through, so the channel logic sees the real engine.
class ObservedPlayer final : public player::MediaPlayer {
 public:
  explicit ObservedPlayer(player::MediaPlayer& inner) : inner_(inner) {}
  std::function<void()> onPlaying;

  void SetEvents(player::MediaPlayerEvents events) override {
    auto playState = std::move(events.playStateChange);
    events.playStateChange = [this, playState](int state) {
      if (playState) playState(state);
      if (state == player::kPlayStatePlaying && onPlaying) onPlaying();
    };
    inner_.SetEvents(std::move(events));
  }
  std::string Url() const override { return inner_.Url(); }
  void SetUrl(const std::string& url) override { inner_.SetUrl(url); }
  void Play() override { inner_.Play(); }
  void Stop() override { inner_.Stop(); }
  void Pause() override { inner_.Pause(); }
  double CurrentPosition() const override { return inner_.CurrentPosition(); }
  void SetCurrentPosition(double seconds) override { inner_.SetCurrentPosition(seconds); }
  void SetAutoStart(bool autoStart) override { inner_.SetAutoStart(autoStart); }
  void SetMute(bool mute) override { inner_.SetMute(mute); }
  void SetVolume(int percent) override { inner_.SetVolume(percent); }
  int PlayState() const override { return inner_.PlayState(); }
  int OpenState() const override { return inner_.OpenState(); }
  std::string VersionInfo() const override { return inner_.VersionInfo(); }

 private:
  player::MediaPlayer& inner_;
};

// A window that draws nothing; it has a ticker, so the status texts are made.
class SilentView final : public ChannelView, public WindowPort {
 public:
  void ShowTickerItem(const std::string&, int, int) override {}
  void ShowStatus(const std::string&, int, int) override {}
  void TickerToNormal() override {}
  bool HasTicker() const override { return true; }
  void SelectChannelButton(int) override {}
  void SetPiraButtons(int, bool, const std::string&) override {}
  void SetPlayFace(bool) override {}
  void SetSeekSliders(int, bool) override {}
  void SetMuteButtons(bool, const std::string&) override {}
  void SetTitleLines(const std::string&, const std::string&, const std::string&) override {}
  void SetWindowTitle(const std::string&) override {}
  void SetFeatureTooltips(const std::string&, const std::string&) override {}
  void SetTrayImage(int) override {}

  void ShowClockText(const std::string&) override {}
  void SetVolumeSliders(int) override {}
  void SetSeekSliders(int) override {}
  void ApplyOpacity(std::uint8_t) override {}
  void TrayNotification(std::intptr_t, std::intptr_t) override {}
  void TrayMenu(std::intptr_t) override {}
  void SendComposedMessage() override {}
  void RestartTextDisplays() override {}
  void OpenComposeWindow() override {}
  void ShowBalloon(const std::string&) override {}
  void ShowProgrammePage(const std::string&) override {}
  void CloseBalloon() override {}
  void ReleaseFeatureButtons() override {}
  void ShowFromActivation() override {}
  void BringStartupWindowToFront() override {}
  void Quit(int) override {}
};

// A refusal or failure box would stop the run: it is printed instead.
class PrintedBoxes final : public MessageBoxes {
 public:
  MsgResult Show(const MessageBoxRequest& request) override {
    std::fprintf(stderr, "message box: %s\n", request.text.c_str());
    return MsgResult::Ok;
  }
};

class NoBrowser final : public net::BrowserLauncher {
 public:
  bool Open(const std::string&) override { return false; }
};

class NoStarter final : public net::ProcessStarter {
 public:
  bool StartDetached(const std::filesystem::path&, const std::vector<std::string>&,
                     const std::filesystem::path&) override {
    return false;
  }
};

// The resident set of this process in KiB; -1 when unreadable.
long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

qint64 Median(std::vector<qint64> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

struct Options {
  int median = 20;
  int rss = 100;
  int warmup = 5;
  std::string user = "listener";
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--median") options.median = std::max(1, std::atoi(value));
    else if (name == "--rss") options.rss = std::max(0, std::atoi(value));
    else if (name == "--warmup") options.warmup = std::max(0, std::atoi(value));
    else if (name == "--user") options.user = value;
    else return false;
  }
  return argc % 2 == 1;
}

// Everything the switches need, made in the player's order.
class Rig {
 public:
  explicit Rig(const std::string& user)
      : store_(RegistryKey(&registry_.LocalMachine(), std::string(kSettingsKeyPath)), pending_),
        settings_(WithUser(store_.Load(false), user)),
        poster_(&timers_),
        observed_(mainPlayer_),
        context_(logic_, [] { return std::string("default"); }),
        net_({net::MakeCurlTransport(config_), config_, boxes_, clock_, context_, browser_, starter_, {}, 0}),
        channelServer_(net_, logic_),
        playback_(logic_, observed_, secondPlayer_, channelServer_, view_, timers_, sleeper_, true),
        logic_({net_, playback_, view_, gadget_}, timers_, clock_, poster_, store_, settings_, false) {
    playback_.ConnectPlayerEvents();
  }

  // One channel key press; milliseconds to the playing state, -1 after 20 s.
  qint64 Switch(int channel) {
    QEventLoop loop;
    qint64 ms = -1;
    QElapsedTimer watch;
    observed_.onPlaying = [&] {
      if (ms < 0) ms = watch.elapsed();
      loop.quit();
    };
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    watch.start();
    playback_.ChannelButtonClick(channel);
    loop.exec();
    observed_.onPlaying = nullptr;
    // A moment of sound before the next key, as a listener would hear it.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    return ms;
  }

 private:
  static Settings WithUser(Settings settings, const std::string& user) {
    settings.id = user;
    return settings;
  }

  Registry registry_;  // in memory only
  PendingSubsystems pending_;
  SettingsStore store_;
  Settings settings_;
  NoGadgetHost gadget_;
  SilentView view_;
  SteadyTickClock clock_;
  QtTimerHost timers_;
  QtPoster poster_;
  PrintedBoxes boxes_;
  player::GstMediaPlayer mainPlayer_;
  player::GstMediaPlayer secondPlayer_;
  ObservedPlayer observed_;
  BlockingSleeper sleeper_;
  net::ServerConfig config_ = net::LoadServerConfig({}, [](const char* name) { return std::getenv(name); });
  NoBrowser browser_;
  NoStarter starter_;
  MainWindowContext context_;
  net::NetServices net_;
  NetChannelServer channelServer_;
  PlaybackController playback_;
  MainWindowLogic logic_;
};

}  // namespace
}  // namespace brio

int main(int argc, char** argv) {
  setenv("BRIO_AUDIO_SINK", "fakesink sync=true", 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("http_proxy");
  QApplication app(argc, argv);
  brio::Options options;
  if (!brio::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--median N] [--rss N] [--warmup N] [--user ID]\n", argv[0]);
    return 1;
  }
  if (!std::getenv("BRIO_CONTENT_SERVER")) {
    std::fprintf(stderr, "BRIO_CONTENT_SERVER is not set: start the demo broadcaster first\n");
    return 1;
  }

  brio::Rig rig(options.user);
  int channel = 0;
  int failures = 0;
  const auto next = [&] {
    const qint64 ms = rig.Switch(channel);
    channel = (channel + 1) % 8;
    if (ms < 0) ++failures;
    return ms;
  };

  for (int i = 0; i < options.warmup; ++i) next();
  const long before = brio::ResidentKib();
  std::vector<qint64> times;
  const int total = std::max(options.median, options.rss);
  long after = before;
  for (int i = 0; i < total; ++i) {
    const qint64 ms = next();
    std::fprintf(stderr, "switch %d to channel index %d: %lld ms\n", i + 1, (channel + 7) % 8,
                 static_cast<long long>(ms));
    if (i < options.median) times.push_back(ms);
    if (i + 1 == options.rss) after = brio::ResidentKib();
  }
  std::printf("switch_ms_median: %lld ms\n", static_cast<long long>(brio::Median(times)));
  if (options.rss > 0) std::printf("rss_growth_kib: %ld KiB\n", after - before);
  std::fflush(stdout);
  return failures > 0 ? 2 : 0;
}
