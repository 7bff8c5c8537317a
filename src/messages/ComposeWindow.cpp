/*
 * Builds the skinned message window and ties it to ComposeLogic. The window serves as the logic's
 * ComposeView for the edit and as the ButtonOwner for its three buttons, and it hands the logic
 * its own timers. The constructor creates the children first, then the logic, then applies the
 * skin, which places them from the "Msg" section. The input gate comes last. Every input event for
 * the window or its children goes through FilterInput; edit input ends in ComposeLogic::Discard.
 * Open places the window and sets it up once, and docked_ decides whether FollowMain keeps it
 * under the main window.
 */
#include "messages/ComposeWindow.h"

#include "skin/IniFile.h"
#include "skin/Region.h"
#include "skin/controls/SkinButton.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

namespace brio::messages {

namespace {

constexpr char kSection[] = "Msg";
// Without its picture the window keeps a size its parts fit in.
constexpr int kFallbackWidth = 440, kFallbackHeight = 150;

// A skin colour component: its low 8 bits (a missing -1 gives 255).
int Component(int value) { return value & 0xFF; }

// A zero or negative size means the skin gives the part no place: the part is hidden, or its
// geometry is left as it is.
bool Usable(const QRect& r) { return r.width() > 0 && r.height() > 0; }

}  // namespace

ComposeWindow::ComposeWindow(Parts parts)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      host_(parts.host),
      goBbs_(std::move(parts.goBbs)),
      closed_(std::move(parts.closed)) {
  setWindowTitle(QString::fromUtf8(kComposeCaption));

  // A child of the window, so Qt deletes it with the window; with both scroll bars off, the text
  // wraps at the edit's width.
  edit_ = new QPlainTextEdit(this);
  edit_->setFrameShape(QFrame::NoFrame);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // With no context menu and no drops, text enters only through keys and the input method, and
  // FilterEdit sees both. Tab moves the focus instead of inserting a tab.
  edit_->setContextMenuPolicy(Qt::NoContextMenu);
  edit_->setAcceptDrops(false);
  edit_->setTabChangesFocus(true);
  edit_->setToolTip(QStringLiteral("사연 쓰기"));
  // Fires for typed text and for SetText alike, so every change is cut back to kMaxMessageChars.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] { LimitText(); });

  // Each button reports its id back through Command on this window.
  close_ = new skin::SkinButton(kCloseButton, *this, nullptr, this);
  send_ = new skin::SkinButton(kSendButton, *this, nullptr, this);
  goBbsButton_ = new skin::SkinButton(kGoBbsButton, *this, nullptr, this);
  for (skin::SkinButton* button : {close_, send_, goBbsButton_}) button->setCursor(Qt::PointingHandCursor);

  board_ = new web::PageView(parts.web, this);
  // The image board opens a picture as a new window: its address is the
  // message's picture, and the board stays where it is.
  board_->SetNewWindowHandler([this](const QUrl& url) {
    // Resetting to boardRect_ also brings a board that is still parked below the window into
    // sight.
    if (Usable(boardRect_)) board_->setGeometry(boardRect_);
    // The fully encoded address is what ComposeLogic later checks against the content server when
    // it sends.
    logic_->PictureChosen(url.toString(QUrl::FullyEncoded).toStdString());
  });
  // Only a successful load moves the board to its skin place; after a failed load it stays parked
  // out of sight.
  connect(board_, &QWebEngineView::loadFinished, this, [this](bool ok) {
    if (ok && Usable(boardRect_)) board_->setGeometry(boardRect_);
  });

  // The logic gets this window as its ComposeView and timers_ for the confirmation timer. It is
  // created before ApplySkin, so the skin is applied only after logic_ exists.
  logic_ = std::make_unique<ComposeLogic>(ComposeLogic::Parts{*this, host_, parts.transport, std::move(parts.servers),
                                                              parts.boxes, timers_, std::move(parts.sent)});
  // The gate comes last, so no filtered event can reach FilterEdit before logic_ exists.
  ApplySkin(parts.skin);
  gate_ = std::make_unique<InputGate>(*this, [this](QObject* receiver, QEvent* event) {
    return FilterInput(receiver, event);
  });
}

// Members are destroyed in reverse order of declaration. gate_ goes first, so no event is filtered
// into a logic that is gone, and logic_ goes before the timers_ it was given.
ComposeWindow::~ComposeWindow() = default;

void ComposeWindow::ApplySkin(const MessageSkin& skin) {
  skin_ = skin;
  const IniFile ini = LoadSkinIni(skin_);
  // adjust_ holds both the normal offsets (x, y) and the small-layout offsets (sx, sy). SkinOffset
  // and the placement calls pick between them.
  adjust_ = ReadAdjust(ini, kSection);
  editRect_ = ReadRect(ini, kSection, "Msg");
  boardRect_ = ReadRect(ini, kSection, "Explorer");

  background_ = LoadSkinPicture(skin_, "Msg_bg.bmp");
  // Without the picture, the window keeps 440×150 so its parts still fit.
  ShapeWindowToPicture(*this, background_, {kFallbackWidth, kFallbackHeight});

  const QRect closeAt = ReadRect(ini, kSection, "Close");
  const QPixmap closePicture = LoadSkinPicture(skin_, "Msg_close_N.bmp");
  close_->SetBitmaps(closePicture, closePicture, closePicture, closeAt.x(), closeAt.y(), 1, false, true);
  close_->SetTooltipText(skin_.korean ? "닫기" : "Close");
  const QRect sendAt = ReadRect(ini, kSection, "Send");
  const QPixmap sendN = LoadSkinPicture(skin_, "Msg_send_N.bmp"), sendP = LoadSkinPicture(skin_, "Msg_send_P.bmp");
  send_->SetBitmaps(sendN, sendP, sendP, sendAt.x(), sendAt.y(), 1, false, true);
  send_->SetTooltipText(skin_.korean ? "사연 보내기" : "Send");
  const QRect bbsAt = ReadRect(ini, kSection, "GoBBS");
  const QPixmap bbsN = LoadSkinPicture(skin_, "Msg_GoBBS_N.bmp"), bbsP = LoadSkinPicture(skin_, "Msg_GoBBS_P.bmp");
  goBbsButton_->SetBitmaps(bbsN, bbsP, bbsP, bbsAt.x(), bbsAt.y(), 1, false, true);
  goBbsButton_->SetTooltipText(skin_.korean ? "최근 사연 보기" : "Brio BBS");
  for (skin::SkinButton* button : {close_, send_, goBbsButton_}) button->show();

  // The edit's text colour is the main window's "TextColor" of the skin.
  const QColor text(Component(ini.Int("Main", "TextColor_R", -1)), Component(ini.Int("Main", "TextColor_G", -1)),
                    Component(ini.Int("Main", "TextColor_B", -1)));
  edit_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; color: %1; }")
                           .arg(text.name()));
  if (Usable(editRect_)) {
    edit_->setGeometry(editRect_);
    edit_->show();
  } else {
    edit_->hide();
  }

  // The image board waits below the visible part until it has loaded.
  if (!Usable(boardRect_)) {
    board_->hide();
  } else if (board_->Address().empty() || board_->y() >= height()) {
    board_->setGeometry(boardRect_.x(), height(), boardRect_.width(), boardRect_.height());
  } else {
    board_->setGeometry(boardRect_);
  }
  // A new skin can change the size or the offsets, so a docked window is placed again.
  FollowMain();
  update();
}

