#include "app/ProcessEntry.h"

#include <QApplication>

int main(int argc, char** argv) {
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
