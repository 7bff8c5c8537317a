/*
 * Runs the updater's three jobs behind UpdaterView. An empty command line gets a refusal, the
 * first-run words get registration, and anything else starts a replacement on timer 1 after 500
 * ms, so the dialog is shown first. The replacement downloads the object named by the command
 * line, swaps it in through ProgramFiles, starts the player and closes. A failed download leaves
 * the dialog open with its button enabled for OnButton. closed_ is set by every closing path, and
 * late timers and presses then do nothing.
 */
#include "updater/UpdaterLogic.h"

#include "net/ServerMessages.h"
#include "net/ServerRequest.h"
#include "platform/Cp949.h"
#include "updater/UpdaterIds.h"

#include <array>

namespace brio::updater {

namespace {

constexpr char kRefusalText[] = "이 프로그램은 직접 실행할 수 없습니다.";
constexpr char kRefusalCaption[] = "오류";
constexpr char kCancelledText[] = "업그레이드가 취소되었습니다.";
constexpr char kCancelledCaption[] = "확인";
constexpr char kUnreachableCaption[] = "BRIO Updater - 서버에 접속할 수 없습니다.";

constexpr char kFirstRun[] = "first_run";
constexpr char kFirstRunGadget[] = "first_run_ndw";

}  // namespace

UpdaterLogic::UpdaterLogic(UpdaterPorts ports)
    : p_(std::move(ports)), files_(p_.programFolder, p_.stepHook) {
  p_.timers.SetHandler([this](int id) { OnTimer(id); });
}

void UpdaterLogic::Start(const std::string& commandLine) {
  // The version is written before the command line is checked, so even the refusal records it.
  p_.settings.SetDword(kUpdaterVersionValue, kUpdaterVersion);
  if (p_.settings.Hive()) p_.settings.Hive()->Flush();

  if (commandLine.empty()) {
    p_.boxes.Show({kRefusalText, kRefusalCaption, MsgIcon::Stop});
    CloseDialog();
    return;
  }
  p_.view.SetUpVisuals();
  if (net::SameText(commandLine, kFirstRun) || net::SameText(commandLine, kFirstRunGadget)) {
    Register(net::SameText(commandLine, kFirstRunGadget));
    return;
  }
  objectPath_ = commandLine;
  p_.view.SetStatus(kStatusUpgrading);
  p_.timers.Start(kReplaceTimerId, kReplaceDelayMs);
}

void UpdaterLogic::Register(bool autoLoginOnce) {
  p_.view.SetStatus(kStatusRegistering);
  p_.view.SetProgress(25);
  const std::string path = files_.Player().string();
  p_.view.SetProgress(75);
  p_.settings.SetString(kInstallPathValue, path);
  // Only the first_run_ndw form sets the one-time value.
  if (autoLoginOnce) p_.settings.SetDword(kAutoLoginOnceValue, 1);
  if (p_.settings.Hive()) p_.settings.Hive()->Flush();
  p_.view.SetProgress(100);
  StartPlayer();
  CloseDialog();
}

void UpdaterLogic::OnTimer(int id) {
  // Stopping first makes each timer fire once; after the dialog has closed, a pending timer only
  // stops.
  p_.timers.Stop(id);
  if (closed_) return;
  if (id == kReplaceTimerId) {
    Replace();
  } else if (id == kResetBarTimerId) {
    p_.view.SetProgress(0);
  }
}

void UpdaterLogic::Replace() {
  // The disabled button also makes the window's close and Escape do nothing, so nothing interrupts
  // the download.
  p_.view.EnableButton(false);
  const DownloadOutcome outcome = Download();
  if (outcome == DownloadOutcome::NetworkFailure) {
    files_.RemoveLeftovers();
    p_.boxes.Show({net::kUnreachableText, kUnreachableCaption, MsgIcon::Information});
    closed_ = true;
    // A network failure ends the program with code 0 without starting the player.
    p_.view.Exit(0);
    return;
  }
  if (outcome == DownloadOutcome::Success) {
    succeeded_ = true;
    p_.view.SetButtonText(kButtonEnd);
    // A swap that did not put the new player in place leaves the old one.
    p_.view.SetStatus(files_.Swap() ? kStatusDone : kStatusError);
    files_.RemoveLeftovers();
    StartPlayer();
    CloseDialog();
  } else {
    errorKind_ = outcome == DownloadOutcome::SizeMismatch ? 1 : 2;
    p_.view.EnableButton(true);
    p_.view.SetButtonText(kButtonEnd);
    p_.view.SetStatus(errorKind_ == 1 ? kStatusError : kStatusNoFile);
    files_.RemoveLeftovers();
  }
  // After a success CloseDialog has already set closed_, so this timer only stops; after a failure
  // it empties the bar 800 ms later.
  p_.timers.Start(kResetBarTimerId, kResetBarDelayMs);
}

DownloadOutcome UpdaterLogic::Download() {
  net::ServerRequest request(p_.transport, p_.content, {kAgent, net::ProxyMode::Preconfigured});
  net::HttpRequest get;
  get.object = objectPath_;
  get.download = true;
  get.maxBodyBytes = net::kDownloadCap;
  int status = 0;
  try {
    status = request.Send(get);
  } catch (const net::NetworkError&) {
    return DownloadOutcome::NetworkFailure;
  }
  // An error page is not a player, whatever its length.
  if (status != net::kStatusOk) return DownloadOutcome::NoFile;
  const long long length = CAtoi(request.ContentLengthText());
  if (length <= 0) return DownloadOutcome::NoFile;

  p_.view.SetProgressRange(0, length);
  DownloadFile file(files_.Download(), length);
  // A download file that cannot be opened counts as a size mismatch, so it shows the error text
  // rather than the no-file text.
  if (!file.IsOpen()) return DownloadOutcome::SizeMismatch;
  files_.Report(UpdateStep::DownloadCreated);
  bool ok = true;
  try {
    std::array<char, kDownloadBlockBytes> block{};
    while (file.Written() < length) {
      const std::size_t n = request.ReadBlock(block.data(), block.size());
      // A zero-byte read ends the loop early, and the length check below turns that into a
      // mismatch.
      if (n == 0) break;
      if (!file.Write(block.data(), n)) {
        ok = false;
        break;
      }
      // Example: 10000 announced bytes read in full blocks arrive as 4096, 4096 and 1808, moving
      // the bar to 4096, 8192 and 10000 of the range set above.
      p_.view.SetProgress(file.Written());
      files_.Report(UpdateStep::BlockWritten);
    }
  } catch (const net::NetworkError&) {
    ok = false;  // the answer broke off before its announced end
  }
  ok = ok && file.Written() == length;
  // Seal is evaluated before ok, so it runs even after a failed read or write; with the operands
  // the other way round, && would skip it.
  ok = file.Seal() && ok;
  if (!ok) return DownloadOutcome::SizeMismatch;
  files_.Report(UpdateStep::DownloadSealed);
  return DownloadOutcome::Success;
}

void UpdaterLogic::OnButton() {
  if (closed_) return;
  // A press before the 500 ms delay keeps the replacement from starting.
  p_.timers.Stop(kReplaceTimerId);
  if (!succeeded_) {
    // Without a successful download the cancelled box is shown and leftovers are removed; the
    // player is started either way.
    p_.boxes.Show({kCancelledText, kCancelledCaption, MsgIcon::None});
    files_.RemoveLeftovers();
  }
  StartPlayer();
  CloseDialog();
}

void UpdaterLogic::StartPlayer() {
  // Starts the player with no arguments and the program folder as its folder.
  p_.starter.StartDetached(files_.Player(), {}, p_.programFolder);
}

void UpdaterLogic::CloseDialog() {
  closed_ = true;
  p_.view.Close();
}

}  // namespace brio::updater
