// The skins we ship: their palettes and layouts, and the builder that draws
// every bitmap and writes the INI file of a skin.
#pragma once

#include "Paint.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <map>
#include <vector>

namespace skingen {

struct TextStyle {
  QString face;
  int size = 12;
  int weight = 400;
  int moveDelay = 30;
  int movePixel = 1;
  QColor colour;
};

struct Placed {
  QRect rect;
  QImage image;
};

struct SkinDesign {
  QString name;
  QString title;
  int version = 1;
  QString skinType;  // "A" or "B"
  QString serverDir;
  Palette pal;
  Shape shape = Shape::Rounded;
  qreal radius = 16;
  qreal radiusSmall = 10;
  QSize mainSize;
  QSize smallSize;
  std::map<QString, QRect> main;   // key groups of [Main]
  std::map<QString, QRect> small;  // key groups of [MainS]
  std::vector<QRect> mainPanels;   // recessed areas of the normal background
  std::vector<QRect> smallPanels;
  bool alphaLevelBar = false;  // Alpha_P
  int alphaThumb = 8;
  int sliderThumb = 10;
  TextStyle scroll;
  TextStyle title1, title2, title3, timer;
  QColor messageText;  // [Main] TextColor
  // Secondary windows.
  QSize piraSize, chPopSize, contentsSize, msgSize, msgListSize;
};

std::vector<SkinDesign> ShippedSkins();

// Draws and writes one skin into root/<name>/. Returns the composed normal
// and small windows (background with every control's normal picture), used
// for previews.
struct Composed {
  QImage normal;
  QImage small;
  std::vector<std::pair<QString, QImage>> secondary;
};
Composed BuildSkin(const SkinDesign& d, const QString& root);

}  // namespace skingen
