/*
 * Builds the frameless about window from AboutLogic's lines and sends keys and presses back to the
 * logic. Each line is measured once in the constructor with its style's font. The result is both
 * the box it is painted into and the area that presses and pointer moves are tested against. The
 * logic ends the dialog through Finish.
 */
#include "windows/AboutDialog.h"

#include "skin/Region.h"
#include "windows/DialogPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace brio {
namespace {

constexpr QSize kFallbackSize(340, 210);

// One font both measures and paints a line, so the box matches the drawn text: 12 pixels for
// heading, plain and muted lines (bold for the heading), 9 for links and the separator.
QFont FontFor(AboutLine::Style style) {
  QFont font;
  switch (style) {
    case AboutLine::Style::Heading:
      font.setPixelSize(12);
      font.setBold(true);
      break;
    case AboutLine::Style::Plain:
    case AboutLine::Style::Muted: font.setPixelSize(12); break;
    case AboutLine::Style::Link:
    case AboutLine::Style::Separator: font.setPixelSize(9); break;
  }
  return font;
}

QRect WorkAreaOf(const QWidget* owner) {
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

AboutDialog::AboutDialog(Setup setup, QWidget* owner) : QDialog(owner, Qt::Window | Qt::FramelessWindowHint) {
  // Closing does not delete the window, so it stays usable after exec returns.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Read here because setup.parts is moved into the logic below.
  const bool korean = setup.parts.korean;
  setWindowTitle(QString::fromUtf8(korean ? "브리오 정보" : "About Brio"));
  background_ = QPixmap(QString::fromStdString((setup.resourceDir / (korean ? "about_ko_bg.bmp" : "about_en_bg.bmp")).string()));
  // Without its picture the dialog still works, unshaped.
  ShapeWindowToPicture(*this, background_, kFallbackSize);
  // Centring reads size(), so it comes after the shaping.
  move(CentreOnWorkArea(setup.workArea.value_or(WorkAreaOf(owner)), size()));
  setMouseTracking(true);

  logic_ = std::make_unique<AboutLogic>(*this, std::move(setup.parts));
  for (AboutLine& line : logic_->Lines()) {
    const QFontMetrics metrics(FontFor(line.style));
    const QString text = QString::fromStdString(line.text);
    // The box starts at the line's left edge and top, and is the text's advance wide and the
    // font's height tall.
    const QRect box(line.x, line.y, metrics.horizontalAdvance(text), metrics.height());
    lines_.push_back({std::move(line), box});
  }
}

AboutDialog::~AboutDialog() = default;

QRect AboutDialog::LineRect(int id) const {
  for (const Drawn& drawn : lines_) {
    if (drawn.line.id == id) return drawn.box;
  }
  return {};
}

void AboutDialog::Finish() { done(QDialog::Accepted); }

int AboutDialog::LinkAt(const QPoint& point) const {
  for (const Drawn& drawn : lines_) {
    // Only link lines answer. The separator and the text lines fall through to 0, which no line id
    // uses.
    if (drawn.line.style == AboutLine::Style::Link && drawn.box.contains(point)) return drawn.line.id;
  }
  return 0;
}

void AboutDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), palette().window());
  } else {
    painter.drawPixmap(0, 0, background_);
  }
  for (const Drawn& drawn : lines_) {
    painter.setFont(FontFor(drawn.line.style));
    // QColor::fromRgb ignores the alpha byte, so the 0xRRGGBB values give opaque colours.
    painter.setPen(QColor::fromRgb(AboutColour(drawn.line.style)));
    painter.drawText(drawn.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(drawn.line.text));
  }
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  // Keys held with Ctrl, Alt or Meta skip the logic. Shift and the keypad flag are not in the
  // mask, so keypad digits reach Key.
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
      logic_->Key(event->key())) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc closes
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  event->accept();
  // A left press is always taken here: Command on a link, BackgroundPressed anywhere else, which
  // ends the dialog.
  if (const int link = LinkAt(event->position().toPoint())) {
    logic_->Command(link);
  } else {
    logic_->BackgroundPressed();
  }
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event) {
  // Mouse tracking, set in the constructor, delivers moves without a button held, so the hand
  // shows on hover.
  setCursor(LinkAt(event->position().toPoint()) != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QDialog::mouseMoveEvent(event);
}

}  // namespace brio
