/*
 * Draws the program's fixed-look pictures and writes them into one folder, returning named preview
 * images: four dialogs in Korean and English, an updater progress bar and two tray icons. Each
 * dialog function builds a rounded body with the shared palette, paints its static decorations,
 * cuts the outline with ApplyKey and saves that background. It then crops every button and choice
 * picture from the keyed background, so each control matches the pixels under it exactly. Last, it
 * paints one chosen state of each control onto a copy of the background to form the preview. Out
 * owns the target folder and throws on any failed write, which aborts BuildResources.
 */
#include "Resources.h"

#include "Paint.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace skingen {

namespace {

// The fixed-look windows share the default skin's light blue look.
Palette ProgramPalette() {
  Palette p;
  p.frame = QColor(0x3f, 0x62, 0x85);
  p.bodyTop = QColor(0xf6, 0xf9, 0xfc);
  p.bodyBottom = QColor(0xd6, 0xe3, 0xf0);
  p.bevel = QColor(0xff, 0xff, 0xff);
  p.panelTop = QColor(0x0b, 0x1d, 0x2f);
  p.panelBottom = QColor(0x16, 0x35, 0x4f);
  p.panelEdge = QColor(0x8a, 0xa3, 0xbc);
  p.panelText = QColor(0xa8, 0xec, 0xff);
  p.panelTextDim = QColor(0x74, 0xb8, 0xd4);
  p.accent = QColor(0x2f, 0xa3, 0xe6);
  p.accentDeep = QColor(0x15, 0x66, 0xad);
  p.btnTop = QColor(0xff, 0xff, 0xff);
  p.btnBottom = QColor(0xd8, 0xe5, 0xf2);
  p.btnEdge = QColor(0x7b, 0x96, 0xb2);
  p.icon = QColor(0x2a, 0x48, 0x66);
  p.iconLit = QColor(0xff, 0xff, 0xff);
  p.bodyText = QColor(0x26, 0x3f, 0x5a);
  return p;
}

// Built once during static initialisation; every picture in this file takes its colours from it,
// apart from the literal shades written inline.
const Palette kPal = ProgramPalette();
// Same value as kPal.bodyText; used for dark label and heading text.
const QColor kInk(0x26, 0x3f, 0x5a);
const QColor kMuted(0x5f, 0x74, 0x8a);
// Passed both to Body and to every ApplyKey call; the two must match, or the re-cut outline would
// not follow the drawn frame.
constexpr qreal kRadius = 14;

// ko chooses which literal T returns, and tag goes into every file and preview name, e.g.
// "login_en_bg.bmp".
struct Lang {
  bool ko;
  QString tag;  // "ko" or "en"
  // Both arguments are UTF-8 literals; only the one matching ko is converted.
  QString T(const char* korean, const char* english) const {
    return ko ? QString::fromUtf8(korean) : QString::fromUtf8(english);
  }
};

void Hints(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
}

// The broadcast mark: a disc with a dot and a wave.
void Mark(QPainter& p, const QPointF& c, qreal r, const QColor& top, const QColor& bottom, const QColor& ink) {
  QLinearGradient g(c.x(), c.y() - r, c.x(), c.y() + r);
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  p.setBrush(ink);
  p.drawEllipse(c, r * 0.28, r * 0.28);
  // The pen width scales with the disc but has a floor of 1.3 px: r = 10 gives 1.4, r = 5 gives
  // 1.3.
  p.setPen(QPen(ink, std::max(1.3, r * 0.14), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - r * 0.62, c.y() - r * 0.62, r * 1.24, r * 1.24), 35 * 16, 110 * 16);
}

// Lays out the mark, then "Brio", then "v3" in one row. For size 22 the disc is centred 12.1 px
// right of and below (x, y), with radius 12.1. The word starts at x + 28.6, on a baseline at y +
// 20.9. The optional sub line goes size * 1.1 + 16 below y.
void WordMark(QImage& img, qreal x, qreal y, int size, const QString& sub) {
  QPainter p(&img);
  Hints(p);
  Mark(p, QPointF(x + size * 0.55, y + size * 0.55), size * 0.55, kPal.accent, kPal.accentDeep, Qt::white);
  p.setFont(LogoFont(size));
  p.setPen(kInk);
  const qreal tx = x + size * 1.3;
  p.drawText(QPointF(tx, y + size * 0.95), QStringLiteral("Brio"));
  // Measured with the same logo font the word was drawn in, so "v3" starts 3 px after its last
  // glyph.
  const qreal adv = QFontMetricsF(LogoFont(size)).horizontalAdvance(QStringLiteral("Brio"));
  // Half the logo size but never under 10 px: size 18 gives 10, size 22 gives 11.
  p.setFont(UiFont(std::max(10, size / 2), true));
  p.setPen(kPal.accentDeep);
  p.drawText(QPointF(tx + adv + 3, y + size * 0.95), QStringLiteral("v3"));
  if (!sub.isEmpty()) {
    p.setFont(UiFont(11));
    p.setPen(kMuted);
    p.drawText(QPointF(x, y + size * 1.1 + 16), sub);
  }
}

// A white entry frame (the dialog lays its edit control inside).
void Field(QImage& img, const QRect& r) {
  QPainter p(&img);
  Hints(p);
  p.setPen(QPen(kPal.btnEdge, 1.0));
  p.setBrush(Qt::white);
  // The half-pixel inset puts the 1 px pen on whole pixels instead of smearing it over two.
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// A light page area with a border.
void Page(QImage& img, const QRect& r) {
  QPainter p(&img);
  Hints(p);
  p.setPen(QPen(QColor(0xb4, 0xc6, 0xd8), 1.0));
  p.setBrush(QColor(0xfc, 0xfd, 0xff));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// Check box (square) or radio (round) with a label of one or more lines.
QImage Choice(const QImage& bg, const QRect& r, const QString& label, bool on, bool radio, int px = 12) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Hints(p);
  const qreal box = 13;
  // A radio's box sits 4 px down. A check box is centred vertically unless that offset would
  // exceed 6 px, in which case it is pinned at 5. A height of 18 gives 2.5 and 24 gives 5.5, while
  // 37 would give 12 and so becomes 5, keeping the box beside the first line of a tall label.
  const qreal by = radio ? 4.0 : (r.height() - box) / 2.0 > 6 ? 5.0 : (r.height() - box) / 2.0;
  const QRectF b(4.5, by + 0.5, box, box);
  p.setPen(QPen(on ? kPal.accentDeep : kPal.btnEdge, 1.0));
  if (on) {
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0.0, kPal.accent);
    g.setColorAt(1.0, kPal.accentDeep);
    p.setBrush(g);
  } else {
    p.setBrush(Qt::white);
  }
  if (radio) {
    p.drawEllipse(b);
    if (on) {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(b.center(), 2.6, 2.6);
    }
  } else {
    p.drawRoundedRect(b, 3, 3);
    if (on) {
      p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPolygonF tick;
      // Three points form a tick inside the 13 px box, from its left middle down to near its
      // bottom and up to its top right.
      tick << QPointF(b.left() + 3, b.center().y()) << QPointF(b.left() + 5.5, b.bottom() - 3.2)
           << QPointF(b.right() - 2.8, b.top() + 3.2);
      p.drawPolyline(tick);
    }
  }
  p.setFont(UiFont(px, on));
  p.setPen(on ? kInk : QColor(0x3c, 0x50, 0x66));
  const QStringList lines = label.split(u'\n');
  // Rows are 16 px apart. A one-line check box label is centred, e.g. (24 - 16) / 2 = 4. Radio
  // labels start at 1, and multi-line check box labels start at 2 so they line up with the pinned
  // box.
  qreal y = radio ? 1.0 : (r.height() - 16.0 * lines.size()) / 2.0;
  if (!radio && lines.size() > 1) y = 2;
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      p.setFont(UiFont(11));
      p.setPen(kMuted);
    }
    // The text starts 7 px right of the box, which ends at x = 17.5, and stops 9 px short of the
    // right edge.
    p.drawText(QRectF(b.right() + 7, y, r.width() - b.right() - 9, 17), Qt::AlignLeft | Qt::AlignVCenter,
               lines[i]);
    y += 16;
  }
  return img;
}

