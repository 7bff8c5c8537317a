/*
 * Builds the frameless, skinned contents window from the active skin's INI file and pictures, and
 * keeps it docked to the main window. The constructor reads the adjustments and the page
 * rectangle, loads the background the window is shaped by, and adds the close button and the page
 * view. Open places the window through OpeningPlace and may ask the owner to move the main window;
 * FollowMain and the drag handlers keep docked_ in step with the placement functions. The main
 * window's place and layout are asked for through the callbacks on each use and never stored.
 */
#include "windows/web/ContentsWindow.h"

#include "skin/IniFile.h"
#include "skin/Region.h"
#include "skin/SkinPaths.h"
#include "skin/controls/SkinButton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace brio::web {

namespace {

constexpr char kSection[] = "Contents";
// Without its picture the window keeps a size the page fits in.
constexpr int kFallbackWidth = 360, kFallbackHeight = 300;

// The name is looked up in the skin folder without regard to case; a missing file gives a null
// pixmap, which later steps treat as no picture.
QPixmap LoadFrom(const std::filesystem::path& folder, const char* name) {
  const auto file = FindEntryNoCase(folder, name);
  return file ? QPixmap(QString::fromStdString(file->string())) : QPixmap();
}

}  // namespace

ContentsWindow::ContentsWindow(WebHost& host, ContentsSkin skin, std::function<QRect()> mainWindow,
                               std::function<bool()> smallLayout, std::function<void(QPoint)> moveMain,
                               std::function<void()> closed)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      mainWindow_(std::move(mainWindow)),
      smallLayout_(std::move(smallLayout)),
      moveMain_(std::move(moveMain)),
      closed_(std::move(closed)) {
  setWindowTitle(QString::fromUtf8(kContentsCaption));
  IniFile ini;
  if (const auto file = ReadableFile(skin.folder, skin.iniName)) ini = IniFile::Load(*file);
  // Missing keys read as -1, as the skins were made for.
  const auto key = [&](const char* name) { return ini.Int(kSection, name, -1); };
  // An adjustment whose key is missing is -1, so placement then shifts the window by one pixel
  // rather than by none.
  adjust_ = {key("Adjust_X"), key("Adjust_Y"), key("AdjustS_X"), key("AdjustS_Y")};
  pageRect_ = QRect(key("Explorer_X"), key("Explorer_Y"), key("Explorer_CX"), key("Explorer_CY"));

  background_ = LoadFrom(skin.folder, "Contents_bg.bmp");
  // A null background leaves the window at the fallback size, 360 by 300.
  ShapeWindowToPicture(*this, background_, {kFallbackWidth, kFallbackHeight});

  auto* close = new skin::SkinButton(kCloseButton, *this, nullptr, this);
  const QPixmap picture = LoadFrom(skin.folder, "Contents_close_N.bmp");
  close->SetBitmaps(picture, picture, QPixmap(), key("Close_X"), key("Close_Y"), 1, false, false);
  close->AddTooltip(skin.korean ? "닫기" : "Close");
  close->setCursor(Qt::PointingHandCursor);
  close->show();

  page_ = new PageView(host, this);
  // Parked below the visible part until the page is there.
  if (pageRect_.width() > 0 && pageRect_.height() > 0) {
    // A missing width or height (read as -1) or a zero one hides the page instead. Until loading
    // finishes, the view sits at y = height(), just under the window's bottom edge, so a
    // half-drawn page stays out of sight.
    page_->setGeometry(pageRect_.x(), height(), pageRect_.width(), pageRect_.height());
  } else {
    page_->hide();
  }
  connect(page_, &QWebEngineView::loadFinished, this, [this](bool ok) {
    // A failed load leaves the view parked out of sight.
    if (ok && pageRect_.width() > 0 && pageRect_.height() > 0) page_->setGeometry(pageRect_);
  });
}

ContentsWindow::~ContentsWindow() = default;

QRect ContentsWindow::WorkArea() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // With no screen at all, a 1024 by 768 area at the origin is assumed.
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void ContentsWindow::Open(const std::string& address) {
  if (!isVisible()) {
    // Only a hidden window is placed again; an open one stays where it was dragged.
    const ContentsOpening opening = OpeningPlace(smallLayout_(), mainWindow_(), size(), adjust_, WorkArea());
    if (opening.mainMove && moveMain_) moveMain_(*opening.mainMove);
    move(opening.position);
    docked_ = true;
    // The address is empty only while no non-empty address has been given, so reopening after a
    // close keeps the page already loaded.
    if (page_->Address().empty()) page_->Navigate(address);
  }
  show();
  raise();
  activateWindow();
}

void ContentsWindow::FollowMain() {
  // A window dragged away from its docking place is not moved.
  if (docked_ && isVisible()) move(DockingPlace(smallLayout_(), mainWindow_(), size(), adjust_));
}

void ContentsWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) {
    painter.fillRect(rect(), QColor(0x1d, 0x33, 0x4a));
  } else {
    painter.drawPixmap(0, 0, background_);
  }
}

// The whole background moves the window; near its place it docks again.
void ContentsWindow::mousePressEvent(QMouseEvent* event) {
  // The offset of the press from the frame's corner keeps the grab point under the cursor while
  // dragging.
  if (event->button() == Qt::LeftButton) dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QWidget::mousePressEvent(event);
}

void ContentsWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    const ContentsMove moved = MovedTo(event->globalPosition().toPoint() - dragOffset_, size(), smallLayout_(),
                                       mainWindow_(), adjust_, WorkArea());
    // Docking is decided again at each move step: dragging out of the 20-pixel zone undocks, and
    // dragging back into it docks.
    docked_ = moved.docked;
    move(moved.position);
  }
  QWidget::mouseMoveEvent(event);
}

void ContentsWindow::Command(int controlId) {
  if (controlId != kCloseButton) return;
  hide();
  // The window is only hidden; closed_ lets the owner decide whether to free it.
  if (closed_) closed_();
}

}  // namespace brio::web
