/*
 * Builds and runs the frameless login window. It loads the language's background and button
 * bitmaps from the resource folder and places skin buttons and two borderless edits at fixed
 * coordinates. Every decision goes to LoginDialogLogic. The constructor builds the controls before
 * it creates the logic, because the logic's Init fills the edits and toggles through the view
 * methods. Enter, Escape and reject() become the login and cancel commands, and Finish stores the
 * result before it closes the dialog.
 */
#include "account/LoginDialog.h"

#include "account/LoginIds.h"
#include "skin/Region.h"
#include "skin/controls/SkinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace brio::account {
namespace {

// Size handed to ShapeWindowToPicture for the case where the background picture did not load.
constexpr int kFallbackWidth = 320;
constexpr int kFallbackHeight = 236;

// One bitmap button: its control id, the name part of its file names, its top-left position in
// window pixels, and whether it is a two-state toggle with off/on pictures instead of
// normal/pressed ones.
struct ButtonPlace {
  int id;
  const char* name;  // login_<lang>_<name>_N/_P.bmp, or _off/_on.bmp for toggles
  int left;
  int top;
  bool toggle;
};

// Each id becomes a key of buttons_. A repeated id would replace the earlier entry, and that
// button could then no longer be reached through Button().
constexpr ButtonPlace kButtons[] = {
    {loginid::kLogin, "login", 238, 76, false},
    {loginid::kCancel, "cancel", 238, 178, false},
    {loginid::kFindAccount, "find", 22, 178, false},
    {loginid::kJoin, "join", 130, 178, false},
    {loginid::kRememberId, "remember", 18, 136, true},
    {loginid::kAutoLogin, "auto", 124, 136, true},
    {loginid::kSecureLogin, "secure", 212, 136, true},
};

// The edits go inside the frames drawn on the background.
constexpr QRect kIdEditRect(93, 79, 134, 16);
// Rectangles are x, y, width, height in window pixels; the password edit lies 28 pixels below the
// ID edit.
constexpr QRect kPasswordEditRect(93, 107, 134, 16);

// A missing or unreadable file gives a null QPixmap, which is passed on as is.
QPixmap Load(const std::filesystem::path& file) { return QPixmap(QString::fromStdString(file.string())); }

}  // namespace

// No parent and no frame: a top-level window without a title bar, hence the drag-to-move handlers
// below.
LoginDialog::LoginDialog(Setup setup) : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QString::fromUtf8(kLoginCaption));
  // Closing leaves the object alive, so Result() and Logic() can still be read after the dialog
  // ends.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Read before the parts are moved into the logic; setup.parts must not be used after that move.
  const bool korean = setup.parts.korean;
  BuildControls(setup.resourceDir, korean);

  // The logic is made after the controls exist, because Init writes into them. Init runs only once
  // the handler below is set, because Init starts a focus timer.
  logic_ = std::make_unique<LoginDialogLogic>(*this, timers_, std::move(setup.parts));
  timers_.SetHandler([this](int id) { logic_->OnTimer(id); });
  logic_->Init();
}

// logic_ is declared after timers_ and so is destroyed first; clearing the handler keeps a late
// timer from calling into the destroyed logic.
LoginDialog::~LoginDialog() { timers_.SetHandler({}); }

