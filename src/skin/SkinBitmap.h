// Reading one skin picture: the headers are checked first (BmpHeader.h),
// then Qt's image reader decodes it. A picture that does not pass or does
// not decode is a null image: its control is left without a picture.
#pragma once

#include <QImage>

#include <filesystem>

namespace brio {

QImage LoadSkinBitmap(const std::filesystem::path& file);

}  // namespace brio
