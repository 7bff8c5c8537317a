// The player's main window: a frameless top-level window titled "QIV Brio".
// It draws and forwards; what happens lives in MainWindowLogic.
#pragma once

#include "app/StartupPorts.h"
#include "mainwnd/MainWindowPorts.h"
#include "mainwnd/PlaybackController.h"
#include "mainwnd/WindowModes.h"
#include "skin/SkinWindow.h"
#include "skin/controls/ControlPorts.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace brio {

class MainWindowLogic;
class TrayIcon;

inline constexpr char kMainWindowTitle[] = "QIV Brio";

class CMiniQIVDlg final : public QWidget,
                          public WindowPort,
                          public StartupWindowPort,
                          public SkinWindow,
                          public SkinHost,
                          public ChannelView,
                          public WindowModePort,
                          private skin::OwnerMessages {
  Q_OBJECT
 public:
  explicit CMiniQIVDlg(QWidget* parent = nullptr);
  ~CMiniQIVDlg() override;

  void SetLogic(MainWindowLogic* logic) { logic_ = logic; }
  // The window modes that gestures, the tray and the menu drive.
  void SetModes(WindowModes* modes) { modes_ = modes; }
  // Lays the window out in a layout (true the normal one) at its stored place.
  void SetLayoutHandler(std::function<void(bool normal)> handler) { layoutHandler_ = std::move(handler); }
  // The companion windows (owned elsewhere) hide and come back with the window.
  struct CompanionHandlers {
    std::function<void()> hide;
    std::function<void(bool normalLayout)> show;
  };
  void SetCompanionHandlers(CompanionHandlers handlers) { companions_ = std::move(handlers); }
  // The message window (owned elsewhere): reopened at start-up, and the
  // send request of the main window's message.
  struct ComposeHandlers {
    std::function<void()> open;
    std::function<void()> send;
  };
  void SetComposeHandlers(ComposeHandlers handlers) { compose_ = std::move(handlers); }
  // A new skin is in place (the programme's page and the companions follow).
  void SetSkinAppliedHandler(std::function<void()> handler) { skinAppliedHandler_ = std::move(handler); }
  // The window moved or changed its size (docked companions follow it).
  void SetGeometryHandler(std::function<void()> handler) { geometryHandler_ = std::move(handler); }
  // The middle button pressed on the window.
  void SetMiddleButtonHandler(std::function<void()> handler) { middleButtonHandler_ = std::move(handler); }
  // The window that start-up shows in front while it runs (progress or login).
  void SetStartupWindowProvider(std::function<QWidget*()> provider) { startupWindow_ = std::move(provider); }
  // The background of the active layout; none until a skin provides one.
  void SetBackground(QPixmap background);
  const std::string& ClockText() const { return clockText_; }
  // Button commands go here (the channel and playback commands).
  void SetCommandHandler(std::function<void(int)> handler) { commandHandler_ = std::move(handler); }
  // Keys the window does not use itself go here; true when handled.
  void SetKeyHandler(std::function<bool(int key)> handler) { keyHandler_ = std::move(handler); }
  // Channel names for the skin's tooltips.
  void SetChannelNames(std::function<std::string(int)> names) { channelNames_ = std::move(names); }
  void SetProgrammeFlags(std::function<bool()> hasInfo, std::function<bool()> messagesAllowed) {
    programmeHasInfo_ = std::move(hasInfo);
    messagesAllowed_ = std::move(messagesAllowed);
  }
  // The content view (a child of this window, made by the owner) and how it
  // is given an address; the window places it on the skin's explorer
  // rectangle in the normal layout.
  void SetExplorer(QWidget* view, std::function<void(const std::string&)> navigate);
  // The content view's page loaded (true) or failed (false): a failed page
  // is not shown, the window's own background stays.
  void SetExplorerLoaded(bool loaded);
  // The whole-number scale skin pixels are drawn at, when Qt does not scale.
  void SetSkinScale(int scale);
  int SkinScale() const { return scale_; }
  // The skinned control with this id, or null.
  QWidget* SkinControl(int id) const;

  // WindowPort
  void ShowClockText(const std::string& text) override;
  void SetTrayImage(int iconId) override;
  void SetVolumeSliders(int position) override;
  void SetSeekSliders(int position) override;
  void ApplyOpacity(std::uint8_t opacity) override;
  void TrayNotification(std::intptr_t wParam, std::intptr_t lParam) override;
  void TrayMenu(std::intptr_t lParam) override;
  void SendComposedMessage() override;
  void RestartTextDisplays() override;
  void OpenComposeWindow() override;
  void ShowBalloon(const std::string& text) override;
  // The button the keyboard focus ring rests on (0: none) is drawn with its
  // hover picture until the balloon closes.
  void ShowFocus(int buttonId);
  void CloseBalloon() override;
  void ReleaseFeatureButtons() override;
  void ShowFromActivation() override;
  void BringStartupWindowToFront() override;
  void Quit(int exitCode) override;

  // StartupWindowPort
  void ShowProgress(int percent, const std::string& text) override;
  void PrepareMenus() override;
  void SetIcons() override;
  TrayResult CreateTrayIcon() override;
  bool LayeredWindows() override;
  void ApplyLayeredOpacity(std::uint8_t opacity) override;
  void InitialiseSliders(int volume) override;
  void PlaceInZOrder(bool alwaysOnTop) override;
  void StartHidden() override;
  void Pause(int milliseconds) override;
  void EndWithoutSaving(int exitCode) override;

  // SkinWindow
  void CreateSkinControls() override;
  QRect WorkArea() const override;
  void SetBackgrounds(const QImage& normal, const QImage& small) override;
  void SetButtonPictures(int id, const std::vector<PictureSet>& sets, int mode) override;
  void SetSliderPictures(int id, const QImage& track, const QImage& thumb) override;
  void SetToolTip(int id, const std::string& text) override;
  void SetPictureSet(int id, int set) override;
  void SetControlEnabled(int id, bool enabled) override;
  void SetToggled(int id, bool toggled) override;
  void SetSliderOrientation(int id, bool vertical) override;
  void ShowLayout(bool normal) override;
  void MoveWindow(const QRect& geometry) override;
  void SetShape(const std::optional<QRegion>& shape, bool layered, std::uint8_t opacity) override;
  void PlaceControl(int id, const QRect& rect) override;
  void ShowControl(int id, bool visible) override;
  void PlaceExplorer(const QRect& rect, bool visible) override;
  void SetTextStyle(int id, const TextStyle& style) override;
  void ShowTextStatic(int id, bool clearText) override;
  void FinishScrollPass() override;
  void SetMessageTextColour(const SkinColour& colour) override;
  void Redraw() override;

  // SkinHost
  bool Muted() const override;
  bool Playing() const override;
  bool ProgrammeHasInfo() const override;
  bool MessagesAllowed() const override;
  int CurrentChannel() const override;
  std::string ChannelName(int channel) const override;
  std::uint8_t Opacity() const override;
  bool TranslucencyAvailable() const override;
  void SkinApplied(const Skin& skin) override;


  // ChannelView
  void ShowTickerItem(const std::string& text, int speed, int mode) override;
  void ShowStatus(const std::string& text, int speed, int mode) override;
  void TickerToNormal() override;
  bool HasTicker() const override;
  void SelectChannelButton(int channel) override;
  void SetPiraButtons(int face, bool enabled, const std::string& tooltip) override;
  void SetPlayFace(bool pauseFace) override;
  void SetSeekSliders(int position, bool enabled) override;
  void SetMuteButtons(bool muted, const std::string& tooltip) override;
  void SetTitleLines(const std::string& line1, const std::string& line2, const std::string& line3) override;
  void SetWindowTitle(const std::string& title) override;
  void SetFeatureTooltips(const std::string& information, const std::string& write) override;
  void ShowProgrammePage(const std::string& address) override;
  void ProgrammeRefreshed(bool onAir) override {
    if (programmeHandler_) programmeHandler_(onAir);
  }
  // After every programme refresh, with whether a programme is on air.
  void SetProgrammeHandler(std::function<void(bool onAir)> handler) { programmeHandler_ = std::move(handler); }

  // WindowModePort
  bool TrayAvailable() const override;
  bool BalloonOpen() const override;
  void HideCompanions() override;
  void ShowCompanions(bool normalLayout) override;
  QRect WindowRect() const override;
  QRect TrayRect() const override;
  void Animate(const QRect& from, const QRect& to) override;
  void HideWindow() override;
  void ShowWindow() override;
  void BringToFront(bool alwaysOnTop) override;
  void MinimiseToTaskbar() override;
  void LayOut(bool normal) override;
  void SaveAndExit() override;

  // The pop-up menu at the cursor; the chosen item goes to the command handler.
  void ShowPopupMenu();

  // The explorer's place in skin pixels and whether the layout shows it.
  QRect ExplorerRect() const { return explorer_; }
  bool ExplorerVisible() const { return explorerVisible_; }
  SkinColour MessageTextColour() const { return messageTextColour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab and Backspace move the player's own focus ring, not Qt's focus.
  bool focusNextPrevChild(bool) override { return false; }
  int focusedButton_ = 0;
  std::function<void()> geometryHandler_;
  CompanionHandlers companions_;
  std::function<void()> skinAppliedHandler_;
  std::function<void(bool)> programmeHandler_;
  ComposeHandlers compose_;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // skin::OwnerMessages
  void Command(int controlId) override;
  void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override;
  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;


  MainWindowLogic* logic_ = nullptr;
  WindowModes* modes_ = nullptr;
  std::function<void(bool)> layoutHandler_;
  std::function<void()> middleButtonHandler_;
  std::unique_ptr<TrayIcon> tray_;
  bool menuOpen_ = false;
  std::function<QWidget*()> startupWindow_;
  std::unique_ptr<class ProgressWindow> progress_;
  QPixmap background_;
  QPixmap normalBackground_, smallBackground_;
  bool normalLayout_ = true;
  bool layered_ = false;
  std::optional<QRegion> shape_;  // skin pixels
  int scale_ = 1;
  std::map<int, std::unique_ptr<QWidget>> controls_;
  std::map<int, TextStyle> textStyles_;
  QRect explorer_;
  bool explorerVisible_ = false;
  QWidget* explorerView_ = nullptr;
  std::function<void(const std::string&)> explorerNavigate_;
  std::string explorerPage_;
  bool explorerLoaded_ = false;
  void PlaceExplorerView();
  SkinColour messageTextColour_;
  std::function<void(int)> commandHandler_;
  std::function<bool(int)> keyHandler_;
  std::function<std::string(int)> channelNames_;
  std::function<bool()> programmeHasInfo_;
  std::function<bool()> messagesAllowed_;
  struct TickerText {
    std::string text;
    int speed = 20;
    int mode = 0;
  };
  void ShowOnTicker(const TickerText& text);
  TickerText tickerNormal_;
  bool tickerStatus_ = false;
  std::optional<QPoint> dragOffset_;
  std::string clockText_;
  bool ended_ = false;
};

}  // namespace brio
