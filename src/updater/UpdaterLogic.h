// The updater's dialog behaviour without the dialog: the three jobs chosen by
// the command line, the replacement (download, swap, restart) on timer 1, the
// bar's reset on timer 2 and the cancel button.
#pragma once

#include "net/HttpTransport.h"
#include "net/NetPorts.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/TimerHost.h"
#include "updater/ProgramFiles.h"
#include "updater/UpdaterPorts.h"

#include <filesystem>
#include <string>

namespace brio::updater {

inline constexpr char kStatusUpgrading[] = "프로그램 업그레이드 중입니다.";
inline constexpr char kStatusRegistering[] = "프로그램을 등록하는 중입니다.";
inline constexpr char kStatusDone[] = "업그레이드를 완료하였습니다.";
inline constexpr char kStatusError[] = "업그레이드 오류가 발생했습니다.\n업그레이드를 취소합니다.";
inline constexpr char kStatusNoFile[] = "업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.";
inline constexpr char kButtonCancel[] = "취소";
inline constexpr char kButtonEnd[] = "종료";

struct UpdaterPorts {
  UpdaterView& view;
  TimerHost& timers;
  MessageBoxes& boxes;
  net::ProcessStarter& starter;
  net::HttpTransport& transport;
  net::Endpoint content;
  RegistryKey settings;  // the player's settings key
  std::filesystem::path programFolder;
  StepHook stepHook;  // tests only
};

enum class DownloadOutcome { Success, SizeMismatch, NoFile, NetworkFailure };

class UpdaterLogic {
 public:
  explicit UpdaterLogic(UpdaterPorts ports);

  // The dialog's set-up with the whole command line after the program name.
  void Start(const std::string& commandLine);
  // Button 2, also the window's close.
  void OnButton();

  bool DownloadSucceeded() const { return succeeded_; }
  // 1 = size mismatch, 2 = no file, 0 = none.
  int ErrorKind() const { return errorKind_; }

 private:
  void OnTimer(int id);
  void Register(bool autoLoginOnce);
  void Replace();
  DownloadOutcome Download();
  void StartPlayer();
  void CloseDialog();

  UpdaterPorts p_;
  ProgramFiles files_;
  std::string objectPath_;
  bool succeeded_ = false;
  int errorKind_ = 0;
  bool closed_ = false;
};

}  // namespace brio::updater
