#include "app/ProcessEntry.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Taken before Qt removes its own options from the arguments.
  const std::string commandLine = brio::CommandLineOf(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("brio"));
  QApplication::setQuitOnLastWindowClosed(false);
  return brio::RunPlayer(app, commandLine);
}
