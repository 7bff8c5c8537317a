// Drawing primitives shared by the skins and the program's own pictures:
// window bodies cut out of the pure red key, inset panels, buttons with
// vector icons, slider tracks and thumbs, text labels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QString>

namespace skingen {

// The colour that marks the pixels outside a skinned window.
inline const QColor kKey(255, 0, 0);

struct Palette {
  QColor frame;        // outermost ring of a window
  QColor bodyTop;      // window body gradient
  QColor bodyBottom;
  QColor bevel;        // thin highlight inside the frame
  QColor panelTop;     // inset display panels
  QColor panelBottom;
  QColor panelEdge;
  QColor panelText;    // text colours the skin hands to its text lines
  QColor panelTextDim;
  QColor accent;       // lit / pressed / selected
  QColor accentDeep;
  QColor btnTop;       // buttons at rest
  QColor btnBottom;
  QColor btnEdge;
  QColor icon;         // icon colour at rest
  QColor iconLit;      // icon colour on a lit button
  QColor bodyText;     // labels printed on the body
};

enum class Icon {
  None,
  Play,
  Pause,
  Stop,
  Speaker,       // sound on
  SpeakerMuted,  // sound off
  Up,
  Down,
  Prev,
  Next,
  Pira,
  Globe,
  Write,
  Contents,
  Search,
  Info,
  Minimize,
  Maximize,
  Close,
};

enum class Look { Normal, Lit, Disabled };

enum class Shape { Rounded, Chamfered };

// Fonts from fonts-nanum; pixel sizes so pictures do not depend on the DPI.
QFont UiFont(int pixelSize, bool bold = false);
QFont LogoFont(int pixelSize);

QPainterPath WindowPath(QSizeF size, Shape shape, qreal radius);

// A window background: frame and body inside the shape, everything outside
// the aliased shape set to the key colour.
QImage WindowBody(QSize size, Shape shape, qreal radius, const Palette& pal);
// Re-cuts the outline after more drawing: outside -> key, and no pixel inside
// may be mistaken for the key.
void ApplyKey(QImage& img, Shape shape, qreal radius);

// A recessed display area (title lines, ticker, web views).
void DrawPanel(QImage& img, const QRectF& r, qreal radius, const Palette& pal);
// A thin groove, e.g. under a row of buttons.
void DrawDivider(QImage& img, qreal x1, qreal x2, qreal y, const Palette& pal);

// Text on a picture, clipped to its box.
void DrawText(QImage& img, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment align = Qt::AlignCenter);

// A button picture of the size of r, drawn over the background's pixels at r.
QImage ButtonImage(const QImage& bg, const QRect& r, Icon icon, const QString& label,
                   Look look, const Palette& pal, bool round = false);
// A borderless glyph button (title bar): only the icon, lit on hover.
QImage GlyphImage(const QImage& bg, const QRect& r, Icon icon, Look look, const Palette& pal);

void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour);

// Slider pictures over the background at r (horizontal tracks).
QImage TrackImage(const QImage& bg, const QRect& r, const Palette& pal);
QImage ThumbImage(const QImage& track, int width, const Palette& pal);
// Level bar pictures (empty and full), horizontal or vertical.
QImage LevelImage(const QImage& bg, const QRect& r, bool vertical, bool full, const Palette& pal);

QImage Crop(const QImage& img, const QRect& r);

// Writes a 24-bit uncompressed BMP; throws on failure.
void SaveBmp(const QImage& img, const QString& path);

}  // namespace skingen
