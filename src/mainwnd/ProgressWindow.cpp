/*
 * Shows a small frameless, always-on-top panel with a bold title, a step text and a thin 0..100
 * bar, centred on the primary screen. SetStep moves it along, and Percent and Text read back what
 * the bar and label hold. The constructor builds the layout. paintEvent draws the blue gradient
 * and outline that the white labels are set against.
 */
#include "mainwnd/ProgressWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace brio {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bar_(new QProgressBar(this)),
      text_(new QLabel(QStringLiteral("Please wait ..."), this)) {
  setWindowTitle(QStringLiteral("Brio"));
  // Set explicitly to false, so showing the window may activate it.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  auto* title = new QLabel(QStringLiteral("Brio"), this);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  title->setFont(titleFont);
  const QString white = QStringLiteral("color: #ffffff;");
  title->setStyleSheet(white);
  text_->setStyleSheet(white);
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(10);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 14);
  layout->setSpacing(6);
  layout->addWidget(title);
  layout->addWidget(text_);
  layout->addWidget(bar_);
  // The size is fixed before centring because rect() below must already be 300 x 96 for the centre
  // offset to come out right.
  setFixedSize(300, 96);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void ProgressWindow::SetStep(int percent, const QString& text) {
  // QProgressBar ignores a value outside 0..100, so the bar stays where it was while the text
  // still changes.
  bar_->setValue(percent);
  text_->setText(text);
}

int ProgressWindow::Percent() const { return bar_->value(); }
QString ProgressWindow::Text() const { return text_->text(); }

void ProgressWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
  gradient.setColorAt(0, QColor(0x2b, 0x4f, 0x8a));
  gradient.setColorAt(1, QColor(0x12, 0x24, 0x44));
  painter.fillRect(rect(), gradient);
  painter.setPen(QColor(0x6f, 0x8f, 0xc0));
  // The rectangle is shrunk by one pixel at the right and bottom so that the outline falls inside
  // the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace brio
