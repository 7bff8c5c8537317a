/*
 * Splits MP3 bytes into Layer III frames and replays them as an endless, paced stream. Parse skips
 * an ID3v2 tag and walks the frame headers, recording each frame's offset, length and duration. It
 * drops a leading Xing/Info frame. Frame returns views into the clip's own bytes. StreamCursor
 * hands out whole frames in order, wrapping at the end, until the audio sent covers the elapsed
 * time plus a preroll.
 */
#include "LiveStream.h"

#include <array>
#include <optional>

namespace demo {
namespace {

struct Header {
  std::size_t size;
  double seconds;
};

// A Layer III frame header at `at`, or nothing.
std::optional<Header> ReadHeader(std::string_view data, std::size_t at) {
  // Needs four bytes and the sync bits; the reserved version, every layer but III, bitrate indexes
  // 0 and 15 and the reserved sample-rate index are refused.
  if (at + 4 > data.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[at + i]); };
  if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) return std::nullopt;
  const unsigned version = (byte(1) >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  const unsigned layer = (byte(1) >> 1) & 3;    // 1 Layer III
  const unsigned bitrate_index = byte(2) >> 4;
  const unsigned rate_index = (byte(2) >> 2) & 3;
  const unsigned padding = (byte(2) >> 1) & 1;
  if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return std::nullopt;
  static constexpr std::array<int, 15> kRatesV1 = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr std::array<int, 15> kRatesV2 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr std::array<int, 3> kSampleRates = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const int bitrate = (mpeg1 ? kRatesV1 : kRatesV2)[bitrate_index] * 1000;
  const int sample_rate = kSampleRates[rate_index] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
  const int samples = mpeg1 ? 1152 : 576;
  // Size is samples/8 × bitrate / sample rate, truncated, plus padding: MPEG-1 at 128 kbit/s and
  // 44 100 Hz gives 144 × 128000 / 44100 = 417 bytes, or 418 padded.
  const std::size_t size = static_cast<std::size_t>(samples / 8 * bitrate / sample_rate) + padding;
  return Header{size, static_cast<double>(samples) / sample_rate};
}

std::size_t Id3Size(std::string_view data) {
  if (data.size() < 10 || data.substr(0, 3) != "ID3") return 0;
  std::size_t size = 0;
  // Each of the four size bytes holds seven bits, e.g. 00 00 02 01 gives 257, and the ten-byte tag
  // header is added on top.
  for (int i = 6; i < 10; ++i) size = (size << 7) | (static_cast<unsigned char>(data[i]) & 0x7F);
  return size + 10;
}

}  // namespace

Mp3Clip Mp3Clip::Parse(std::string bytes) {
  Mp3Clip clip;
  clip.bytes_ = std::move(bytes);
  const std::string_view data = clip.bytes_;
  std::size_t at = Id3Size(data);
  while (at < data.size()) {
    const auto header = ReadHeader(data, at);
    // A frame that would run past the end is treated like a bad header, so a truncated last frame
    // is never recorded.
    if (!header || at + header->size > data.size()) {
      ++at;  // not a frame here: look for the next sync word
      continue;
    }
    const std::string_view frame = data.substr(at, header->size);
    const std::string_view head = frame.substr(0, 48);  // the tag follows the side information
    // Only the first recorded frame can count as an info frame; leaving it out of frames_ keeps
    // streaming and Bytes from replaying it.
    const bool info_frame = clip.frames_.empty() &&
                            (head.find("Xing") != std::string_view::npos || head.find("Info") != std::string_view::npos);
    if (!info_frame) clip.frames_.push_back({at, header->size, header->seconds});
    at += header->size;
  }
  return clip;
}

Mp3Clip Mp3Clip::Silence(double seconds) {
  // MPEG-2 Layer III, 48 kbit/s, 22 050 Hz, mono, no CRC: all-zero side
  // information and main data decode as silence.
  std::string frame(156, '\0');
  frame[0] = static_cast<char>(0xFF);
  frame[1] = static_cast<char>(0xF3);
  frame[2] = static_cast<char>(0x60);
  frame[3] = static_cast<char>(0xC4);
  // Each frame is 576 samples at 22 050 Hz; 10 seconds gives 10 × 22050 / 576 = 382, plus one =
  // 383 frames.
  const int count = static_cast<int>(seconds * 22050 / 576) + 1;
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += frame;
  return Parse(std::move(bytes));
}

std::string_view Mp3Clip::Frame(std::size_t index) const {
  return std::string_view(bytes_).substr(frames_[index].offset, frames_[index].size);
}

double Mp3Clip::TotalSeconds() const {
  double total = 0;
  for (const auto& frame : frames_) total += frame.seconds;
  return total;
}

std::string Mp3Clip::Bytes() const {
  std::string out;
  for (std::size_t i = 0; i < frames_.size(); ++i) out += Frame(i);
  return out;
}

StreamCursor::StreamCursor(const Mp3Clip& clip, double preroll) : clip_(clip), preroll_(preroll) {}

void StreamCursor::Take(double elapsed, std::string& out) {
  if (clip_.Empty()) return;
  // Sends whole frames until the sent audio reaches elapsed plus preroll, so output stays at most
  // one frame past that target; next_ wraps to frame 0 to loop the clip.
  while (sent_seconds_ < elapsed + preroll_) {
    out += clip_.Frame(next_);
    sent_seconds_ += clip_.FrameSeconds(next_);
    next_ = (next_ + 1) % clip_.FrameCount();
  }
}

}  // namespace demo
