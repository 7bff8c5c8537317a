// A look at a Windows bitmap file's headers before any decoder sees it: the
// file must say what it holds and hold it. Pictures that fail here are not
// handed to the image reader at all, so a crafted or cut-off file costs a
// few bytes of reading, never a huge allocation. No Qt here.
#pragma once

#include <cstdint>
#include <string_view>

namespace brio {

struct BmpInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: stored bottom-up
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
};

enum class BmpCheck {
  Ok,
  NotBitmap,        // no "BM" signature or a header too short
  BadHeader,        // an unknown header size, planes other than 1
  BadDimensions,    // zero, negative width, or beyond kMaxBmpSide
  BadFormat,        // bit depth or compression a skin never uses
  Truncated,        // the pixel data the header promises is not in the file
};

// Skins are small pictures; a side this long is a damaged or crafted file.
inline constexpr std::int32_t kMaxBmpSide = 8192;

// `head` is the start of the file (at least the first 54 bytes when the file
// has them); `fileSize` its full size.
BmpCheck CheckBmpHeader(std::string_view head, std::uint64_t fileSize, BmpInfo* info = nullptr);

}  // namespace brio
