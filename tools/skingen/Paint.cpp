/*
 * Paints the images of a skin with QPainter: window bodies, sunken panels, dividers, text, vector
 * icons, buttons, glyphs, slider tracks and knobs, level bars, and a BMP writer. Window outlines
 * come from WindowPath, and ApplyKey marks what lies outside a window's shape with the key colour
 * kKey. Control images start as a Crop of the finished background at the control's rectangle, so
 * their corners match what lies behind them. Every colour comes from a Palette, and Mix derives
 * the lit, disabled and highlight shades.
 */
#include "Paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <stdexcept>

namespace skingen {

namespace {

// Blends each channel linearly and drops alpha. A t of 0 gives a, 1 gives b, and Mix(black, white,
// 0.25) gives a grey at a quarter of full brightness.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void Antialiased(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Inside = covered by the aliased fill of the shape.
QImage ShapeMask(QSize size, Shape shape, qreal radius) {
  // ARGB with a transparent fill, so ApplyKey can test alpha 0 for outside. Antialiasing is off,
  // so every pixel is fully in or fully out.
  QImage mask(size, QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(WindowPath(QSizeF(size), shape, radius), Qt::black);
  return mask;
}

}  // namespace

QFont UiFont(int pixelSize, bool bold) {
  // Sized in pixels with hinting off and antialiasing preferred, the same settings LogoFont uses.
  QFont f(QStringLiteral("NanumBarunGothic"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QFont LogoFont(int pixelSize) {
  QFont f(QStringLiteral("NanumSquareRound"));
  f.setPixelSize(pixelSize);
  f.setBold(true);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Shape::Rounded gives a rounded rectangle. Any other shape is an octagon whose corners are cut by
// radius along each edge. For a size of 100×50 and radius 6, the points run (6,0), (94,0),
// (100,6), (100,44), (94,50), (6,50), (0,44), (0,6).
QPainterPath WindowPath(QSizeF size, Shape shape, qreal radius) {
  QPainterPath path;
  const QRectF r(0, 0, size.width(), size.height());
  if (shape == Shape::Rounded) {
    path.addRoundedRect(r, radius, radius);
  } else {
    const qreal c = radius;
    QPolygonF poly;
    poly << QPointF(c, 0) << QPointF(r.right() - c, 0) << QPointF(r.right(), c)
         << QPointF(r.right(), r.bottom() - c) << QPointF(r.right() - c, r.bottom())
         << QPointF(c, r.bottom()) << QPointF(0, r.bottom() - c) << QPointF(0, c);
    path.addPolygon(poly);
    path.closeSubpath();
  }
  return path;
}

QImage WindowBody(QSize size, Shape shape, qreal radius, const Palette& pal) {
  // Starting from the frame colour, the outermost ring of pixels inside the shape stays
  // frame-coloured under the inset drawing below.
  QImage img(size, QImage::Format_RGB32);
  img.fill(pal.frame);
  QPainter p(&img);
  Antialiased(p);
  // Everything drawn with anti-aliasing lies inside the frame colour, so the
  // soft edges blend with the frame, never with the key.
  const QPainterPath inner =
      WindowPath(QSizeF(size.width() - 2.0, size.height() - 2.0), shape, std::max(1.0, radius - 1.0))
          .translated(1.0, 1.0);
  QLinearGradient body(0, 0, 0, size.height());
  body.setColorAt(0.0, pal.bodyTop);
  body.setColorAt(1.0, pal.bodyBottom);
  p.fillPath(inner, body);
  // A soft sheen across the upper part of the body.
  QLinearGradient sheen(0, 0, 0, std::min(40, size.height() / 2));
  QColor hi = pal.bevel;
  hi.setAlpha(70);
  sheen.setColorAt(0.0, hi);
  hi.setAlpha(0);
  sheen.setColorAt(1.0, hi);
  p.fillPath(inner, sheen);
  QPen bevel(pal.bevel, 1.0);
  p.setPen(bevel);
  p.setBrush(Qt::NoBrush);
  // A 1-pixel pen on a path inset by 1.5 pixels covers exactly the second ring of pixels, just
  // inside the 1-pixel frame.
  p.drawPath(WindowPath(QSizeF(size.width() - 3.0, size.height() - 3.0), shape,
                        std::max(1.0, radius - 1.5))
                 .translated(1.5, 1.5));
  // The painter is ended before ApplyKey rewrites the pixels directly.
  p.end();
  ApplyKey(img, shape, radius);
  return img;
}

void ApplyKey(QImage& img, Shape shape, qreal radius) {
  const QImage mask = ShapeMask(img.size(), shape, radius);
  const QRgb key = kKey.rgb();
  // Outside pixels become the key. An inside pixel that happens to equal the key in RGB is changed
  // to 254,0,0, so that only the outside carries the key.
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(m[x]) == 0) {
        line[x] = key;
      } else if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu)) {
        line[x] = qRgb(254, 0, 0);
      }
    }
  }
}

void DrawPanel(QImage& img, const QRectF& r, qreal radius, const Palette& pal) {
  QPainter p(&img);
  Antialiased(p);
  // Light lower edge, dark upper edge: the panel sits below the surface.
  QPainterPath outer;
  // The rim is a path one pixel larger all round, filled from panelEdge at the top to bevel at the
  // bottom. The inner fill then covers all of it but a 1-pixel ring, leaving a dark upper edge and
  // a light lower one.
  outer.addRoundedRect(r.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
  QLinearGradient rim(r.topLeft(), r.bottomLeft());
  QColor dark = pal.panelEdge;
  rim.setColorAt(0.0, dark);
  rim.setColorAt(1.0, pal.bevel);
  p.fillPath(outer, rim);
  QPainterPath inner;
  inner.addRoundedRect(r, radius, radius);
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0.0, pal.panelTop);
  fill.setColorAt(1.0, pal.panelBottom);
  p.fillPath(inner, fill);
  // Faint reflection in the upper half.
  QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + std::min(24.0, r.height() * 0.6)));
  QColor g = Qt::white;
  g.setAlpha(22);
  gloss.setColorAt(0.0, g);
  g.setAlpha(0);
  gloss.setColorAt(1.0, g);
  p.fillPath(inner, gloss);
}

