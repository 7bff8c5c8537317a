#include "platform/TimerHost.h"
#include "support/Fakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace brio {
namespace {

// The Qt host: a timer keeps firing until stopped, and a one-shot handler
// that stops itself fires once.
TEST(QtTimerHost, PeriodicUntilStoppedAndOneShotByHandler) {
  QtTimerHost host;
  int periodic = 0, oneShot = 0;
  host.SetHandler([&](int id) {
    if (id == 1) ++periodic;
    if (id == 2) {
      host.Stop(2);
      ++oneShot;
    }
  });
  host.Start(1, 5);
  host.Start(2, 5);
  QElapsedTimer waited;
  waited.start();
  while (periodic < 3 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GE(periodic, 3);
  EXPECT_EQ(oneShot, 1);
  EXPECT_TRUE(host.IsActive(1));
  EXPECT_FALSE(host.IsActive(2));
  host.Stop(1);
  EXPECT_FALSE(host.IsActive(1));
}

// The manual host fires each timer at its own moment, in time order.
TEST(ManualTimerHost, FiresInTimeOrderAtTheirMoments) {
  test::ManualClock clock(0);
  test::ManualTimerHost host(clock);
  std::vector<std::pair<int, Tick>> seen;
  host.SetHandler([&](int id) {
    seen.emplace_back(id, clock.Now());
    if (id == 160) host.Stop(160);
  });
  host.Start(130, 5000);
  host.Start(160, 100);
  host.Advance(10000);
  const std::vector<std::pair<int, Tick>> expected = {{160, 100}, {130, 5000}, {130, 10000}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(clock.Now(), 10000u);
}

}  // namespace
}  // namespace brio
