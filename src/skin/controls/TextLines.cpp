/*
 * Qt widgets that draw the skin's texts over a copy of their parent's pixels. TextLineWidget owns
 * a timer host and a TextLineLogic, which calls back through the widget's Repaint and
 * PointerInside. The widget renders the text once into an image at the drawing scale and, on each
 * update, paints that image at the logic's x. TickerLine and TitleLine differ in whether the logic
 * gets an owner and in how they keep the font. MessageEdit and LinkLabel paint the same kind of
 * parent copy under a text edit and under a clickable label whose hover colour comes from
 * LinkLabelLogic.
 */
#include "skin/controls/TextLines.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace brio::skin {
namespace {

// The font a skin names: height in pixels (the sign only says whether the
// cell or the characters are meant), weight 100..900 as the skin gives it.
QFont SkinFont(const std::string& face, int height, int weight) {
  QFont font(QString::fromStdString(face));
  // Height 0 gives the 12-pixel default; -14 and 14 both give 14 pixels.
  font.setPixelSize(height != 0 ? std::abs(height) : 12);
  // A positive weight is clamped to 1..1000 and used as a QFont weight number; zero or negative
  // gives Normal.
  font.setWeight(weight > 0 ? static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)) : QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

// Drops the alpha byte, leaving 0xRRGGBB.
unsigned Rgb(const QColor& c) { return static_cast<unsigned>(c.rgb()) & 0xFFFFFFu; }

// The parent's own pixels under `control` (the parent's drawing, without any
// of its child controls), or a null pixmap when there is no parent.
QPixmap CopyParentBackground(const QWidget& control) {
  QWidget* parent = control.parentWidget();
  if (!parent || control.size().isEmpty()) return {};
  QPixmap copy(control.size());
  copy.fill(Qt::transparent);
  // Only DrawWindowBackground is passed, without DrawChildren, so controls over the same area stay
  // out of the copy. The region is the control's rectangle in parent coordinates, rendered at the
  // copy's origin.
  parent->render(&copy, QPoint(), QRegion(control.geometry()), QWidget::DrawWindowBackground);
  return copy;
}

bool PointerOn(const QWidget& widget) {
  // True only when this widget itself is topmost under the cursor; a child or another window
  // covering that point counts as outside.
  return widget.isVisible() && QApplication::widgetAt(QCursor::pos()) == &widget;
}

}  // namespace

// Text lines.

TextLineWidget::TextLineWidget(OwnerMessages* owner, QWidget* parent)
    : QWidget(parent), logic_(timers_, *this, owner) {}

TextLineWidget::~TextLineWidget() = default;

void TextLineWidget::SetColor(const QColor& color) {
  color_ = color;
  Render();
  update();
}

void TextLineWidget::RefreshBackground() {
  background_ = QPixmap();
  // Clearing the opaque flag lets the parent draw under the line again, so the parent update below
  // gives fresh pixels for the next copy.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  if (QWidget* parent = parentWidget()) parent->update(geometry());
  update();
}

void TextLineWidget::SetScale(int scale) {
  // Skin position and size are recovered with the old scale before it changes: pos (10,4) and size
  // 100x20 at scale 1 become (20,8) and 200x40 at scale 2. The scale is held to 1 or 2, and the
  // text is rendered again at it.
  const QPoint skinPos = pos() / scale_;
  const QSize skinSize = size() / scale_;
  scale_ = std::clamp(scale, 1, 2);
  Render();
  setGeometry(QRect(skinPos * scale_, skinSize * scale_));
}

void TextLineWidget::Place(int left, int top, int width, int height) {
  // Negative sizes become 0; the logic works in skin pixels, so it gets the unscaled width.
  setGeometry(left * scale_, top * scale_, std::max(width, 0) * scale_, std::max(height, 0) * scale_);
  // A hidden widget hears of its new size only when shown; the line needs it now.
  logic_.SetClientWidth(std::max(width, 0));
}

void TextLineWidget::StoreFont(const std::string& face, int height, int weight) {
  font_ = SkinFont(face, height, weight);
}

void TextLineWidget::StoreText(const std::string& utf8) { text_ = QString::fromStdString(utf8); }

