// Window shapes from background pictures: every pixel of the key colour (pure
// red) is outside the window. The shape is built from horizontal runs of the
// other pixels, one rectangle per run and row, handed over in batches of at
// most 2000 rectangles that are OR-combined.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include <functional>
#include <optional>

class QWidget;

namespace brio {

inline constexpr QRgb kColourKey = 0xFF0000;  // RGB(255, 0, 0); alpha is ignored
inline constexpr int kRegionBatchLimit = 2000;
inline constexpr int kRegionBatchStep = 100;

// Calls `run` for each horizontal run of pixels that differ from `key`,
// row by row from the top, left to right: QRect(x, y, length, 1).
void ForEachOpaqueRun(const QImage& image, QRgb key, const std::function<void(const QRect&)>& run);

// None for a missing (null) picture; an empty region when every pixel is the key.
std::optional<QRegion> RegionFromBitmap(const QImage& image, QRgb key = kColourKey);

// A window drawn from a background picture takes the picture's size and its
// shape without the key colour; without a picture it keeps `fallback` and no
// shape, so it still works.
void ShapeWindowToPicture(QWidget& window, const QPixmap& picture, QSize fallback);

// A region in skin pixels at a whole-number scale.
QRegion ScaleRegion(const QRegion& region, int scale);

// The whole-number scale skins are drawn at for a screen's device pixel
// ratio: 2 from 1.5 up, else 1.
int WholeSkinScale(double devicePixelRatio);

}  // namespace brio