void DrawDivider(QImage& img, qreal x1, qreal x2, qreal y, const Palette& pal) {
  QPainter p(&img);
  // Drawn aliased so each line is exactly one pixel: a panelEdge line at y with a bevel line one
  // pixel below.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pal.panelEdge);
  p.drawLine(QPointF(x1, y), QPointF(x2, y));
  p.setPen(pal.bevel);
  p.drawLine(QPointF(x1, y + 1), QPointF(x2, y + 1));
}

void DrawText(QImage& img, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment align) {
  QPainter p(&img);
  Antialiased(p);
  p.setFont(font);
  p.setPen(colour);
  // The clip cuts off text that does not fit the box instead of letting it spill over neighbouring
  // pixels.
  p.setClipRect(box);
  p.drawText(box, static_cast<int>(align) | Qt::TextSingleLine, text);
}

QImage Crop(const QImage& img, const QRect& r) {
  // Converted to RGB32 so every control image is opaque, like the background it came from.
  return img.copy(r).convertToFormat(QImage::Format_RGB32);
}

void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour) {
  // Every shape is laid out in units of h, half the shorter side of the box, around the box's
  // centre. An icon therefore scales with its box and stays square inside a wide one.
  const qreal s = std::min(box.width(), box.height());
  const QPointF c = box.center();
  const qreal h = s / 2.0;
  // save and restore leave the caller's pen and brush as they were. Shapes are filled with the
  // brush and no pen unless a case sets a pen itself.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // The stroke width grows with the icon as s/9 but never drops below 1.4 pixels; a 14-pixel box
  // gives about 1.56.
  QPen line(colour, std::max(1.4, s / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (icon) {
    case Icon::None:
      break;
    case Icon::Play: {
      QPolygonF t;
      t << QPointF(c.x() - h * 0.55, c.y() - h * 0.75) << QPointF(c.x() + h * 0.8, c.y())
        << QPointF(c.x() - h * 0.55, c.y() + h * 0.75);
      p.drawPolygon(t);
      break;
    }
    case Icon::Pause: {
      const qreal w = h * 0.42;
      p.drawRoundedRect(QRectF(c.x() - h * 0.62, c.y() - h * 0.7, w, h * 1.4), 1, 1);
      p.drawRoundedRect(QRectF(c.x() + h * 0.2, c.y() - h * 0.7, w, h * 1.4), 1, 1);
      break;
    }
    case Icon::Stop:
      p.drawRoundedRect(QRectF(c.x() - h * 0.6, c.y() - h * 0.6, h * 1.2, h * 1.2), 1.5, 1.5);
      break;
    case Icon::Speaker:
    case Icon::SpeakerMuted: {
      const qreal left = c.x() - h * 0.85;
      QPolygonF sp;
      sp << QPointF(left, c.y() - h * 0.3) << QPointF(left + h * 0.4, c.y() - h * 0.3)
         << QPointF(left + h * 0.95, c.y() - h * 0.78) << QPointF(left + h * 0.95, c.y() + h * 0.78)
         << QPointF(left + h * 0.4, c.y() + h * 0.3) << QPointF(left, c.y() + h * 0.3);
      p.drawPolygon(sp);
      QPen thin(colour, std::max(1.2, s / 11.0), Qt::SolidLine, Qt::RoundCap);
      p.setPen(thin);
      p.setBrush(Qt::NoBrush);
      const qreal ax = left + h * 1.2;
      if (icon == Icon::Speaker) {
        // Qt arc angles are in sixteenths of a degree, so each arc runs from -50° to +50°, opening
        // to the right of the speaker. The second arc is the larger.
        p.drawArc(QRectF(ax - h * 0.45, c.y() - h * 0.45, h * 0.9, h * 0.9), -50 * 16, 100 * 16);
        p.drawArc(QRectF(ax - h * 0.8, c.y() - h * 0.8, h * 1.6, h * 1.6), -50 * 16, 100 * 16);
      } else {
        const qreal x0 = ax + h * 0.02;
        const qreal d = h * 0.34;
        p.setPen(QPen(colour, std::max(1.5, s / 8.0), Qt::SolidLine, Qt::RoundCap));
        // Two crossed lines, shifted 0.3h to the right, take the place of the plain speaker's
        // arcs.
        p.drawLine(QPointF(x0 - d + h * 0.3, c.y() - d), QPointF(x0 + d + h * 0.3, c.y() + d));
        p.drawLine(QPointF(x0 - d + h * 0.3, c.y() + d), QPointF(x0 + d + h * 0.3, c.y() - d));
      }
      break;
    }
    case Icon::Up:
    case Icon::Down: {
      const qreal dir = icon == Icon::Up ? -1.0 : 1.0;
      QPolygonF t;
      // dir flips the triangle: the base lies 0.3h to one side of the centre and the point 0.4h to
      // the other. Up therefore points up on screen, where y grows downward.
      t << QPointF(c.x() - h * 0.6, c.y() - dir * h * 0.3) << QPointF(c.x() + h * 0.6, c.y() - dir * h * 0.3)
        << QPointF(c.x(), c.y() + dir * h * 0.4);
      p.drawPolygon(t);
      break;
    }
    case Icon::Prev:
    case Icon::Next: {
      const qreal dir = icon == Icon::Next ? 1.0 : -1.0;
      QPolygonF t;
      t << QPointF(c.x() - dir * h * 0.4, c.y() - h * 0.75) << QPointF(c.x() - dir * h * 0.4, c.y() + h * 0.75)
        << QPointF(c.x() + dir * h * 0.55, c.y());
      p.drawPolygon(t);
      break;
    }
    case Icon::Pira: {
      // A small screen with a play mark: the studio video.
      QPen frame(colour, std::max(1.2, s / 10.0));
      p.setPen(frame);
      p.setBrush(Qt::NoBrush);
      const QRectF scr(c.x() - h * 0.8, c.y() - h * 0.6, h * 1.6, h * 1.1);
      p.drawRoundedRect(scr, 1.5, 1.5);
      p.drawLine(QPointF(c.x() - h * 0.35, c.y() + h * 0.8), QPointF(c.x() + h * 0.35, c.y() + h * 0.8));
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      QPolygonF t;
      t << QPointF(c.x() - h * 0.22, c.y() - h * 0.35) << QPointF(c.x() + h * 0.3, c.y() - h * 0.05)
        << QPointF(c.x() - h * 0.22, c.y() + h * 0.25);
      p.drawPolygon(t);
      break;
    }
    case Icon::Globe: {
      QPen thin(colour, std::max(1.1, s / 12.0));
      p.setPen(thin);
      p.setBrush(Qt::NoBrush);
      const QRectF g(c.x() - h * 0.75, c.y() - h * 0.75, h * 1.5, h * 1.5);
      p.drawEllipse(g);
      p.drawEllipse(QRectF(c.x() - h * 0.32, c.y() - h * 0.75, h * 0.64, h * 1.5));
      p.drawLine(QPointF(g.left(), c.y()), QPointF(g.right(), c.y()));
      p.drawLine(QPointF(c.x(), g.top()), QPointF(c.x(), g.bottom()));
      break;
    }
    case Icon::Write: {
      p.setPen(line);
      p.setBrush(Qt::NoBrush);
      // An envelope.
      const QRectF e(c.x() - h * 0.8, c.y() - h * 0.55, h * 1.6, h * 1.1);
      p.drawRoundedRect(e, 1, 1);
      QPolygonF v;
      v << e.topLeft() << QPointF(c.x(), c.y() + h * 0.1) << e.topRight();
      p.drawPolyline(v);
      break;
    }
    case Icon::Contents: {
      // Headphones: listen again.
      p.setPen(line);
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(c.x() - h * 0.7, c.y() - h * 0.7, h * 1.4, h * 1.4), 0, 180 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      p.drawRoundedRect(QRectF(c.x() - h * 0.8, c.y() - h * 0.05, h * 0.4, h * 0.75), 1.5, 1.5);
      p.drawRoundedRect(QRectF(c.x() + h * 0.4, c.y() - h * 0.05, h * 0.4, h * 0.75), 1.5, 1.5);
      break;
    }
    case Icon::Search: {
      p.setPen(line);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(c.x() - h * 0.7, c.y() - h * 0.7, h * 1.05, h * 1.05));
      p.drawLine(QPointF(c.x() + h * 0.2, c.y() + h * 0.2), QPointF(c.x() + h * 0.7, c.y() + h * 0.7));
      break;
    }
    case Icon::Info: {
      // A list: the programme's song list and information.
      for (int i = 0; i < 3; ++i) {
        // Three rows 0.55h apart, centred on the middle one, each a filled dot followed by a bar.
        const qreal y = c.y() - h * 0.55 + i * h * 0.55;
        p.drawEllipse(QRectF(c.x() - h * 0.8, y - h * 0.12, h * 0.24, h * 0.24));
        p.drawRoundedRect(QRectF(c.x() - h * 0.4, y - h * 0.09, h * 1.2, h * 0.18), 1, 1);
      }
      break;
    }
    case Icon::Minimize:
      p.drawRoundedRect(QRectF(c.x() - h * 0.55, c.y() + h * 0.2, h * 1.1, std::max(2.0, h * 0.22)), 1, 1);
      break;
    case Icon::Maximize: {
      QPen thin(colour, std::max(1.4, s / 9.0));
      p.setPen(thin);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(c.x() - h * 0.5, c.y() - h * 0.45, h * 1.0, h * 0.9));
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      p.drawRect(QRectF(c.x() - h * 0.5, c.y() - h * 0.45, h * 1.0, h * 0.25));
      break;
    }
    case Icon::Close: {
      p.setPen(line);
      const qreal d = h * 0.45;
      p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
      p.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
      break;
    }
  }
  p.restore();
}