int TextLineWidget::Measure() {
  Render();
  // The advance is in unscaled skin pixels, the units of the logic's x, while the rendered image
  // is scale times larger.
  return QFontMetrics(font_).horizontalAdvance(text_);
}

void TextLineWidget::Render() {
  // An empty text leaves a null image, which paintEvent skips.
  if (text_.isEmpty()) {
    rendered_ = QImage();
    return;
  }
  const QFontMetrics metrics(font_);
  // Width and height stay at least 1, so a text with zero advance still gets an image. The
  // painter's scale enlarges the glyphs, with the baseline at the ascent.
  const QSize size(std::max(metrics.horizontalAdvance(text_), 1), std::max(metrics.height(), 1));
  rendered_ = QImage(size * scale_, QImage::Format_ARGB32_Premultiplied);
  rendered_.fill(Qt::transparent);
  QPainter painter(&rendered_);
  painter.scale(scale_, scale_);
  painter.setFont(font_);
  painter.setPen(color_);
  painter.drawText(QPoint(0, metrics.ascent()), text_);
}

void TextLineWidget::paintEvent(QPaintEvent*) {
  if (background_.isNull()) {
    background_ = CopyParentBackground(*this);
    // With a copy the line paints every pixel itself; the parent need not
    // draw under it on every step.
    setAttribute(Qt::WA_OpaquePaintEvent, !background_.isNull());
  }
  QPainter painter(this);
  if (!background_.isNull()) painter.drawPixmap(0, 0, background_);
  // Text is drawn only while the logic has positioned it; x is in skin pixels, so it is multiplied
  // by the scale, and the image always starts at the top.
  if (logic_.DrawsText() && !rendered_.isNull()) painter.drawImage(QPoint(logic_.X() * scale_, 0), rendered_);
}

void TextLineWidget::resizeEvent(QResizeEvent* event) {
  // A resize changes what lies under the control, so the copy is dropped and the parent paints
  // beneath it until a later paint takes a new one.
  logic_.SetClientWidth(width() / scale_);
  background_ = QPixmap();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  QWidget::resizeEvent(event);
}

// Both erase modes only schedule an update; paintEvent redraws everything from the copy.
void TextLineWidget::Repaint(bool) { update(); }

bool TextLineWidget::PointerInside() const { return PointerOn(*this); }

TickerLine::TickerLine(OwnerMessages& owner, QWidget* parent) : TextLineWidget(&owner, parent) {
  // Stores the default face, height and weight, so the line has a font before any SetFont.
  StoreFont(face_, height_, weight_);
}

void TickerLine::SetText(const std::string& utf8, int fontHeight, int moveDelay, int moveStep) {
  // A new text changes only the height, keeping face and weight; the logic's SetText clears the
  // position, so the next start begins afresh.
  StoreText(utf8);
  height_ = fontHeight;
  StoreFont(face_, height_, weight_);
  logic().SetText(utf8.empty(), Measure(), moveDelay, moveStep);
  update();
}

void TickerLine::SetFont(int fontHeight, int moveDelay, int moveStep, const std::string& face, int weight) {
  height_ = fontHeight;
  face_ = face;
  weight_ = weight;
  StoreFont(face_, height_, weight_);
  // SetMotion keeps the position, so a font change in mid-pass continues from the same x with the
  // new width.
  logic().SetMotion(Measure(), moveDelay, moveStep);
  update();
}

// Without an owner the logic restarts its passes itself.
TitleLine::TitleLine(QWidget* parent) : TextLineWidget(nullptr, parent) {}

void TitleLine::SetText(const std::string& utf8, int fontHeight, int moveDelay, int moveStep,
                        const std::string& face, int weight) {
  StoreText(utf8);
  StoreFont(face, fontHeight, weight);
  logic().SetText(utf8.empty(), Measure(), moveDelay, moveStep);
  update();
}

// Message box.

MessageEdit::MessageEdit(const UiFlags* flags, QWidget* parent)
    : QPlainTextEdit(parent), flags_(flags), tooltip_(this) {
  setFrameStyle(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  QPalette p = palette();
  // The transparent base colour, with auto-fill off, keeps the pixels drawn from the copy visible
  // under the text.
  p.setColor(QPalette::Base, Qt::transparent);
  setPalette(p);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // A text change only repaints the viewport; the background copy is reused.
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { Follow(); });
}