// Plain text button; lit = pressed / selected.
QImage TextButton(const QImage& bg, const QRect& r, const QString& label, bool lit, int px = 11) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Hints(p);
  const QRectF b(0.5, 0.5, r.width() - 1.0, r.height() - 1.0);
  // The corner radius is 4 px unless the button is under about 11 px tall; a 7 px high outline
  // gives 7 / 2.5 = 2.8.
  const qreal rad = std::min(4.0, b.height() / 2.5);
  QLinearGradient g(0, 0, 0, r.height());
  if (lit) {
    g.setColorAt(0.0, QColor(0x4d, 0xb3, 0xee));
    g.setColorAt(1.0, kPal.accentDeep);
    p.setPen(QPen(QColor(0x10, 0x4e, 0x86), 1.0));
  } else {
    g.setColorAt(0.0, kPal.btnTop);
    g.setColorAt(1.0, kPal.btnBottom);
    p.setPen(QPen(kPal.btnEdge, 1.0));
  }
  p.setBrush(g);
  p.drawRoundedRect(b, rad, rad);
  p.setFont(UiFont(px, true));
  p.setPen(lit ? Qt::white : kInk);
  p.drawText(b, Qt::AlignCenter | Qt::TextSingleLine, label);
  return img;
}

// A link-like button: underlined text, lit when pressed.
QImage LinkButton(const QImage& bg, const QRect& r, const QString& label, bool lit) {
  QImage img = Crop(bg, r);
  QPainter p(&img);
  Hints(p);
  QFont f = UiFont(11, lit);
  f.setUnderline(true);
  p.setFont(f);
  p.setPen(lit ? kPal.accentDeep : QColor(0x2a, 0x6c, 0xb0));
  p.drawText(QRectF(img.rect()), Qt::AlignCenter | Qt::TextSingleLine, label);
  return img;
}

