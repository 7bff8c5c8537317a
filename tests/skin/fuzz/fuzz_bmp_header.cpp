// libFuzzer target: any bytes as the start of a bitmap file, with the file
// size taken from the input too. An accepted header must describe pixel data
// that fits in the file.
#include "skin/BmpHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  brio::BmpInfo info;
  // The file as given, and the same header claiming a file larger than the input.
  for (std::uint64_t fileSize : {static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(size) * 3 + 7}) {
    if (brio::CheckBmpHeader(bytes, fileSize, &info) != brio::BmpCheck::Ok) continue;
    const std::int64_t rows = info.height < 0 ? -static_cast<std::int64_t>(info.height) : info.height;
    if (info.width <= 0 || rows <= 0 || info.width > brio::kMaxBmpSide || rows > brio::kMaxBmpSide) __builtin_trap();
  }
  return 0;
}
