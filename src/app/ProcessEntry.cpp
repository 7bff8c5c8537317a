#include "app/ProcessEntry.h"

#include "app/PendingSubsystems.h"
#include "app/Settings.h"
#include "app/StartupSequence.h"
#include "mainwnd/CMiniQIVDlg.h"
#include "mainwnd/MainWindowLogic.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Poster.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "platform/TickClock.h"
#include "platform/TimerHost.h"

#include <QApplication>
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

// Everything the running player owns, made in dependency order.
class Player {
 public:
  explicit Player(bool gadgetStart)
      : registry_(ConfigDir()),
        store_(RegistryKey(&registry_.LocalMachine(), std::string(kSettingsKeyPath)), pending_),
        poster_(&window_),
        boxes_([this] { return window_.isVisible() ? &window_ : nullptr; }),
        logic_({pending_, pending_, window_, gadget_}, timers_, clock_, poster_, store_,
               // Gadget mode needs the host, which does not exist here.
               store_.Load(gadgetStart && gadget_.CreateHostObject()), gadgetStart),
        sequence_({pending_, pending_, pending_, pending_, window_, pending_, pending_, boxes_, store_,
                   logic_, registry_.CurrentUser(), timers_, clock_, ProgramPath()}) {
    window_.SetLogic(&logic_);
  }

  MainWindowLogic& Logic() { return logic_; }

  void Start() {
    const auto outcome = sequence_.Run();
    const auto& state = logic_.State();
    if ((outcome == StartupSequence::Outcome::Completed || outcome == StartupSequence::Outcome::LoginOther ||
         outcome == StartupSequence::Outcome::StoppedAtTray) &&
        state.visible && !logic_.Exited()) {
      window_.show();
    }
  }

 private:
  Registry registry_;
  PendingSubsystems pending_;
  NoGadgetHost gadget_;
  SettingsStore store_;
  CMiniQIVDlg window_;
  SteadyTickClock clock_;
  QtTimerHost timers_;
  QtPoster poster_;
  QtMessageBoxes boxes_;
  MainWindowLogic logic_;
  StartupSequence sequence_;
};

// Hands a second start over to the running player. The running one may still
// be between taking its lock and listening: keep trying for a moment.
void HandOver(const std::filesystem::path& runtimeDir, const std::string& name, bool gadget) {
  const auto socket = InstanceSocketPath(runtimeDir, name);
  for (int attempt = 0; attempt < 30; ++attempt) {
    if (SendActivationRequest(socket, gadget)) return;
    if (!InstanceLock::HeldByAnother(runtimeDir, name)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

int RunPlayer(QApplication& app, const std::string& commandLine) {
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
    HandOver(runtimeDir, v3, gadgetStart);
    return 0;
  }
  // Without a lock (no runtime folder) the player still runs, unguarded.
  InstanceServer requests(InstanceSocketPath(runtimeDir, v3));
  if (lock.IsHeld()) requests.Listen();

  Player player(gadgetStart);
  MainWindowLogic& logic = player.Logic();
  requests.onActivation = [&logic](bool gadget) { logic.Post(mainwnd::kMsgActivate, 0, gadget ? 1 : 0); };
  requests.onCopyData = [&logic](std::uint32_t tag, const std::string& data) { logic.OnCopyData(tag, data); };
  TerminationWatch termination([&logic] { logic.SaveAndExit(); });

  QTimer::singleShot(0, &app, [&player] { player.Start(); });
  return app.exec();
}

}  // namespace brio
