/*
 * Checks a bitmap's file and info headers, taken from the first bytes of the file, against the
 * file's full size before any decoder runs. Two little-endian readers pull fields at fixed
 * offsets. The check then goes through the signature, the header kind, the planes, the dimensions,
 * the bit depth with its compression, and finally whether the pixel data fits in the file. It
 * returns the first failure it meets and fills `info` only on success.
 */
#include "skin/BmpHeader.h"

namespace brio {
namespace {

// Little-endian; the caller must already have checked that four bytes exist at `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;  // OS/2 1.x: 16-bit sizes

}  // namespace

BmpCheck CheckBmpHeader(std::string_view head, std::uint64_t fileSize, BmpInfo* info) {
  // Eighteen bytes cover the file header and the header-size field that is read next.
  if (head.size() < kFileHeader + 4 || head[0] != 'B' || head[1] != 'M') return BmpCheck::NotBitmap;
  const std::uint32_t dataOffset = U32(head, 10);
  const std::uint32_t headerSize = U32(head, 14);
  BmpInfo bmp;
  std::uint16_t planes = 0;
  if (headerSize == kCoreHeader) {
    // The core header ends at byte 26. Its 16-bit sizes are unsigned, so width and height are
    // never negative here.
    if (head.size() < kFileHeader + kCoreHeader) return BmpCheck::NotBitmap;
    bmp.width = U16(head, 18);
    bmp.height = U16(head, 20);
    planes = U16(head, 22);
    bmp.bitsPerPixel = U16(head, 24);
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
    // Every accepted info header starts with the same 40-byte layout, so only those fields are
    // read.
    if (head.size() < kFileHeader + 40) return BmpCheck::NotBitmap;
    bmp.width = static_cast<std::int32_t>(U32(head, 18));
    bmp.height = static_cast<std::int32_t>(U32(head, 22));
    planes = U16(head, 26);
    bmp.bitsPerPixel = U16(head, 28);
    bmp.compression = U32(head, 30);
  } else {
    return BmpCheck::BadHeader;
  }
  if (planes != 1) return BmpCheck::BadHeader;
  // A negative height is a top-down bitmap; INT32_MIN has no magnitude.
  if (bmp.height == INT32_MIN) return BmpCheck::BadDimensions;
  const std::int64_t rows = bmp.height < 0 ? -static_cast<std::int64_t>(bmp.height) : bmp.height;
  if (bmp.width <= 0 || rows == 0 || bmp.width > kMaxBmpSide || rows > kMaxBmpSide) return BmpCheck::BadDimensions;

  const auto bpp = bmp.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return BmpCheck::BadFormat;
  // Uncompressed, bit fields (16/32 bits), or run-length encoded (8/4 bits).
  const bool rle = (bmp.compression == 1 && bpp == 8) || (bmp.compression == 2 && bpp == 4);
  const bool plain = bmp.compression == 0 || (bmp.compression == 3 && (bpp == 16 || bpp == 32));
  if (!plain && !rle) return BmpCheck::BadFormat;
  if (dataOffset < kFileHeader + headerSize || dataOffset > fileSize) return BmpCheck::Truncated;

  if (plain) {
    // Rows are padded to a multiple of four bytes: a 3-pixel, 24-bit row takes (72 + 31) / 32 * 4
    // = 12 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(bmp.width) * bpp + 31) / 32) * 4;
    // dataOffset <= fileSize was checked above, so this subtraction cannot wrap.
    if (fileSize - dataOffset < stride * static_cast<std::uint64_t>(rows)) return BmpCheck::Truncated;
  } else if (fileSize - dataOffset < 2) {
    return BmpCheck::Truncated;  // not even an end-of-bitmap code
  }
  if (info) *info = bmp;
  return BmpCheck::Ok;
}

}  // namespace brio
