/*
 * Splits a byte source into lines for ReadLine and hands raw bytes to ReadBlock, both from one
 * shared buffer. Fill appends chunks from the source, pos_ marks how much has been consumed, and
 * ended_ latches the first zero read so the source is not asked again.
 */
#include "net/LineReader.h"

#include <algorithm>
#include <cstring>

namespace brio::net {

bool LineReader::Fill() {
  if (ended_) return false;
  // Consumed bytes are dropped before each append, so the buffer holds only unread data plus the
  // new chunk.
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  char chunk[4096];
  const std::size_t n = read_(chunk, sizeof chunk);
  if (n == 0) {
    ended_ = true;
    return false;
  }
  buffer_.append(chunk, n);
  return true;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  bool any = false;
  bool truncated = false;
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) break;
    const char* begin = buffer_.data() + pos_;
    const std::size_t available = buffer_.size() - pos_;
    const void* found = std::memchr(begin, '\n', available);
    const std::size_t take =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - begin) : available;
    any = true;
    if (!truncated) {
      const std::size_t room = kMaxLineBytes - line.size();
      line.append(begin, std::min(take, room));
      // Once the line holds kMaxLineBytes bytes, later chunks are only skipped up to the LF; a
      // 20000-byte line keeps 16384 bytes.
      if (take > room) truncated = true;
    }
    pos_ += take;
    if (found) {
      ++pos_;  // the LF
      break;
    }
  }
  // A CR is stripped only when the line was not cut, because the last byte of a truncated line is
  // not its terminator.
  if (!line.empty() && line.back() == '\r' && !truncated) line.pop_back();
  if (!any) return false;
  return true;
}

std::size_t LineReader::ReadBlock(char* buffer, std::size_t size) {
  if (pos_ < buffer_.size()) {
    const std::size_t n = std::min(size, buffer_.size() - pos_);
    std::memcpy(buffer, buffer_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  if (ended_) return 0;
  const std::size_t n = read_(buffer, size);
  if (n == 0) ended_ = true;
  return n;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace brio::net
