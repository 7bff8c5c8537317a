// The demo broadcaster as a child process of a test: started from the
// program folder (BRIO_DIST_DIR, else the build's dist) with its arguments,
// its printed BRIO_* assignments read back, stopped with SIGTERM at the end.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace brio::test {

class DemoProcess {
 public:
  // The arguments after the program's name, e.g. {"--port", "0", "--tls-port", "0"}.
  explicit DemoProcess(std::vector<std::string> args);
  ~DemoProcess();
  DemoProcess(const DemoProcess&) = delete;
  DemoProcess& operator=(const DemoProcess&) = delete;

  // SIGTERM; the exit status, or -1 when it did not end within five seconds
  // (it is killed then).
  int Stop();

  // It started and printed its servers.
  bool Running() const { return !Value("BRIO_CONTENT_SERVER").empty(); }
  const std::map<std::string, std::string>& Env() const { return env_; }
  std::string Value(const std::string& name) const;
  // "http://" and the content server.
  std::string Content() const { return "http://" + Value("BRIO_CONTENT_SERVER"); }

 private:
  // NAME=value lines up to the empty line, waiting at most ten seconds.
  void ReadAssignments();

  pid_t pid_ = -1;
  int out_ = -1;
  int exitStatus_ = -1;
  std::map<std::string, std::string> env_;
};

}  // namespace brio::test
