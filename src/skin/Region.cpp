/*
 * Builds window shapes from pictures. ForEachOpaqueRun scans each row for runs of non-key pixels,
 * and RegionFromBitmap gathers those one-pixel-high rectangles in a RectBatch, OR-combining each
 * full batch into one region. ShapeWindowToPicture sizes a window to its picture and applies that
 * region as the mask. ScaleRegion and WholeSkinScale cover drawing skins at whole-number scales.
 */
#include "skin/Region.h"

#include <QTransform>
#include <QWidget>

#include <vector>

namespace brio {
namespace {

// Rectangles waiting to become a region, with their bounding rectangle.
class RectBatch {
 public:
  RectBatch() { rects_.reserve(kRegionBatchStep); }
  void Add(const QRect& r) {
    // Capacity grows by kRegionBatchStep at a time rather than doubling.
    if (rects_.size() == rects_.capacity()) rects_.reserve(rects_.capacity() + kRegionBatchStep);
    rects_.push_back(r);
    bounds_ = bounds_.united(r);
  }
  bool Full() const { return rects_.size() >= static_cast<std::size_t>(kRegionBatchLimit); }
  // OR-combines the batch into `result` (the first batch becomes it) and empties it.
  void FlushInto(std::optional<QRegion>& result) {
    QRegion part;
    part.setRects(rects_.data(), static_cast<int>(rects_.size()));
    result = result ? result->united(part) : part;
    rects_.clear();
    bounds_ = QRect();
  }

 private:
  std::vector<QRect> rects_;
  QRect bounds_;
};

}  // namespace

void ForEachOpaqueRun(const QImage& image, QRgb key, const std::function<void(const QRect&)>& run) {
  if (image.isNull()) return;
  // RGB32 makes each scan line an array of 32-bit QRgb values; masking both sides with 0xFFFFFF
  // leaves alpha out of the comparison.
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  const QRgb keyRgb = key & 0xFFFFFF;
  const int w = pixels.width();
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    int x = 0;
    while (x < w) {
      int end = x;
      while (end < w && (line[end] & 0xFFFFFF) != keyRgb) ++end;
      // A row "O O K O", with K the key, gives QRect(0, y, 2, 1) and then QRect(3, y, 1, 1).
      if (end > x) run(QRect(x, y, end - x, 1));
      x = end + 1;  // the key pixel at `end` is skipped
    }
  }
}

std::optional<QRegion> RegionFromBitmap(const QImage& image, QRgb key) {
  if (image.isNull()) return std::nullopt;
  std::optional<QRegion> result;
  RectBatch batch;
  ForEachOpaqueRun(image, key, [&](const QRect& r) {
    batch.Add(r);
    if (batch.Full()) batch.FlushInto(result);
  });
  // The last, partly filled batch is flushed too. With no runs at all it flushes zero rectangles,
  // giving an empty region rather than none.
  batch.FlushInto(result);
  return result;
}

void ShapeWindowToPicture(QWidget& window, const QPixmap& picture, QSize fallback) {
  if (picture.isNull()) {
    window.setFixedSize(fallback);
    window.clearMask();
    return;
  }
  window.setFixedSize(picture.size());
  if (const auto region = RegionFromBitmap(picture.toImage())) window.setMask(*region);
}

QRegion ScaleRegion(const QRegion& region, int scale) {
  if (scale == 1) return region;
  return QTransform::fromScale(scale, scale).map(region);
}

// 1.25 gives 1; 1.5 and 3.0 give 2.
int WholeSkinScale(double devicePixelRatio) { return devicePixelRatio >= 1.5 ? 2 : 1; }

}  // namespace brio
