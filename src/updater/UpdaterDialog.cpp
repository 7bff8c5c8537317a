/*
 * Shows the updater's window for UpdaterLogic through the UpdaterView calls: a status label, a
 * button whose clicks and the window's close go to onButton, and a progress bar drawn from two
 * pictures. Run lets the logic's set-up run before the modal loop. Close and Exit record the end
 * in closed_, and a set-up that already closed the dialog skips exec. Status and progress are
 * repainted at once because the download runs inside a timer handler without returning to the
 * event loop.
 */
#include "updater/UpdaterDialog.h"

#include "updater/ProgressPaint.h"
#include "updater/UpdaterIds.h"
#include "updater/UpdaterLogic.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace brio::updater {

namespace {

constexpr int kDialogWidth = 320;
constexpr int kDialogHeight = 110;

// Passes the explicit length, so a text with embedded zero bytes is converted whole.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

BitmapProgressBar::BitmapProgressBar(QPixmap empty, QPixmap full, QWidget* parent)
    : QWidget(parent), empty_(std::move(empty)), full_(std::move(full)) {
  setObjectName(QString::number(kProgressId));
  setFixedSize(empty_.size());
  // The default range is the picture's width, so until SetRange is called a position counts
  // pixels.
  SetRange(0, empty_.width());
}

void BitmapProgressBar::SetRange(long long minimum, long long maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  update();
}

void BitmapProgressBar::SetPosition(long long position) {
  position_ = position;
  // repaint paints now rather than queueing, since the download loop does not go back to the event
  // loop between blocks.
  repaint();  // the download keeps the event loop busy
}

void BitmapProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, empty_);
  // Example: position 50 in the range (0, 200) on a 260-pixel picture fills 50 * 260 / 200 = 65
  // pixels; a narrower full picture is cut to its own width.
  const long long filled = FilledWidth(position_, minimum_, maximum_, empty_.width());
  if (filled > 0)
    painter.drawPixmap(0, 0, full_, 0, 0, static_cast<int>(std::min<long long>(filled, full_.width())),
                       full_.height());
}

UpdaterDialog::UpdaterDialog(std::filesystem::path resourceDir, QWidget* parent)
    : QDialog(parent), resourceDir_(std::move(resourceDir)) {
  setObjectName(QString::number(kDialogId));
  setWindowTitle(QStringLiteral("Brio v3 Upgrader"));
  setFixedSize(kDialogWidth, kDialogHeight);
  status_ = new QLabel(QString::fromUtf8(kStatusUpgrading), this);
  status_->setObjectName(QString::number(kStatusId));
  status_->setGeometry(kBarX, 6, kDialogWidth - 2 * kBarX, kBarY - 8);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  button_ = new QPushButton(QString::fromUtf8(kButtonCancel), this);
  button_->setObjectName(QString::number(kButtonId));
  button_->setGeometry(kDialogWidth - kBarX - 80, kDialogHeight - 36, 80, 26);
  connect(button_, &QPushButton::clicked, this, [this] {
    if (onButton) onButton();
  });
}

UpdaterDialog::~UpdaterDialog() = default;

int UpdaterDialog::Run(const std::function<void()>& setUp) {
  setUp();
  // When set-up already called Close or Exit, the modal loop is skipped and the recorded code is
  // returned directly.
  if (!closed_) exec();
  return exitCode_;
}

void UpdaterDialog::SetUpVisuals() {
  const QIcon icon(PathText(resourceDir_ / kIconPicture));
  setWindowIcon(icon);
  // A picture that does not load leaves the bar empty but in its place.
  QPixmap empty(PathText(resourceDir_ / kBarEmptyPicture));
  QPixmap full(PathText(resourceDir_ / kBarFullPicture));
  // A missing empty picture is replaced by a transparent 260 by 14 one, which still sizes the bar
  // and gives it the range (0, 260).
  if (empty.isNull()) {
    empty = QPixmap(260, 14);
    empty.fill(Qt::transparent);
  }
  bar_ = new BitmapProgressBar(empty, full, this);
  bar_->move(kBarX, kBarY);
  bar_->show();
}

void UpdaterDialog::SetStatus(const std::string& text) {
  status_->setText(FromUtf8(text));
  status_->repaint();
}

void UpdaterDialog::SetProgressRange(long long minimum, long long maximum) {
  if (bar_) bar_->SetRange(minimum, maximum);
}

void UpdaterDialog::SetProgress(long long position) {
  if (bar_) bar_->SetPosition(position);
}

void UpdaterDialog::SetButtonText(const std::string& text) { button_->setText(FromUtf8(text)); }

void UpdaterDialog::EnableButton(bool enabled) { button_->setEnabled(enabled); }

void UpdaterDialog::Close() {
  closed_ = true;
  // Inside exec this ends the modal loop, and Run then returns exitCode_.
  done(QDialog::Accepted);
}

void UpdaterDialog::Exit(int code) {
  exitCode_ = code;
  Close();
}

void UpdaterDialog::reject() {
  // The window's close and Escape act as button 2, unless it is disabled.
  if (closed_) {
    QDialog::reject();
    return;
  }
  // While the button is disabled, as during the download, closing and Escape do nothing; once
  // closed_ is set, the ordinary reject goes through.
  if (button_->isEnabled() && onButton) onButton();
}

}  // namespace brio::updater
