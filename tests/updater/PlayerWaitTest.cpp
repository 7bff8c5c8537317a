// The waits for running players before the dialog.
#include "UpdaterFakes.h"

#include "platform/SingleInstance.h"
#include "support/Fakes.h"
#include "support/TempDir.h"
#include "updater/PlayerWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brio::updater::test {
namespace {

// The two captions the boxes are told apart by.
constexpr char kOldPlayerCaption[] = "Brio을 종료하세요.";
constexpr char kEndTaskCaption[] = "brio_v3.exe 를 종료하세요.";

TEST(PlayerWaitTest, BoxesShownWhileThePlayersRun) {
  struct Case {
    int v2Busy;
    int v3Busy;
    int oldPlayerBoxes;
    int endTaskHints;
  };
  // Each busy v2 wait shows one old-player box, e.g. {3, 0} gives three. A v3 player still busy
  // after 30 waits gives a single end-task hint, so 29 gives none and 31 or 75 still give one.
  const Case cases[] = {
      {0, 0, 0, 0}, {3, 0, 3, 0}, {0, 29, 0, 0}, {0, 30, 0, 1}, {0, 31, 0, 1}, {1, 75, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v2 " << c.v2Busy << ", v3 " << c.v3Busy);
    ScriptedWatch watch;
    watch.busyWaits = {{"v2", c.v2Busy}, {"v3", c.v3Busy}};
    brio::test::RecordingMessageBoxes boxes;
    WaitForPlayers(watch, boxes);

    int oldBoxes = 0;
    int hints = 0;
    for (const MessageBoxRequest& box : boxes.shown) {
      EXPECT_EQ(box.icon, MsgIcon::Information);
      if (box.caption == kOldPlayerCaption) {
        ++oldBoxes;
        EXPECT_EQ(box.text,
                  "이전 버전의 Brio 프로그램이 실행중입니다.\n\nBrio을 종료하시고 확인 버튼을 "
                  "눌러주세요.\n\n다음으로 진행 됩니다.");
      } else if (box.caption == kEndTaskCaption) {
        ++hints;
        EXPECT_EQ(box.text,
                  "brio_v3.exe 가 종료되지 않았습니다.\n\nWindows 작업 관리자에서 brio_v3.exe "
                  "프로세스를 끝내시면\n\n업데이트가 정상적으로 진행됩니다.");
      } else {
        ADD_FAILURE() << box.caption;
      }
    }
    EXPECT_EQ(oldBoxes, c.oldPlayerBoxes);
    EXPECT_EQ(hints, c.endTaskHints);
    // v2 first, then v3, each in 100 ms steps, until both are free.
    ASSERT_EQ(watch.calls.size(), static_cast<std::size_t>(c.v2Busy + c.v3Busy + 2));
    EXPECT_EQ(watch.calls.front(), (std::pair<std::string, int>{"v2", 100}));
    EXPECT_EQ(watch.calls.back(), (std::pair<std::string, int>{"v3", 100}));
  }
}

TEST(PlayerWaitTest, TheLockWatchWaitsForARealLockHolder) {
  brio::test::TempDir runtime;
  LockFileWatch watch(runtime.Path());
  // A name whose lock was never taken counts as free at once.
  EXPECT_TRUE(watch.WaitUntilFree("v3", 100));  // nobody ever held it

  auto lock = std::make_unique<InstanceLock>(runtime.Path(), InstanceName("v3"));
  ASSERT_EQ(lock->Acquire(), InstanceLock::Result::Acquired);
  // A held v3 lock makes the v3 wait fail after 100 ms; v2 is unaffected.
  EXPECT_FALSE(watch.WaitUntilFree("v3", 100));
  EXPECT_TRUE(watch.WaitUntilFree("v2", 100));

  // The lock is released 50 ms into the 2000 ms wait, so the wait has to notice a release that
  // happens while it is waiting.
  std::thread release([&lock] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lock.reset();
  });
  EXPECT_TRUE(watch.WaitUntilFree("v3", 2000));
  release.join();
}

}  // namespace
}  // namespace brio::updater::test