QImage ButtonImage(const QImage& bg, const QRect& r, Icon icon, const QString& label, Look look,
                   const Palette& pal, bool round) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Antialiased(p);
  // Inset by half a pixel so the 1-pixel edge pen falls on whole pixels.
  const QRectF b(0.5, 0.5, r.width() - 1.0, r.height() - 1.0);
  // round gives a pill or circle whose radius is half the shorter side. Otherwise the radius is
  // min(5, a third of the height), which is 5 for a 20-pixel button with an inset height of 19.
  const qreal rad = round ? std::min(b.width(), b.height()) / 2.0 : std::min(5.0, b.height() / 3.0);
  QColor top = pal.btnTop;
  QColor bottom = pal.btnBottom;
  QColor edge = pal.btnEdge;
  QColor ink = pal.icon;
  // Lit draws the button in accent colours with the lit ink. Disabled pulls every colour toward
  // bodyBottom so the button fades into the window.
  if (look == Look::Lit) {
    top = Mix(pal.accent, Qt::white, 0.25);
    bottom = pal.accentDeep;
    edge = Mix(pal.accentDeep, Qt::black, 0.25);
    ink = pal.iconLit;
  } else if (look == Look::Disabled) {
    top = Mix(pal.btnTop, pal.bodyBottom, 0.55);
    bottom = Mix(pal.btnBottom, pal.bodyBottom, 0.55);
    edge = Mix(pal.btnEdge, pal.bodyBottom, 0.5);
    ink = Mix(pal.icon, pal.btnBottom, 0.65);
  }
  QPainterPath shape;
  shape.addRoundedRect(b, rad, rad);
  p.setPen(QPen(edge, 1.0));
  QLinearGradient g(0, 0, 0, r.height());
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  p.setBrush(g);
  p.drawPath(shape);
  // Gloss on the upper half.
  QLinearGradient gloss(0, b.top(), 0, b.top() + b.height() * 0.55);
  QColor w = Qt::white;
  // On a disabled button the gloss is weaker, alpha 20 instead of 55, and it stays one pixel
  // inside the edge line.
  w.setAlpha(look == Look::Disabled ? 20 : 55);
  gloss.setColorAt(0.0, w);
  w.setAlpha(0);
  gloss.setColorAt(1.0, w);
  QPainterPath inner;
  inner.addRoundedRect(b.adjusted(1, 1, -1, -1), std::max(1.0, rad - 1.0), std::max(1.0, rad - 1.0));
  p.fillPath(inner, gloss);
  if (!label.isEmpty()) {
    QRectF box = b;
    if (icon != Icon::None) {
      // With a label, an icon of min(height − 5, 14) pixels sits 5 pixels from the left, and the
      // text is centred in the space to its right.
      const qreal is = std::min(b.height() - 5.0, 14.0);
      DrawIcon(p, icon, QRectF(b.left() + 5, b.center().y() - is / 2, is, is), ink);
      box.setLeft(b.left() + is + 7);
    }
    // Text size is half the inset height, clamped to 9..14 pixels: an inset height of 19 gives 9,
    // and one of 30 gives 14.
    const int px = std::clamp(static_cast<int>(b.height() * 0.5), 9, 14);
    p.setFont(UiFont(px, true));
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
  } else {
    const qreal is = std::min(b.width(), b.height()) * 0.62;
    DrawIcon(p, icon, QRectF(b.center().x() - is / 2, b.center().y() - is / 2, is, is), ink);
  }
  return img;
}

