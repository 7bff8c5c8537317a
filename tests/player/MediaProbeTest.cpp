// The probe's caller: duration arithmetic, boxes and what survives a failure.
#include "player/MediaProbe.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio::player {
namespace {

TEST(MediaProbeArithmetic, HundredNanosecondUnitsBecomeSeconds) {
  // Each pair is a duration in 100 ns units and the seconds expected. 10,000,000 units make one
  // second, and anything below whole 0.1 ms steps of 1000 units is dropped. So 123456789 keeps
  // 123456 steps (12.3456 s), and 999 units give 0.
  const std::vector<std::pair<std::uint64_t, double>> cases = {
      {615000000, 61.5},
      {619000000, 61.9},
      {0, 0.0},
      {10000000, 1.0},
      {123456789, 12.3456},  // the rest counts in steps of 0.1 ms
      {999, 0.0},
      {36000000000000ull, 3600000.0},  // beyond 32 bits
  };
  for (auto [units, seconds] : cases) {
    EXPECT_DOUBLE_EQ(DurationSeconds(units), seconds) << units;
  }
}

TEST(MediaProbeArithmetic, BoxTextCarriesTheStatusLikePrintf) {
  // The status is appended as " (hr=0X...)" in uppercase hex with an uppercase X, the form
  // printf's %#X writes.
  EXPECT_EQ(ProbeMessage("Could not create Reader", kProbeUnexpected),
            "Could not create Reader (hr=0X8000FFFF)");
  EXPECT_EQ(ProbeMessage("Could not open the specified file...", kProbeTimeout),
            "Could not open the specified file... (hr=0X800705B4)");
}

// Reader stub: Open records the address it was given and returns the preset status, and Header
// returns whatever header the test stored.
class FakeReader final : public MediaHeaderReader {
 public:
  std::int32_t Open(const std::string& address) override {
    opened = address;
    return status;
  }
  const MediaHeader& Header() const override { return header; }
  std::int32_t status = kProbeOk;
  MediaHeader header;
  std::string opened;
};

TEST(MediaProbeCaller, SuccessSetsDurationFailureShowsMediaErrorAndKeepsIt) {
  test::RecordingMessageBoxes boxes;
  FakeReader reader;
  reader.header = {.duration = 615000000, .bitrate = 0, .hasVideo = true, .seekable = true, .title = {}};
  double duration = 7.0;
  // duration starts at 7.0, so the check below shows that a successful probe overwrites it with
  // the header's 61.5.
  auto header = ProbeMedia(reader, boxes, "http://vod/a.wma", duration);
  ASSERT_TRUE(header);
  EXPECT_EQ(reader.opened, "http://vod/a.wma");
  EXPECT_DOUBLE_EQ(duration, 61.5);
  EXPECT_TRUE(header->hasVideo);
  EXPECT_EQ(header->bitrate, 0u);  // a medium without a bitrate still probes
  EXPECT_TRUE(boxes.shown.empty());

  // The same reader now fails. The earlier 61.5 must survive, and exactly one box must have been
  // shown, counting from the successful probe that showed none.
  reader.status = kProbeFail;
  EXPECT_FALSE(ProbeMedia(reader, boxes, "http://vod/b.wma", duration));
  EXPECT_DOUBLE_EQ(duration, 61.5);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The failure box carries the caption "Media Error" and an exclamation icon.
  const MessageBoxRequest expected{.text = "Media Header 정보를 읽어올 수 없습니다.",
                                   .caption = "Media Error",
                                   .icon = MsgIcon::Exclamation};
  EXPECT_EQ(boxes.shown[0], expected);
}

}  // namespace
}  // namespace brio::player
