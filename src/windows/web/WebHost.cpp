/*
 * Holds the single profile that the web views share and the catcher for links that leave the web.
 * The media schemes are registered for the whole process before the application exists. They are
 * then bound in the profile to a handler that fails every request, so the engine never loads them
 * and the pages' navigation checks catch their links instead.
 */
#include "windows/web/WebHost.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brio::web {

namespace {

constexpr const char* kMediaSchemes[] = {"mms", "mmsh"};

}  // namespace

void RegisterMediaSchemes() {
  for (const char* name : kMediaSchemes) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
    scheme.setDefaultPort(80);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

bool StaysInPage(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // Schemes are compared without regard to case: HTTP stays in the page, while mms or mailto goes
  // to the catcher.
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("about") ||
         scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

void WebHost::RefuseMedia::requestStarted(QWebEngineUrlRequestJob* job) {
  job->fail(QWebEngineUrlRequestJob::RequestDenied);
}

WebHost::WebHost(std::function<void(const std::string&)> catchLink, QObject* parent)
    : QObject(parent), catchLink_(std::move(catchLink)), profile_(std::make_unique<QWebEngineProfile>()) {
  // Off the record and without a cache: nothing of the pages is kept on disk.
  profile_->setHttpCacheType(QWebEngineProfile::NoCache);
  profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  // refuse_ is declared before profile_, so the profile is destroyed first and never outlives the
  // handler installed in it.
  for (const char* name : kMediaSchemes) profile_->installUrlSchemeHandler(name, &refuse_);
}

WebHost::~WebHost() {
  if (profile_) profile_->removeAllUrlSchemeHandlers();
}

void WebHost::CatchLink(const QUrl& url) {
  // Invalid or empty URLs are dropped; the others reach the callback fully percent-encoded.
  if (catchLink_ && url.isValid() && !url.isEmpty()) catchLink_(url.toString(QUrl::FullyEncoded).toStdString());
}

}  // namespace brio::web
