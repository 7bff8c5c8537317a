// skingen: draws the skins we ship and the program's own pictures.
//
//   skingen <dist-dir>                 writes <dist-dir>/skins_v3/<skin>/ and <dist-dir>/res/
//   skingen --sheet <dist-dir> <dir>   the same, plus contact sheets (PNG) in <dir>
//
// The output is the same bytes on every run: no time stamps, no randomness.
#include "Resources.h"
#include "Skins.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

using skingen::UiFont;

// One captioned picture on a contact sheet; the caption is drawn above the image, not into it.
struct Tile {
  QString caption;
  QImage image;
};

// Lays tiles out in rows on a neutral background, each at the given scale.
QImage Sheet(const QString& heading, const std::vector<Tile>& tiles, int width, int scale) {
  // Gap in pixels kept at the sheet's edges and between tiles, both across and down.
  const int pad = 16;
  // Height of the band above each image that holds its caption; the caption baseline sits 13
  // pixels into it.
  const int captionH = 18;
  // First pass: positions.
  struct Pos {
    int x, y;
  };
  std::vector<Pos> pos;
  // Tiles start below the heading, whose baseline is at y 28. rowH tracks the tallest tile of the
  // current row, caption band included, so the next row clears it.
  int x = pad, y = 40, rowH = 0;
  for (const Tile& t : tiles) {
    const int w = t.image.width() * scale;
    const int h = t.image.height() * scale + captionH;
    // Wraps when the tile would pass the right margin, but never on a row's first tile, so a tile
    // wider than the sheet still gets a row of its own. With width 1400 and two 700-pixel tiles,
    // the first goes at x 16; the second would reach 1432 > 1384 and so moves to the next row.
    if (x + w > width - pad && x > pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    pos.push_back({x, y});
    x += w + pad;
    rowH = std::max(rowH, h);
  }
  // Height follows from the last row: its top, plus its tallest tile, plus the bottom margin. With
  // no tiles that is 40 + 0 + 16 = 56.
  QImage sheet(width, y + rowH + pad, QImage::Format_RGB32);
  sheet.fill(QColor(0x8a, 0x90, 0x98));
  QPainter p(&sheet);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(UiFont(18, true));
  p.setPen(Qt::white);
  p.drawText(QPointF(pad, 28), heading);
  p.setFont(UiFont(12));
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    p.setPen(Qt::white);
    p.drawText(QPointF(pos[i].x, pos[i].y + 13), t.caption);
    // drawImage stretches the picture to fill this rectangle, which is how the scale factor takes
    // effect.
    const QRect target(pos[i].x, pos[i].y + captionH, t.image.width() * scale, t.image.height() * scale);
    p.drawImage(target, t.image);
  }
  return sheet;
}

std::vector<Tile> AllBitmaps(const QString& dir) {
  std::vector<Tile> tiles;
  QStringList files = QDir(dir).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png")}, QDir::Files);
  // Sorted case-insensitively so the tile order on a sheet does not depend on the order of the
  // directory listing.
  files.sort(Qt::CaseInsensitive);
  for (const QString& f : files) tiles.push_back({f, QImage(dir + u'/' + f)});
  return tiles;
}

