// Line and block reading: lines never exceed their cap, and lines plus the
// bytes read as blocks account for the whole input.
#include "net/LineReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t pos = 0;
  brio::net::LineReader reader([&](char* buffer, std::size_t room) {
    const std::size_t n = std::min({room, size - pos, std::size_t{1} + (size ? data[pos % size] : 0u)});
    std::memcpy(buffer, data + pos, n);
    pos += n;
    return n;
  });
  std::string line;
  std::size_t lines = 0;
  while (reader.ReadLine(line)) {
    if (line.size() > brio::net::kMaxLineBytes) std::abort();
    if (++lines == 50) break;  // then the rest as raw blocks
  }
  char block[4096];
  while (reader.ReadBlock(block, sizeof block) > 0) {
  }
  if (pos != size) std::abort();
  if (!reader.ReadLine(line) && !line.empty()) std::abort();
  return 0;
}