QImage GlyphImage(const QImage& bg, const QRect& r, Icon icon, Look look, const Palette& pal) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Antialiased(p);
  const QRectF b(0.5, 0.5, r.width() - 1.0, r.height() - 1.0);
  QColor ink = pal.bodyText;
  if (look == Look::Lit) {
    // Lit draws a filled rounded halo behind a white icon, in a fixed red for Close and the accent
    // colour for the rest. Unlit glyphs have no background and use the body text colour.
    QColor halo = icon == Icon::Close ? QColor(222, 68, 62) : pal.accent;
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawRoundedRect(b, 4, 4);
    ink = Qt::white;
  }
  const qreal is = std::min(b.width(), b.height()) * 0.7;
  DrawIcon(p, icon, QRectF(b.center().x() - is / 2, b.center().y() - is / 2, is, is), ink);
  return img;
}

QImage TrackImage(const QImage& bg, const QRect& r, const Palette& pal) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Antialiased(p);
  // The groove is 36% of the height but at least 4 pixels, centred vertically, with one pixel
  // spare at each end. A 20-pixel track gives a 7.2-pixel groove starting at 6.4.
  const qreal gh = std::max(4.0, r.height() * 0.36);
  const QRectF groove(1, (r.height() - gh) / 2.0, r.width() - 2.0, gh);
  p.setPen(QPen(pal.panelEdge, 1.0));
  QLinearGradient g(0, groove.top(), 0, groove.bottom());
  g.setColorAt(0.0, pal.panelTop);
  g.setColorAt(1.0, pal.panelBottom);
  p.setBrush(g);
  p.drawRoundedRect(groove, gh / 2.0, gh / 2.0);
  return img;
}

