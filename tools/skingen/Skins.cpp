/*
 * Defines the shipped skin designs and renders each one into a folder of BMP pictures plus an INI
 * file. Aqua and Night are tables of palette colours, window sizes and named control rectangles.
 * Builder turns one design into files in a fixed order: General keys first, then the normal
 * layout, the small layout, the secondary windows and the list thumbnails, and last the INI. Each
 * layout also composes a preview image from the background and the placed pictures; these previews
 * come back to the caller in Composed. SmallLayout reads the transparency pictures that MainLayout
 * wrote to disk, so the two must run in that order.
 */
#include "Skins.h"

#include "SkinIni.h"

#include <QDir>
#include <QPainter>

#include <stdexcept>

namespace skingen {

namespace {

// The single face every TextStyle made by Style carries. WriteText writes it into the INI font
// keys.
const QString kFace = QStringLiteral("NanumBarunGothic");

// Light body and button colours with a dark display panel and light panel text. iconLit is white,
// so lit glyphs read on the accent fill.
Palette AquaPalette() {
  Palette p;
  p.frame = QColor(0x3f, 0x62, 0x85);
  p.bodyTop = QColor(0xf4, 0xf8, 0xfc);
  p.bodyBottom = QColor(0xbc, 0xd1, 0xe7);
  p.bevel = QColor(0xff, 0xff, 0xff);
  p.panelTop = QColor(0x0b, 0x1d, 0x2f);
  p.panelBottom = QColor(0x16, 0x35, 0x4f);
  p.panelEdge = QColor(0x6c, 0x89, 0xa6);
  p.panelText = QColor(0xa8, 0xec, 0xff);
  p.panelTextDim = QColor(0x74, 0xb8, 0xd4);
  p.accent = QColor(0x2f, 0xa3, 0xe6);
  p.accentDeep = QColor(0x15, 0x66, 0xad);
  p.btnTop = QColor(0xff, 0xff, 0xff);
  p.btnBottom = QColor(0xd2, 0xe0, 0xef);
  p.btnEdge = QColor(0x7b, 0x96, 0xb2);
  p.icon = QColor(0x2a, 0x48, 0x66);
  p.iconLit = QColor(0xff, 0xff, 0xff);
  p.bodyText = QColor(0x2a, 0x48, 0x66);
  return p;
}

// The body is dark here, so bodyTop's lightness falls below 128 and DrawField picks its dark fill.
// iconLit is near black for contrast on the orange accent.
Palette NightPalette() {
  Palette p;
  p.frame = QColor(0x0a, 0x0b, 0x0e);
  p.bodyTop = QColor(0x3a, 0x3e, 0x48);
  p.bodyBottom = QColor(0x1c, 0x1e, 0x24);
  p.bevel = QColor(0x55, 0x5a, 0x66);
  p.panelTop = QColor(0x08, 0x09, 0x0b);
  p.panelBottom = QColor(0x15, 0x17, 0x1b);
  p.panelEdge = QColor(0x06, 0x07, 0x09);
  p.panelText = QColor(0xff, 0xc4, 0x6b);
  p.panelTextDim = QColor(0xc0, 0x90, 0x4c);
  p.accent = QColor(0xf3, 0xa5, 0x33);
  p.accentDeep = QColor(0xc0, 0x6a, 0x10);
  p.btnTop = QColor(0x4c, 0x51, 0x5c);
  p.btnBottom = QColor(0x2a, 0x2d, 0x35);
  p.btnEdge = QColor(0x12, 0x13, 0x17);
  p.icon = QColor(0xdc, 0xe0, 0xe8);
  p.iconLit = QColor(0x24, 0x17, 0x05);
  p.bodyText = QColor(0xc9, 0xce, 0xd8);
  return p;
}

// Arguments follow TextStyle's field order: size, weight, move delay, move pixel, colour. For
// example, Style(13, 700, 30, 1, c) is a 13-point bold title that moves 1 pixel per step.
TextStyle Style(int size, int weight, int delay, int pixel, QColor colour) {
  return TextStyle{kFace, size, weight, delay, pixel, colour};
}

// Type "A" layout, where every channel has its own button. Each rectangle in main and small
// becomes a Name_X/_Y/_CX/_CY group in the INI and is also where that control's pictures are cut
// from the background.
SkinDesign Aqua() {
  SkinDesign d;
  d.name = QStringLiteral("aqua");
  d.title = QStringLiteral("아쿠아 (기본)");
  d.version = 1;
  d.skinType = QStringLiteral("A");
  d.serverDir = QStringLiteral("default");
  d.pal = AquaPalette();
  d.shape = Shape::Rounded;
  d.radius = 16;
  d.radiusSmall = 11;
  d.mainSize = QSize(440, 270);
  d.smallSize = QSize(400, 48);
  auto& m = d.main;
  m[QStringLiteral("Logo")] = QRect(16, 8, 78, 22);
  m[QStringLiteral("Date")] = QRect(122, 11, 196, 16);
  m[QStringLiteral("Alpha")] = QRect(330, 14, 44, 10);
  m[QStringLiteral("Minimize")] = QRect(382, 9, 20, 18);
  m[QStringLiteral("Close")] = QRect(406, 9, 20, 18);
  m[QStringLiteral("TextTitle")] = QRect(20, 38, 400, 18);
  m[QStringLiteral("TextTitle2")] = QRect(20, 57, 400, 16);
  m[QStringLiteral("TextTitle3")] = QRect(20, 74, 400, 16);
  m[QStringLiteral("Explorer")] = QRect(12, 100, 416, 80);
  // Eight channel buttons, 42 wide, at a 46-pixel pitch: CH1 starts at x 12 and CH8 at 12 + 7 * 46
  // = 334, ending at 376.
  for (int i = 0; i < 8; ++i) {
    m[QStringLiteral("CH%1").arg(i + 1)] = QRect(12 + i * 46, 186, 42, 26);
  }
  m[QStringLiteral("PIRA")] = QRect(382, 186, 46, 26);
  // Placed but not shown in this layout.
  m[QStringLiteral("CH_DOWN")] = QRect(382, 186, 22, 26);
  m[QStringLiteral("CH_UP")] = QRect(406, 186, 22, 26);
  m[QStringLiteral("ScrollMsg")] = QRect(18, 219, 404, 14);
  m[QStringLiteral("Play")] = QRect(12, 240, 30, 24);
  m[QStringLiteral("Stop")] = QRect(45, 240, 30, 24);
  m[QStringLiteral("Mute")] = QRect(78, 240, 30, 24);
  m[QStringLiteral("Slider")] = QRect(116, 246, 80, 12);
  m[QStringLiteral("SeekSlider")] = QRect(204, 246, 102, 12);
  m[QStringLiteral("ShowList")] = QRect(312, 240, 22, 24);
  m[QStringLiteral("MsgDlg")] = QRect(336, 240, 22, 24);
  m[QStringLiteral("ContentsDlg")] = QRect(360, 240, 22, 24);
  m[QStringLiteral("SearchDlg")] = QRect(384, 240, 22, 24);
  m[QStringLiteral("WBBS")] = QRect(408, 240, 22, 24);
  // Recessed panels that Background draws into the body before the key is applied. They lie under
  // the date, the title lines, the explorer and the scroll message.
  d.mainPanels = {QRect(116, 9, 208, 20), QRect(12, 34, 416, 60), QRect(12, 100, 416, 80),
                  QRect(12, 216, 416, 20)};
  auto& s = d.small;
  s[QStringLiteral("Logo")] = QRect(10, 12, 62, 24);
  s[QStringLiteral("CH_DOWN")] = QRect(76, 12, 18, 24);
  s[QStringLiteral("CH1")] = QRect(96, 12, 50, 24);
  s[QStringLiteral("CH_UP")] = QRect(148, 12, 18, 24);
  s[QStringLiteral("ScrollMsg")] = QRect(177, 8, 152, 14);
  s[QStringLiteral("Play")] = QRect(172, 28, 18, 16);
  s[QStringLiteral("Stop")] = QRect(192, 28, 18, 16);
  s[QStringLiteral("Mute")] = QRect(212, 28, 18, 16);
  s[QStringLiteral("Slider")] = QRect(234, 31, 46, 10);
  s[QStringLiteral("SeekSlider")] = QRect(286, 31, 48, 10);
  s[QStringLiteral("PIRA")] = QRect(340, 6, 18, 16);
  s[QStringLiteral("Maximize")] = QRect(360, 6, 16, 16);
  s[QStringLiteral("Close")] = QRect(378, 6, 16, 16);
  s[QStringLiteral("Alpha")] = QRect(346, 30, 44, 10);
  d.smallPanels = {QRect(172, 6, 162, 18)};
  // false selects the track-and-thumb picture pair for transparency. alphaThumb is the thumb's
  // width, placed at the track's right end in the preview.
  d.alphaLevelBar = false;
  d.alphaThumb = 8;
  d.sliderThumb = 10;
  d.scroll = Style(12, 400, 25, 1, QColor(0x9f, 0xe6, 0xff));
  d.title1 = Style(13, 700, 30, 1, QColor(0xd8, 0xf6, 0xff));
  d.title2 = Style(12, 400, 30, 1, QColor(0xa8, 0xec, 0xff));
  d.title3 = Style(12, 400, 30, 1, QColor(0x74, 0xb8, 0xd4));
  d.timer = Style(12, 400, 30, 1, QColor(0xa8, 0xec, 0xff));
  d.messageText = QColor(0x1f, 0x33, 0x4a);
  d.piraSize = QSize(340, 300);
  d.chPopSize = QSize(200, 96);
  d.contentsSize = QSize(360, 300);
  d.msgSize = QSize(440, 150);
  d.msgListSize = QSize(440, 240);
  return d;
}

// Type "B" layout: one channel button on CH1, whose eight pictures are swapped in place. Feature
// buttons here are 70 wide, so they get text labels.
SkinDesign Night() {
  SkinDesign d;
  d.name = QStringLiteral("night");
  d.title = QStringLiteral("나이트");
  d.version = 1;
  d.skinType = QStringLiteral("B");
  d.serverDir = QStringLiteral("night");
  d.pal = NightPalette();
  d.shape = Shape::Chamfered;
  d.radius = 14;
  d.radiusSmall = 9;
  d.mainSize = QSize(400, 250);
  d.smallSize = QSize(360, 44);
  auto& m = d.main;
  m[QStringLiteral("Logo")] = QRect(14, 9, 72, 20);
  m[QStringLiteral("Date")] = QRect(100, 11, 170, 16);
  m[QStringLiteral("Alpha")] = QRect(282, 14, 56, 10);
  m[QStringLiteral("Minimize")] = QRect(350, 9, 18, 18);
  m[QStringLiteral("Close")] = QRect(370, 9, 18, 18);
  m[QStringLiteral("TextTitle")] = QRect(18, 38, 364, 18);
  m[QStringLiteral("TextTitle2")] = QRect(18, 56, 364, 15);
  m[QStringLiteral("TextTitle3")] = QRect(18, 72, 364, 15);
  m[QStringLiteral("Explorer")] = QRect(12, 96, 300, 88);
  m[QStringLiteral("ShowList")] = QRect(318, 96, 70, 16);
  m[QStringLiteral("MsgDlg")] = QRect(318, 114, 70, 16);
  m[QStringLiteral("ContentsDlg")] = QRect(318, 132, 70, 16);
  m[QStringLiteral("SearchDlg")] = QRect(318, 150, 70, 16);
  m[QStringLiteral("WBBS")] = QRect(318, 168, 70, 16);
  m[QStringLiteral("CH1")] = QRect(12, 190, 112, 26);
  m[QStringLiteral("PIRA")] = QRect(128, 190, 40, 26);
  // Placed but not shown in this layout.
  m[QStringLiteral("CH_DOWN")] = QRect(128, 190, 20, 26);
  m[QStringLiteral("CH_UP")] = QRect(148, 190, 20, 26);
  m[QStringLiteral("Play")] = QRect(174, 190, 32, 26);
  m[QStringLiteral("Stop")] = QRect(208, 190, 32, 26);
  m[QStringLiteral("Mute")] = QRect(242, 190, 32, 26);
  m[QStringLiteral("Slider")] = QRect(282, 197, 106, 12);
  m[QStringLiteral("ScrollMsg")] = QRect(17, 225, 290, 14);
  m[QStringLiteral("SeekSlider")] = QRect(318, 226, 70, 12);
  d.mainPanels = {QRect(12, 34, 376, 56), QRect(12, 96, 300, 88), QRect(12, 222, 300, 20),
                  QRect(96, 9, 178, 20)};
  auto& s = d.small;
  s[QStringLiteral("Logo")] = QRect(10, 10, 58, 24);
  s[QStringLiteral("CH_DOWN")] = QRect(70, 10, 16, 24);
  s[QStringLiteral("CH1")] = QRect(88, 10, 50, 24);
  s[QStringLiteral("CH_UP")] = QRect(140, 10, 16, 24);
  s[QStringLiteral("ScrollMsg")] = QRect(166, 7, 126, 14);
  s[QStringLiteral("Play")] = QRect(162, 26, 18, 14);
  s[QStringLiteral("Stop")] = QRect(182, 26, 18, 14);
  s[QStringLiteral("Mute")] = QRect(202, 26, 18, 14);
  s[QStringLiteral("Slider")] = QRect(224, 28, 32, 10);
  s[QStringLiteral("SeekSlider")] = QRect(260, 28, 32, 10);
  s[QStringLiteral("PIRA")] = QRect(302, 6, 16, 14);
  s[QStringLiteral("Maximize")] = QRect(322, 6, 14, 14);
  s[QStringLiteral("Close")] = QRect(338, 6, 14, 14);
  s[QStringLiteral("Alpha")] = QRect(296, 28, 56, 10);
  d.smallPanels = {QRect(162, 5, 134, 18)};
  // true makes MainLayout write an empty/full level bar pair instead of a track and thumb, and
  // sets Alpha_P to 1.
  d.alphaLevelBar = true;
  d.sliderThumb = 10;
  d.scroll = Style(12, 400, 25, 1, QColor(0xff, 0xc4, 0x6b));
  d.title1 = Style(13, 700, 30, 1, QColor(0xff, 0xd9, 0x9a));
  d.title2 = Style(12, 400, 30, 1, QColor(0xff, 0xc4, 0x6b));
  d.title3 = Style(12, 400, 30, 1, QColor(0xc0, 0x90, 0x4c));
  d.timer = Style(12, 400, 30, 1, QColor(0xff, 0xc4, 0x6b));
  d.messageText = QColor(0xf0, 0xe6, 0xd6);
  d.piraSize = QSize(340, 300);
  d.chPopSize = QSize(200, 96);
  d.contentsSize = QSize(340, 290);
  d.msgSize = QSize(400, 150);
  d.msgListSize = QSize(400, 230);
  return d;
}

// Secondary windows share one plan; only the sizes and the palette differ.
struct SecondaryPlan {
  QRect close;
  std::map<QString, QRect> groups;
};

// Top-right close box 18 by 16. For the 340-wide view window it starts at x 312.
QRect CloseRect(QSize size) { return QRect(size.width() - 28, 6, 18, 16); }

// Caption on the left of the top strip, with a divider under it at y 24. The strip leaves 50
// pixels at the right for the close box.
void Decorate(QImage& bg, const SkinDesign& d, const QString& caption) {
  DrawText(bg, QRectF(14, 5, bg.width() - 50, 18), caption, UiFont(12, true), d.pal.bodyText,
           Qt::AlignLeft | Qt::AlignVCenter);
  DrawDivider(bg, 10, bg.width() - 10, 24, d.pal);
}

// A light text field, where the message box draws its text transparently.
void DrawField(QImage& bg, const QRect& r, const SkinDesign& d) {
  QPainter p(&bg);
  p.setRenderHint(QPainter::Antialiasing, true);
  // For example, Night's bodyTop has a lightness under 128, so the field is filled dark. Aqua's
  // light body gets the near-white fill.
  const bool dark = d.pal.bodyTop.lightness() < 128;
  p.setPen(QPen(d.pal.btnEdge, 1.0));
  p.setBrush(dark ? QColor(0x24, 0x26, 0x2c) : QColor(0xfb, 0xfd, 0xff));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// Face picture for the video view, drawn opaque in RGB32 at the view's size. The on-air variant
// has stronger rings and bright text. The off-air one has dimmer text and an extra outlined pill.
QImage FaceImage(const QRect& r, const SkinDesign& d, bool onAir) {
  QImage img(r.size(), QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The panel gradient runs reversed, panelBottom at the top to panelTop at the bottom, unlike the
  // panels DrawPanel draws.
  QLinearGradient g(0, 0, 0, r.height());
  g.setColorAt(0.0, d.pal.panelBottom);
  g.setColorAt(1.0, d.pal.panelTop);
  p.fillRect(img.rect(), g);
  const QColor ink = onAir ? d.pal.panelText : d.pal.panelTextDim;
  const qreal cx = r.width() / 2.0;
  // A large screen symbol with rings around it.
  QColor ring = d.pal.accent;
  ring.setAlpha(onAir ? 90 : 45);
  p.setPen(QPen(ring, 2.0));
  p.setBrush(Qt::NoBrush);
  // Three rings of radius 34, 48 and 62 around the symbol's centre at (cx, 92), with ring alpha 90
  // when on air and 45 when not.
  for (int i = 0; i < 3; ++i) {
    const qreal rad = 34 + i * 14;
    p.drawEllipse(QPointF(cx, 92), rad, rad);
  }
  DrawIcon(p, Icon::Pira, QRectF(cx - 26, 66, 52, 52), ink);
  p.setFont(UiFont(15, true));
  p.setPen(ink);
  p.drawText(QRectF(0, 150, r.width(), 22), Qt::AlignCenter,
             onAir ? QStringLiteral("보이는 라디오 연결 중") : QStringLiteral("지금은 보이는 라디오 방송 시간이 아닙니다"));
  p.setFont(UiFont(12));
  p.setPen(d.pal.panelTextDim);
  p.drawText(QRectF(0, 174, r.width(), 18), Qt::AlignCenter,
             onAir ? QStringLiteral("Connecting to PIRA video ...") : QStringLiteral("PIRA is not on air now"));
  if (!onAir) {
    const QRectF pill(cx - 80, 200, 160, 24);
    p.setPen(QPen(d.pal.accent, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pill, 12, 12);
    p.setFont(UiFont(12, true));
    p.setPen(d.pal.accent);
    p.drawText(pill, Qt::AlignCenter, QStringLiteral("편성표 보기 · Schedule"));
  }
  return img;
}

// Starts from the background's own pixels under r, so the mark and text sit on the matching body
// colours. The mark is a circle of diameter h, here 0.84 h, placed at the left; the word follows
// at x h + 2.
QImage Logo(const QImage& bg, const QRect& r, const SkinDesign& d, bool compact) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // A small broadcast mark followed by the word mark.
  const qreal h = r.height();
  const QPointF c(h / 2.0, h / 2.0);
  p.setPen(Qt::NoPen);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0.0, d.pal.accent);
  g.setColorAt(1.0, d.pal.accentDeep);
  p.setBrush(g);
  p.drawEllipse(c, h * 0.42, h * 0.42);
  p.setBrush(d.pal.iconLit);
  p.drawEllipse(c, h * 0.12, h * 0.12);
  p.setPen(QPen(d.pal.iconLit, 1.3));
  p.setBrush(Qt::NoBrush);
  // QPainter arc angles are in sixteenths of a degree: this arc starts at 30 degrees and spans 120
  // degrees.
  p.drawArc(QRectF(c.x() - h * 0.26, c.y() - h * 0.26, h * 0.52, h * 0.52), 30 * 16, 120 * 16);
  p.setFont(LogoFont(compact ? 13 : 17));
  p.setPen(d.pal.bodyText);
  const QRectF text(h + 2, 0, r.width() - h - 2, h);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Brio"));
  // In the full logo a small tag follows the word. Its x comes from the word's advance measured in
  // the same 17-point logo font, plus 4 pixels after the mark.
  if (!compact) {
    const QFontMetricsF fm(LogoFont(17));
    p.setFont(UiFont(10, true));
    p.setPen(d.pal.accentDeep);
    p.drawText(QRectF(h + 4 + fm.horizontalAdvance(QStringLiteral("Brio")), 0, 24, h * 0.62),
               Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("v3"));
  }
  return img;
}

// Title keys join prefix, base name and suffix: prefix "Title", suffix "2" gives TitleFont2,
// TitleColorR2 and so on. The scroll message path ignores prefix and suffix and always writes the
// same fixed ScrollColor_ and ScrollMsg key names.
void WriteText(IniWriter& ini, const QString& sec, const QString& prefix, const QString& suffix,
               const TextStyle& t, bool titleKeys) {
  // Title/timer keys: Font, ColorR.., FontSize, FontWeight, MoveDelay, MovePixel.
  if (titleKeys) {
    ini.Set(sec, prefix + QStringLiteral("Font") + suffix, t.face);
    ini.Set(sec, prefix + QStringLiteral("ColorR") + suffix, t.colour.red());
    ini.Set(sec, prefix + QStringLiteral("ColorG") + suffix, t.colour.green());
    ini.Set(sec, prefix + QStringLiteral("ColorB") + suffix, t.colour.blue());
    ini.Set(sec, prefix + QStringLiteral("FontSize") + suffix, t.size);
    ini.Set(sec, prefix + QStringLiteral("FontWeight") + suffix, t.weight);
    ini.Set(sec, prefix + QStringLiteral("MoveDelay") + suffix, t.moveDelay);
    ini.Set(sec, prefix + QStringLiteral("MovePixel") + suffix, t.movePixel);
  } else {
    ini.Set(sec, QStringLiteral("ScrollColor_R"), t.colour.red());
    ini.Set(sec, QStringLiteral("ScrollColor_G"), t.colour.green());
    ini.Set(sec, QStringLiteral("ScrollColor_B"), t.colour.blue());
    ini.Set(sec, QStringLiteral("ScrollMsgFont"), t.face);
    ini.Set(sec, QStringLiteral("ScrollMsgFontSize"), t.size);
    ini.Set(sec, QStringLiteral("ScrollMsgFontWeight"), t.weight);
    ini.Set(sec, QStringLiteral("ScrollMsgMoveDelay"), t.moveDelay);
    ini.Set(sec, QStringLiteral("ScrollMsgMovePixel"), t.movePixel);
  }
}

// Draws sample text only onto a preview, never onto a saved picture. Weight 600 or more is
// rendered bold, and the text is always vertically centred in r.
void Sample(QImage& img, const QRect& r, const QString& text, const TextStyle& t, Qt::Alignment a) {
  QFont f = UiFont(t.size, t.weight >= 600);
  DrawText(img, QRectF(r), text, f, t.colour, a | Qt::AlignVCenter);
}

// Renders one design into root/<name>/. d_ is held by reference, so the design must outlive the
// Builder. Every group name passed to M or S must exist in the design's tables.
class Builder {
 public:
  Builder(const SkinDesign& d, const QString& root) : d_(d), dir_(root + u'/' + d.name + u'/') {
    if (!QDir().mkpath(dir_)) throw std::runtime_error("cannot create " + dir_.toStdString());
  }

  Composed Run();

 private:
  // File names are relative to dir_, which always ends in a slash.
  void Save(const QString& file, const QImage& img) { SaveBmp(img, dir_ + file); }
  // Saves and remembers where the picture sits, for the previews.
  void SaveAt(std::vector<Placed>& layout, const QString& file, const QRect& r, const QImage& img) {
    Save(file, img);
    layout.push_back({r, img});
  }
  QRect M(const char* g) const { return d_.main.at(QString::fromLatin1(g)); }
  QRect S(const char* g) const { return d_.small.at(QString::fromLatin1(g)); }

  // Always saves the _N and _P pictures, and _D only when disabled is set. A null layout saves the
  // pictures without showing the button in the preview; otherwise the normal picture is placed.
  void Button(const QImage& bg, std::vector<Placed>* layout, const QRect& r, const QString& stem,
              Icon icon, const QString& label, bool disabled, bool round = false) {
    const QImage n = ButtonImage(bg, r, icon, label, Look::Normal, d_.pal, round);
    Save(stem + QStringLiteral("_N.bmp"), n);
    Save(stem + QStringLiteral("_P.bmp"), ButtonImage(bg, r, icon, label, Look::Lit, d_.pal, round));
    if (disabled) Save(stem + QStringLiteral("_D.bmp"), ButtonImage(bg, r, icon, label, Look::Disabled, d_.pal, round));
    if (layout) layout->push_back({r, n});
  }

  // A track and its thumb; the preview shows the thumb at 70 %.
  void Slider(const QImage& bg, std::vector<Placed>& layout, const QRect& r, const QString& back, const QString& bar) {
    const QImage track = TrackImage(bg, r, d_.pal);
    const QImage thumb = ThumbImage(track, d_.sliderThumb, d_.pal);
    Save(back, track);
    Save(bar, thumb);
    layout.push_back({r, track});
    // The thumb sits at 70 % of the free travel. Aqua's main slider is 80 wide with a 10-wide
    // thumb, so (80 - 10) * 7 / 10 = 49 and the thumb lands at x 116 + 49 = 165.
    layout.push_back({QRect(r.topLeft() + QPoint((r.width() - d_.sliderThumb) * 7 / 10, 0), thumb.size()), thumb});
  }

  // Mute: sound on at rest, sound off (lit) while muted.
  void Mute(const QImage& bg, std::vector<Placed>& layout, const QRect& r, const QString& stem) {
    // Unlike Button, the pressed picture uses a different glyph, and no _D picture is written.
    const QImage n = ButtonImage(bg, r, Icon::Speaker, {}, Look::Normal, d_.pal);
    Save(stem + QStringLiteral("_N.bmp"), n);
    Save(stem + QStringLiteral("_P.bmp"), ButtonImage(bg, r, Icon::SpeakerMuted, {}, Look::Lit, d_.pal));
    layout.push_back({r, n});
  }

  // The panels go onto the body before ApplyKey, so the key shape is applied over the finished
  // picture and no panel pixel escapes outside it.
  QImage Background(QSize size, qreal radius, const std::vector<QRect>& panels) const {
    QImage bg = WindowBody(size, d_.shape, radius, d_.pal);
    for (const QRect& r : panels) DrawPanel(bg, QRectF(r), 5, d_.pal);
    ApplyKey(bg, d_.shape, radius);
    return bg;
  }

  void MainLayout(IniWriter& ini, Composed& out);
  void SmallLayout(IniWriter& ini, Composed& out);
  void Secondary(IniWriter& ini, Composed& out);
  void Thumbnails(const QImage& preview);

  const SkinDesign& d_;
  QString dir_;
};

// Each placed image is drawn at its rectangle's top-left at the image's own size; the rectangle's
// size is not used for scaling.
QImage Compose(const QImage& bg, const std::vector<Placed>& layout) {
  QImage out = bg.convertToFormat(QImage::Format_RGB32);
  QPainter p(&out);
  for (const Placed& pl : layout) p.drawImage(pl.rect.topLeft(), pl.image);
  return out;
}

void Builder::MainLayout(IniWriter& ini, Composed& out) {
  const QString sec = QStringLiteral("Main");
  ini.Set(sec, QStringLiteral("Adjust_X"), 0);
  ini.Set(sec, QStringLiteral("Adjust_Y"), 0);
  // Alpha_P tells which transparency picture pair follows: 1 for the level bar, 0 for track and
  // thumb.
  ini.Set(sec, QStringLiteral("Alpha_P"), d_.alphaLevelBar ? 1 : 0);
  ini.Set(sec, QStringLiteral("Alpha_V"), 0);
  for (const auto& [group, rect] : d_.main) ini.Place(sec, group, rect);
  ini.Set(sec, QStringLiteral("TextColor_R"), d_.messageText.red());
  ini.Set(sec, QStringLiteral("TextColor_G"), d_.messageText.green());
  ini.Set(sec, QStringLiteral("TextColor_B"), d_.messageText.blue());
  WriteText(ini, sec, {}, {}, d_.scroll, false);
  WriteText(ini, sec, QStringLiteral("Title"), {}, d_.title1, true);
  WriteText(ini, sec, QStringLiteral("Title"), QStringLiteral("2"), d_.title2, true);
  WriteText(ini, sec, QStringLiteral("Title"), QStringLiteral("3"), d_.title3, true);
  WriteText(ini, sec, QStringLiteral("Timer"), {}, d_.timer, true);

  // Every control picture in this layout is cropped from this one background, so it must exist
  // before any Button or Slider call.
  const QImage bg = Background(d_.mainSize, d_.radius, d_.mainPanels);
  Save(d_.name + QStringLiteral(".bmp"), bg);
  std::vector<Placed> layout;
  SaveAt(layout, QStringLiteral("logo.bmp"), M("Logo"), Logo(bg, M("Logo"), d_, false));

  // Channel pictures: type "A" draws each on its own button; type "B" draws all
  // eight for the one button on the CH1 rectangle.
  const bool single = d_.skinType.compare(QStringLiteral("A"), Qt::CaseInsensitive) != 0;
  for (int n = 1; n <= 8; ++n) {
    // For example, Night is type "B", so single is true: all eight pictures use the CH1 rectangle
    // with labels "CHANNEL 1" to "CHANNEL 8". Aqua is type "A": CH1 to CH8 each get their own
    // rectangle, labelled "1" to "8".
    const QRect r = single ? M("CH1") : d_.main.at(QStringLiteral("CH%1").arg(n));
    const QString label = single ? QStringLiteral("CHANNEL %1").arg(n) : QString::number(n);
    const QString stem = QStringLiteral("CH%1").arg(n);
    // With one shared button, only channel 1 is placed in the preview; with eight buttons, all
    // are.
    Button(bg, (!single || n == 1) ? &layout : nullptr, r, stem, Icon::None, label, false);
  }
  // These are saved but never placed, so they do not show in the preview.
  Button(bg, nullptr, M("CH_UP"), QStringLiteral("ChUp"), Icon::Next, {}, false);
  Button(bg, nullptr, M("CH_DOWN"), QStringLiteral("ChDown"), Icon::Prev, {}, false);

  const QRect alpha = M("Alpha");
  if (d_.alphaLevelBar) {
    const QImage empty = LevelImage(bg, alpha, false, false, d_.pal);
    QImage full = LevelImage(bg, alpha, false, true, d_.pal);
    Save(QStringLiteral("alpha_progress0.bmp"), empty);
    Save(QStringLiteral("alpha_progress1.bmp"), full);
    // Shown about three quarters full.
    QImage shown = empty;
    // The full bar is copied over the empty one up to three quarters of the width. Night's 56-wide
    // bar shows 42 pixels filled.
    QPainter(&shown).drawImage(QPoint(0, 0), full.copy(0, 0, alpha.width() * 3 / 4, alpha.height()));
    layout.push_back({alpha, shown});
  } else {
    const QImage track = TrackImage(bg, alpha, d_.pal);
    const QImage thumb = ThumbImage(track, d_.alphaThumb, d_.pal);
    Save(QStringLiteral("alpha_progress0.bmp"), track);
    Save(QStringLiteral("alpha_progress1.bmp"), thumb);
    layout.push_back({alpha, track});
    // The thumb is shown at the track's right end: for Aqua, 44 - 8 = 36, so at x 330 + 36 = 366.
    layout.push_back({QRect(alpha.topLeft() + QPoint(alpha.width() - d_.alphaThumb, 0), thumb.size()), thumb});
  }

  SaveAt(layout, QStringLiteral("Minimize_N.bmp"), M("Minimize"), GlyphImage(bg, M("Minimize"), Icon::Minimize, Look::Normal, d_.pal));
  SaveAt(layout, QStringLiteral("Close_N.bmp"), M("Close"), GlyphImage(bg, M("Close"), Icon::Close, Look::Normal, d_.pal));

  // Aqua's feature buttons are 22 wide, so they get icons only. Night's are 70 wide, so each also
  // carries its text label.
  const bool wide = M("ShowList").width() > 40;  // labelled feature buttons
  auto feature = [&](const char* group, const QString& stem, Icon icon, const QString& label, bool disabled) {
    Button(bg, &layout, M(group), stem, icon, wide ? label : QString(), disabled);
  };
  feature("ShowList", QStringLiteral("ShowList"), Icon::Info, QStringLiteral("INFO"), true);
  feature("MsgDlg", QStringLiteral("Write"), Icon::Write, QStringLiteral("WRITE"), true);
  feature("ContentsDlg", QStringLiteral("Contents"), Icon::Contents, QStringLiteral("AOD"), false);
  feature("SearchDlg", QStringLiteral("Search"), Icon::Search, QStringLiteral("FIND"), false);
  feature("WBBS", QStringLiteral("Global"), Icon::Globe, QStringLiteral("WORLD"), false);

  Button(bg, &layout, M("Play"), QStringLiteral("Play"), Icon::Play, {}, false);
  // Pause shares Play's rectangle and is saved without being placed, so the preview shows Play.
  Button(bg, nullptr, M("Play"), QStringLiteral("Pause"), Icon::Pause, {}, false);
  Button(bg, &layout, M("Stop"), QStringLiteral("Stop"), Icon::Stop, {}, false);
  Mute(bg, layout, M("Mute"), QStringLiteral("Mute"));
  Button(bg, &layout, M("PIRA"), QStringLiteral("Pira"), Icon::Pira, {}, true);

  Slider(bg, layout, M("Slider"), QStringLiteral("slider_back.bmp"), QStringLiteral("slider_bar.bmp"));
  Slider(bg, layout, M("SeekSlider"), QStringLiteral("aodslider_back.bmp"), QStringLiteral("aodslider_bar.bmp"));

  QImage composed = Compose(bg, layout);
  Sample(composed, M("Date"), QStringLiteral("2026년12월12일 18:05:31"), d_.timer, Qt::AlignHCenter);
  Sample(composed, M("TextTitle"), QStringLiteral("[CHANNEL 1] 저녁의 클래식"), d_.title1, Qt::AlignHCenter);
  Sample(composed, M("TextTitle2"), QStringLiteral("진행 김하늘 · Evening Classics"), d_.title2, Qt::AlignHCenter);
  Sample(composed, M("TextTitle3"), QStringLiteral("매일 18:00 - 20:00"), d_.title3, Qt::AlignHCenter);
  Sample(composed, M("ScrollMsg"), QStringLiteral("오늘의 신청곡을 사연과 함께 보내주세요.  ♪"), d_.scroll, Qt::AlignLeft);
  out.normal = composed;
}

// Same pattern as MainLayout for the MainS section, but with only the scroll text keys. Channels
// always use the single CH1 button with its eight pictures, and all control pictures are cropped
// from the small background.
void Builder::SmallLayout(IniWriter& ini, Composed& out) {
  const QString sec = QStringLiteral("MainS");
  ini.Set(sec, QStringLiteral("Adjust_X"), 0);
  ini.Set(sec, QStringLiteral("Adjust_Y"), 0);
  ini.Set(sec, QStringLiteral("Alpha_P"), d_.alphaLevelBar ? 1 : 0);
  ini.Set(sec, QStringLiteral("Alpha_V"), 0);
  for (const auto& [group, rect] : d_.small) ini.Place(sec, group, rect);
  WriteText(ini, sec, {}, {}, d_.scroll, false);

  const QImage bg = Background(d_.smallSize, d_.radiusSmall, d_.smallPanels);
  Save(d_.name + QStringLiteral("S.bmp"), bg);
  std::vector<Placed> layout;
  SaveAt(layout, QStringLiteral("logoS.bmp"), S("Logo"), Logo(bg, S("Logo"), d_, true));
  for (int n = 1; n <= 8; ++n) {
    Button(bg, n == 1 ? &layout : nullptr, S("CH1"), QStringLiteral("CH%1S").arg(n), Icon::None,
           QStringLiteral("CH %1").arg(n), false);
  }
  Button(bg, &layout, S("CH_UP"), QStringLiteral("ChUpS"), Icon::Next, {}, false);
  Button(bg, &layout, S("CH_DOWN"), QStringLiteral("ChDownS"), Icon::Prev, {}, false);
  Button(bg, &layout, S("Play"), QStringLiteral("PlayS"), Icon::Play, {}, false);
  Button(bg, nullptr, S("Play"), QStringLiteral("PauseS"), Icon::Pause, {}, false);
  Button(bg, &layout, S("Stop"), QStringLiteral("StopS"), Icon::Stop, {}, false);
  Mute(bg, layout, S("Mute"), QStringLiteral("MuteS"));
  Button(bg, &layout, S("PIRA"), QStringLiteral("PiraS"), Icon::Pira, {}, true);
  SaveAt(layout, QStringLiteral("Maximize_N.bmp"), S("Maximize"), GlyphImage(bg, S("Maximize"), Icon::Maximize, Look::Normal, d_.pal));
  // The minimize picture is cut at the Maximize rectangle and is not placed, so the preview shows
  // the maximize glyph there.
  Save(QStringLiteral("MinimizeS_N.bmp"), GlyphImage(bg, S("Maximize"), Icon::Minimize, Look::Normal, d_.pal));
  SaveAt(layout, QStringLiteral("CloseS_N.bmp"), S("Close"), GlyphImage(bg, S("Close"), Icon::Close, Look::Normal, d_.pal));
  Slider(bg, layout, S("Slider"), QStringLiteral("sliderS_back.bmp"), QStringLiteral("sliderS_bar.bmp"));
  Slider(bg, layout, S("SeekSlider"), QStringLiteral("aodsliderS_back.bmp"), QStringLiteral("aodsliderS_bar.bmp"));
  // The transparency pictures are shared with the normal layout; the small
  // rectangle has the same size, so they fit both.
  if (S("Alpha").size() != M("Alpha").size()) throw std::logic_error("alpha rectangles differ in size");
  QImage composed = Compose(bg, layout);
  {
    QPainter p(&composed);
    // These files are the ones MainLayout saved. Reading them back here is why MainLayout must
    // have run first, and why the size check above guards the shared pictures.
    const QImage track(dir_ + QStringLiteral("alpha_progress0.bmp"));
    const QImage fill(dir_ + QStringLiteral("alpha_progress1.bmp"));
    p.drawImage(S("Alpha").topLeft(), track);
    if (d_.alphaLevelBar) {
      p.drawImage(S("Alpha").topLeft(), fill.copy(0, 0, fill.width() * 3 / 4, fill.height()));
    } else {
      // Track-and-thumb case: the thumb goes at the track's right end, as in the main preview.
      p.drawImage(S("Alpha").topLeft() + QPoint(track.width() - fill.width(), 0), fill);
    }
  }
  Sample(composed, S("ScrollMsg"), QStringLiteral("오늘의 신청곡을 보내주세요 ♪"), d_.scroll, Qt::AlignLeft);
  out.small = composed;
}

// Writes one INI section and one set of pictures for each pop-up window. Each preview is added to
// out.secondary under the section name, in the order Pira, ChPop, Contents, Msg, Msg_List.
void Builder::Secondary(IniWriter& ini, Composed& out) {
  const int mainW = d_.mainSize.width();
  const int smallH = d_.smallSize.height();

  // Pira view: above the main window in the normal layout, left of it in the
  // small layout, bottoms aligned.
  {
    const QSize sz = d_.piraSize;
    const QString sec = QStringLiteral("Pira");
    ini.Set(sec, QStringLiteral("Adjust_X"), 0);
    // The height difference between the small window and this one. For Aqua that is 48 - 300 =
    // -252.
    ini.Set(sec, QStringLiteral("Adjust_Y"), smallH - sz.height());
    ini.Set(sec, QStringLiteral("AdjustS_X"), 0);
    ini.Set(sec, QStringLiteral("AdjustS_Y"), 0);
    const QRect close = CloseRect(sz);
    // Out_Bound and View share this rectangle: 320 by 240 in a 340-wide window. Its bottom is 30 +
    // 240 - 1 = 269, so the schedule button starts at y 274.
    const QRect view(10, 30, sz.width() - 20, 240);
    const QRect schedule(10, view.bottom() + 5, 150, 20);
    ini.Place(sec, QStringLiteral("Close"), close);
    ini.Place(sec, QStringLiteral("Out_Bound"), view);
    ini.Place(sec, QStringLiteral("Schedule"), schedule);
    ini.Place(sec, QStringLiteral("View"), view);
    QImage bg = WindowBody(sz, d_.shape, d_.radius, d_.pal);
    Decorate(bg, d_, QStringLiteral("보이는 라디오  PIRA"));
    DrawPanel(bg, QRectF(view), 2, d_.pal);
    ApplyKey(bg, d_.shape, d_.radius);
    Save(QStringLiteral("Pira_bg.bmp"), bg);
    std::vector<Placed> layout;
    SaveAt(layout, QStringLiteral("PiraClose_N.bmp"), close, GlyphImage(bg, close, Icon::Close, Look::Normal, d_.pal));
    SaveAt(layout, QStringLiteral("Pira_OutBound_N.bmp"), view, FaceImage(view, d_, false));
    // The on-air face is saved but not placed, so the preview shows the off-air face.
    Save(QStringLiteral("Pira_InBound_N.bmp"), FaceImage(view, d_, true));
    SaveAt(layout, QStringLiteral("LiveSch_N.bmp"), schedule,
           ButtonImage(bg, schedule, Icon::Info, QStringLiteral("편성표 SCHEDULE"), Look::Normal, d_.pal));
    out.secondary.emplace_back(QStringLiteral("Pira"), Compose(bg, layout));
  }

  // Channel pop-up (small layout only): above the small window.
  {
    const QSize sz = d_.chPopSize;
    const QString sec = QStringLiteral("ChPop");
    // Offsets from the small window. For Aqua, CH1 is at x 96, so Adjust_X is 76; Adjust_Y is -(96
    // + 3) = -99, the pop-up height plus a 3-pixel gap.
    ini.Set(sec, QStringLiteral("Adjust_X"), d_.small.at(QStringLiteral("CH1")).x() - 20);
    ini.Set(sec, QStringLiteral("Adjust_Y"), -(sz.height() + 3));
    const QRect close(sz.width() - 24, 5, 16, 14);
    ini.Place(sec, QStringLiteral("Close"), close);
    QImage bg = WindowBody(sz, d_.shape, d_.radiusSmall, d_.pal);
    DrawText(bg, QRectF(12, 4, 120, 16), QStringLiteral("채널 선택"), UiFont(11, true), d_.pal.bodyText,
             Qt::AlignLeft | Qt::AlignVCenter);
    ApplyKey(bg, d_.shape, d_.radiusSmall);
    Save(QStringLiteral("ChPop_bg.bmp"), bg);
    std::vector<Placed> layout;
    SaveAt(layout, QStringLiteral("ChPop_close_N.bmp"), close, GlyphImage(bg, close, Icon::Close, Look::Normal, d_.pal));
    for (int k = 0; k < 8; ++k) {
      // A 4-by-2 grid: k % 4 picks the column at a 46-pixel pitch and k / 4 the row at a 34-pixel
      // pitch. For example, k = 5 lands at (56, 58).
      const QRect r(10 + (k % 4) * 46, 24 + (k / 4) * 34, 42, 30);
      // Group and file numbers are zero-padded to two digits: Ch01 to Ch08 and ChPop01_N.bmp to
      // ChPop08_N.bmp.
      const QString g = QStringLiteral("Ch%1").arg(k + 1, 2, 10, QLatin1Char('0'));
      ini.Place(sec, g, r);
      const QString label = QStringLiteral("CH %1").arg(k + 1);
      const QImage n = ButtonImage(bg, r, Icon::None, label, Look::Normal, d_.pal);
      Save(QStringLiteral("ChPop%1_N.bmp").arg(k + 1, 2, 10, QLatin1Char('0')), n);
      const QImage lit = ButtonImage(bg, r, Icon::None, label, Look::Lit, d_.pal);
      Save(QStringLiteral("ChPop%1_P.bmp").arg(k + 1, 2, 10, QLatin1Char('0')), lit);
      // The preview shows the third channel lit and the rest normal.
      layout.push_back({r, k == 2 ? lit : n});
    }
    out.secondary.emplace_back(QStringLiteral("ChPop"), Compose(bg, layout));
  }

  // Contents: right of the main window in both layouts, tops aligned in the
  // normal layout and bottoms aligned in the small one.
  {
    const QSize sz = d_.contentsSize;
    const QString sec = QStringLiteral("Contents");
    ini.Set(sec, QStringLiteral("Adjust_X"), 0);
    ini.Set(sec, QStringLiteral("Adjust_Y"), smallH - sz.height());
    // x = mainX - (w - mainW) / 2 + AdjustS_X / 2 lands on mainX + mainW + 3.
    ini.Set(sec, QStringLiteral("AdjustS_X"), 2 * (mainW + 3 + (sz.width() - mainW) / 2));
    ini.Set(sec, QStringLiteral("AdjustS_Y"), sz.height() + 3);
    const QRect close = CloseRect(sz);
    const QRect explorer(10, 30, sz.width() - 20, sz.height() - 40);
    ini.Place(sec, QStringLiteral("Close"), close);
    ini.Place(sec, QStringLiteral("Explorer"), explorer);
    QImage bg = WindowBody(sz, d_.shape, d_.radius, d_.pal);
    Decorate(bg, d_, QStringLiteral("다시 듣기  CONTENTS"));
    DrawPanel(bg, QRectF(explorer), 3, d_.pal);
    ApplyKey(bg, d_.shape, d_.radius);
    Save(QStringLiteral("Contents_bg.bmp"), bg);
    std::vector<Placed> layout;
    SaveAt(layout, QStringLiteral("Contents_close_N.bmp"), close, GlyphImage(bg, close, Icon::Close, Look::Normal, d_.pal));
    out.secondary.emplace_back(QStringLiteral("Contents"), Compose(bg, layout));
  }

  // Message window: below the main window.
  {
    const QSize sz = d_.msgSize;
    const QString sec = QStringLiteral("Msg");
    ini.Set(sec, QStringLiteral("Adjust_X"), 0);
    ini.Set(sec, QStringLiteral("Adjust_Y"), 0);
    ini.Set(sec, QStringLiteral("AdjustS_X"), 0);
    ini.Set(sec, QStringLiteral("AdjustS_Y"), 0);
    const int boardW = 112;
    // For Aqua, width 440: the message area is 440 - 112 - 40 = 288 wide. The list starts at x 314
    // and is 106 high. The two buttons are each (288 - 6) / 2 = 141 wide, the second one starting
    // at x 161.
    const QRect msg(14, 32, sz.width() - boardW - 40, 74);
    const QRect explorer(sz.width() - boardW - 14, 32, boardW, sz.height() - 44);
    const int bw = (msg.width() - 6) / 2;
    const QRect send(14, 114, bw, 24);
    const QRect gobbs(14 + bw + 6, 114, bw, 24);
    const QRect close = CloseRect(sz);
    ini.Place(sec, QStringLiteral("Msg"), msg);
    ini.Place(sec, QStringLiteral("Close"), close);
    ini.Place(sec, QStringLiteral("Send"), send);
    ini.Place(sec, QStringLiteral("GoBBS"), gobbs);
    ini.Place(sec, QStringLiteral("Explorer"), explorer);
    QImage bg = WindowBody(sz, d_.shape, d_.radius, d_.pal);
    Decorate(bg, d_, QStringLiteral("사연 보내기  MESSAGE"));
    // The field is drawn slightly larger than the Msg rectangle, 4 pixels wider on each side and 2
    // taller, so text drawn in the rectangle keeps a margin.
    DrawField(bg, msg.adjusted(-4, -2, 4, 2), d_);
    DrawPanel(bg, QRectF(explorer), 3, d_.pal);
    ApplyKey(bg, d_.shape, d_.radius);
    Save(QStringLiteral("Msg_bg.bmp"), bg);
    std::vector<Placed> layout;
    SaveAt(layout, QStringLiteral("Msg_close_N.bmp"), close, GlyphImage(bg, close, Icon::Close, Look::Normal, d_.pal));
    const QImage sendN = ButtonImage(bg, send, Icon::Write, QStringLiteral("사연 보내기 SEND"), Look::Normal, d_.pal);
    Save(QStringLiteral("Msg_send_N.bmp"), sendN);
    Save(QStringLiteral("Msg_send_P.bmp"), ButtonImage(bg, send, Icon::Write, QStringLiteral("사연 보내기 SEND"), Look::Lit, d_.pal));
    const QImage bbsN = ButtonImage(bg, gobbs, Icon::Info, QStringLiteral("최근 사연 BBS"), Look::Normal, d_.pal);
    Save(QStringLiteral("Msg_GoBBS_N.bmp"), bbsN);
    Save(QStringLiteral("Msg_GoBBS_P.bmp"), ButtonImage(bg, gobbs, Icon::Info, QStringLiteral("최근 사연 BBS"), Look::Lit, d_.pal));
    layout.push_back({send, sendN});
    layout.push_back({gobbs, bbsN});
    QImage composed = Compose(bg, layout);
    DrawText(composed, QRectF(msg), QStringLiteral("여기에 사연을 입력해주세요. ~ ^^ *"), UiFont(12), d_.messageText,
             Qt::AlignLeft | Qt::AlignTop);
    out.secondary.emplace_back(QStringLiteral("Msg"), composed);
  }

  // Message list: under the message window in the normal layout.
  {
    const QSize sz = d_.msgListSize;
    const QString sec = QStringLiteral("Msg_List");
    ini.Set(sec, QStringLiteral("Adjust_X"), 0);
    ini.Set(sec, QStringLiteral("Adjust_Y"), 0);
    ini.Set(sec, QStringLiteral("AdjustS_X"), 0);
    // The list's offset in the small layout is the message window's height plus a 3-pixel gap.
    ini.Set(sec, QStringLiteral("AdjustS_Y"), d_.msgSize.height() + 3);
    const QRect close = CloseRect(sz);
    const QRect explorer(10, 30, sz.width() - 20, sz.height() - 40);
    ini.Place(sec, QStringLiteral("Close"), close);
    ini.Place(sec, QStringLiteral("Explorer"), explorer);
    QImage bg = WindowBody(sz, d_.shape, d_.radius, d_.pal);
    Decorate(bg, d_, QStringLiteral("최근 사연  MESSAGES"));
    DrawPanel(bg, QRectF(explorer), 3, d_.pal);
    ApplyKey(bg, d_.shape, d_.radius);
    Save(QStringLiteral("Msg_List_bg.bmp"), bg);
    std::vector<Placed> layout;
    SaveAt(layout, QStringLiteral("MsgList_close_N.bmp"), close, GlyphImage(bg, close, Icon::Close, Look::Normal, d_.pal));
    out.secondary.emplace_back(QStringLiteral("Msg_List"), Compose(bg, layout));
  }
}

// Renders two list thumbnails from the normal preview: thumb_N on a light base and thumb_S on a
// blue base with white text.
void Builder::Thumbnails(const QImage& preview) {
  // 180 x 64: a miniature of the window and the skin's title.
  for (int selected = 0; selected < 2; ++selected) {
    QImage img(180, 64, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QColor base = selected ? QColor(0x2f, 0x7f, 0xd0) : QColor(0xf4, 0xf6, 0xf9);
    p.fillRect(img.rect(), base);
    // The preview's key colour becomes the item's background before scaling,
    // so no red bleeds into the miniature's edges.
    QImage flat = preview.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < flat.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < flat.width(); ++x) {
        // The low 24 bits are compared, so only exact pure red counts, whatever the alpha byte
        // holds.
        if ((line[x] & 0xFFFFFFu) == 0xFF0000u) line[x] = base.rgb();
      }
    }
    // Fitted into 84 by 56 with the aspect ratio kept. Aqua's 440 by 270 preview is width-limited,
    // so it comes out about 84 by 52.
    const QImage mini = flat.scaled(84, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centred in an 84-wide slot starting at x 6 and centred vertically in the 64-pixel item.
    const QPoint at(6 + (84 - mini.width()) / 2, (64 - mini.height()) / 2);
    p.drawImage(at, mini);
    p.setFont(UiFont(13, true));
    p.setPen(selected ? Qt::white : QColor(0x22, 0x2a, 0x33));
    p.drawText(QRectF(98, 14, 80, 20), Qt::AlignLeft | Qt::AlignVCenter, d_.title);
    p.setFont(UiFont(11));
    p.setPen(selected ? QColor(0xdc, 0xea, 0xf8) : QColor(0x6a, 0x75, 0x82));
    p.drawText(QRectF(98, 34, 80, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Type %1 · v%2").arg(d_.skinType).arg(d_.version));
    p.setPen(selected ? QColor(0x1c, 0x5e, 0xa6) : QColor(0xd5, 0xdb, 0xe2));
    p.drawLine(0, 63, 179, 63);
    p.end();
    Save(selected ? QStringLiteral("thumb_S.bmp") : QStringLiteral("thumb_N.bmp"), img);
  }
}

// The order matters: Thumbnails needs out.normal from MainLayout, and SmallLayout needs the alpha
// pictures MainLayout saved. The INI is written last, so a throw from any earlier step leaves no
// INI file.
Composed Builder::Run() {
  IniWriter ini;
  const QString gen = QStringLiteral("General");
  ini.Set(gen, QStringLiteral("Title"), d_.title);
  ini.Set(gen, QStringLiteral("Version"), d_.version);
  ini.Set(gen, QStringLiteral("SkinType"), d_.skinType);
  ini.Set(gen, QStringLiteral("SkinServerDir"), d_.serverDir);
  Composed out;
  MainLayout(ini, out);
  SmallLayout(ini, out);
  Secondary(ini, out);
  Thumbnails(out.normal);
  ini.Save(dir_ + d_.name + QStringLiteral(".ini"));
  return out;
}

}  // namespace

// Aqua first, then Night.
std::vector<SkinDesign> ShippedSkins() { return {Aqua(), Night()}; }

// The Builder lives only for this call; it creates the skin folder, or throws, before anything is
// drawn.
Composed BuildSkin(const SkinDesign& d, const QString& root) { return Builder(d, root).Run(); }

}  // namespace skingen