// Every dialog here shares this rounded shape and kRadius.
QImage Body(QSize size) { return WindowBody(size, Shape::Rounded, kRadius, kPal); }

class Out {
 public:
  explicit Out(QString dir) : dir_(std::move(dir)) {}
  // SaveBmp throws on failure, so both methods stop the whole build at the first file that cannot
  // be written.
  void Bmp(const QString& name, const QImage& img) { SaveBmp(img, dir_ + u'/' + name); }
  void Png(const QString& name, const QImage& img) {
    if (!img.save(dir_ + u'/' + name, "PNG")) throw std::runtime_error("cannot write " + name.toStdString());
  }

 private:
  QString dir_;
};

// A 320 x 236 login window. The ID and password fields are blank white frames, and the sample ID
// and bullets appear only in the preview.
QImage Login(Out& out, const Lang& l) {
  const QSize size(320, 236);
  QImage bg = Body(size);
  WordMark(bg, 20, 12, 22, QString());
  DrawText(bg, QRectF(132, 14, 170, 24), l.T("QIV 인터넷 라디오", "QIV Internet Radio"), UiFont(12, true), kMuted,
           Qt::AlignRight | Qt::AlignVCenter);
  DrawText(bg, QRectF(132, 34, 170, 18), l.T("회원 로그인", "Member login"), UiFont(11), kMuted,
           Qt::AlignRight | Qt::AlignVCenter);
  DrawDivider(bg, 16, 304, 62, kPal);
  DrawText(bg, QRectF(22, 76, 66, 22), l.T("아이디", "ID"), UiFont(12, true), kInk, Qt::AlignLeft | Qt::AlignVCenter);
  DrawText(bg, QRectF(22, 104, 66, 22), l.T("비밀번호", "Password"), UiFont(12, true), kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
  Field(bg, QRect(90, 76, 140, 22));
  Field(bg, QRect(90, 104, 140, 22));
  DrawDivider(bg, 16, 304, 166, kPal);
  DrawText(bg, QRectF(22, 208, 280, 16),
           l.T("브리오는 QIV 회원이면 누구나 무료로 이용할 수 있습니다.", "Brio is free for every QIV member."),
           UiFont(10), kMuted, Qt::AlignCenter);
  // Keyed before saving and before any control is cropped, so saved controls and background share
  // the same pixels.
  ApplyKey(bg, Shape::Rounded, kRadius);
  const QString pre = QStringLiteral("login_%1_").arg(l.tag);
  out.Bmp(pre + QStringLiteral("bg.bmp"), bg);

  // QImage is implicitly shared, so painting on the preview detaches it and leaves bg as saved.
  QImage preview = bg;
  QPainter pv(&preview);
  // Saves the _N (normal) and _P (pressed) pictures of a control and paints one of them into the
  // preview.
  auto both = [&](const QString& name, const QRect& r, const QImage& n, const QImage& pr, bool showPressed = false) {
    out.Bmp(pre + name + QStringLiteral("_N.bmp"), n);
    out.Bmp(pre + name + QStringLiteral("_P.bmp"), pr);
    pv.drawImage(r.topLeft(), showPressed ? pr : n);
  };
  const QRect login(238, 76, 62, 50);
  {
    QImage n = TextButton(bg, login, l.T("로그인", "Login"), false, 13);
    QImage pr = TextButton(bg, login, l.T("로그인", "Login"), true, 13);
    // The login button is the only control shown pressed in the preview.
    both(QStringLiteral("login"), login, n, pr, true);
  }
  const QRect find(22, 178, 104, 22), join(130, 178, 80, 22), cancel(238, 178, 62, 22);
  both(QStringLiteral("find"), find, LinkButton(bg, find, l.T("ID/Pass찾기", "Find ID/Password"), false),
       LinkButton(bg, find, l.T("ID/Pass찾기", "Find ID/Password"), true));
  both(QStringLiteral("join"), join, LinkButton(bg, join, l.T("회원가입", "Sign up"), false),
       LinkButton(bg, join, l.T("회원가입", "Sign up"), true));
  both(QStringLiteral("cancel"), cancel, TextButton(bg, cancel, l.T("취소", "Cancel"), false),
       TextButton(bg, cancel, l.T("취소", "Cancel"), true));
  struct Box {
    const char* name;
    QRect r;
    const char* ko;
    const char* en;
  };
  const Box boxes[] = {{"remember", QRect(18, 136, 104, 18), "ID 기억", "Remember ID"},
                       {"auto", QRect(124, 136, 86, 18), "자동 로그인", "Auto login"},
                       {"secure", QRect(212, 136, 94, 18), "보안접속", "Secure login"}};
  int i = 0;
  for (const Box& b : boxes) {
    const QString label = l.T(b.ko, b.en);
    const QImage off = Choice(bg, b.r, label, false, false, 11);
    const QImage on = Choice(bg, b.r, label, true, false, 11);
    out.Bmp(pre + QString::fromLatin1(b.name) + QStringLiteral("_off.bmp"), off);
    out.Bmp(pre + QString::fromLatin1(b.name) + QStringLiteral("_on.bmp"), on);
    // Only the first box, "remember", is shown ticked in the preview.
    pv.drawImage(b.r.topLeft(), i++ == 0 ? on : off);
  }
  // Ended first because DrawText opens its own painter on the same image, and an image must not
  // have two active painters.
  pv.end();
  DrawText(preview, QRectF(95, 79, 130, 16), QStringLiteral("listener01"), UiFont(12), kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
  DrawText(preview, QRectF(95, 107, 130, 16), QStringLiteral("●●●●●●●●"), UiFont(9), kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
  return preview;
}

// A 350 x 400 options window with a tab strip and a bordered page; its check boxes, radios, tabs
// and buttons are saved separately.
QImage Options(Out& out, const Lang& l) {
  const QSize size(350, 400);
  QImage bg = Body(size);
  WordMark(bg, 18, 8, 18, QString());
  DrawText(bg, QRectF(150, 8, 182, 20), l.T("환경 설정", "Options"), UiFont(13, true), kInk,
           Qt::AlignRight | Qt::AlignVCenter);
  // Tab strip baseline and the page under it.
  {
    QPainter p(&bg);
    p.setPen(QColor(0xb4, 0xc6, 0xd8));
    p.drawLine(14, 53, 336, 53);
  }
  Page(bg, QRect(12, 60, 326, 300));
  DrawText(bg, QRectF(28, 336, 300, 16),
           l.T("설정은 [확인]을 누르면 적용됩니다.", "Changes apply when you press OK."), UiFont(10), kMuted,
           Qt::AlignLeft | Qt::AlignVCenter);
  ApplyKey(bg, Shape::Rounded, kRadius);
  const QString pre = QStringLiteral("options_%1_").arg(l.tag);
  out.Bmp(pre + QStringLiteral("bg.bmp"), bg);
  QImage preview = bg;
  QPainter pv(&preview);

  struct Item {
    const char* name;
    // Each item has separate Korean and English rects because some English labels wrap to two
    // lines. For example skinnotice grows from 24 to 39 px in English, so wheellock moves down
    // from 156 to 171.
    QRect ko, en;
    const char* koText;
    const char* enText;
    bool radio;
    bool previewOn;
  };
  const Item items[] = {
      {"autologin", QRect(21, 84, 305, 24), QRect(21, 84, 305, 24), "자동 로그인", "Log in automatically", false, true},
      {"ontop", QRect(21, 108, 305, 24), QRect(21, 108, 305, 24), "항상 위에 표시", "Always show on top", false, false},
      {"skinnotice", QRect(21, 132, 305, 24), QRect(21, 132, 305, 39), "시작 시 스킨 업데이트 자동 알림",
       "Notify me of skin updates\nwhen Brio starts", false, true},
      {"wheellock", QRect(21, 156, 306, 24), QRect(21, 171, 306, 39), "마우스 휠로 투명도 조절하지 않기",
       "Do not change transparency\nwith the mouse wheel", false, false},
      {"mode_switch", QRect(21, 82, 307, 37), QRect(21, 82, 307, 37),
       "최소화 버튼: 큰/작은 브리오 전환\n닫기 버튼: 트레이 아이콘으로", "Minimize: switch large / small mode\nClose: hide to the tray icon",
       true, false},
      {"mode_tray", QRect(21, 119, 307, 51), QRect(21, 119, 307, 51),
       "최소화 버튼: 트레이 아이콘으로\n닫기 버튼: 프로그램 종료\n큰/작은 모드 전환은 더블클릭 또는 메뉴에서",
       "Minimize: hide to the tray icon\nClose: exit the program\nSwitch modes by double-click or the menu",
       true, false},
  };
  for (const Item& it : items) {
    const QRect r = l.ko ? it.ko : it.en;
    const QString label = l.T(it.koText, it.enText);
    const QImage off = Choice(bg, r, label, false, it.radio);
    const QImage on = Choice(bg, r, label, true, it.radio);
    out.Bmp(pre + QString::fromLatin1(it.name) + QStringLiteral("_off.bmp"), off);
    out.Bmp(pre + QString::fromLatin1(it.name) + QStringLiteral("_on.bmp"), on);
    // Radio items are saved but left out of the preview; their rects (y 82 to 170) overlap the
    // check boxes that the preview shows.
    if (!it.radio) pv.drawImage(r.topLeft(), it.previewOn ? on : off);
  }
  // Tab widths follow each language's label width; the menu tab starts 4 px after the general one
  // in both languages.
  const QRect general = l.ko ? QRect(25, 38, 41, 15) : QRect(25, 38, 63, 15);
  const QRect menu = l.ko ? QRect(70, 38, 41, 15) : QRect(92, 38, 50, 15);
  auto tab = [&](const char* name, const QRect& r, const QString& label, bool previewOn) {
    const QImage off = TextButton(bg, r, label, false, 10);
    const QImage on = TextButton(bg, r, label, true, 10);
    out.Bmp(pre + QString::fromLatin1(name) + QStringLiteral("_off.bmp"), off);
    out.Bmp(pre + QString::fromLatin1(name) + QStringLiteral("_on.bmp"), on);
    pv.drawImage(r.topLeft(), previewOn ? on : off);
  };
  tab("tab_general", general, l.T("일반", "General"), true);
  tab("tab_menu", menu, l.T("메뉴", "Menu"), false);
  // Push buttons get only a rest picture, unlike tabs and choices, which get _off and _on.
  auto button = [&](const char* name, const QRect& r, const QString& label) {
    const QImage img = TextButton(bg, r, label, false, 10);
    out.Bmp(pre + QString::fromLatin1(name) + QStringLiteral(".bmp"), img);
    pv.drawImage(r.topLeft(), img);
  };
  button("reset", QRect(177, 372, 80, 18), l.T("위치 초기화", "Reset position"));
  button("ok", l.ko ? QRect(277, 372, 28, 18) : QRect(252, 372, 28, 18), l.T("확인", "OK"));
  button("cancel", l.ko ? QRect(309, 372, 28, 18) : QRect(284, 372, 43, 18), l.T("취소", "Cancel"));
  pv.end();
  return preview;
}

// A 296 x 396 song list window: a small mark, a title, a page and one close button.
QImage SongList(Out& out, const Lang& l) {
  const QSize size(296, 396);
  QImage bg = Body(size);
  {
    QPainter p(&bg);
    Hints(p);
    Mark(p, QPointF(44, 23), 10, kPal.accent, kPal.accentDeep, Qt::white);
  }
  DrawText(bg, QRectF(60, 12, 200, 22), l.T("선곡표", "Song List"), UiFont(14, true), kInk,
           Qt::AlignLeft | Qt::AlignVCenter);
  Page(bg, QRect(30, 42, 236, 319));
  ApplyKey(bg, Shape::Rounded, kRadius);
  const QString pre = QStringLiteral("songlist_%1_").arg(l.tag);
  out.Bmp(pre + QStringLiteral("bg.bmp"), bg);
  const QRect close(132, 373, 43, 13);
  const QImage c = TextButton(bg, close, l.T("닫기", "Close"), false, 10);
  out.Bmp(pre + QStringLiteral("close.bmp"), c);
  QImage preview = bg;
  QPainter pv(&preview);
  pv.drawImage(close.topLeft(), c);
  // The preview fills the page interior 3 px inside its border with a light tint.
  pv.fillRect(QRect(33, 45, 230, 313), QColor(0xee, 0xf3, 0xf8));
  return preview;
}

// A 340 x 210 about window with a blue header band. Its version, user and link texts appear only
// in the preview.
QImage About(Out& out, const Lang& l) {
  const QSize size(340, 210);
  QImage bg = Body(size);
  {
    QPainter p(&bg);
    Hints(p);
    // Header band.
    QPainterPath band;
    band.addRoundedRect(QRectF(8, 8, 324, 44), 9, 9);
    QLinearGradient g(0, 8, 0, 52);
    g.setColorAt(0.0, QColor(0x3d, 0xae, 0xec));
    g.setColorAt(1.0, kPal.accentDeep);
    p.fillPath(band, g);
    // The mark is drawn in inverted colours, with a white disc and deep-accent ink, so it shows on
    // the blue band.
    Mark(p, QPointF(34, 30), 13, QColor(0xff, 0xff, 0xff), QColor(0xdc, 0xec, 0xfa), kPal.accentDeep);
    p.setFont(LogoFont(22));
    p.setPen(Qt::white);
    p.drawText(QPointF(54, 39), QStringLiteral("Brio"));
    const qreal adv = QFontMetricsF(LogoFont(22)).horizontalAdvance(QStringLiteral("Brio"));
    p.setFont(UiFont(12, true));
    p.setPen(QColor(0xd6, 0xee, 0xff));
    p.drawText(QPointF(54 + adv + 4, 39), QStringLiteral("v3"));
    // The pen keeps the light blue set for "v3", so the subtitle shares that colour.
    p.setFont(UiFont(11));
    p.drawText(QRectF(150, 8, 172, 44), Qt::AlignRight | Qt::AlignVCenter,
               l.T("QIV 인터넷 라디오 플레이어", "QIV Internet Radio Player"));
  }
  DrawDivider(bg, 16, 324, 160, kPal);
  ApplyKey(bg, Shape::Rounded, kRadius);
  out.Bmp(QStringLiteral("about_%1_bg.bmp").arg(l.tag), bg);
  // Preview with the texts the dialog draws over it.
  QImage preview = bg;
  DrawText(preview, QRectF(24, 64, 292, 16), QStringLiteral("Version : 3.2.1.09"), UiFont(12, true), kInk,
           Qt::AlignLeft | Qt::AlignTop);
  DrawText(preview, QRectF(24, 86, 292, 16), l.T("QIV 방송 청취자를 위한 인터넷 라디오", "Internet radio for QIV listeners"),
           UiFont(12), kMuted, Qt::AlignLeft | Qt::AlignTop);
  DrawText(preview, QRectF(24, 108, 292, 16), QStringLiteral("Copyright © QIV"), UiFont(12), kMuted,
           Qt::AlignLeft | Qt::AlignTop);
  DrawText(preview, QRectF(24, 130, 292, 16), l.T("사용자 : listener01", "User : listener01"), UiFont(12), kInk,
           Qt::AlignLeft | Qt::AlignTop);
  // Left edges of the HOME link, the separator and the FAQ link. English leaves 70 px for its link
  // text before the bar, Korean 54.
  const int home = l.ko ? 195 : 174, sep = l.ko ? 249 : 244, faq = l.ko ? 255 : 250;
  DrawText(preview, QRectF(home, 177, 60, 14), l.T("브리오 HOME", "Brio HOME"), UiFont(9), QColor(0x2a, 0x6c, 0xb0),
           Qt::AlignLeft | Qt::AlignTop);
  DrawText(preview, QRectF(sep, 177, 6, 14), QStringLiteral("|"), UiFont(9), QColor(180, 180, 180),
           Qt::AlignLeft | Qt::AlignTop);
  DrawText(preview, QRectF(faq, 177, 60, 14), l.T("브리오 FAQ", "Brio FAQ"), UiFont(9), QColor(0x2a, 0x6c, 0xb0),
           Qt::AlignLeft | Qt::AlignTop);
  return preview;
}

// One 260 x 14 updater bar, either empty or full. It is opaque RGB32, so the rounded corners blend
// into the face colour instead of into transparency.
QImage Progress(bool full) {
  const QSize size(260, 14);
  QImage img(size, QImage::Format_RGB32);
  img.fill(QColor(0xf0, 0xf0, 0xf0));  // the dialog's face colour
  QPainter p(&img);
  Hints(p);
  const QRectF b(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QLinearGradient g(0, 0, 0, size.height());
  if (full) {
    g.setColorAt(0.0, QColor(0x6c, 0xc8, 0xf4));
    g.setColorAt(0.5, kPal.accent);
    g.setColorAt(1.0, kPal.accentDeep);
    p.setPen(QPen(QColor(0x10, 0x4e, 0x86), 1.0));
  } else {
    g.setColorAt(0.0, QColor(0xd9, 0xe1, 0xea));
    g.setColorAt(1.0, QColor(0xf7, 0xf9, 0xfb));
    p.setPen(QPen(QColor(0x9a, 0xab, 0xbd), 1.0));
  }
  p.setBrush(g);
  p.drawRoundedRect(b, 6.5, 6.5);
  if (full) {
    QColor w = Qt::white;
    w.setAlpha(70);
    p.setPen(Qt::NoPen);
    p.setBrush(w);
    // A translucent white strip across the top of the full bar, 4 px high and inset 3 px from each
    // side.
    p.drawRoundedRect(QRectF(3, 2, size.width() - 6.0, 4), 2, 2);
  }
  return img;
}

// A 32 px tray badge. It is ARGB32 and starts transparent because it is saved as PNG, which keeps
// alpha, unlike the 24-bit BMPs.
QImage TrayIcon(bool blink) {
  const int s = 32;
  QImage img(s, s, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  Hints(p);
  const QRectF badge(1.5, 1.5, s - 3.0, s - 3.0);
  QLinearGradient g(0, 0, 0, s);
  g.setColorAt(0.0, blink ? QColor(0x7f, 0xd8, 0xff) : QColor(0x3d, 0xae, 0xec));
  g.setColorAt(1.0, blink ? QColor(0x1e, 0x8c, 0xd8) : QColor(0x12, 0x5a, 0x9c));
  p.setPen(QPen(QColor(0x0c, 0x3a, 0x66), 1.0));
  p.setBrush(g);
  p.drawRoundedRect(badge, 7, 7);
  // A broadcast mark: a dot between two pairs of waves.
  const QPointF c(s / 2.0, s / 2.0 + 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 3.4, 3.4);
  // Two rings of radius 7 and 12. Each draws an 80° arc centred on the right (-40° to 40°) and one
  // centred on the left (140° to 220°). The blinking badge turns the outer pair yellow, while the
  // normal badge fades it to alpha 150.
  for (int i = 0; i < 2; ++i) {
    const qreal r = 7.0 + i * 5.0;
    QColor ink = Qt::white;
    if (blink && i == 1) ink = QColor(0xff, 0xd2, 0x5a);
    if (!blink && i == 1) ink.setAlpha(150);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(arc, -40 * 16, 80 * 16);
    p.drawArc(arc, 140 * 16, 80 * 16);
  }
  return img;
}

}  // namespace

// Creates the folder, including any missing parents, then writes every picture: each dialog for
// Korean first, then English, followed by the progress bar and the tray icons. Preview pairs are
// returned in that same order, and any failed write throws before the function returns.
std::vector<std::pair<QString, QImage>> BuildResources(const QString& dir) {
  if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
  Out out(dir);
  std::vector<std::pair<QString, QImage>> previews;
  for (const Lang& l : {Lang{true, QStringLiteral("ko")}, Lang{false, QStringLiteral("en")}}) {
    previews.emplace_back(QStringLiteral("login_%1").arg(l.tag), Login(out, l));
    previews.emplace_back(QStringLiteral("options_%1").arg(l.tag), Options(out, l));
    previews.emplace_back(QStringLiteral("songlist_%1").arg(l.tag), SongList(out, l));
    previews.emplace_back(QStringLiteral("about_%1").arg(l.tag), About(out, l));
  }
  const QImage empty = Progress(false);
  const QImage full = Progress(true);
  out.Bmp(QStringLiteral("updater_progress_empty.bmp"), empty);
  out.Bmp(QStringLiteral("updater_progress_full.bmp"), full);
  QImage bar = empty;
  // The temporary painter ends with the statement. It covers the first 156 of 260 px (60%) of the
  // empty bar with the full one.
  QPainter(&bar).drawImage(QPoint(0, 0), full.copy(0, 0, full.width() * 6 / 10, full.height()));
  previews.emplace_back(QStringLiteral("updater_progress (60%)"), bar);
  const QImage normal = TrayIcon(false);
  const QImage blink = TrayIcon(true);
  out.Png(QStringLiteral("tray_normal.png"), normal);
  out.Png(QStringLiteral("tray_blink.png"), blink);
  previews.emplace_back(QStringLiteral("tray_normal"), normal);
  previews.emplace_back(QStringLiteral("tray_blink"), blink);
  return previews;
}

}  // namespace skingen
