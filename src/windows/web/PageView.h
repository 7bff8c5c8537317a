// An embedded web view that makes a page look and behave like part of the
// player: no context menu, no scroll bars, no browser keys, no HTTP cache.
// Links the page opens in a new window, and links that leave the web (a
// streaming-media address), never navigate a view: they go to the host's
// link catcher, or new windows to the view's own handler when it has one.
#pragma once

#include "windows/web/WebHost.h"

#include <QUrl>
#include <QWebEngineView>

#include <functional>
#include <string>

namespace brio::web {

class PageView final : public QWebEngineView {
  Q_OBJECT
 public:
  PageView(WebHost& host, QWidget* parent = nullptr);

  // Loads the address (an empty one does nothing).
  void Navigate(const std::string& address);
  // The address last given to Navigate.
  const std::string& Address() const { return address_; }
  // Keys pressed in the page go here first (the window's own commands);
  // true when taken.
  void SetKeyHook(std::function<bool(int key)> hook) { keyHook_ = std::move(hook); }
  // When set, the first address of every window the page opens goes here
  // instead of to the host's link catcher (nothing is loaded).
  void SetNewWindowHandler(std::function<void(const QUrl&)> handler) { newWindow_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  WebHost& host_;
  std::string address_;
  std::function<bool(int key)> keyHook_;
  std::function<void(const QUrl&)> newWindow_;
};

}  // namespace brio::web
