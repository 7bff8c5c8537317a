// The demo broadcaster's form reading and MP3 looping, in process.
#include <gtest/gtest.h>

#include "Forms.h"
#include "LiveStream.h"
#include "Options.h"

namespace demo {
namespace {

// Each case pairs encoded input with the expected bytes. Only a "%" followed by two hex digits, in
// either case, becomes one byte, so "%zz%41" keeps "%zz" and turns "%41" into "A". A "+" stays as
// it is.
TEST(DemoForms, PercentDecodeKeepsWhatThePlayerDoesNotEncode) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"p+ss%20w%3Drd%261", "p+ss w=rd&1"},  // "+" is a literal plus in the player's forms
      {"%ea%b0%80", "\xea\xb0\x80"},          // lower-case hexadecimal
      {"%B0%A1", "\xb0\xa1"},                 // upper-case hexadecimal
      {"100%", "100%"},                       // a "%" without two hex digits stays
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"", ""},
  };
  // Streaming c.in after the check labels a failing case with its input.
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(DemoForms, OrderedFieldsTakesUnencodedAmpersandsIntoTheirField) {
  // Each field's value runs up to the "&name=" of the next expected field. An "&" not followed by
  // that name stays in the value, so in "a&b&GUID=" the QIVID value ends at "a&b".
  const auto presence = OrderedFields("QIVID=a&b&GUID=a&b00001234&CH=3", {"QIVID", "GUID", "CH"});
  ASSERT_TRUE(presence);
  EXPECT_EQ(*presence, (std::vector<std::string>{"a&b", "a&b00001234", "3"}));

  // The image address keeps "&y=2" because only "&registerKey=" can end it. The last field,
  // contents, runs to the end of the text and may be empty.
  const auto board = OrderedFields("boardName=morning&imageUrl=http://h/p?x=1&y=2&registerKey=id&registerName=%41&contents=",
                                   {"boardName", "imageUrl", "registerKey", "registerName", "contents"});
  ASSERT_TRUE(board);
  EXPECT_EQ((*board)[1], "http://h/p?x=1&y=2");
  EXPECT_EQ((*board)[4], "");

  // The result is falsy whenever an expected field is absent, whether it is the first field or a
  // later one.
  EXPECT_FALSE(OrderedFields("channel=3", {"id", "channel"}));   // first field missing
  EXPECT_FALSE(OrderedFields("id=listener", {"id", "channel"})); // later field missing
}

TEST(DemoOptions, FaultsCombinePerPathAndBadCommandLinesAreRefused) {
  // The two --fault options for /a merge into one Fault. A --refuse-channel of 5 and a 15-digit
  // --date are accepted.
  const auto parsed = ParseOptions({"--port", "0", "--fault", "/a=status:500,delay:20", "--fault", "/a=cut:3",
                                    "--fault", "/b=length:99999", "--refuse-channel", "5", "--date", "320080315013025"});
  // ParseOptions yields either Options or an error text, and the text is printed when parsing
  // fails.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
  const Options& options = std::get<Options>(parsed);
  EXPECT_EQ(options.port, 0);
  // No TLS port was given, so this is its default value.
  EXPECT_EQ(options.tls_port, 8443);
  const Fault& a = options.faults.at("/a");
  EXPECT_EQ(a.status, 500);
  EXPECT_EQ(a.delay_ms, 20);
  EXPECT_EQ(a.cut, 3u);
  EXPECT_FALSE(a.length);
  EXPECT_EQ(options.faults.at("/b").length, 99999u);
  EXPECT_EQ(options.refused_channels, std::set<int>{5});

  // Each of these is refused: a missing, out-of-range or non-numeric port; a fault without "=" or
  // with a path not starting with "/"; status 99; an unknown fault key; an empty value; a 14-digit
  // date, or one with a different first digit; channel 9; and an unknown flag.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},          {"--port", "70000"},   {"--port", "8o"},         {"--fault", "/a"},
      {"--fault", "a=status:404"}, {"--fault", "/a=status:99"}, {"--fault", "/a=oops:1"}, {"--fault", "/a=cut:"},
      {"--date", "32008031501302"}, {"--date", "720080315013025"}, {"--refuse-channel", "9"}, {"--bogus"},
  };
  for (const auto& args : bad) EXPECT_TRUE(std::holds_alternative<std::string>(ParseOptions(args))) << args[0];
}

