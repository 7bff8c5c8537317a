// Where the player keeps its files.
#pragma once

#include <filesystem>

namespace brio {

// $XDG_CONFIG_HOME/brio, or ~/.config/brio: the registry hives.
std::filesystem::path ConfigDir();
// The running executable and its folder (the program folder).
std::filesystem::path ProgramPath();
std::filesystem::path ProgramDir();

}  // namespace brio
