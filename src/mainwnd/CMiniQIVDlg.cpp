/*
 * The player's frameless main window in Qt, serving several ports at once: the window port the
 * logic drives, the start-up window port, the skin painter's calls, the channel view and the
 * window-mode port. Skin controls live in controls_, keyed by skin id. They are looked up and cast
 * on every call, so an id whose control is missing or of another kind is skipped without notice.
 * Geometry from skins is in skin pixels: it is multiplied by scale_ on the way to Qt and divided
 * on the way back. Mouse, key and tray input mostly becomes posted messages or calls to the
 * installed handlers and modes_.
 */
#include "mainwnd/CMiniQIVDlg.h"

#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/ProgressWindow.h"
#include "mainwnd/TrayIcon.h"
#include "mainwnd/TrayMenu.h"
#include "platform/Paths.h"
#include "platform/Locale.h"
#include "skin/Compositor.h"
#include "skin/Region.h"
#include "skin/SkinControlIds.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinSlider.h"
#include "skin/controls/TextLines.h"

#include <QApplication>
#include <QPen>
#include <QVariantAnimation>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace brio {
namespace {

// Skin colours carry only red, green and blue, so the result is opaque.
QColor ToColor(const SkinColour& c) { return QColor(c.r, c.g, c.b); }

}  // namespace

CMiniQIVDlg::CMiniQIVDlg(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  // Until a skin gives the window its size and background it is a plain panel.
  resize(320, 96);
}

CMiniQIVDlg::~CMiniQIVDlg() = default;

void CMiniQIVDlg::SetBackground(QPixmap background) {
  background_ = std::move(background);
  // A null picture leaves the current size alone.
  if (!background_.isNull()) resize(background_.size());
  update();
}

void CMiniQIVDlg::paintEvent(QPaintEvent*) {
  // Nothing is drawn before the version check allowed the start-up to go on.
  if (!logic_ || !logic_->State().versionOk) return;
  QPainter painter(this);
  if (!background_.isNull()) {
    // Skin pixels at the whole-number scale, without smoothing.
    painter.drawPixmap(QRect(QPoint(0, 0), background_.size() * scale_), background_);
    return;
  }
  // A skinned layout without a background picture (a small background that
  // is missing) stays an empty panel.
  if (!normalBackground_.isNull()) {
    painter.fillRect(rect(), QColor(0x1d, 0x2a, 0x3f));
    return;
  }
  // With no skin at all, a plain panel shows the title at the top and the last clock text at the
  // bottom, inset 10 by 8 pixels.
  painter.fillRect(rect(), QColor(0x1d, 0x2a, 0x3f));
  painter.setPen(Qt::white);
  painter.drawText(rect().adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(kMainWindowTitle));
  painter.drawText(rect().adjusted(10, 8, -10, -8), Qt::AlignLeft | Qt::AlignBottom,
                   QString::fromStdString(clockText_));
}

void CMiniQIVDlg::closeEvent(QCloseEvent* event) {
  // The window manager's close asks for the normal way out, which saves.
  event->ignore();
  // Before the start-up has finished, the close is ignored entirely and the window stays open.
  if (logic_ && logic_->State().initialised) logic_->SaveAndExit();
}

// --- WindowPort ---

void CMiniQIVDlg::ShowClockText(const std::string& text) {
  // Kept for the unskinned panel, which paints it. With a date line the text also goes there,
  // still, in the date line's stored style.
  clockText_ = text;
  if (auto* line = qobject_cast<skin::TitleLine*>(SkinControl(skinid::kDate))) {
    const TextStyle& style = textStyles_[skinid::kDate];
    line->SetText(text, style.size, style.moveDelay, style.movePixel, style.face, style.weight);
    line->ShowStatic(0);
  }
  update();
}

void CMiniQIVDlg::SetTrayImage(int iconId) {
  // Without a tray icon the image change is dropped.
  if (tray_) tray_->SetImage(iconId);
}

void CMiniQIVDlg::SetVolumeSliders(int position) {
  // The normal and the small layout's sliders are kept at the same position, so switching layouts
  // shows the same value.
  for (const int id : {skinid::kVolume, skinid::kSmallVolume}) {
    if (auto* s = qobject_cast<skin::SkinSlider*>(SkinControl(id))) s->SetValue(position);
  }
}

void CMiniQIVDlg::SetSeekSliders(int position) {
  for (const int id : {skinid::kSeek, skinid::kSmallSeek}) {
    if (auto* s = qobject_cast<skin::SkinSlider*>(SkinControl(id))) s->SetValue(position);
  }
}
void CMiniQIVDlg::ApplyOpacity(std::uint8_t opacity) { setWindowOpacity(opacity / 255.0); }
// The tray's mouse messages become the menu message with the same mouse code.
void CMiniQIVDlg::TrayNotification(std::intptr_t, std::intptr_t lParam) {
  if (!logic_) return;
  // Only double clicks and right-button releases are forwarded; every other mouse code is dropped.
  if (lParam == traymenu::kDoubleClick || lParam == traymenu::kRightButtonUp)
    logic_->Post(mainwnd::kMsgTrayMenu, 0, lParam);
}

