/*
 * Resolves where the player's files live on Linux. ConfigDir follows XDG_CONFIG_HOME or falls back
 * to the home folder, and ProgramPath reads the /proc/self/exe link.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace brio {
namespace {

// HOME is tried first, then the passwd entry, and "/" last, so the result is never empty.
std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace

std::filesystem::path ConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
  std::filesystem::path base = xdg && *xdg == '/' ? std::filesystem::path(xdg) : HomeDir() / ".config";
  return base / "brio";
}

std::filesystem::path ProgramPath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, an empty path is returned, so ProgramDir is empty too.
  return ec ? std::filesystem::path() : path;
}

std::filesystem::path ProgramDir() { return ProgramPath().parent_path(); }

}  // namespace brio
