/*
 * Checks how a picture becomes a window shape in which exact red is the transparent key.
 * ForEachOpaqueRun reports each horizontal stretch of non-key pixels as a one-row rectangle, and
 * RegionFromBitmap's result is compared, by symmetric difference, with a region built pixel by
 * pixel. Further cases cover merging beyond the batch limit, indexed pictures, and the
 * whole-number skin scale with ScaleRegion.
 */
#include "skin/Region.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio {
namespace {

constexpr QRgb kRed = 0xFFFF0000;

// Keeps the runs in the order they are reported, so the tests check both the order and the
// rectangles.
std::vector<QRect> Runs(const QImage& image) {
  std::vector<QRect> runs;
  ForEachOpaqueRun(image, kColourKey, [&](const QRect& r) { runs.push_back(r); });
  return runs;
}

// The region an image should give, pixel by pixel.
QRegion PixelRegion(const QImage& image) {
  // Reference region: slow but independent of the code under test, one 1 x 1 rectangle for each
  // pixel whose colour, with the top byte masked off, is not exact red.
  QRegion region;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFF0000) region += QRect(x, y, 1, 1);
  return region;
}

QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST(RegionFromBitmap, NoRedGivesOneFullWidthRectanglePerRow) {
  const QImage image = Filled(7, 3, 0xFF204060);
  // With no key pixel, each row is a single run as wide as the picture.
  EXPECT_EQ(Runs(image), (std::vector<QRect>{QRect(0, 0, 7, 1), QRect(0, 1, 7, 1), QRect(0, 2, 7, 1)}));
  const auto region = RegionFromBitmap(image);
  ASSERT_TRUE(region);
  EXPECT_TRUE((*region ^ QRegion(0, 0, 7, 3)).isEmpty());
}

TEST(RegionFromBitmap, AllRedGivesAnEmptyRegionAndNoPictureGivesNone) {
  const auto region = RegionFromBitmap(Filled(5, 4, kRed));
  ASSERT_TRUE(region);
  EXPECT_TRUE(region->isEmpty());
  EXPECT_TRUE(Runs(Filled(5, 4, kRed)).empty());
  // A null picture gives no region at all, while an all-red one gives an empty region: "no shape"
  // and "nothing visible" stay distinct.
  EXPECT_FALSE(RegionFromBitmap(QImage()));
}

TEST(RegionFromBitmap, OnlyExactRedIsTransparent) {
  // Near-reds are opaque; alpha does not matter (the key compares colour only).
  for (QRgb nearRed : {0xFFFF0001u, 0xFFFE0000u, 0xFFFF0100u, 0x00FF0001u}) {
    QImage image = Filled(3, 1, kRed);
    image.setPixel(1, 0, nearRed);
    EXPECT_EQ(Runs(image), (std::vector<QRect>{QRect(1, 0, 1, 1)})) << std::hex << nearRed;
  }
  QImage argb(3, 1, QImage::Format_ARGB32);
  argb.fill(0x00FF0000);  // red with a zero fourth byte is still the key
  EXPECT_TRUE(Runs(argb).empty());
}

TEST(RegionFromBitmap, RedAtBothEndsAndTheMiddleGivesTwoRectangles) {
  QImage image = Filled(9, 1, 0xFF00FF00);
  for (int x : {0, 4, 8}) image.setPixel(x, 0, kRed);
  // Key pixels at x = 0, 4 and 8 leave runs x = 1..3 and x = 5..7; no zero-width run is reported
  // at either end.
  EXPECT_EQ(Runs(image), (std::vector<QRect>{QRect(1, 0, 3, 1), QRect(5, 0, 3, 1)}));
  QImage adjacent = Filled(6, 1, 0xFF00FF00);
  for (int x : {2, 3}) adjacent.setPixel(x, 0, kRed);  // two key pixels in a row: no empty run between
  EXPECT_EQ(Runs(adjacent), (std::vector<QRect>{QRect(0, 0, 2, 1), QRect(4, 0, 2, 1)}));
}

TEST(RegionFromBitmap, MoreThan2000RunsAreMergedAcrossBatches) {
  // A checkerboard of 120 x 80: 60 runs per row, 4800 runs in all, three batches.
  QImage image = Filled(120, 80, 0xFF102030);
  for (int y = 0; y < image.height(); ++y)
    for (int x = (y % 2); x < image.width(); x += 2) image.setPixel(x, y, kRed);
  // Row y starts with red at x = y % 2, so each of the 80 rows has 60 lone opaque pixels; the run
  // count must exceed twice kRegionBatchLimit so that the merge spans at least three batches.
  ASSERT_GT(Runs(image).size(), 2u * kRegionBatchLimit);
  const auto region = RegionFromBitmap(image);
  ASSERT_TRUE(region);
  EXPECT_TRUE((*region ^ PixelRegion(image)).isEmpty());
  // A mask with holes in varied places.
  QImage ragged = Filled(97, 53, 0xFF000000);
  // Every third pixel index i becomes pixel (i % 97, i / 97), alternating between key and near-red
  // every seven indices.
  for (int i = 0; i < 97 * 53; i += 3) ragged.setPixel(i % 97, i / 97, (i / 7) % 2 ? kRed : 0xFFFF0001);
  EXPECT_TRUE((*RegionFromBitmap(ragged) ^ PixelRegion(ragged)).isEmpty());
}

TEST(RegionFromBitmap, IndexedPicturesCompareTheirColours) {
  QImage indexed(4, 2, QImage::Format_Indexed8);
  indexed.setColorTable({kRed, 0xFF0000FF});
  indexed.fill(1);
  indexed.setPixel(0, 0, 0);
  indexed.setPixel(3, 1, 0);
  // Palette index 0 is red, so the two pixels set to 0 are the holes; the reference reads the same
  // picture converted to RGB32.
  EXPECT_TRUE((*RegionFromBitmap(indexed) ^ PixelRegion(indexed.convertToFormat(QImage::Format_RGB32))).isEmpty());
}

TEST(SkinScale, WholeNumberScaleAndScaledMask) {
  // Ratios below 1.5 give 1, 1.5 and above give 2, and 3.0 still gives 2.
  const std::pair<double, int> cases[] = {{1.0, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2}, {2.0, 2}, {3.0, 2}};
  for (auto [dpr, scale] : cases) EXPECT_EQ(WholeSkinScale(dpr), scale) << dpr;
  const QRegion mask = QRegion(0, 0, 3, 1) + QRegion(5, 2, 1, 1);
  // Each pixel becomes a 2 x 2 block, so (5, 2, 1, 1) grows to (10, 4, 2, 2).
  EXPECT_TRUE((ScaleRegion(mask, 2) ^ (QRegion(0, 0, 6, 2) + QRegion(10, 4, 2, 2))).isEmpty());
  EXPECT_TRUE((ScaleRegion(mask, 1) ^ mask).isEmpty());
}

}  // namespace
}  // namespace brio