QRect ComposeWindow::WorkArea() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // Falls back to the primary screen, and to 1024×768 when there is no screen at all.
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QPoint ComposeWindow::SkinOffset() const {
  return host_.SmallLayout() ? QPoint(adjust_.sx, adjust_.sy) : QPoint(adjust_.x, adjust_.y);
}

// The guard makes the placement, the navigation and SetUp run only on the first call.
// ComposeOpening may also ask for the main window to move (mainMove), for example to make room;
// that move happens before this window moves.
void ComposeWindow::Open() {
  if (!opened_) {
    opened_ = true;
    const Opening opening = ComposeOpening(host_.SmallLayout(), host_.MainWindowRect(), size(), adjust_, WorkArea());
    if (opening.mainMove) host_.MoveMainWindow(*opening.mainMove);
    move(opening.position);
    docked_ = true;
    board_->Navigate(logic_->ImageBoardAddress());
    // Runs after the navigation starts, so the prompt and the edit's editable state are set as the
    // window first appears.
    logic_->SetUp();
  }
  show();
  raise();
  activateWindow();
}

SendOutcome ComposeWindow::Send() { return logic_->Send(); }

void ComposeWindow::ProgrammeChanged() { logic_->ProgrammeChanged(); }

void ComposeWindow::FollowMain() {
  // Nothing moves before the first Open, or after the listener has dragged the window away from
  // its place.
  if (opened_ && docked_) move(ComposePlace(host_.SmallLayout(), host_.MainWindowRect(), size(), adjust_));
}

void ComposeWindow::Command(int controlId) {
  switch (controlId) {
    case kCloseButton:
      Close();
      break;
    case kSendButton:
      Send();
      break;
    case kGoBbsButton:
      if (goBbs_) goBbs_();
      break;
    default:
      break;
  }
}

// Only hides the window; the owner reached through closed_ decides when to free it.
void ComposeWindow::Close() {
  hide();
  if (closed_) closed_();
}

std::string ComposeWindow::Text() const { return edit_->toPlainText().toStdString(); }