void CMiniQIVDlg::TrayMenu(std::intptr_t lParam) {
  // Ignored until the start-up has finished, and while no mode handler is set.
  if (!logic_ || !logic_->State().initialised || !modes_) return;
  if (lParam == traymenu::kDoubleClick) modes_->ShowHide();
  if (lParam == traymenu::kRightButtonUp) ShowPopupMenu();
}

void CMiniQIVDlg::ShowPopupMenu() {
  // The channel pop-up is not among this player's windows; a second menu is.
  if (!logic_ || !modes_ || !traymenu::MayOpen(menuOpen_)) return;
  const auto& state = logic_->State();
  // The entries depend on the current visibility, the layout, the minimised state and whether the
  // user's language is Korean.
  const auto items = traymenu::Build({state.visible, state.big == 1, modes_->Iconic(), UserLanguageIsKorean()});
  QMenu menu;
  menu.setTitle(QString::fromUtf8(traymenu::kSideTitle));
  for (const auto& item : items) {
    if (item.id == traymenu::kSeparator) {
      menu.addSeparator();
    } else {
      // The item's id travels in the action's data and is handed back to the command handler.
      menu.addAction(QString::fromStdString(item.text))->setData(item.id);
    }
  }
  // A visible window is raised and activated first, so the menu belongs to the active window; a
  // hidden one stays hidden.
  if (isVisible()) {
    raise();
    activateWindow();
  }
  // menuOpen_ is true only while exec blocks in the menu's nested loop.
  menuOpen_ = true;
  const QAction* chosen = menu.exec(QCursor::pos());
  menuOpen_ = false;
  // A dismissed menu returns null and sends no command.
  if (chosen && commandHandler_) commandHandler_(chosen->data().toInt());
}
void CMiniQIVDlg::SendComposedMessage() {
  // An empty callback makes this call, and OpenComposeWindow below, do nothing.
  if (compose_.send) compose_.send();
}
void CMiniQIVDlg::RestartTextDisplays() {}
void CMiniQIVDlg::OpenComposeWindow() {
  if (compose_.open) compose_.open();
}
void CMiniQIVDlg::CloseBalloon() {
  QToolTip::hideText();
  // Clears whichever button had focus, since no button has id 0 in ShowFocus's lookup.
  ShowFocus(0);
}

void CMiniQIVDlg::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Every move or resize is reported to the geometry handler, including the ones the window makes
  // itself.
  if (geometryHandler_) geometryHandler_();
}

void CMiniQIVDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (geometryHandler_) geometryHandler_();
}

void CMiniQIVDlg::ShowFocus(int buttonId) {
  // Asking for the id that already has focus does nothing. Otherwise the old button loses focus
  // before the new one gains it, and an id without a button is skipped on either side.
  if (buttonId == focusedButton_) return;
  if (auto* old = qobject_cast<skin::SkinButton*>(SkinControl(focusedButton_))) old->SetFocused(false);
  focusedButton_ = buttonId;
  if (auto* now = qobject_cast<skin::SkinButton*>(SkinControl(buttonId))) now->SetFocused(true);
}
void CMiniQIVDlg::ReleaseFeatureButtons() {
  using namespace skinid;
  // Channel and mute buttons are not in this list; only these feature buttons are untoggled.
  for (const int id : {kPlay, kSmallPlay, kStop, kSmallStop, kPira, kSmallPira, kShowList, kGlobal}) {
    if (auto* button = qobject_cast<skin::SkinButton*>(SkinControl(id))) button->SetToggled(false);
  }
}

void CMiniQIVDlg::ShowFromActivation() {
  // With a mode handler, the handler decides how to show. Without one, the window marks itself
  // visible and comes forward.
  if (modes_) {
    modes_->ShowFromActivation();
    return;
  }
  if (logic_) logic_->State().visible = true;
  show();
  raise();
  activateWindow();
}

void CMiniQIVDlg::BringStartupWindowToFront() {
  // The start-up's own front window wins, then the progress window; with neither, nothing is
  // moved.
  QWidget* front = startupWindow_ ? startupWindow_() : nullptr;
  if (!front && progress_) front = progress_.get();
  if (front) {
    front->raise();
    front->activateWindow();
  }
}

void CMiniQIVDlg::Quit(int exitCode) {
  // ended_ is set and the progress window destroyed before the event loop is left with exitCode.
  // Nothing is saved here.
  ended_ = true;
  progress_.reset();
  hide();
  QCoreApplication::exit(exitCode);
}

// --- StartupWindowPort ---

