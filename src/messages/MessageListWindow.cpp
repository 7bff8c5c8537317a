/*
 * Builds the message list window: a close button and a page view, placed from the skin's
 * "Msg_List" section, with an input gate in front. Open places the window once and loads the list.
 * ListOpening allows for the message window's height and may ask for the main window to move.
 * Refresh parks the page below the window and navigates; loadFinished brings the page back to
 * pageRect_. The docking place depends on the main window and, through the compose callback, on
 * the message window's frame. docked_ and chained_ decide whether FollowMain and drags snap the
 * window there.
 */
#include "messages/MessageListWindow.h"

#include "messages/ComposeLogic.h"
#include "skin/IniFile.h"
#include "skin/Region.h"
#include "skin/controls/SkinButton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace brio::messages {

namespace {

constexpr char kSection[] = "Msg_List";
constexpr int kFallbackWidth = 440, kFallbackHeight = 240;

// A zero or negative size means the skin gives the page no place, so the page is hidden.
bool Usable(const QRect& r) { return r.width() > 0 && r.height() > 0; }

}  // namespace

MessageListWindow::MessageListWindow(Parts parts)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      host_(parts.host),
      servers_(std::move(parts.servers)),
      compose_(std::move(parts.compose)),
      closed_(std::move(parts.closed)) {
  setWindowTitle(QString::fromUtf8(kListCaption));
  close_ = new skin::SkinButton(kCloseButton, *this, nullptr, this);
  close_->setCursor(Qt::PointingHandCursor);

  list_ = new web::PageView(parts.web, this);
  // Links the list opens in new windows load nothing here: the system
  // browser shows them through the select page.
  list_->SetNewWindowHandler(
      [this](const QUrl& url) { host_.OpenMemberPage(url.toString(QUrl::FullyEncoded).toStdString()); });
  // After a failed load the page stays parked out of sight.
  connect(list_, &QWebEngineView::loadFinished, this, [this](bool ok) {
    if (ok && Usable(pageRect_)) list_->setGeometry(pageRect_);
  });
  ApplySkin(parts.skin);
  gate_ = std::make_unique<InputGate>(*this, [this](QObject* receiver, QEvent* event) {
    return FilterInput(receiver, event);
  });
}

MessageListWindow::~MessageListWindow() = default;

void MessageListWindow::ApplySkin(const MessageSkin& skin) {
  skin_ = skin;
  const IniFile ini = LoadSkinIni(skin_);
  adjust_ = ReadAdjust(ini, kSection);
  pageRect_ = ReadRect(ini, kSection, "Explorer");
  background_ = LoadSkinPicture(skin_, "Msg_List_bg.bmp");
  ShapeWindowToPicture(*this, background_, {kFallbackWidth, kFallbackHeight});
  const QRect closeAt = ReadRect(ini, kSection, "Close");
  const QPixmap picture = LoadSkinPicture(skin_, "MsgList_close_N.bmp");
  close_->SetBitmaps(picture, picture, picture, closeAt.x(), closeAt.y(), 1, false, true);
  close_->SetTooltipText(skin_.korean ? "닫기" : "Close");
  close_->show();
  if (!Usable(pageRect_)) {
    list_->hide();
  } else if (list_->Address().empty() || list_->y() >= height()) {
    Park();
  } else {
    list_->setGeometry(pageRect_);
  }
  FollowMain();
  update();
}

QRect MessageListWindow::WorkArea() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Below the visible part of the window until the page has loaded.
void MessageListWindow::Park() {
  // y = height() puts the page's top edge on the window's bottom edge; without a usable place
  // nothing moves.
  if (Usable(pageRect_)) list_->setGeometry(pageRect_.x(), height(), pageRect_.width(), pageRect_.height());
}

std::optional<QPoint> MessageListWindow::DockingPlace() const {
  // With no compose callback, or no message window, the place is computed without a rectangle and
  // with a zero offset. ListDockingPlace may then give no place at all.
  const std::optional<ComposeFrame> compose = compose_ ? compose_() : std::nullopt;
  return ListDockingPlace(host_.SmallLayout(), host_.MainWindowRect(), size(), adjust_,
                          compose ? std::optional<QRect>(compose->rect) : std::nullopt,
                          compose ? compose->skinOffset : QPoint());
}

void MessageListWindow::Open() {
  if (!opened_) {
    opened_ = true;
    const std::optional<ComposeFrame> compose = compose_ ? compose_() : std::nullopt;
    const Opening opening = ListOpening(host_.SmallLayout(), host_.MainWindowRect(), size(), adjust_,
                                        compose ? compose->rect.height() : 0, WorkArea());
    if (opening.mainMove) host_.MoveMainWindow(*opening.mainMove);
    move(opening.position);
    // A freshly opened window counts both as docked and as part of the chain under the message
    // window.
    docked_ = chained_ = true;
    Refresh();
  }
  show();
  raise();
  activateWindow();
}

void MessageListWindow::Refresh() {
  Park();
  // The board comes from the programme on air at this moment, so each Refresh follows programme
  // changes.
  list_->Navigate(ListAddress(servers_.board, servers_.content, BoardName(host_.ProgrammeKeyNow())));
}

void MessageListWindow::FollowMain() {
  if (!opened_ || !docked_) return;
  // When no docking place can be computed, the window stays where it is.
  if (const std::optional<QPoint> place = DockingPlace()) move(*place);
}

void MessageListWindow::Command(int controlId) {
  if (controlId == kCloseButton) Close();
}

void MessageListWindow::Close() {
  hide();
  if (closed_) closed_();
}

bool MessageListWindow::FilterInput(QObject*, QEvent* event) {
  if (!InputGate::IsInput(*event)) return false;
  // The receiver is not needed: the gate passes only events meant for this window or its children.
  if (host_.ChannelPopupOpen()) {
    // A click on the window closes the pop-up; nothing else gets through.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      host_.CloseChannelPopup();
    // Every input event is swallowed while the pop-up is open; only a left-button release also
    // closes the pop-up.
    return true;
  }
  // While the menu dialog is open, all input to this window is swallowed.
  if (host_.MenuDialogOpen()) return true;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Close();
    return true;
  }
  return false;
}

void MessageListWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), QColor(0x1d, 0x33, 0x4a));
  } else {
    painter.drawPixmap(0, 0, background_);
  }
}

void MessageListWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QWidget::mousePressEvent(event);
}

// Dragged near its docking place the window docks again; docked under a
// docked message window (or in the chain) its bottom edge does not snap to
// the work area's.
void MessageListWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    const std::optional<ComposeFrame> compose = compose_ ? compose_() : std::nullopt;
    const bool underDockedCompose = docked_ && compose && compose->docked;
    const Moved moved = MovedTo(event->globalPosition().toPoint() - dragOffset_, size(), DockingPlace(), WorkArea(),
                                !(underDockedCompose || chained_));
    docked_ = chained_ = moved.docked;
    move(moved.position);
  }
  QWidget::mouseMoveEvent(event);
}

}  // namespace brio::messages