// Hides the tooltip while the edit still exists.
MessageEdit::~MessageEdit() { tooltip_.Hide(); }

void MessageEdit::SetTextColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Text, color);
  setPalette(p);
  Follow();
}

void MessageEdit::RefreshBackground() {
  // Only marks the copy; the next paint takes it again.
  stale_ = true;
  viewport()->update();
}

void MessageEdit::SetText(const std::string& utf8) {
  setPlainText(QString::fromStdString(utf8));
  Follow();
}

std::string MessageEdit::Text() const { return toPlainText().toStdString(); }

void MessageEdit::focusInEvent(QFocusEvent* event) {
  const std::string before = Text();
  const std::string after = text_box::OnFocusIn(before);
  // setPlainText runs only when the helper changed the text, so the user's own text is left alone.
  if (after != before) SetText(after);
  QPlainTextEdit::focusInEvent(event);
}

void MessageEdit::focusOutEvent(QFocusEvent* event) {
  const std::string before = Text();
  const std::string after = text_box::OnFocusOut(before);
  if (after != before) SetText(after);
  QPlainTextEdit::focusOutEvent(event);
}

void MessageEdit::mouseMoveEvent(QMouseEvent* event) {
  // Mouse positions reach the tooltip only while no modal dialog is reported; with null flags they
  // always do.
  if (!(flags_ && flags_->ModalDialogShown())) {
    const QPoint p = event->position().toPoint();
    tooltip_.Relay(p.x(), p.y());
  }
  QPlainTextEdit::mouseMoveEvent(event);
}

void MessageEdit::keyPressEvent(QKeyEvent* event) {
  QPlainTextEdit::keyPressEvent(event);
  // Repaints after each key, even keys that change no text.
  Follow();
}

void MessageEdit::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  Follow();
}

void MessageEdit::paintEvent(QPaintEvent* event) {
  if (stale_ || background_.isNull()) {
    background_ = CopyParentBackground(*this);
    stale_ = false;
  }
  if (!background_.isNull()) {
    QPainter painter(viewport());
    // The copy covers the whole widget while the viewport sits inside it, so it is shifted back by
    // the viewport's offset to line up. This runs before the base class draws the text over it.
    painter.drawPixmap(-viewport()->pos(), background_);
  }
  QPlainTextEdit::paintEvent(event);
}

void MessageEdit::Follow() { viewport()->update(); }

// Link label.

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent), logic_(timers_, *this) { setMouseTracking(true); }

LinkLabel::~LinkLabel() = default;

void LinkLabel::SetText(const std::string& utf8, const QColor& color) {
  text_ = QString::fromStdString(utf8);
  // A new text also resets the current colour to the normal one, ending any hover colour.
  logic_.SetColor(Rgb(color));
  QFont font(QStringLiteral("arial"));
  font.setPointSize(9);
  // The width is measured in the same arial 9 pt font that paintEvent draws with.
  resize(QFontMetrics(font).horizontalAdvance(text_), height());
  update();
}

void LinkLabel::SetHoverColor(const QColor& color, bool enabled) { logic_.SetHoverColor(Rgb(color), enabled); }

QColor LinkLabel::CurrentColor() const { return QColor::fromRgb(logic_.CurrentColor()); }

void LinkLabel::paintEvent(QPaintEvent*) {
  // The copy is taken on the first paint that finds a parent and is kept after that.
  if (background_.isNull()) background_ = CopyParentBackground(*this);
  QPainter painter(this);
  if (!background_.isNull()) painter.drawPixmap(0, 0, background_);
  QFont font(QStringLiteral("arial"));
  font.setPointSize(9);
  painter.setFont(font);
  painter.setPen(CurrentColor());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text_);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
  logic_.MouseMove();
  QWidget::mouseMoveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Clicked fires only for a left-button release inside the label, so releasing after dragging off
  // it emits nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT Clicked();
  QWidget::mouseReleaseEvent(event);
}

void LinkLabel::Repaint(bool) { update(); }

bool LinkLabel::PointerInside() const { return PointerOn(*this); }

}  // namespace brio::skin