void CMiniQIVDlg::ShowProgress(int percent, const std::string& text) {
  // A negative percentage destroys the progress window; the next nonnegative one makes a new one.
  if (percent < 0) {
    progress_.reset();
    return;
  }
  if (!progress_) progress_ = std::make_unique<ProgressWindow>();
  progress_->SetStep(percent, QString::fromStdString(text));
  progress_->show();
  progress_->raise();
  progress_->activateWindow();
  // Painted at once because the start-up steps run without going back to the event loop.
  progress_->repaint();
  // Requests that arrive meanwhile (a second start) are served between steps.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void CMiniQIVDlg::PrepareMenus() {}
void CMiniQIVDlg::SetIcons() {}
// A desktop without a tray, or one that does not show the icon, leaves the
// player without one; it goes on all the same.
TrayResult CMiniQIVDlg::CreateTrayIcon() {
  // Checked before anything is made: without a system tray no icon object exists.
  if (!TrayIcon::Available()) return TrayResult::Unavailable;
  if (!tray_) {
    // The icon is made once and reused. Its mouse codes come back as posted tray-notify messages,
    // which TrayNotification turns into menu messages.
    tray_ = std::make_unique<TrayIcon>(ProgramDir() / "res", [this](int mouse) {
      if (logic_) logic_->Post(mainwnd::kMsgTrayNotify, 0, mouse);
    });
  }
  if (tray_->Create()) return TrayResult::Created;
  // A failed Create discards the icon and reports Unavailable, so the start-up goes on; this
  // method never returns Failed.
  tray_.reset();
  return TrayResult::Unavailable;
}
// Translucency needs a compositing manager (looked for on X11).
bool CMiniQIVDlg::LayeredWindows() {
  // Cached in layered_, which the wheel handler and TranslucencyAvailable read later.
  layered_ = CompositingManagerRunning();
  return layered_;
}
// 255 is fully opaque and 0 fully transparent; 128 gives about 0.5.
void CMiniQIVDlg::ApplyLayeredOpacity(std::uint8_t opacity) { setWindowOpacity(opacity / 255.0); }
void CMiniQIVDlg::InitialiseSliders(int volume) {
  SetVolumeSliders(volume);
  // Seek sliders at 0 and disabled, and the play button showing its play face.
  SetSeekSliders(0, false);
  SetPlayFace(false);
}

void CMiniQIVDlg::PlaceInZOrder(bool alwaysOnTop) {
  // Only the stay-on-top flag is set or cleared here.
  setWindowFlag(Qt::WindowStaysOnTopHint, alwaysOnTop);
}

void CMiniQIVDlg::StartHidden() {
  // Without a shown tray icon there is nowhere to hide, so the window is minimised instead.
  if (!TrayAvailable()) {
    // Without a tray the window waits in the taskbar instead.
    if (modes_) {
      modes_->MinimiseToTaskbar();
    } else {
      showMinimized();
    }
    return;
  }
  // As a tool window it gets no taskbar button. It is shown once and hidden again at once.
  setWindowFlag(Qt::Tool, true);
  show();
  hide();
}

void CMiniQIVDlg::Pause(int milliseconds) {
  // A nested event loop that a single-shot timer ends: events, paints included, are served during
  // the wait.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void CMiniQIVDlg::EndWithoutSaving(int exitCode) { Quit(exitCode); }

// --- Skin ---

void CMiniQIVDlg::SetSkinScale(int scale) {
  // A scale of 0 or below is taken as 1.
  scale_ = scale < 1 ? 1 : scale;
  // The embedded page and every control are resized for the new scale.
  PlaceExplorerView();
  for (auto& [id, widget] : controls_) {
    if (auto* b = qobject_cast<skin::SkinButton*>(widget.get())) b->SetScale(scale_);
    if (auto* s = qobject_cast<skin::SkinSlider*>(widget.get())) s->SetScale(scale_);
    if (auto* l = qobject_cast<skin::SkinLevelBar*>(widget.get())) l->SetScale(scale_);
    if (auto* t = qobject_cast<skin::TextLineWidget*>(widget.get())) t->SetScale(scale_);
  }
}

QWidget* CMiniQIVDlg::SkinControl(int id) const {
  const auto it = controls_.find(id);
  // Returns null for an id without a control, so callers' qobject_cast checks also cover missing
  // controls.
  return it == controls_.end() ? nullptr : it->second.get();
}

void CMiniQIVDlg::CreateSkinControls() {
  // Controls are made only once; later calls keep the existing ones.
  if (!controls_.empty()) return;
  using namespace skinid;
  skin::OwnerMessages& owner = *this;
  // Every control is a child of this window and gets this window as the owner of its messages.
  auto button = [&](int id) { controls_[id] = std::make_unique<skin::SkinButton>(id, owner, nullptr, this); };
  auto slider = [&](int id, const char* caption) {
    controls_[id] = std::make_unique<skin::SkinSlider>(caption, owner, nullptr, this);
  };
  auto levelBar = [&](int id) { controls_[id] = std::make_unique<skin::SkinLevelBar>(owner, nullptr, this); };
  for (int id : kChannels) button(id);
  for (int id : {kSingleChannel, kNextChannel, kPrevChannel, kMinimize, kClose, kShowList, kPlay, kStop, kMute, kPira,
                 kGlobal, kMessage, kContents, kSearch, kLogo, kSmallChannel, kSmallNext, kSmallPrev, kSmallPlay,
                 kSmallStop, kSmallMute, kMaximize, kSmallClose, kSmallPira, kSmallLogo})
    button(id);
  slider(kVolume, "slider");
  slider(kSmallVolume, "sliders");
  slider(kSeek, "Seek slider");
  slider(kSmallSeek, "Seek sliders");
  slider(kAlphaSlider, "alpha_slider");
  slider(kSmallAlphaSlider, "alpha_sliders");
  levelBar(kAlphaBar);
  levelBar(kSmallAlphaBar);
  controls_[kScroll] = std::make_unique<skin::TickerLine>(owner, this);
  for (int id : kTitles) controls_[id] = std::make_unique<skin::TitleLine>(this);
  controls_[kDate] = std::make_unique<skin::TitleLine>(this);
  // Resting on a feature button shows its name in the hover balloon.
  for (const int id : {kShowList, kMessage, kContents, kSearch, kPira, kSmallPira, kGlobal}) {
    // Each of these ids was made a SkinButton just above, so the cast matches the object.
    static_cast<skin::SkinButton*>(controls_[id].get())->SetTooltipPresenter([this](const std::string& text) {
      if (logic_) logic_->ShowBalloon(text);
    });
  }
  // All controls start hidden; the skin shows the ones its layout uses.
  for (auto& [id, widget] : controls_) widget->hide();
  // Applies the current scale to the new controls.
  SetSkinScale(scale_);
}

QRect CMiniQIVDlg::WorkArea() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // Without any screen, an area of 1024 by 768 is assumed.
  if (!s) return QRect(0, 0, 1024, 768);
  const QRect area = s->availableGeometry();
  // Returned in skin pixels: at scale 2, 1920x1040 at (0,40) becomes 960x520 at (0,20).
  return QRect(area.topLeft() / scale_, area.size() / scale_);
}

void CMiniQIVDlg::SetBackgrounds(const QImage& normal, const QImage& small) {
  normalBackground_ = QPixmap::fromImage(normal);
  smallBackground_ = QPixmap::fromImage(small);
  // The picture shown follows the layout currently chosen.
  background_ = normalLayout_ ? normalBackground_ : smallBackground_;
  update();
}

void CMiniQIVDlg::SetButtonPictures(int id, const std::vector<PictureSet>& sets, int mode) {
  auto* b = qobject_cast<skin::SkinButton*>(SkinControl(id));
  if (!b) return;
  // The button's current place, back in skin pixels, is passed on so the new pictures keep it.
  const QPoint at = b->pos() / scale_;
  // Up to two sets use the two-state call. With one set it serves both states, and with none both
  // are empty pictures. Three or more sets go to the table form, one entry per set.
  if (sets.size() <= 2) {
    const PictureSet none;
    const PictureSet& a = sets.empty() ? none : sets[0];
    const PictureSet& c = sets.size() == 2 ? sets[1] : a;
    b->SetBitmaps2(QPixmap::fromImage(a.normal), QPixmap::fromImage(a.pressed), QPixmap::fromImage(a.hover),
                   QPixmap::fromImage(c.normal), QPixmap::fromImage(c.pressed), QPixmap::fromImage(c.hover), at.x(),
                   at.y(), mode, b->Toggled(), true);
    return;
  }
  std::vector<QPixmap> normals, presseds, hovers;
  for (const auto& set : sets) {
    normals.push_back(QPixmap::fromImage(set.normal));
    presseds.push_back(QPixmap::fromImage(set.pressed));
    hovers.push_back(QPixmap::fromImage(set.hover));
  }
  b->SetBitmapTable(normals, presseds, hovers, static_cast<int>(sets.size()), at.x(), at.y(), mode, b->Toggled(),
                    true);
}

void CMiniQIVDlg::SetSliderPictures(int id, const QImage& track, const QImage& thumb) {
  QWidget* w = SkinControl(id);
  // A missing control gives (0,0). A slider or a level bar takes the pictures; other kinds ignore
  // them.
  const QPoint at = w ? w->pos() / scale_ : QPoint();
  if (auto* s = qobject_cast<skin::SkinSlider*>(w)) s->SetBitmaps(QPixmap::fromImage(track), QPixmap::fromImage(thumb), at.x(), at.y(), -1, true);
  if (auto* l = qobject_cast<skin::SkinLevelBar*>(w)) l->SetBitmaps(QPixmap::fromImage(track), QPixmap::fromImage(thumb), at.x(), at.y());
}

void CMiniQIVDlg::SetToolTip(int id, const std::string& text) {
  QWidget* w = SkinControl(id);
  if (auto* b = qobject_cast<skin::SkinButton*>(w)) b->SetTooltipText(text);
  if (auto* s = qobject_cast<skin::SkinSlider*>(w)) s->AddTooltip(text);
  if (auto* l = qobject_cast<skin::SkinLevelBar*>(w)) l->AddTooltip(text);
}

void CMiniQIVDlg::SetPictureSet(int id, int set) {
  if (auto* b = qobject_cast<skin::SkinButton*>(SkinControl(id))) b->SetImageSet(set);
}

void CMiniQIVDlg::SetControlEnabled(int id, bool enabled) {
  QWidget* w = SkinControl(id);
  // Sliders use their own enabling, other controls use Qt's.
  if (auto* s = qobject_cast<skin::SkinSlider*>(w)) {
    s->SetEnabled(enabled);
  } else if (w) {
    w->setEnabled(enabled);
  }
}

void CMiniQIVDlg::SetToggled(int id, bool toggled) {
  if (auto* b = qobject_cast<skin::SkinButton*>(SkinControl(id))) b->SetToggled(toggled);
}

void CMiniQIVDlg::SetSliderOrientation(int id, bool vertical) {
  QWidget* w = SkinControl(id);
  if (auto* s = qobject_cast<skin::SkinSlider*>(w)) s->SetVertical(vertical);
  if (auto* l = qobject_cast<skin::SkinLevelBar*>(w)) l->SetVertical(vertical);
}

void CMiniQIVDlg::ShowLayout(bool normal) {
  normalLayout_ = normal;
  background_ = normal ? normalBackground_ : smallBackground_;
  update();
}

void CMiniQIVDlg::MoveWindow(const QRect& geometry) {
  // Position and size arrive in skin pixels: (100,50) and 200x60 at scale 2 become (200,100) and
  // 400x120.
  move(geometry.topLeft() * scale_);
  // A layout without size (a start in the tray) keeps the smallest window Qt allows.
  resize(geometry.width() > 0 ? geometry.width() * scale_ : 1, geometry.height() > 0 ? geometry.height() * scale_ : 1);
}

void CMiniQIVDlg::SetShape(const std::optional<QRegion>& shape, bool layered, std::uint8_t opacity) {
  shape_ = shape;
  // The mask needs no compositor; the opacity only shows with one. A shape
  // with nothing in it would clear the mask: the window then stays whole.
  if (shape_ && !shape_->isEmpty()) {
    // The shape, in skin pixels, is scaled before it becomes the mask.
    setMask(ScaleRegion(*shape_, scale_));
  } else {
    clearMask();
  }
  // Without layered, the opacity is left as it was.
  if (layered) setWindowOpacity(opacity / 255.0);
  update();
}

void CMiniQIVDlg::PlaceControl(int id, const QRect& rect) {
  QWidget* w = SkinControl(id);
  // Each control kind has its own Place taking skin-pixel values; an id without a control does
  // nothing.
  if (auto* b = qobject_cast<skin::SkinButton*>(w)) b->Place(rect.x(), rect.y(), rect.width(), rect.height());
  if (auto* s = qobject_cast<skin::SkinSlider*>(w)) s->Place(rect.x(), rect.y(), rect.width(), rect.height());
  if (auto* l = qobject_cast<skin::SkinLevelBar*>(w)) l->Place(rect.x(), rect.y(), rect.width(), rect.height());
  if (auto* t = qobject_cast<skin::TextLineWidget*>(w)) t->Place(rect.x(), rect.y(), rect.width(), rect.height());
}

void CMiniQIVDlg::ShowControl(int id, bool visible) {
  if (QWidget* w = SkinControl(id)) w->setVisible(visible);
}

void CMiniQIVDlg::PlaceExplorer(const QRect& rect, bool visible) {
  // Stored so that PlaceExplorerView can redo the placement when the view, the load state or the
  // scale changes later.
  explorer_ = rect;
  explorerVisible_ = visible;
  PlaceExplorerView();
}

void CMiniQIVDlg::SetExplorer(QWidget* view, std::function<void(const std::string&)> navigate) {
  explorerView_ = view;
  explorerNavigate_ = std::move(navigate);
  PlaceExplorerView();
}

void CMiniQIVDlg::SetExplorerLoaded(bool loaded) {
  explorerLoaded_ = loaded;
  PlaceExplorerView();
}

void CMiniQIVDlg::PlaceExplorerView() {
  if (!explorerView_) return;
  // The view shows only when it is placed visible, has a non-empty rectangle and its page has
  // loaded. The geometry is set even while it is hidden.
  const bool shown = explorerVisible_ && explorer_.isValid() && !explorer_.isEmpty() && explorerLoaded_;
  explorerView_->setGeometry(QRect(explorer_.topLeft() * scale_, explorer_.size() * scale_));
  explorerView_->setVisible(shown);
  if (shown) explorerView_->raise();
}

// The page is loaded only when it changes: the programme refresh runs at
// every channel change and programme boundary.
void CMiniQIVDlg::ShowProgrammePage(const std::string& address) {
  // An empty address, the page already shown or no navigator all leave the view untouched.
  if (address.empty() || address == explorerPage_ || !explorerNavigate_) return;
  explorerPage_ = address;
  explorerNavigate_(address);
  PlaceExplorerView();
}

void CMiniQIVDlg::SetTextStyle(int id, const TextStyle& style) {
  QWidget* w = SkinControl(id);
  if (auto* t = qobject_cast<skin::TextLineWidget*>(w)) {
    t->RefreshBackground();  // the new background is copied at the next paint
    t->SetColor(ToColor(style.colour));
  }
  // The style is stored for every id, whether it has a control or not, so later text calls use it.
  textStyles_[id] = style;
  if (auto* ticker = qobject_cast<skin::TickerLine*>(w))
    ticker->SetFont(style.size, style.moveDelay, style.movePixel, style.face, style.weight);
}

void CMiniQIVDlg::ShowTextStatic(int id, bool clearText) {
  auto* t = qobject_cast<skin::TitleLine*>(SkinControl(id));
  if (!t) return;
  // The line's current text again, with the skin's settings, still and centred.
  const std::string text = clearText ? std::string() : t->Text().toStdString();
  const TextStyle& style = textStyles_[id];
  // ShowStatic(0) shows the text without movement.
  t->SetText(text, style.size, style.moveDelay, style.movePixel, style.face, style.weight);
  t->ShowStatic(0);
}

void CMiniQIVDlg::FinishScrollPass() {
  // Ends the ticker's current scroll pass by calling Finish with 1.
  if (auto* t = qobject_cast<skin::TickerLine*>(SkinControl(skinid::kScroll))) t->Finish(1);
}

void CMiniQIVDlg::SetMessageTextColour(const SkinColour& colour) { messageTextColour_ = colour; }

void CMiniQIVDlg::Redraw() { update(); }

// Without logic these report not muted, not playing, no channel and full opacity.
bool CMiniQIVDlg::Muted() const { return logic_ && logic_->State().muted; }
bool CMiniQIVDlg::Playing() const { return logic_ && logic_->State().playing; }
// Programme data arrives with the schedules; until then there is none.
bool CMiniQIVDlg::ProgrammeHasInfo() const { return programmeHasInfo_ && programmeHasInfo_(); }
bool CMiniQIVDlg::MessagesAllowed() const { return messagesAllowed_ && messagesAllowed_(); }
int CMiniQIVDlg::CurrentChannel() const { return logic_ ? logic_->State().currentChannel : mainwnd::kNoChannel; }
// The channel table's names arrive with the channel commands.
std::string CMiniQIVDlg::ChannelName(int channel) const { return channelNames_ ? channelNames_(channel) : std::string(); }
std::uint8_t CMiniQIVDlg::Opacity() const { return logic_ ? logic_->State().opacity : 255; }
bool CMiniQIVDlg::TranslucencyAvailable() const { return layered_; }
void CMiniQIVDlg::SkinApplied(const Skin&) {
  // The skin itself is not used; only the handler is told.
  if (skinAppliedHandler_) skinAppliedHandler_();
}

void CMiniQIVDlg::Command(int controlId) {
  // Without a handler commands are dropped, and without logic posts are dropped.
  if (commandHandler_) commandHandler_(controlId);
}
void CMiniQIVDlg::Post(int message, std::intptr_t wParam, std::intptr_t lParam) {
  if (logic_) logic_->Post(message, wParam, lParam);
}
// The seek slider's timer belongs to the on-demand playback, which is not here yet.
void CMiniQIVDlg::StartTimer(int, int) {}
void CMiniQIVDlg::StopTimer(int) {}

// --- ChannelView ---

void CMiniQIVDlg::ShowOnTicker(const TickerText& text) {
  auto* ticker = qobject_cast<skin::TickerLine*>(SkinControl(skinid::kScroll));
  if (!ticker) return;
  const TextStyle& style = textStyles_[skinid::kScroll];
  // The item's speed is its delay between two steps; the step comes from the skin.
  ticker->SetText(text.text, style.size, text.speed > 0 ? text.speed : style.moveDelay, style.movePixel);
  // Mode 1 starts a hold with the argument 4, mode 2 shows the text still, and every other mode
  // scrolls.
  if (text.mode == 1) {
    ticker->StartHold(4);
  } else if (text.mode == 2) {
    ticker->ShowStatic(0);
  } else {
    ticker->StartScroll();
  }
}

void CMiniQIVDlg::ShowTickerItem(const std::string& text, int speed, int mode) {
  // The normal item is always remembered. While a status text holds the ticker it is only stored,
  // and TickerToNormal shows it later.
  tickerNormal_ = {text, speed, mode};
  if (!tickerStatus_) ShowOnTicker(tickerNormal_);
}

void CMiniQIVDlg::ShowStatus(const std::string& text, int speed, int mode) {
  // A status keeps the ticker until TickerToNormal is called.
  tickerStatus_ = true;
  ShowOnTicker({text, speed, mode});
}

void CMiniQIVDlg::TickerToNormal() {
  // Without a status showing, the ticker is already on its normal item.
  if (!tickerStatus_) return;
  tickerStatus_ = false;
  ShowOnTicker(tickerNormal_);
}

bool CMiniQIVDlg::HasTicker() const { return SkinControl(skinid::kScroll) != nullptr; }

void CMiniQIVDlg::SelectChannelButton(int channel) {
  // Only the button at index channel is toggled. An index out of range untoggles them all and
  // leaves the single-channel pictures as they were.
  for (std::size_t i = 0; i < skinid::kChannels.size(); ++i) {
    SetToggled(skinid::kChannels[i], static_cast<int>(i) == channel);
  }
  if (channel >= 0 && channel < static_cast<int>(skinid::kChannels.size())) {
    SetPictureSet(skinid::kSingleChannel, channel);
    SetPictureSet(skinid::kSmallChannel, channel);
  }
}

void CMiniQIVDlg::SetPiraButtons(int face, bool enabled, const std::string& tooltip) {
  for (const int id : {skinid::kPira, skinid::kSmallPira}) {
    SetPictureSet(id, face);
    SetControlEnabled(id, enabled);
    // An empty tooltip keeps the previous one.
    if (!tooltip.empty()) SetToolTip(id, tooltip);
  }
}

void CMiniQIVDlg::SetPlayFace(bool pauseFace) {
  const bool korean = UserLanguageIsKorean();
  const char* tip = pauseFace ? (korean ? "일시 정지" : "Pause") : (korean ? "재생" : "Play");
  for (const int id : {skinid::kPlay, skinid::kSmallPlay}) {
    // Picture set 1 is the pause face, 0 the play face.
    SetPictureSet(id, pauseFace ? 1 : 0);
    SetToolTip(id, tip);
  }
}

void CMiniQIVDlg::SetSeekSliders(int position, bool enabled) {
  for (const int id : {skinid::kSeek, skinid::kSmallSeek}) {
    if (auto* s = qobject_cast<skin::SkinSlider*>(SkinControl(id))) {
      s->SetValue(position);
      s->SetEnabled(enabled);
    }
  }
}

void CMiniQIVDlg::SetMuteButtons(bool muted, const std::string& tooltip) {
  for (const int id : {skinid::kMute, skinid::kSmallMute}) {
    SetToggled(id, muted);
    SetToolTip(id, tooltip);
  }
}

void CMiniQIVDlg::SetTitleLines(const std::string& line1, const std::string& line2, const std::string& line3) {
  const std::string* texts[] = {&line1, &line2, &line3};
  // Lines whose control is missing are skipped, and the others still get their texts.
  for (std::size_t i = 0; i < skinid::kTitles.size(); ++i) {
    auto* line = qobject_cast<skin::TitleLine*>(SkinControl(skinid::kTitles[i]));
    if (!line) continue;
    const TextStyle& style = textStyles_[skinid::kTitles[i]];
    line->SetText(*texts[i], style.size, style.moveDelay, style.movePixel, style.face, style.weight);
    line->ShowStatic(0);
  }
}

void CMiniQIVDlg::SetWindowTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
  // The tray's tooltip follows the title when an icon exists.
  if (tray_) tray_->SetToolTip(title);
}

