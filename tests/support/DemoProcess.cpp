/*
 * Starts the demo broadcaster as a child process with posix_spawn, with its stdout redirected into
 * a pipe whose read end the object keeps. The constructor reads the NAME=value lines the child
 * prints, up to the first blank line, into env_, and Value, Running and Content look them up
 * afterwards. Stop sends SIGTERM, polls for the exit and falls back to SIGKILL. The destructor
 * calls Stop and closes the pipe, so a test that never calls Stop still reaps the child.
 */
#include "support/DemoProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace brio::test {

namespace {

// BRIO_DIST_DIR wins; otherwise the folder is found relative to the running test binary, two
// levels up and into dist.
std::filesystem::path DistDir() {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  return dist != nullptr ? std::filesystem::path(dist)
                         : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../dist";
}

}  // namespace

DemoProcess::DemoProcess(std::vector<std::string> args) {
  const std::string program = (DistDir() / "demo-broadcaster").string();
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int fds[2];
  // When pipe fails, pid_ and out_ stay -1, so Running is false and Stop returns -1 without
  // sending any signal.
  if (::pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // The parent has closed its copy of the write end, so read returns 0 once the child's stdout
  // closes. That ends ReadAssignments' loop instead of blocking it.
  out_ = fds[0];
  if (pid_ > 0) ReadAssignments();
}

DemoProcess::~DemoProcess() {
  Stop();
  if (out_ >= 0) ::close(out_);
}

int DemoProcess::Stop() {
  if (pid_ <= 0) return exitStatus_;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // 100 polls 50 ms apart allow about five seconds before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // A normal exit gives its code; a death by signal gives 128 plus the signal number, e.g.
      // SIGTERM (15) gives 143.
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return exitStatus_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return exitStatus_ = -1;
}

std::string DemoProcess::Value(const std::string& name) const {
  const auto found = env_.find(name);
  return found == env_.end() ? std::string() : found->second;
}

void DemoProcess::ReadAssignments() {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Reads until the text holds a blank line, the ten-second deadline passes, or the pipe ends or
  // fails. A 200 ms poll timeout only re-checks the deadline.
  while (text.find("\n\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  std::istringstream lines(text);
  // Parsing stops at the first empty line and ignores anything after it. Lines without '=' are
  // skipped, and a repeated name keeps its last value.
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) env_[line.substr(0, equals)] = line.substr(equals + 1);
  }
}

}  // namespace brio::test
