// What every embedded web view of the player shares: one browser profile
// without an HTTP cache (pages always come fresh from the broadcaster), the
// streaming-media schemes known to the engine so that links to them reach
// the player, and the link catcher that receives every link a page opens in a
// new window or that leaves the web.
#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <memory>
#include <string>

class QWebEngineProfile;

namespace brio::web {

// Makes "mms" and "mmsh" known to the web engine. Must run before the
// application object is made.
void RegisterMediaSchemes();

// True for the addresses a hosted page may navigate to itself; anything else
// (a streaming-media link, a mail link) goes to the link catcher.
bool StaysInPage(const QUrl& url);

class WebHost final : public QObject {
  Q_OBJECT
 public:
  // `catchLink` gets the address of every caught link.
  explicit WebHost(std::function<void(const std::string&)> catchLink, QObject* parent = nullptr);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  QWebEngineProfile& Profile() { return *profile_; }
  void CatchLink(const QUrl& url);

 private:
  // The media schemes are never loaded by the engine: their links are caught.
  class RefuseMedia final : public QWebEngineUrlSchemeHandler {
   public:
    void requestStarted(QWebEngineUrlRequestJob* job) override;
  };

  std::function<void(const std::string&)> catchLink_;
  RefuseMedia refuse_;
  std::unique_ptr<QWebEngineProfile> profile_;
};

}  // namespace brio::web
