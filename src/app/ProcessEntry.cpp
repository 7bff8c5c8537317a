#include "app/ProcessEntry.h"

#include "account/Account.h"
#include "account/CredentialScrambler.h"
#include "app/NetAdapters.h"
#include "app/PendingSubsystems.h"
#include "app/Settings.h"
#include "app/SkinDownloads.h"
#include "app/StartupSequence.h"
#include "mainwnd/CMiniQIVDlg.h"
#include "mainwnd/FeatureCommands.h"
#include "mainwnd/FocusRing.h"
#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/TrayMenu.h"
#include "mainwnd/WindowModes.h"
#include "messages/MessageWindows.h"
#include "mainwnd/OnDemand.h"
#include "mainwnd/PlaybackController.h"
#include "net/DesktopLaunchers.h"
#include "net/NetServices.h"
#include "net/ServerConfig.h"
#include "platform/Locale.h"
#include "player/GstMediaPlayer.h"
#include "player/GstMediaProbe.h"
#include "player/PlayerIds.h"
#include "player/PlayerSetup.h"
#include "skin/SkinControlIds.h"
#include "skin/SkinEngine.h"
#include "skin/SkinListDialog.h"
#include "skin/SkinUpdate.h"
#include "windows/AboutDialog.h"
#include "windows/Mpris.h"
#include "windows/OptionsDialog.h"
#include "windows/web/ContentsWindow.h"
#include "windows/web/PageView.h"
#include "windows/web/SongListWindow.h"
#include "windows/web/WebHost.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Poster.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TickClock.h"
#include "platform/TimerHost.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <thread>

namespace brio {

std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i) line += ' ';
    line += argv[i];
  }
  return line;
}

std::string MediaArgumentOf(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.empty() && argument.front() == '/') return std::string(argument);
    const auto scheme = argument.find("://");
    if (scheme == std::string_view::npos || scheme == 0) continue;
    const bool schemeChars = std::all_of(argument.begin(), argument.begin() + static_cast<std::ptrdiff_t>(scheme), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    if (schemeChars && std::isalpha(static_cast<unsigned char>(argument.front()))) return std::string(argument);
  }
  return {};
}

