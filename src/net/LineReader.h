// Reads an answer body as lines: the terminator (LF, with or without a CR
// before it) is not part of the line, a last line without terminator is a
// line, and at the end of the body the read gives false and an empty string.
// Plain C++ without Qt, so the fuzz targets build it alone.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace brio::net {

// A line longer than this keeps its first kMaxLineBytes bytes; the rest of it is skipped.
inline constexpr std::size_t kMaxLineBytes = 16 * 1024;

class LineReader {
 public:
  // read(buffer, size) gives up to size bytes, 0 at the end; it may throw.
  using ReadFn = std::function<std::size_t(char*, std::size_t)>;
  explicit LineReader(ReadFn read) : read_(std::move(read)) {}

  bool ReadLine(std::string& line);
  // Raw bytes: first what was buffered for lines, then the source's own.
  std::size_t ReadBlock(char* buffer, std::size_t size);

 private:
  bool Fill();

  ReadFn read_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

// Removes blanks (space, tab, CR, LF, VT, FF) at both ends.
std::string_view Trim(std::string_view text);

}  // namespace brio::net
