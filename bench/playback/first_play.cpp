// How long a live channel on loopback takes from the play call to the playing
// state, with a broadcaster that sends in real time: once without a burst (the
// worst case) and once with the usual one-second burst at connect. Prints
// "first_play_ms: N ms" (the median without a burst) and the single runs.
//
// Usage: bench_first_play [runs [address]]   With an address (a live stream of
// a running broadcaster) only that stream is measured. Sound goes to
// BRIO_AUDIO_SINK, by default a synchronised fakesink.
#include "player/GstMediaPlayer.h"
#include "player/PlayerIds.h"

#include "StreamServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Milliseconds from Play() to the playing state; -1 when it never played.
qint64 MeasureOnce(const std::string& url) {
  brio::player::GstMediaPlayer player;
  player.SetAutoStart(false);
  player.SetUrl(url);
  QEventLoop loop;
  qint64 ms = -1;
  QElapsedTimer clock;
  player.SetEvents({.openStateChange = {},
                    .playStateChange =
                        [&](int state) {
                          if (state == brio::player::kPlayStatePlaying) {
                            ms = clock.elapsed();
                            loop.quit();
                          }
                        },
                    .buffering = {}});
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  clock.start();
  player.Play();
  if (ms < 0) loop.exec();
  player.Stop();
  return ms;
}

qint64 Median(std::vector<qint64> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("BRIO_AUDIO_SINK", "fakesink sync=true", 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("http_proxy");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (argc > 2) {
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) times.push_back(MeasureOnce(argv[2]));
    std::printf("first_play_ms: %lld ms\n", static_cast<long long>(Median(times)));
    for (int i = 0; i < runs; ++i) {
      std::printf("run %d: %lld ms\n", i + 1, static_cast<long long>(times[i]));
    }
    return std::count(times.begin(), times.end(), -1) > 0 ? 2 : 0;
  }

  const auto folder = std::filesystem::temp_directory_path() /
                      ("brio-bench-" + std::to_string(QCoreApplication::applicationPid()));
  std::filesystem::create_directories(folder);
  const auto ogg = folder / "tone.ogg";
  if (!brio::test::WriteOggTone(ogg, 10)) {
    std::fprintf(stderr, "cannot make the test tone\n");
    return 1;
  }

  int status = 0;
  {
    brio::test::StreamServer noBurst(ogg, 10.0, true, 0);
    brio::test::StreamServer burst(ogg, 10.0, true, 1000);
    std::vector<qint64> plain, withBurst;
    for (int i = 0; i < runs; ++i) {
      plain.push_back(MeasureOnce(noBurst.Url("/live")));
      withBurst.push_back(MeasureOnce(burst.Url("/live")));
    }
    std::printf("first_play_ms: %lld ms\n", static_cast<long long>(Median(plain)));
    std::printf("first_play_ms_with_burst: %lld ms\n", static_cast<long long>(Median(withBurst)));
    for (int i = 0; i < runs; ++i) {
      std::printf("run %d: %lld ms, with burst %lld ms\n", i + 1, static_cast<long long>(plain[i]),
                  static_cast<long long>(withBurst[i]));
    }
    if (std::count(plain.begin(), plain.end(), -1) + std::count(withBurst.begin(), withBurst.end(), -1) > 0) {
      status = 2;
    }
  }
  std::filesystem::remove_all(folder);
  return status;
}