bool IsGadgetCommandLine(std::string_view commandLine) {
  constexpr std::string_view kGadget = "nwgmod";
  return commandLine.size() == kGadget.size() &&
         std::equal(commandLine.begin(), commandLine.end(), kGadget.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

namespace {

// SIGTERM and SIGINT (a logout, a shutdown, Ctrl+C in a terminal) end the
// player the normal way, so the settings are saved. The handler only writes a
// byte into a socket pair the event loop watches.
class TerminationWatch {
 public:
  explicit TerminationWatch(std::function<void()> onTerminate) : onTerminate_(std::move(onTerminate)) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) return;
    WriteEnd() = fds_[1];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char buffer[16];
      while (read(fds_[0], buffer, sizeof buffer) > 0) {
      }
      if (onTerminate_) onTerminate_();
    });
    struct sigaction action {};
    action.sa_handler = [](int) {
      const char byte = 1;
      [[maybe_unused]] auto written = write(WriteEnd(), &byte, 1);
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
  }
  ~TerminationWatch() {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    WriteEnd() = -1;
    notifier_.reset();
    if (fds_[0] >= 0) close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

 private:
  // The one descriptor a signal handler may touch.
  static volatile int& WriteEnd() {
    static volatile int fd = -1;
    return fd;
  }
  std::function<void()> onTerminate_;
  int fds_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

// What the desktop's media controls read and call (MPRIS on the session bus).
class PlayerMpris final : public MprisHost {
 public:
  PlayerMpris(MainWindowLogic& logic, PlaybackController& playback, const player::MediaPlayer& player,
              const CMiniQIVDlg& window, bool korean)
      : logic_(logic), playback_(playback), player_(player), window_(window), korean_(korean) {}
  MprisFacts Facts() const override {
    const auto& state = logic_.State();
    MprisFacts facts;
    facts.playing = state.playing;
    facts.paused = player_.PlayState() == player::kPlayStatePaused;
    facts.live = !state.onDemand;
    facts.volume = state.volume;
    facts.windowTitle = window_.windowTitle().toStdString();
    if (state.currentChannel >= 0 && state.currentChannel < static_cast<int>(kChannelTable.size())) {
      const ChannelEntry& entry = kChannelTable[static_cast<std::size_t>(state.currentChannel)];
      std::string name(korean_ ? entry.nameKo : entry.nameEn);
      for (auto at = name.find("&&"); at != std::string::npos; at = name.find("&&", at + 1)) name.erase(at, 1);
      facts.channelName = name;
      facts.channel = state.currentChannel;
    }
    return facts;
  }
  void Raise() override { logic_.Post(mainwnd::kMsgActivate, 0, 0); }
  void Quit() override { logic_.SaveAndExit(); }
  void PlayPause() override { playback_.PlayPause(); }
  void Stop() override { playback_.Stop(); }
  void Next() override { playback_.NextChannel(); }
  void Previous() override { playback_.PreviousChannel(); }
  void SetVolume(int percent) override { logic_.HandleMessage(mainwnd::kMsgSetVolume, 100, percent); }
  // Only once the start-up has finished: the channel logic runs from then on.
  void OpenUri(const std::string& uri) override {
    if (logic_.State().initialised && onDemand_) onDemand_->PlayMedia(uri);
  }
  void SetOnDemand(OnDemandLauncher* onDemand) { onDemand_ = onDemand; }

 private:
  MainWindowLogic& logic_;
  PlaybackController& playback_;
  const player::MediaPlayer& player_;
  const CMiniQIVDlg& window_;
  bool korean_;
  OnDemandLauncher* onDemand_ = nullptr;
};

// The media header probe as the on-demand logic uses it.
class PlayerProbe final : public MediaProbePort {
 public:
  explicit PlayerProbe(MessageBoxes& boxes) : boxes_(boxes), reader_(boxes) {}
  std::optional<ProbedMedia> Probe(const std::string& address) override {
    double seconds = 0;
    const auto header = player::ProbeMedia(reader_, boxes_, address, seconds);
    if (!header) return std::nullopt;
    return ProbedMedia{seconds, header->hasVideo, header->title};
  }

 private:
  MessageBoxes& boxes_;
  player::GstMediaProbe reader_;
};

std::vector<std::string> StaffIds(const std::filesystem::path& iniFile) {
  const net::IniLookup staff = net::ReadIniSection(iniFile, "Staff");
  std::vector<std::string> ids;
  for (const char* key : {"Id1", "Id2", "Id3"}) {
    if (std::string id = staff(key); !id.empty()) ids.push_back(std::move(id));
  }
  return ids;
}

// Everything the running player owns, made in dependency order. Some parts
// hold references to parts made after them; none uses them before the
// start-up runs.
class Player final : private FocusActions, private FeaturePort, private OptionsHost, private messages::MessageHost {
 public:
  explicit Player(bool gadgetStart)
      : registry_(ConfigDir()),
        store_(RegistryKey(&registry_.LocalMachine(), std::string(kSettingsKeyPath)), scrambler_),
        // Gadget mode needs the host, which does not exist here.
        loaded_(store_.Load(gadgetStart && gadget_.CreateHostObject())),
        poster_(&window_),
        boxes_([this] { return window_.isVisible() ? &window_ : nullptr; }),
        playerSetup_(mainPlayer_, secondPlayer_),
        context_(logic_, [this] { return skins_.Current() ? skins_.Current()->general.serverDir : std::string(); }),
        net_({net::MakeCurlTransport(serverConfig_), serverConfig_, boxes_, clock_, context_, browser_, starter_,
              ProgramDir(), loaded_.updaterVersion}),
        channelServer_(net_, logic_),
        playback_(logic_, mainPlayer_, secondPlayer_, channelServer_, window_, timers_, sleeper_,
                  UserLanguageIsKorean()),
        logic_({net_, playback_, window_, gadget_}, timers_, clock_, poster_, store_, loaded_, gadgetStart),
        skins_({logic_.CurrentSettings(), window_, window_, boxes_, skinUpdater_, [](int code) { std::exit(code); },
                {}, UserLanguageIsKorean(), false}),
        accountTransport_(net::MakeCurlTransport(serverConfig_)),
        account_({*accountTransport_, serverConfig_, logic_.CurrentSettings(), boxes_, browser_,
                  [](int code) { std::exit(code); },
                  [](int code) {
                    // The quit is posted: the start-up first ends the way it decides.
                    QMetaObject::invokeMethod(
                        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
                  },
                  {}, RegistryKey(&registry_.LocalMachine(), std::string(kSettingsKeyPath)),
                  logic_.State().gadgetMode, UserLanguageIsKorean(), ProgramDir() / "res"}),
        sequence_({net_, skins_, account_, playerSetup_, window_, net_, playback_, boxes_, store_, logic_,
                   registry_.CurrentUser(), timers_, clock_, ProgramPath()}) {
    window_.SetLogic(&logic_);
    skins_.SetUpdater(&skinUpdater_);
    window_.SetStartupWindowProvider([this] { return account_.DialogWindow(); });
    playback_.ConnectPlayerEvents();
    window_.SetCommandHandler([this](int id) { Command(id); });
    window_.SetKeyHandler([this](int key) { return Key(key); });
    window_.SetModes(&modes_);
    window_.SetSkinAppliedHandler([this] {
      playback_.RefreshProgramme();
      if (messages_) messages_->SkinChanged(MessageSkinNow());
      // The contents window takes the new skin's pictures and places.
      if (contents_) {
        const bool shown = contents_->isVisible();
        contents_.reset();
        if (shown) OpenContents();
      }
    });
    // Without a programme the song list has nothing to show: it goes, and
    // comes back with the next programme when the window shows the normal layout.
    window_.SetComposeHandlers({[this] { OpenCompose(); },
                                [this] {
                                  if (messages_) messages_->SendComposed();
                                }});
    window_.SetProgrammeHandler([this](bool onAir) {
      if (messages_) messages_->ProgrammeRefreshed();
      if (!onAir) {
        if (songList_ && songList_->isVisible()) {
          songList_->hide();
          songListSuppressed_ = true;
        }
        return;
      }
      if (songListSuppressed_ && songList_ && logic_.State().visible && logic_.State().big == 1) {
        songList_->Open(net_.SongListAddress());
      }
      songListSuppressed_ = false;
    });
    window_.SetGeometryHandler([this] {
      if (contents_) contents_->FollowMain();
      if (messages_) messages_->MainWindowMoved();
    });
    // Hidden to the tray, the companion windows go with the window; shown
    // again, the contents come back, the song list only in the normal layout.
    window_.SetCompanionHandlers({[this] {
                                    companionsShown_ = {contents_ && contents_->isVisible(),
                                                        songList_ && songList_->isVisible()};
                                    if (contents_) contents_->hide();
                                    if (songList_) songList_->hide();
                                    if (messages_) messages_->SetShown(false);
                                  },
                                  [this](bool normalLayout) {
                                    if (contents_ && companionsShown_.contents) {
                                      contents_->show();
                                      contents_->FollowMain();
                                    }
                                    if (songList_ && companionsShown_.songList && normalLayout) songList_->show();
                                    if (messages_) messages_->SetShown(normalLayout);
                                  }});
    contentView_ = std::make_unique<web::PageView>(webHost_, &window_);
    contentView_->hide();
    // Keys pressed in the page are the window's commands first.
    contentView_->SetKeyHook([this](int key) { return Key(key); });
    window_.SetExplorer(contentView_.get(), [this](const std::string& address) { contentView_->Navigate(address); });
    QObject::connect(contentView_.get(), &QWebEngineView::loadFinished, &window_,
                     [this](bool ok) { window_.SetExplorerLoaded(ok); });
    mprisHost_.SetOnDemand(&onDemand_);
    window_.SetMiddleButtonHandler([this] {
      // The new source is read when the ticker list is fetched again.
      if (logic_.ToggleTickerTestSource(staffIds_)) net_.Ticker().Reset();
    });
    window_.SetLayoutHandler([this](bool normal) {
      if (normal) {
        skins_.ShapeNormal(false);
      } else {
        skins_.ShapeSmall(false);
      }
      // The message windows belong to the normal layout.
      if (messages_) messages_->SetShown(normal && logic_.State().visible);
    });
    const bool korean = UserLanguageIsKorean();
    window_.SetChannelNames([korean](int channel) {
      if (channel < 0 || channel >= static_cast<int>(kChannelTable.size())) return std::string();
      const ChannelEntry& entry = kChannelTable[static_cast<std::size_t>(channel)];
      return std::string(korean ? entry.nameKo : entry.nameEn);
    });
    window_.SetProgrammeFlags([this] { return logic_.State().currentProgramme >= 0; },
                              [this] { return logic_.State().currentProgramme >= 0; });
  }

  MainWindowLogic& Logic() { return logic_; }

  // A medium handed over by a second start (or named on this one's command
  // line): played on the on-demand slot, after the start-up when it is
  // still running.
  void OpenMedia(const std::string& address) {
    if (address.empty()) return;
    if (!logic_.State().initialised) {
      pendingMedia_ = address;
      return;
    }
    QTimer::singleShot(0, &window_, [this, address] { onDemand_.PlayMedia(address); });
  }

  void Start() {
    const auto outcome = sequence_.Run();
    const auto& state = logic_.State();
    if ((outcome == StartupSequence::Outcome::Completed || outcome == StartupSequence::Outcome::LoginOther ||
         outcome == StartupSequence::Outcome::StoppedAtTray) &&
        state.visible && !logic_.Exited()) {
      window_.show();
    }
    // Without a session bus (or with the name taken) the player runs without it.
    if (!logic_.Exited()) mpris_.Start(QDBusConnection::sessionBus());
    if (!logic_.Exited() && state.initialised) OpenMedia(std::exchange(pendingMedia_, {}));
  }

 private:
  // The buttons of both layouts.
  void Command(int id) {
    if (const auto feature = FeatureForButton(id)) {
      FeatureCommand(*feature);
      return;
    }
    for (std::size_t i = 0; i < kChannelTable.size(); ++i) {
      if (id == kChannelTable[i].normalButton || id == kChannelTable[i].smallButton) {
        playback_.ChannelButtonClick(static_cast<int>(i));
        return;
      }
    }
    const auto& state = logic_.State();
    switch (id) {
      case skinid::kSingleChannel:
      case skinid::kSmallChannel:
        playback_.ChannelButtonClick(state.currentChannel == mainwnd::kOnDemandChannel ? state.lastLiveChannel
                                                                                      : state.currentChannel);
        break;
      case skinid::kNextChannel:
      case skinid::kSmallNext: playback_.NextChannel(); break;
      case skinid::kPrevChannel:
      case skinid::kSmallPrev: playback_.PreviousChannel(); break;
      case skinid::kPlay:
      case skinid::kSmallPlay: playback_.PlayPause(); break;
      case skinid::kStop:
      case skinid::kSmallStop: playback_.Stop(); break;
      case skinid::kMute:
      case skinid::kSmallMute: playback_.ToggleMute(); break;
      case skinid::kMinimize: modes_.MinimiseButton(); break;
      case skinid::kMaximize: modes_.ToNormal(); break;
      case skinid::kClose:
      case skinid::kSmallClose: modes_.CloseButton(); break;
      // The pop-up menu's items.
      case traymenu::kShowHide: modes_.ShowHide(); break;
      case traymenu::kSwitchLayout: modes_.SwitchLayout(); break;
      case traymenu::kPlay: playback_.PlayPause(); break;
      case traymenu::kStop: playback_.Stop(); break;
      case traymenu::kExit: logic_.SaveAndExit(); break;
      case traymenu::kOptions: RunOptions(); break;
      case traymenu::kAbout: RunAbout(); break;
      case traymenu::kSkins: RunSkins(); break;
      // The broadcaster's home page, with the login ticket, in the browser.
      case traymenu::kHomePage:
      case skinid::kLogo:
      case skinid::kSmallLogo: net_.OpenMemberPage("http://" + serverConfig_.home.Text() + "/radio/brio/"); break;
      default: break;
    }
  }

  void FeatureCommand(Feature feature) {
    RunFeature(feature, {logic_.State().currentProgramme >= 0, playback_.PiraState()}, *this);
  }

  // FeaturePort. The song list and the contents have their windows; the Pira
  // view, the board's view and the compose window are not in the player yet:
  // their pages open in the desktop browser (member pages with the login
  // ticket), where the listener can use them.
  void OpenSongList() override {
    if (!songList_) {
      songList_ = std::make_unique<web::SongListWindow>(webHost_, ProgramDir() / "res", UserLanguageIsKorean(), [this] {
        // Closed from inside its own handlers: freed once they have returned.
        songList_.release()->deleteLater();
        window_.RestartTextDisplays();
      });
    }
    songList_->Open(net_.SongListAddress());
  }
  void OpenPiraView() override {
    // The Pira schedule page of the channel ("pira2" for index 1, "pira1" for 3).
    const int channel = logic_.State().currentChannel;
    net_.OpenMemberPage(channel == 1 ? "pira2" : channel == 3 ? "pira1" : "pira");
  }
  void OpenBoard() override { net_.OpenMemberPage("wbbs"); }
  void OpenCompose() override {
    Messages().OpenCompose();
    logic_.State().composeOpen = true;
  }

  // The message windows, made with the active skin at their first use.
  messages::MessageWindows& Messages() {
    if (!messages_) {
      messages_ = std::make_unique<messages::MessageWindows>(
          messages::MessageWindows::Parts{webHost_, *this, *boardTransport_, serverConfig_, boxes_, MessageSkinNow()});
    }
    return *messages_;
  }
  messages::MessageSkin MessageSkinNow() const {
    const Skin* skin = skins_.Current();
    return skin ? messages::MessageSkin{skin->folder, skin->name + ".ini", UserLanguageIsKorean()}
                : messages::MessageSkin{{}, {}, UserLanguageIsKorean()};
  }

  // messages::MessageHost: what the message windows ask of the main window.
  std::optional<std::string> ProgrammeKeyNow() const override {
    net::ScheduleEntry entry;
    if (!net_.ProgrammeNow(entry)) return std::nullopt;
    return entry.key;
  }
  bool OnDemandMode() const override { return logic_.State().currentChannel == mainwnd::kOnDemandChannel; }
  bool Blocked() const override { return false; }
  bool ChannelPopupOpen() const override { return false; }
  void CloseChannelPopup() override {}
  bool MenuDialogOpen() const override { return false; }
  std::string UserId() const override { return logic_.CurrentSettings().id; }
  std::string DisplayName() const override { return account_.DisplayName(); }
  std::string ProgrammePageAddress() const override { return net_.ProgrammePageAddress(); }
  void ShowProgrammePage(const std::string& address) override { window_.ShowProgrammePage(address); }
  void OpenMemberPage(const std::string& move) override { net_.OpenMemberPage(move); }
  QRect MainWindowRect() const override { return window_.frameGeometry(); }
  bool SmallLayout() const override { return logic_.State().big == 0; }
  void MoveMainWindow(QPoint topLeft) override { window_.move(topLeft); }
  void RedrawTextDisplays() override {
    window_.RestartTextDisplays();
    // A message window closed: whether the compose window is still there is
    // known once its close has run.
    QTimer::singleShot(0, &window_, [this] { logic_.State().composeOpen = messages_ && messages_->ComposeOpen(); });
  }
  // The contents window, docked to the main window with the active skin's
  // pictures; its programme links come back through the link catcher.
  void OpenContents() override {
    const Skin* skin = skins_.Current();
    if (!skin) return;
    if (!contents_) {
      contents_ = std::make_unique<web::ContentsWindow>(
          webHost_, web::ContentsSkin{skin->folder, skin->name + ".ini", UserLanguageIsKorean()},
          [this] { return window_.frameGeometry(); }, [this] { return logic_.State().big == 0; },
          [this](QPoint to) { window_.move(to); },
          [this] {
            // Closed from inside its own handlers: freed once they have returned.
            contents_.release()->deleteLater();
            window_.RestartTextDisplays();
          });
    }
    contents_->Open("http://" + serverConfig_.home.Text() + web::kContentsPagePath);
  }

  // The options dialog (menu, key "C"), modal over the main window.
  void RunOptions() {
    OptionsDialog dialog({{logic_.CurrentSettings(), *this, boxes_, UserLanguageIsKorean()}, ProgramDir() / "res", {}},
                         window_.isVisible() ? &window_ : nullptr);
    dialog.exec();
    window_.RestartTextDisplays();
  }

  // The skin list (menu, key "K"), modal over the main window.
  void RunSkins() {
    EngineSkinListHost host(skins_, skinUpdater_, &window_);
    RunSkinListDialog(host, window_.isVisible() ? &window_ : nullptr);
    window_.RestartTextDisplays();
  }

  // The about dialog (menu, key "H"), modal over the main window.
  void RunAbout() {
    AboutDialog dialog({{UserLanguageIsKorean(), logic_.CurrentSettings().id, serverConfig_.home.Text(),
                         [this](const std::string& move) { net_.OpenMemberPage(move); }},
                        ProgramDir() / "res",
                        {}},
                       window_.isVisible() ? &window_ : nullptr);
    dialog.exec();
    window_.RestartTextDisplays();
  }

  // OptionsHost: what OK changes on the main window.
  bool SmallLayoutActive() const override { return logic_.State().big == 0; }
  void ShowSmallLayoutSwitch(bool switchButton) override {
    window_.ShowControl(skinid::kMaximize, switchButton);
    window_.ShowControl(skinid::kMinimize, !switchButton);
  }
  void SetButtonTooltip(int controlId, const std::string& text) override { window_.SetToolTip(controlId, text); }
  void SetAlwaysOnTop(bool on) override {
    // Changing the flag hides a shown window; it comes back where it was.
    const bool shown = window_.isVisible();
    window_.PlaceInZOrder(on);
    if (shown) window_.show();
  }
  void ResetStartPosition() override { modes_.ResetStartPosition(); }

  FocusConditions Focus() const {
    const auto& state = logic_.State();
    return {playback_.PiraState(), state.big == 1, state.currentProgramme >= 0, state.muted, state.visible};
  }

  // FocusActions: what Enter does on a position of the focus ring. The
  // windows that some positions open are not in the player yet.
  void ChannelClick(int channel) override { playback_.ChannelButtonClick(channel); }
  void Pira() override { FeatureCommand(Feature::Pira); }
  void WriteMessage() override { FeatureCommand(Feature::Write); }
  void Contents() override { FeatureCommand(Feature::Contents); }
  void Search() override { FeatureCommand(Feature::Search); }
  void ToggleMute() override { playback_.ToggleMute(); }
  void SongList() override { FeatureCommand(Feature::SongList); }
  void PlayPause() override { playback_.PlayPause(); }
  void Stop() override { playback_.Stop(); }
  void SwitchLayout() override { modes_.SwitchLayout(); }
  void Menu() override { logic_.Post(mainwnd::kMsgTrayMenu, 0, 0x205); }
  void ShowHide() override { modes_.ShowHide(); }
  void Exit() override { logic_.SaveAndExit(); }

  // The keys of the channel and playback commands and the focus ring.
  bool Key(int key) {
    if (!logic_.State().initialised) return false;
    // The window-mode keys come first.
    switch (key) {
      case Qt::Key_M: modes_.SwitchLayout(); return true;
      case Qt::Key_R: modes_.ShowHide(); return true;
      case Qt::Key_U: logic_.Post(mainwnd::kMsgTrayMenu, 0, traymenu::kRightButtonUp); return true;
      case Qt::Key_X: modes_.AskExit(); return true;
      case Qt::Key_C: RunOptions(); return true;
      case Qt::Key_H: RunAbout(); return true;
      case Qt::Key_K: RunSkins(); return true;
      case Qt::Key_Escape: modes_.Escape(); return true;
      default: break;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backspace) {
      const FocusConditions conditions = Focus();
      if (key == Qt::Key_Tab) {
        focus_.Forward(conditions);
      } else {
        focus_.Backward(conditions);
      }
      window_.ShowFocus(FocusRing::ButtonId(focus_.Position(), conditions.normalLayout));
      logic_.ShowBalloon(focus_.BalloonText(conditions));
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focus_.Activate(Focus(), *this);
      return true;
    }
    if (const auto feature = FeatureForKey(key)) {
      FeatureCommand(*feature);
      return true;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_8) {
      playback_.ChannelButtonClick(key - Qt::Key_1);
      return true;
    }
    switch (key) {
      case Qt::Key_Right: playback_.NextChannel(); return true;
      case Qt::Key_Left: playback_.PreviousChannel(); return true;
      case Qt::Key_Up: playback_.VolumeStep(1); return true;
      case Qt::Key_Down: playback_.VolumeStep(-1); return true;
      case Qt::Key_P: playback_.PlayPause(); return true;
      case Qt::Key_S: playback_.Stop(); return true;
      case Qt::Key_Space: playback_.ToggleMute(); return true;
      default: return false;
    }
  }

  Registry registry_;
  account::CredentialScrambler scrambler_;
  NoGadgetHost gadget_;
  SettingsStore store_;
  Settings loaded_;
  // Made before the window and gone after it: the window's page views use it.
  web::WebHost webHost_{[this](const std::string& address) { onDemand_.CatchLink(address); }};
  CMiniQIVDlg window_;
  // The window's content view (a child of the window, removed before it).
  std::unique_ptr<web::PageView> contentView_;
  std::unique_ptr<web::SongListWindow> songList_;
  std::unique_ptr<web::ContentsWindow> contents_;
  bool songListSuppressed_ = false;
  // Which companions were shown when the window was last hidden.
  struct {
    bool contents = false;
    bool songList = false;
  } companionsShown_;
  SteadyTickClock clock_;
  QtTimerHost timers_;
  QtPoster poster_;
  QtMessageBoxes boxes_;
  player::GstMediaPlayer mainPlayer_;
  player::GstMediaPlayer secondPlayer_;
  player::PlayerSetup playerSetup_;
  BlockingSleeper sleeper_;
  net::ServerConfig serverConfig_ =
      net::LoadServerConfig(ProgramDir() / net::kConfigFileName, [](const char* name) { return std::getenv(name); });
  // The staff accounts that may switch the ticker's source: brio.ini,
  // section [Staff], keys Id1 to Id3.
  std::vector<std::string> staffIds_ = StaffIds(ProgramDir() / net::kConfigFileName);
  net::DesktopBrowser browser_;
  net::DetachedProcessStarter starter_;
  MainWindowContext context_;
  net::NetServices net_;
  NetChannelServer channelServer_;
  PlaybackController playback_;
  MainWindowLogic logic_;
  // Skin list, downloads and repair from the content server.
  SkinDownloads skinSource_{net::MakeCurlTransport(serverConfig_), serverConfig_.content};
  SkinUpdater skinUpdater_{{skinSource_, boxes_, [] { return ProgramDir(); }, [this] { skins_.ReloadCatalogue(); }}};
  SkinEngine skins_;
  std::unique_ptr<net::HttpTransport> accountTransport_;
  account::Account account_;
  StartupSequence sequence_;
  FocusRing focus_{UserLanguageIsKorean()};
  WindowModes modes_{window_, logic_.State(), logic_.CurrentSettings(), boxes_, UserLanguageIsKorean()};
  PlayerProbe probe_{boxes_};
  // Links that pages open in new windows and media the desktop hands over.
  OnDemandLauncher onDemand_{probe_, playback_, [this](const std::string& address) { net_.OpenMemberPage(address); }};
  std::string pendingMedia_;
  PlayerMpris mprisHost_{logic_, playback_, mainPlayer_, window_, UserLanguageIsKorean()};
  MprisService mpris_{mprisHost_};
  // Made after the server configuration they use; the message windows go
  // first at the end.
  std::unique_ptr<net::HttpTransport> boardTransport_ = net::MakeCurlTransport(serverConfig_);
  std::unique_ptr<messages::MessageWindows> messages_;
};

// Hands a second start over to the running player: the medium it names (if
// any), then the activation. The running one may still be between taking its
// lock and listening: keep trying for a moment.
void HandOver(const std::filesystem::path& runtimeDir, const std::string& name, bool gadget,
              const std::string& media) {
  const auto socket = InstanceSocketPath(runtimeDir, name);
  bool mediaSent = media.empty();
  for (int attempt = 0; attempt < 30; ++attempt) {
    if (!mediaSent) mediaSent = SendCopyData(socket, mainwnd::kOpenMediaTag, media);
    if (mediaSent && SendActivationRequest(socket, gadget)) return;
    if (!InstanceLock::HeldByAnother(runtimeDir, name)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

int RunPlayer(QApplication& app, const std::string& commandLine, const std::string& media) {
  const bool gadgetStart = IsGadgetCommandLine(commandLine);
  const std::filesystem::path runtimeDir = InstanceRuntimeDir();

  if (InstanceLock::HeldByAnother(runtimeDir, InstanceName("v2"))) {
    QtMessageBoxes().Show({"이전 버전의 Brio 프로그램이 실행중입니다.", "QIV Brio v3", MsgIcon::Information,
                           MsgButtons::Ok, 0, false, true});
    return 0;
  }
  const std::string v3 = InstanceName("v3");
  InstanceLock lock(runtimeDir, v3);
  if (lock.Acquire() == InstanceLock::Result::HeldElsewhere) {
    HandOver(runtimeDir, v3, gadgetStart, media);
    return 0;
  }
  // Without a lock (no runtime folder) the player still runs, unguarded.
  InstanceServer requests(InstanceSocketPath(runtimeDir, v3));
  if (lock.IsHeld()) requests.Listen();

  Player player(gadgetStart);
  MainWindowLogic& logic = player.Logic();
  requests.onActivation = [&logic](bool gadget) { logic.Post(mainwnd::kMsgActivate, 0, gadget ? 1 : 0); };
  requests.onCopyData = [&logic, &player](std::uint32_t tag, const std::string& data) {
    if (tag == mainwnd::kOpenMediaTag) {
      // The address ends at the first NUL, as a text sent this way does.
      player.OpenMedia(data.substr(0, data.find('\0')));
      return;
    }
    logic.OnCopyData(tag, data);
  };
  player.OpenMedia(media);
  TerminationWatch termination([&logic] { logic.SaveAndExit(); });

  QTimer::singleShot(0, &app, [&player] { player.Start(); });
  return app.exec();
}

}  // namespace brio
