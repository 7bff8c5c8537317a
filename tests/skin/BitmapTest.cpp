/*
 * Tests the bitmap header check and the skin bitmap loader with built and damaged BMP data. Bmp24
 * builds a minimal 24-bit file with a 54-byte header and zeroed pixels. Each header case patches
 * one field with Put32 or Put16 and expects the check's verdict. The loader test writes a real
 * bitmap through the fixture, derives broken copies from its bytes and expects only the intact one
 * to load.
 */
#include "skin/BmpHeader.h"
#include "skin/SkinBitmap.h"

#include "SkinFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace brio {
namespace {

// Writes little-endian into an existing buffer, so the bytes at at..at+3 must already exist.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// A 24-bit uncompressed bitmap of w x h, pixel data included.
std::string Bmp24(std::int32_t w, std::int32_t h) {
  // Rows are padded to 4 bytes: a width of 3 is 72 bits, and (72 + 31) / 32 * 4 gives 12 bytes.
  const std::uint32_t stride = ((static_cast<std::uint32_t>(w) * 24 + 31) / 32) * 4;
  // A negative height means the rows are stored top-down; the row count uses its magnitude.
  const std::uint32_t rows = static_cast<std::uint32_t>(h < 0 ? -h : h);
  std::string b(54 + stride * rows, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  // Standard BMP layout: pixel offset 54, info header size 40, then width, height, 1 plane and 24
  // bits per pixel. The compression field at 30 stays 0.
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  Put32(b, 22, static_cast<std::uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  return b;
}

TEST(BmpHeader, Cases) {
  struct Case {
    const char* what;
    std::string bytes;
    BmpCheck expected;
  };
  std::string lyingSize = Bmp24(4, 4);
  // 5000 pixels wide needs 15000 bytes per row, far beyond the 48 bytes of pixels present.
  Put32(lyingSize, 18, 5000);  // claims 5000 x 4 but holds 4 x 4
  std::string huge = Bmp24(1, 1);
  Put32(huge, 18, 100000);
  Put32(huge, 22, 100000);
  std::string negativeWidth = Bmp24(2, 2);
  Put32(negativeWidth, 18, static_cast<std::uint32_t>(-2));
  std::string minHeight = Bmp24(2, 2);
  // INT32_MIN has no positive counterpart, so no row count can be taken from it.
  Put32(minHeight, 22, 0x80000000u);
  std::string badOffset = Bmp24(2, 2);
  Put32(badOffset, 10, 0xFFFFFFF0u);
  std::string jpeg = Bmp24(2, 2);
  // Compression value 4, which the BMP format assigns to JPEG.
  Put32(jpeg, 30, 4);
  std::string depth = Bmp24(2, 2);
  Put16(depth, 28, 7);
  std::string planes = Bmp24(2, 2);
  Put16(planes, 26, 0);
  std::string header = Bmp24(2, 2);
  // No info header is 41 bytes long.
  Put32(header, 14, 41);
  const Case cases[] = {
      {"plain", Bmp24(3, 2), BmpCheck::Ok},
      {"top-down", Bmp24(3, -2), BmpCheck::Ok},
      {"1x1", Bmp24(1, 1), BmpCheck::Ok},
      {"empty", "", BmpCheck::NotBitmap},
      {"text", "hello world, not a bitmap", BmpCheck::NotBitmap},
      {"header only", Bmp24(3, 2).substr(0, 30), BmpCheck::NotBitmap},
      {"cut pixels", Bmp24(30, 20).substr(0, 200), BmpCheck::Truncated},
      {"lying width", lyingSize, BmpCheck::Truncated},
      {"huge", huge, BmpCheck::BadDimensions},
      {"negative width", negativeWidth, BmpCheck::BadDimensions},
      {"INT32_MIN height", minHeight, BmpCheck::BadDimensions},
      {"offset past the end", badOffset, BmpCheck::Truncated},
      {"JPEG inside", jpeg, BmpCheck::BadFormat},
      {"7 bits", depth, BmpCheck::BadFormat},
      {"no planes", planes, BmpCheck::BadHeader},
      {"unknown header", header, BmpCheck::BadHeader},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckBmpHeader(c.bytes, c.bytes.size(), nullptr), c.expected) << c.what;
}

TEST(SkinBitmap, BadFilesLoadAsNoPicture) {
  test::TempDir dir;
  QImage good(6, 5, QImage::Format_RGB32);
  good.fill(QColor(1, 2, 3));
  test::WriteBmp(dir / "good.bmp", good);
  std::string bytes;
  {
    std::ifstream in(dir / "good.bmp", std::ios::binary);
    // The fixture's own bytes, so each damaged copy differs from it only in the patched field.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  test::WriteText(dir / "cut.bmp", bytes.substr(0, bytes.size() / 2));
  std::string lying = bytes;
  // Offset 22 is the height; 4000 rows the file does not hold must load as no picture.
  Put32(lying, 22, 4000);  // a height the file does not hold
  test::WriteText(dir / "lying.bmp", lying);
  std::string huge = bytes;
  Put32(huge, 18, 60000);
  Put32(huge, 22, 60000);
  test::WriteText(dir / "huge.bmp", huge);
  test::WriteText(dir / "empty.bmp", "");
  test::WriteText(dir / "png.bmp", "\x89PNG\r\n\x1a\n");

  const QImage loaded = LoadSkinBitmap(dir / "good.bmp");
  ASSERT_FALSE(loaded.isNull());
  EXPECT_EQ(loaded.size(), QSize(6, 5));
  // The mask drops the alpha byte; the fill colour must survive the round trip.
  EXPECT_EQ(loaded.pixel(2, 2) & 0xFFFFFF, 0x010203u);
  // missing.bmp is never written, so a missing file must also give a null image.
  for (const char* name : {"cut.bmp", "lying.bmp", "huge.bmp", "empty.bmp", "png.bmp", "missing.bmp"})
    EXPECT_TRUE(LoadSkinBitmap(dir / name).isNull()) << name;
}

}  // namespace
}  // namespace brio
