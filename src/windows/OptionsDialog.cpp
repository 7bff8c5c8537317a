/*
 * Draws the options dialog as a frameless window that shows a language-specific background picture
 * with one skin button per control laid over it. The constructor builds the buttons first and then
 * creates OptionsLogic, whose Init places them and sets their pictures through the OptionsView
 * methods here. Clicks arrive through Command, keys through keyPressEvent, and closing through
 * reject, and all of them are handed to the logic. The logic ends the dialog by calling Finish,
 * which records the result and ends exec().
 */
#include "windows/OptionsDialog.h"

#include "skin/Region.h"
#include "skin/controls/SkinButton.h"
#include "windows/DialogPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace brio {
namespace {

constexpr QSize kFallbackSize(350, 400);

struct Pictures {
  int id;
  // For twoFaced entries the files are the prefix plus name plus "_off.bmp" or "_on.bmp". The code
  // loads other entries from the prefix plus name plus ".bmp", for example options_en_ok.bmp.
  const char* name;  // options_<lang>_<name>_off/_on.bmp, or <name>.bmp for push buttons
  bool twoFaced;
};

constexpr Pictures kPictures[] = {
    {optionsid::kAutoLogin, "autologin", true},    {optionsid::kAlwaysOnTop, "ontop", true},
    {optionsid::kSkinNotice, "skinnotice", true},  {optionsid::kWheelLock, "wheellock", true},
    {optionsid::kModeSwitch, "mode_switch", true}, {optionsid::kModeTray, "mode_tray", true},
    {optionsid::kTabGeneral, "tab_general", true}, {optionsid::kTabMenu, "tab_menu", true},
    {optionsid::kResetPosition, "reset", false},   {optionsid::kOk, "ok", false},
    {optionsid::kCancel, "cancel", false},
};

// A file that cannot be read gives a null QPixmap instead of an error.
QPixmap Load(const std::filesystem::path& file) { return QPixmap(QString::fromStdString(file.string())); }

QRect WorkAreaOf(const QWidget* owner) {
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  // Without any screen the result is an empty rectangle.
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

OptionsDialog::OptionsDialog(Setup setup, QWidget* owner) : QDialog(owner, Qt::Window | Qt::FramelessWindowHint) {
  // The dialog object must outlive its closing, because callers read Accepted() after exec().
  setAttribute(Qt::WA_DeleteOnClose, false);
  const bool korean = setup.parts.korean;
  setWindowTitle(QString::fromUtf8(korean ? "환경설정" : "Options"));
  BuildControls(setup.resourceDir, korean);
  // Centring uses size(), so it must come after BuildControls has shaped the window.
  move(CentreOnWorkArea(setup.workArea.value_or(WorkAreaOf(owner)), size()));

  // The logic is created only after every button exists, because Init immediately places the
  // buttons and sets their pictures by id.
  logic_ = std::make_unique<OptionsLogic>(*this, setup.parts);
  logic_->Init();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::BuildControls(const std::filesystem::path& resourceDir, bool korean) {
  const std::string prefix = std::string("options_") + (korean ? "ko" : "en") + "_";
  background_ = Load(resourceDir / (prefix + "bg.bmp"));
  // Without its picture the dialog still works, unshaped.
  ShapeWindowToPicture(*this, background_, kFallbackSize);

  for (const Pictures& p : kPictures) {
    auto* button = new skin::SkinButton(p.id, *this, nullptr, this);
    if (p.twoFaced) {
      const QPixmap off = Load(resourceDir / (prefix + p.name + "_off.bmp"));
      const QPixmap on = Load(resourceDir / (prefix + p.name + "_on.bmp"));
      // The off pictures and the on pictures are given as separate image sets, and ShowSelected
      // switches between them with set 1 or 0.
      button->SetBitmaps2(off, off, QPixmap(), on, on, QPixmap(), 0, 0, 1, false, false);
    } else {
      const QPixmap face = Load(resourceDir / (prefix + p.name + ".bmp"));
      button->SetBitmaps(face, face, QPixmap(), 0, 0, 1, false, false);
    }
    button->setCursor(Qt::PointingHandCursor);
    // The buttons_ map only looks buttons up; the dialog deletes them as their Qt parent.
    buttons_[p.id] = button;
  }
}

skin::SkinButton* OptionsDialog::Button(int controlId) const {
  const auto found = buttons_.find(controlId);
  // Unknown ids give null, so PlaceControl and ShowSelected ignore them.
  return found == buttons_.end() ? nullptr : found->second;
}

void OptionsDialog::PlaceControl(int controlId, const ControlRect& rect) {
  skin::SkinButton* button = Button(controlId);
  if (button == nullptr) return;
  if (rect.Empty()) {
    // Hidden controls are also shrunk to zero size at their position, so they take no clicks even
    // if something shows them.
    button->hide();
    button->Place(rect.x, rect.y, 0, 0);
    return;
  }
  button->Place(rect.x, rect.y, rect.width, rect.height);
  button->show();
}

void OptionsDialog::ShowSelected(int controlId, bool selected) {
  if (skin::SkinButton* button = Button(controlId)) button->SetImageSet(selected ? 1 : 0);
}

void OptionsDialog::StayOnTop(bool topmost) { setWindowFlag(Qt::WindowStaysOnTopHint, topmost); }

void OptionsDialog::Finish(bool accepted) {
  // The result is stored before done(), because done() ends exec() and the caller reads Accepted()
  // right after.
  accepted_ = accepted;
  done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void OptionsDialog::Command(int controlId) { logic_->Command(controlId); }

void OptionsDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), palette().window());
  } else {
    painter.drawPixmap(0, 0, background_);
  }
}

void OptionsDialog::keyPressEvent(QKeyEvent* event) {
  // Key combinations with Ctrl, Alt or Meta skip the logic, so they cannot switch pages or toggle
  // boxes.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    QDialog::keyPressEvent(event);
    return;
  }
  if (logic_->Key(event->key())) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc: reject, i.e. Cancel
}

// The window has no frame: it moves when dragged by its background.
void OptionsDialog::mousePressEvent(QMouseEvent* event) {
  // The offset between the cursor and the window's corner is kept, so the window moves with the
  // cursor instead of jumping its corner to it.
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void OptionsDialog::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - dragOffset_);
  QDialog::mouseMoveEvent(event);
}

// Not staying on top, it still opens in front of the player.
void OptionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

// Any other way of closing the dialog is the cancel button.
void OptionsDialog::reject() {
  if (logic_->Finished()) {
    QDialog::reject();
    return;
  }
  // Cancel ends in Finish(false), which calls done(Rejected) itself. The base reject is used only
  // once the logic has already finished.
  logic_->Cancel();
}

}  // namespace brio