void CMiniQIVDlg::SetFeatureTooltips(const std::string& information, const std::string& write) {
  SetToolTip(skinid::kShowList, information);
  SetToolTip(skinid::kMessage, write);
}

// Near the pointer when it is over the window, else over the window's middle.
// Timer 180 closes it; Qt's own limit is only a fallback.
void CMiniQIVDlg::ShowBalloon(const std::string& text) {
  const QPoint pointer = QCursor::pos();
  // The pointer is tested against the window's rectangle in window coordinates.
  const QPoint at = rect().contains(mapFromGlobal(pointer)) ? pointer : mapToGlobal(rect().center());
  // The tooltip's own time limit is twice the balloon time.
  QToolTip::showText(at, QString::fromStdString(text), this, {}, 2 * mainwnd::kBalloonMs);
}

// --- keys and dragging ---

void CMiniQIVDlg::keyPressEvent(QKeyEvent* event) {
  // A key the handler consumes stops here; others go to QWidget's default handling.
  if (keyHandler_ && keyHandler_(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The whole surface moves the window.
void CMiniQIVDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Offset of the press from the frame's top-left corner, in screen pixels. It is kept until
    // release and marks a drag in progress.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  // A right press goes through the posted tray-menu message rather than being handled here.
  if (event->button() == Qt::RightButton && logic_) logic_->Post(mainwnd::kMsgTrayMenu, 0, 0x205);
  if (event->button() == Qt::MiddleButton && middleButtonHandler_) middleButtonHandler_();
  QWidget::mousePressEvent(event);
}

void CMiniQIVDlg::mouseMoveEvent(QMouseEvent* event) {
  // Moves only during a left-button drag that started in this window.
  if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
    const QPoint to = event->globalPosition().toPoint() - *dragOffset_;
    if (modes_) {
      // Positions are kept in skin pixels, snapped to the work area.
      const QRect proposed(to / scale_, size() / scale_);
      move(modes_->Moved(proposed, {}, WorkArea()) * scale_);
    } else {
      move(to);
    }
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void CMiniQIVDlg::mouseReleaseEvent(QMouseEvent* event) {
  // Any release ends the drag, whichever button it was.
  dragOffset_.reset();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace brio

namespace brio {

void CMiniQIVDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  // A left double click switches between the normal and the small layout, but only after the
  // start-up has finished.
  if (event->button() == Qt::LeftButton && modes_ && logic_ && logic_->State().initialised) {
    modes_->SwitchLayout();
    event->accept();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

void CMiniQIVDlg::wheelEvent(QWheelEvent* event) {
  // The wheel changes opacity only when translucency is available.
  if (!logic_ || !layered_) return;
  auto& state = logic_->State();
  const auto level =
      modes::WheelOpacity(state.opacity, event->angleDelta().y(), state.visible, logic_->CurrentSettings().option12);
  // When WheelOpacity gives no level, opacity and sliders stay untouched and the event is not
  // accepted.
  if (!level) return;
  // The stored level and the slider position come separately from WheelOpacity.
  state.opacity = level->stored;
  ApplyOpacity(state.opacity);
  for (const int id : {skinid::kAlphaSlider, skinid::kSmallAlphaSlider}) {
    if (auto* s = qobject_cast<skin::SkinSlider*>(SkinControl(id))) s->SetValue(level->slider);
  }
  event->accept();
}

void CMiniQIVDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && modes_) {
    // Minimising is reported to the mode handler. Leaving that state is reported only when the
    // handler still thinks the window is iconic and it is visible.
    if (isMinimized()) {
      modes_->Minimised();
    } else if (modes_->Iconic() && isVisible()) {
      modes_->Restored();
    }
  }
  QWidget::changeEvent(event);
}

// --- WindowModePort ---

bool CMiniQIVDlg::TrayAvailable() const { return tray_ && tray_->Shown(); }
bool CMiniQIVDlg::BalloonOpen() const { return QToolTip::isVisible(); }
// The companion windows are not among this player's windows yet.
void CMiniQIVDlg::HideCompanions() {
  if (companions_.hide) companions_.hide();
}
void CMiniQIVDlg::ShowCompanions(bool normalLayout) {
  if (companions_.show) companions_.show(normalLayout);
}
QRect CMiniQIVDlg::WindowRect() const { return frameGeometry(); }

QRect CMiniQIVDlg::TrayRect() const {
  // A known icon rectangle wins. Otherwise a fallback is taken from the screen's work area, or
  // from 1024x768 when there is no screen.
  const QRect icon = tray_ ? tray_->Geometry() : QRect();
  if (icon.isValid() && !icon.isEmpty()) return icon;
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return modes::TrayFallbackRect(s ? s->availableGeometry() : QRect(0, 0, 1024, 768));
}

namespace {

// The outline that moves between the window and the tray when the window
// hides or comes back, drawn over everything and transparent to the mouse.
class AnimatedOutline final : public QWidget {
 public:
  AnimatedOutline()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowDoesNotAcceptFocus) {
    // The outline ignores the mouse, takes no focus when shown and has a transparent background,
    // so only its frame shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // A two-pixel frame in the highlight colour, inset by 1 so the pen stays inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
};

}  // namespace

// A short outline animation between two rectangles (screen pixels), as the
// desktop animates a window going to the tray. Skipped where the desktop
// turns animations off and where nothing is on screen.
void CMiniQIVDlg::Animate(const QRect& from, const QRect& to) {
  // Equal or empty rectangles have nothing to animate.
  if (from == to || from.isEmpty() || to.isEmpty()) return;
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  if (!QApplication::isEffectEnabled(Qt::UI_General)) return;
  AnimatedOutline outline;
  outline.setGeometry(from);
  outline.show();
  QVariantAnimation animation;
  // Lasts 180 ms; each valueChanged moves the outline one step.
  animation.setDuration(180);
  animation.setStartValue(from);
  animation.setEndValue(to);
  QObject::connect(&animation, &QVariantAnimation::valueChanged, &outline,
                   [&outline](const QVariant& value) { outline.setGeometry(value.toRect()); });
  QEventLoop loop;
  QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
  animation.start();
  // Blocks in a nested loop until the animation finishes, holding back user input while other
  // events still run. The outline is destroyed on return.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CMiniQIVDlg::HideWindow() { hide(); }

void CMiniQIVDlg::ShowWindow() {
  // Back in the taskbar: no longer a tool window.
  if (windowFlags() & Qt::Tool) setWindowFlag(Qt::Tool, false);
  showNormal();
  raise();
  activateWindow();
}

void CMiniQIVDlg::BringToFront(bool) {
  // A minimised window is restored first; a hidden one is shown.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void CMiniQIVDlg::MinimiseToTaskbar() {
  // Drops the tool flag so the minimised window has a taskbar button to wait in.
  if (windowFlags() & Qt::Tool) setWindowFlag(Qt::Tool, false);
  showMinimized();
}

void CMiniQIVDlg::LayOut(bool normal) {
  // Without a handler the layout request is dropped.
  if (layoutHandler_) layoutHandler_(normal);
}

void CMiniQIVDlg::SaveAndExit() {
  // Goes through the logic's normal save-and-exit; without logic nothing happens.
  if (logic_) logic_->SaveAndExit();
}

}  // namespace brio
