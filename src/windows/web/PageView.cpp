/*
 * Ties a web view to the shared WebHost. Its page navigates itself only to web schemes and sends
 * other main-frame links to the host's catcher. Every new window becomes a short-lived catcher
 * page, which reports its first address and then deletes itself. The view also filters key and
 * context-menu events of the engine's child widgets: it drops browser shortcuts and offers other
 * key presses to the owner's hook.
 */
#include "windows/web/PageView.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace brio::web {

namespace {

// A page opened as a new window: its first navigation is caught and the page
// goes away again.
class CatcherPage final : public QWebEnginePage {
 public:
  CatcherPage(WebHost& host, std::function<void(const QUrl&)> catchLink, QObject* parent)
      : QWebEnginePage(&host.Profile(), parent), catchLink_(std::move(catchLink)) {}

 protected:
  // The first main-frame request is the address the window was opened with. It is handed on once
  // and the page deletes itself later; every request is refused, so nothing loads.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (isMainFrame && !caught_) {
      caught_ = true;
      catchLink_(url);
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void(const QUrl&)> catchLink_;
  bool caught_ = false;
};

class HostedPage final : public QWebEnginePage {
 public:
  // `newWindow` is the view's own handler of new windows (empty: the host's catcher).
  HostedPage(WebHost& host, const std::function<void(const QUrl&)>& newWindow, QObject* parent)
      : QWebEnginePage(&host.Profile(), parent), host_(host), newWindow_(newWindow) {
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // Letting scripts open windows routes such links into createWindow, where they are caught.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  }

 protected:
  QWebEnginePage* createWindow(WebWindowType) override {
    // newWindow_ refers to the view's own member, so a handler set after construction is used by
    // windows opened later.
    if (newWindow_) return new CatcherPage(host_, newWindow_, this);
    // Without a handler, the first address goes to the host's catcher.
    return new CatcherPage(host_, [host = &host_](const QUrl& url) { host->CatchLink(url); }, this);
  }

  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    // Web addresses load in the page. Any other address is refused, and only a main-frame one is
    // caught, so such requests from subframes are dropped.
    if (StaysInPage(url)) return true;
    if (isMainFrame) host_.CatchLink(url);
    return false;
  }

 private:
  WebHost& host_;
  const std::function<void(const QUrl&)>& newWindow_;
};

// The browser's own keys: reload, history, new window, find, print, zoom.
bool IsBrowserKey(const QKeyEvent& key) {
  const int k = key.key();
  const auto mods = key.modifiers();
  // These keys count with any modifiers.
  if (k == Qt::Key_F5 || k == Qt::Key_Back || k == Qt::Key_Forward || k == Qt::Key_Refresh) return true;
  if ((mods & Qt::AltModifier) && (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home)) return true;
  // Only the Control bit is tested, so Ctrl+Shift or Ctrl+Alt with one of these keys is dropped
  // too.
  if (mods & Qt::ControlModifier) {
    switch (k) {
      case Qt::Key_R:
      case Qt::Key_N:
      case Qt::Key_T:
      case Qt::Key_F:
      case Qt::Key_P:
      case Qt::Key_L:
      case Qt::Key_O:
      case Qt::Key_S:
      case Qt::Key_U:
      case Qt::Key_Plus:
      case Qt::Key_Minus:
      case Qt::Key_Equal:
      case Qt::Key_0:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

PageView::PageView(WebHost& host, QWidget* parent) : QWebEngineView(parent), host_(host) {
  setContextMenuPolicy(Qt::NoContextMenu);
  // The page keeps a reference to newWindow_, which lives as long as the view.
  setPage(new HostedPage(host_, newWindow_, this));
}

void PageView::Navigate(const std::string& address) {
  // An empty address leaves address_ and the page as they were.
  if (address.empty()) return;
  address_ = address;
  setUrl(QUrl(QString::fromStdString(address)));
}

// The engine draws into a child widget that it makes later; its keys are
// filtered there.
void PageView::childEvent(QChildEvent* event) {
  // Each widget child gets the filter when it is added, because the engine makes its drawing
  // widget after construction.
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  QWebEngineView::childEvent(event);
}

bool PageView::eventFilter(QObject* watched, QEvent* event) {
  // Both the shortcut check and the press are stopped for browser keys, so neither a shortcut nor
  // the page sees them.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (IsBrowserKey(key)) {
      event->accept();
      return true;
    }
    // The hook sees only presses that are not browser keys; when it answers true, the key never
    // reaches the page.
    if (event->type() == QEvent::KeyPress && keyHook_ && keyHook_(key.key())) {
      event->accept();
      return true;
    }
  }
  // The children's context menus are dropped as well; the view's own policy covers only the view
  // itself.
  if (event->type() == QEvent::ContextMenu) return true;
  return QWebEngineView::eventFilter(watched, event);
}

}  // namespace brio::web