void LoginDialog::BuildControls(const std::filesystem::path& resourceDir, bool korean) {
  // For example "login_ko_", so the login button reads login_ko_login_N.bmp and
  // login_ko_login_P.bmp.
  const std::string prefix = std::string("login_") + (korean ? "ko" : "en") + "_";
  background_ = Load(resourceDir / (prefix + "bg.bmp"));
  // Without its picture the dialog still works, unshaped.
  ShapeWindowToPicture(*this, background_, {kFallbackWidth, kFallbackHeight});

  for (const ButtonPlace& place : kButtons) {
    // The dialog is the Qt parent and deletes the button; buttons_ only looks it up.
    auto* button = new skin::SkinButton(place.id, *this, nullptr, this);
    if (place.toggle) {
      const QPixmap off = Load(resourceDir / (prefix + place.name + "_off.bmp"));
      const QPixmap on = Load(resourceDir / (prefix + place.name + "_on.bmp"));
      // The off picture fills the first two picture slots and the on picture the next two;
      // ShowToggle later switches between image sets 0 and 1.
      button->SetBitmaps2(off, off, QPixmap(), on, on, QPixmap(), place.left, place.top, 1, false, false);
    } else {
      button->SetBitmaps(Load(resourceDir / (prefix + place.name + "_N.bmp")),
                         Load(resourceDir / (prefix + place.name + "_P.bmp")), QPixmap(), place.left, place.top, 1,
                         false, false);
    }
    button->show();
    buttons_[place.id] = button;
  }

  idEdit_ = new QLineEdit(this);
  passwordEdit_ = new QLineEdit(this);
  // No edit frame: the frames are part of the background picture.
  for (QLineEdit* edit : {idEdit_, passwordEdit_}) edit->setFrame(false);
  idEdit_->setObjectName("id");
  passwordEdit_->setObjectName("password");
  idEdit_->setGeometry(kIdEditRect);
  passwordEdit_->setGeometry(kPasswordEditRect);
  // Only the display is masked; text() still returns the typed characters.
  passwordEdit_->setEchoMode(QLineEdit::Password);
}

// Returns null for ids without a button, such as the store commands or the edit ids.
skin::SkinButton* LoginDialog::Button(int controlId) const {
  const auto found = buttons_.find(controlId);
  return found == buttons_.end() ? nullptr : found->second;
}

std::string LoginDialog::IdText() const { return idEdit_->text().toStdString(); }
std::string LoginDialog::PasswordText() const { return passwordEdit_->text().toStdString(); }
void LoginDialog::SetIdText(const std::string& text) { idEdit_->setText(QString::fromStdString(text)); }
void LoginDialog::SetPasswordText(const std::string& text) { passwordEdit_->setText(QString::fromStdString(text)); }
void LoginDialog::FocusId() { idEdit_->setFocus(Qt::OtherFocusReason); }
void LoginDialog::FocusPassword() { passwordEdit_->setFocus(Qt::OtherFocusReason); }

// An id with no button is ignored.
void LoginDialog::ShowToggle(int controlId, bool on) {
  if (skin::SkinButton* button = Button(controlId)) button->SetImageSet(on ? 1 : 0);
}

// result_ is set before done() ends the dialog, so a caller reading Result() afterwards sees it;
// only Ok maps to Accepted.
void LoginDialog::Finish(LoginDialogResult result) {
  result_ = result;
  done(result == LoginDialogResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void LoginDialog::Command(int controlId) { logic_->Command(controlId); }

// Without a background picture the window's palette colour is painted instead.
void LoginDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), palette().window());
  } else {
    painter.drawPixmap(0, 0, background_);
  }
}

// Enter, Return and Escape are accepted and sent to the logic as the login and cancel commands, so
// QDialog's own handling of them never runs; other keys reach QDialog.
void LoginDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      logic_->Command(loginid::kLogin);
      return;
    case Qt::Key_Escape:
      event->accept();
      logic_->Command(loginid::kCancel);
      return;
    default: QDialog::keyPressEvent(event);
  }
}

// The window has no frame: it moves when dragged by its background.
void LoginDialog::mousePressEvent(QMouseEvent* event) {
  // Stores the press point relative to the window's top-left, e.g. a press at (500,300) on a
  // window at (400,250) stores (100,50).
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void LoginDialog::mouseMoveEvent(QMouseEvent* event) {
  // Keeps that offset while the left button is held: the cursor at (520,310) moves the window to
  // (420,260).
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
  QDialog::mouseMoveEvent(event);
}

// Any other way of closing the dialog is the cancel button.
void LoginDialog::reject() { logic_->Command(loginid::kCancel); }

}  // namespace brio::account
