#include "app/ProcessEntry.h"
#include "windows/web/WebHost.h"

#include <QApplication>

#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv) {
  // The web engine's sandbox refuses to run as root (a test machine): only then
  // does it go without.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  // The pages in the windows are drawn in software: they change seldom, and
  // drawing them through OpenGL makes the whole window go through it, the
  // ticker's every step included (costly wherever OpenGL is itself software).
  setenv("QT_QUICK_BACKEND", "software", 0);
  // Streaming-media links in the broadcaster's pages reach the player.
  brio::web::RegisterMediaSchemes();
  // Taken before Qt removes its own options from the arguments.
  const std::string commandLine = brio::CommandLineOf(argc, argv);
  const std::string media = brio::MediaArgumentOf(argc, argv);
  // Skins are drawn in whole skin pixels: Qt's own scale stays a whole number.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("brio"));
  QApplication::setQuitOnLastWindowClosed(false);
  return brio::RunPlayer(app, commandLine, media);
}