QImage ThumbImage(const QImage& track, int width, const Palette& pal) {
  // Under the knob the picture repeats the track's middle, so it sits on the
  // groove wherever the slider puts it.
  const int mid = track.width() / 2 - width / 2;
  // For a 100-pixel track and an 11-pixel knob, mid is 50 − 5 = 45, so the knob copies columns 45
  // to 55.
  QImage img = track.copy(mid, 0, width, track.height());
  QPainter p(&img);
  Antialiased(p);
  const QRectF k(0.5, 0.5, width - 1.0, track.height() - 1.0);
  // The highlight's centre sits up and to the left of the knob's centre, with a radius of the
  // knob's width, so the knob looks lit from the upper left.
  QRadialGradient g(k.center() - QPointF(k.width() * 0.2, k.height() * 0.25), k.width());
  g.setColorAt(0.0, Mix(pal.accent, Qt::white, 0.55));
  g.setColorAt(1.0, pal.accentDeep);
  p.setPen(QPen(Mix(pal.accentDeep, Qt::black, 0.3), 1.0));
  p.setBrush(g);
  const qreal rad = std::min(k.width(), k.height()) / 2.0;
  p.drawRoundedRect(k, rad, rad);
  return img;
}

QImage LevelImage(const QImage& bg, const QRect& r, bool vertical, bool full, const Palette& pal) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Antialiased(p);
  const QRectF b(0.5, 0.5, r.width() - 1.0, r.height() - 1.0);
  const qreal rad = std::min(b.width(), b.height()) / 2.0;
  p.setPen(QPen(pal.panelEdge, 1.0));
  // A vertical bar is shaded across its width from left to right, a horizontal one from top to
  // bottom.
  QLinearGradient g = vertical ? QLinearGradient(0, 0, r.width(), 0) : QLinearGradient(0, 0, 0, r.height());
  if (full) {
    g.setColorAt(0.0, Mix(pal.accent, Qt::white, 0.35));
    g.setColorAt(1.0, pal.accentDeep);
  } else {
    g.setColorAt(0.0, pal.panelTop);
    g.setColorAt(1.0, pal.panelBottom);
  }
  p.setBrush(g);
  p.drawRoundedRect(b, rad, rad);
  // Tick marks, so the empty and the full picture read as one scale.
  QColor tick = full ? QColor(255, 255, 255, 90) : pal.panelEdge;
  p.setPen(QPen(tick, 1.0));
  const int n = 8;
  // Seven ticks at eighths of the length, inset 3 pixels from each side.
  for (int i = 1; i < n; ++i) {
    if (vertical) {
      const qreal y = b.top() + b.height() * i / n;
      p.drawLine(QPointF(b.left() + 3, y), QPointF(b.right() - 3, y));
    } else {
      const qreal x = b.left() + b.width() * i / n;
      p.drawLine(QPointF(x, b.top() + 3), QPointF(x, b.bottom() - 3));
    }
  }
  return img;
}

void SaveBmp(const QImage& img, const QString& path) {
  // RGB888 drops alpha before saving. A failed save throws runtime_error naming the path.
  const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
  if (!rgb.save(path, "BMP")) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

}  // namespace skingen