// Keeps the four header bytes of the silent clip's first frame and fills the rest with one byte.
// Frames built with different fills therefore share a header and length but can be told apart.
std::string Frame(unsigned char fill) {
  const Mp3Clip silence = Mp3Clip::Silence(0);
  std::string frame(silence.Frame(0));
  for (std::size_t i = 4; i < frame.size(); ++i) frame[i] = static_cast<char>(fill);
  return frame;
}

TEST(DemoLiveStream, ParseSkipsTagsInfoFramesAndJunk) {
  // A tag, an Info frame, a stray sync byte followed by junk, and a truncated frame surround the
  // two frames that Parse should keep.
  const std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x05", 10) + "abcde";
  const std::string info = [] {
    std::string f = Frame(0);
    // Writing "Info" into the frame body marks it as an Info frame, which Parse leaves out.
    f.replace(13, 4, "Info");
    return f;
  }();
  const std::string clip = id3 + info + Frame(1) + "\xff\x00junk" + Frame(2) + Frame(3).substr(0, 20);
  const Mp3Clip parsed = Mp3Clip::Parse(clip);
  ASSERT_EQ(parsed.FrameCount(), 2u);  // the Info frame and the truncated last frame are left out
  EXPECT_EQ(parsed.Frame(0), Frame(1));
  EXPECT_EQ(parsed.Frame(1), Frame(2));
  // One frame lasts 576 samples at 22050 Hz, about 26.1 ms.
  EXPECT_NEAR(parsed.FrameSeconds(0), 576.0 / 22050, 1e-9);

  EXPECT_TRUE(Mp3Clip::Parse("no frames at all").Empty());
  EXPECT_TRUE(Mp3Clip::Parse("").Empty());
}

TEST(DemoLiveStream, CursorLoopsWholeFramesAtTheRealTimeRate) {
  const Mp3Clip clip = Mp3Clip::Parse(Frame(1) + Frame(2) + Frame(3));
  const double frame_seconds = clip.FrameSeconds(0);
  // The 0.5 is the preroll in seconds, sent on the first Take.
  StreamCursor cursor(clip, 0.5);
  std::string sent;
  // Take appends to sent. At about 26.1 ms per frame, a 0.5 s preroll is about 19 frames, and the
  // checks allow one frame of tolerance.
  cursor.Take(0, sent);  // the preroll at once
  const std::size_t frame = Frame(1).size();
  // Only whole frames are sent, so the byte count is a multiple of the frame size.
  EXPECT_EQ(sent.size() % frame, 0u);
  EXPECT_NEAR(static_cast<double>(sent.size() / frame) * frame_seconds, 0.5, frame_seconds);
  cursor.Take(0, sent);  // nothing more is due yet
  EXPECT_NEAR(static_cast<double>(sent.size() / frame) * frame_seconds, 0.5, frame_seconds);

  cursor.Take(10, sent);  // ten seconds later: 10.5 s of sound in all, looped in order
  // At about 26.1 ms per frame, 10.5 s is about 402 frames, and they must cycle through fills 1, 2
  // and 3 in order.
  const std::size_t frames = sent.size() / frame;
  EXPECT_NEAR(static_cast<double>(frames) * frame_seconds, 10.5, frame_seconds);
  for (std::size_t i = 0; i < frames; ++i)
    ASSERT_EQ(sent.substr(i * frame, frame), Frame(static_cast<unsigned char>(1 + i % 3))) << i;
}

}  // namespace
}  // namespace demo
