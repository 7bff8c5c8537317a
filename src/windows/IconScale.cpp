// Build-time tool: the tray picture scaled to the desktop's icon sizes.
//   brio_iconscale <picture> <icon theme folder> <size>...
// writes <folder>/<size>x<size>/apps/brio.png for each size.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  // Usage errors exit with 2, and unreadable or unwritable files exit with 1.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <picture> <icon theme folder> <size>...\n", argv[0]);
    return 2;
  }
  const QImage source(QString::fromLocal8Bit(argv[1]));
  if (source.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  const QString theme = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that is not a number, which the range check rejects.
    const int size = std::atoi(argv[i]);
    // Sizes are checked one at a time, so the icons for earlier sizes are already written when a
    // later size is bad.
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
    if (!QDir().mkpath(folder)) return 1;
    // KeepAspectRatio fits a non-square picture inside the square: a 200 by 100 picture at size 48
    // gives a 48 by 24 icon.
    const QImage icon = source.convertToFormat(QImage::Format_ARGB32)
                            .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!icon.save(folder + QStringLiteral("/brio.png"), "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
