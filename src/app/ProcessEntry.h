// The player process: the one-instance rule, the hand-over of a second start
// to the running player, and the run of the main window.
#pragma once

#include <string>
#include <string_view>

class QApplication;

namespace brio {

// The whole command line: the program name and its arguments, joined by spaces.
std::string CommandLineOf(int argc, char** argv);
// A start by the desktop-gadget host: the whole command line is "nwgmod", in
// any letter case.
bool IsGadgetCommandLine(std::string_view commandLine);

// Runs the player started with this whole command line; returns the
// process's exit code.
int RunPlayer(QApplication& app, const std::string& commandLine);

}  // namespace brio