void ComposeWindow::SetText(const std::string& utf8) {
  // Moving the cursor to the end makes typing continue after the set text; this call also fires
  // textChanged and so LimitText.
  edit_->setPlainText(QString::fromStdString(utf8));
  edit_->moveCursor(QTextCursor::End);
}

// A disabled edit also takes no focus and no typing. Editable reads this same flag back.
void ComposeWindow::SetEditable(bool editable) { edit_->setEnabled(editable); }

bool ComposeWindow::Editable() const { return edit_->isEnabled(); }

void ComposeWindow::FocusSend() { send_->setFocus(Qt::OtherFocusReason); }

// The sizes are compared in UTF-8 bytes, so only a real cut is written back. For example, 201
// Hangul characters (603 bytes) become 200 (600 bytes). limiting_ stops the textChanged signal
// fired by that SetText from running LimitText again.
void ComposeWindow::LimitText() {
  if (limiting_) return;
  const std::string text = Text();
  const std::string cut = CutToCharacters(text, kMaxMessageChars);
  if (cut.size() == text.size()) return;
  limiting_ = true;
  SetText(cut);
  limiting_ = false;
}

bool ComposeWindow::FilterInput(QObject* receiver, QEvent* event) {
  // Paint, focus and other non-input events always pass through.
  if (!InputGate::IsInput(*event)) return false;
  // While the main window blocks, the window takes no input at all.
  if (host_.Blocked()) return true;
  // Mouse events reach the edit's viewport rather than the edit itself, so both count as the edit.
  if (receiver == edit_ || receiver == edit_->viewport()) return FilterEdit(event);
  // Any other widget in the window, the image board's page included, loses Return and Enter, and
  // Escape closes the window.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      Close();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return false;
}

// Everything here reaches Discard except Escape, Return/Enter and the context menu, which are
// answered directly. Keys and events not named below go as EditInput::Other.
bool ComposeWindow::FilterEdit(QEvent* event) {
  EditInput input = EditInput::Other;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto& key = *static_cast<QKeyEvent*>(event);
      // The Control key itself counts as pressed while it is down (the
      // event's modifiers leave out the key being pressed).
      if ((key.modifiers() & Qt::ControlModifier) || key.key() == Qt::Key_Control) {
        input = EditInput::KeyWithControl;
      } else if (key.key() == Qt::Key_Insert) {
        input = EditInput::InsertKey;
      } else if (key.key() == Qt::Key_Escape) {
        Close();
        return true;
      } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        return true;
      } else if (!key.text().isEmpty() && key.text().at(0).isPrint()) {
        // Typing over the prompt or the confirmation replaces it.
        const std::string text = Text();
        if (text == kPrompt || text == kConfirmation) edit_->clear();
      }
      break;
    }
    case QEvent::InputMethod: {
      const auto& im = *static_cast<QInputMethodEvent*>(event);
      const std::string text = Text();
      // A composition that only starts (pre-edit text) also clears the prompt, so Hangul being
      // composed never lands after the prompt text.
      if ((!im.commitString().isEmpty() || !im.preeditString().isEmpty()) && (text == kPrompt || text == kConfirmation))
        edit_->clear();
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto& mouse = *static_cast<QMouseEvent*>(event);
      const bool release = event->type() == QEvent::MouseButtonRelease;
      // A double click counts as a press. A release is told apart so that Discard can pair it with
      // the press.
      if (mouse.button() == Qt::RightButton) input = release ? EditInput::RightRelease : EditInput::RightPress;
      if (mouse.button() == Qt::MiddleButton) input = EditInput::MiddleButton;
      break;
    }
    case QEvent::ContextMenu:
      // Swallowed outright, so no menu opens in the edit whatever the logic says.
      return true;
    default:
      break;
  }
  return logic_->Discard(input);
}

void ComposeWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    // A plain dark fill when the skin has no background picture.
    painter.fillRect(rect(), QColor(0x1d, 0x33, 0x4a));
  } else {
    painter.drawPixmap(0, 0, background_);
  }
}

void ComposeWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  // Return and Enter do nothing at window level either, so a message is sent only by the button or
  // by the main window.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QWidget::keyPressEvent(event);
}

// The whole background moves the window; near its place it docks again.
void ComposeWindow::mousePressEvent(QMouseEvent* event) {
  // The offset from the frame's top-left corner keeps the grabbed point under the pointer while
  // dragging.
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QWidget::mousePressEvent(event);
}

void ComposeWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    // The docking place is computed again on every move, from the main window as it is now.
    // MovedTo decides both the new position and whether the window counts as docked again.
    const Moved moved = MovedTo(event->globalPosition().toPoint() - dragOffset_, size(),
                                ComposePlace(host_.SmallLayout(), host_.MainWindowRect(), size(), adjust_),
                                WorkArea());
    docked_ = moved.docked;
    move(moved.position);
  }
  QWidget::mouseMoveEvent(event);
}

}  // namespace brio::messages
