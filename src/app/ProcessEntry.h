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

// The medium named among the arguments (a browser's streaming-media link, a
// file opened with the player): the first argument that is an address with a
// scheme ("mms://...", "http://...") or an absolute file name; empty when none.
std::string MediaArgumentOf(int argc, char** argv);

// Runs the player started with this whole command line; returns the
// process's exit code. A medium named on the command line plays on the
// on-demand slot once the start-up has finished; a second start hands it to
// the running player.
int RunPlayer(QApplication& app, const std::string& commandLine, const std::string& media = {});

}  // namespace brio