int Run(int argc, char** argv) {
  // The application object is made before any painting; arguments() then gives the command line as
  // QStrings.
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  QString dist;
  QString sheets;
  // Accepts exactly one directory, or --sheet followed by two; anything else is a usage error with
  // exit code 2.
  if (args.size() == 2) {
    dist = args[1];
  } else if (args.size() == 4 && args[1] == QStringLiteral("--sheet")) {
    dist = args[2];
    sheets = args[3];
  } else {
    std::fprintf(stderr, "usage: skingen <dist-dir> | skingen --sheet <dist-dir> <sheet-dir>\n");
    return 2;
  }
  const QString root = dist + QStringLiteral("/skins_v3");
  std::vector<std::pair<QString, skingen::Composed>> skins;
  // Every skin is drawn and written before any sheet is made, because the state and bitmap sheets
  // read the written files back from disk.
  for (const auto& design : skingen::ShippedSkins()) {
    skins.emplace_back(design.name, skingen::BuildSkin(design, root));
  }
  // Program pictures go to <dist>/res; the returned caption and image pairs feed the res and login
  // sheets.
  const auto res = skingen::BuildResources(dist + QStringLiteral("/res"));

  if (!sheets.isEmpty()) {
    QDir().mkpath(sheets);
    for (const auto& [name, c] : skins) {
      // The windows sheet shows the composed normal and small windows, then each secondary window
      // BuildSkin returned, at 1:1.
      std::vector<Tile> tiles{{QStringLiteral("normal"), c.normal}, {QStringLiteral("small"), c.small}};
      for (const auto& [caption, img] : c.secondary) tiles.push_back({caption, img});
      Sheet(QStringLiteral("skin ") + name, tiles, 1400, 1).save(sheets + QStringLiteral("/windows_") + name + QStringLiteral(".png"));
      Sheet(QStringLiteral("skin ") + name + QStringLiteral(" at 2x"),
            {{QStringLiteral("normal"), c.normal}, {QStringLiteral("small"), c.small}}, 1000, 2)
          .save(sheets + QStringLiteral("/zoom_") + name + QStringLiteral(".png"));
      std::vector<Tile> states;
      // A fixed choice of button pictures, read back from the skin's folder by file name and shown
      // at 3x so single-pixel detail is visible.
      for (const char* f : {"Play_N", "Play_P", "Pause_N", "Pause_P", "Mute_N", "Mute_P", "Pira_N", "Pira_P", "Pira_D",
                            "Write_N", "Write_P", "Write_D", "ShowList_D", "CH1_N", "CH1_P", "ChUpS_N", "ChUpS_P",
                            "PiraS_D", "MuteS_P", "Close_N", "Minimize_N", "Maximize_N", "CloseS_N"}) {
        const QString file = root + u'/' + name + u'/' + QString::fromLatin1(f) + QStringLiteral(".bmp");
        states.push_back({QString::fromLatin1(f), QImage(file)});
      }
      Sheet(QStringLiteral("button states of ") + name + QStringLiteral(" at 3x"), states, 1400, 3)
          .save(sheets + QStringLiteral("/states_") + name + QStringLiteral(".png"));
      Sheet(QStringLiteral("bitmaps of ") + name, AllBitmaps(root + u'/' + name), 1400, 1)
          .save(sheets + QStringLiteral("/bitmaps_") + name + QStringLiteral(".png"));
    }
    std::vector<Tile> tiles;
    for (const auto& [caption, img] : res) tiles.push_back({caption, img});
    Sheet(QStringLiteral("program pictures"), tiles, 1500, 1).save(sheets + QStringLiteral("/res.png"));
    std::vector<Tile> login;
    // Only pictures whose caption begins with login go on the 2x login sheet.
    for (const auto& [caption, img] : res) {
      if (caption.startsWith(QStringLiteral("login"))) login.push_back({caption, img});
    }
    Sheet(QStringLiteral("login at 2x"), login, 1400, 2).save(sheets + QStringLiteral("/login.png"));
    // The tray icons are read back from the written PNG files and shown at 4x.
    Sheet(QStringLiteral("tray icons at 4x"),
          {{QStringLiteral("normal"), QImage(dist + QStringLiteral("/res/tray_normal.png"))},
           {QStringLiteral("blinking"), QImage(dist + QStringLiteral("/res/tray_blink.png"))}},
          400, 4)
        .save(sheets + QStringLiteral("/tray.png"));
    Sheet(QStringLiteral("res bitmaps"), AllBitmaps(dist + QStringLiteral("/res")), 1500, 1)
        .save(sheets + QStringLiteral("/res_bitmaps.png"));
  }
  return 0;
}

}  // namespace

// Any std::exception thrown while building ends the run with its message on stderr and exit code
// 1, distinct from the usage code 2.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skingen: %s\n", e.what());
    return 1;
  }
}
