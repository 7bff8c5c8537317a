/*
 * Reads one skin picture. The file's size and its first 128 bytes (fewer for a short file) go to
 * CheckBmpHeader, and only an Ok result lets Qt's reader decode the file as BMP. Any failure along
 * the way gives a null QImage.
 */
#include "skin/SkinBitmap.h"

#include "skin/BmpHeader.h"

#include <QImageReader>
#include <QString>

#include <fstream>
#include <string>
#include <system_error>

namespace brio {

QImage LoadSkinBitmap(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return {};
  std::string head(128, '\0');
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (CheckBmpHeader(head, size) != BmpCheck::Ok) return {};
  QImageReader reader(QString::fromStdString(file.string()), "bmp");
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

}  // namespace brio
