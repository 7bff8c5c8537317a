/*
 * Blocks the updater until first no previous-version and then no current-version player holds its
 * instance lock, showing boxes meanwhile. LockFileWatch answers each timed wait by polling the
 * lock.
 */
#include "updater/PlayerWait.h"

#include "platform/SingleInstance.h"
#include "updater/UpdaterIds.h"

#include <chrono>
#include <thread>

namespace brio::updater {

namespace {

constexpr char kOldPlayerText[] =
    "이전 버전의 Brio 프로그램이 실행중입니다.\n\nBrio을 종료하시고 확인 버튼을 눌러주세요.\n\n"
    "다음으로 진행 됩니다.";
constexpr char kOldPlayerCaption[] = "Brio을 종료하세요.";
constexpr char kEndTaskText[] =
    "brio_v3.exe 가 종료되지 않았습니다.\n\nWindows 작업 관리자에서 brio_v3.exe 프로세스를 "
    "끝내시면\n\n업데이트가 정상적으로 진행됩니다.";
constexpr char kEndTaskCaption[] = "brio_v3.exe 를 종료하세요.";

}  // namespace

void WaitForPlayers(InstanceWatch& watch, MessageBoxes& boxes) {
  // Each v2 time-out shows the box again, with no limit; the loop ends only when the lock is free.
  while (!watch.WaitUntilFree("v2", kInstanceWaitStepMs))
    boxes.Show({kOldPlayerText, kOldPlayerCaption, MsgIcon::Information});

  int timeouts = 0;
  while (!watch.WaitUntilFree("v3", kInstanceWaitStepMs)) {
    // The counter never resets, so the hint appears once, on the kEndTaskHintAfter-th time-out,
    // and the wait goes on without further boxes.
    if (++timeouts == kEndTaskHintAfter)
      boxes.Show({kEndTaskText, kEndTaskCaption, MsgIcon::Information});
  }
}

bool LockFileWatch::WaitUntilFree(std::string_view majorVersion, int timeoutMs) {
  using namespace std::chrono;
  constexpr auto kPoll = milliseconds(20);
  const std::string name = InstanceName(majorVersion);
  const auto end = steady_clock::now() + milliseconds(timeoutMs);
  for (;;) {
    if (!InstanceLock::HeldByAnother(runtimeDir_, name)) return true;
    const auto now = steady_clock::now();
    if (now >= end) return false;
    // Sleeps at most 20 ms and never past the deadline, so the lock is checked once more at the
    // deadline before returning false; a timeout of 0 checks once.
    std::this_thread::sleep_for(std::min<steady_clock::duration>(kPoll, end - now));
  }
}

}  // namespace brio::updater
