/*
 * Carries out the browser and process ports with Qt. An address goes to the desktop's default
 * handler, and a program is started detached from this process.
 */
#include "net/DesktopLaunchers.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace brio::net {

bool DesktopBrowser::Open(const std::string& address) {
  // Tolerant parsing: the move part of a member address is passed on as given.
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::TolerantMode));
}

bool DetachedProcessStarter::StartDetached(const std::filesystem::path& program,
                                           const std::vector<std::string>& arguments,
                                           const std::filesystem::path& workingDir) {
  // Each argument is passed as its own list entry, so no shell splitting or quoting applies; the
  // result says whether the process started.
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program.string()), list,
                                 QString::fromStdString(workingDir.string()));
}

}  // namespace brio::net
