// The demo broadcaster: a local stand-in for the broadcaster's content, login
// and board servers. It prints the environment assignments that point a
// player at it, then an empty line, and serves until SIGINT or SIGTERM.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "Broadcaster.h"
#include "Catalogue.h"
#include "ConnectionThreads.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

// Channel n reads chn.mp3 from the folder. A missing or unreadable file reads as no bytes, so it
// too becomes 20 seconds of silence, with a warning.
std::array<demo::Mp3Clip, 8> LoadClips(const fs::path& folder) {
  std::array<demo::Mp3Clip, 8> clips;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const fs::path file = folder / ("ch" + std::to_string(i + 1) + ".mp3");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    clips[i] = demo::Mp3Clip::Parse(bytes.str());
    if (clips[i].Empty()) {
      std::cerr << "demo-broadcaster: no MP3 frames in " << file << "; channel " << i + 1 << " streams silence\n";
      clips[i] = demo::Mp3Clip::Silence(20);
    }
  }
  return clips;
}

// Binds to 127.0.0.1; the port bound, or -1.
int Bind(httplib::Server& server, int port) {
  // bind_to_any_port already returns the chosen port or -1; a fixed port is returned as given when
  // binding succeeds.
  if (port == 0) return server.bind_to_any_port("127.0.0.1");
  return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

void UseConnectionThreads(httplib::Server& server, int cap) {
  // The server takes ownership of the queue it is handed.
  server.new_task_queue = [cap] { return std::make_unique<demo::ConnectionThreads>(cap).release(); };
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = demo::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    // For --help the usage text goes to stdout with exit status 0. Any other message goes to
    // stderr, followed by the usage, with status 2.
    const bool help = message->rfind("usage:", 0) == 0;
    (help ? std::cout : std::cerr) << (help ? "" : "demo-broadcaster: ") << *message << (help ? "" : "\n");
    if (!help) std::cerr << demo::kUsage;
    return help ? 0 : 2;
  }
  demo::Options options = std::get<demo::Options>(parsed);
  std::error_code error;
  // Given player and updater files are checked before anything starts, so a wrong path stops
  // start-up with status 2.
  for (const auto* file : {&options.player_file, &options.updater_file}) {
    if (!file->empty() && !fs::is_regular_file(*file, error)) {
      std::cerr << "demo-broadcaster: no such file: " << file->string() << "\n";
      return 2;
    }
  }
  // Without --demo-dir, the demo folder beside the program is used. The skins_v3 folder beside it
  // is used only if it exists; otherwise skins_dir stays empty.
  if (options.demo_dir.empty()) options.demo_dir = brio::ProgramDir() / "demo";
  if (options.skins_dir.empty() && fs::is_directory(brio::ProgramDir() / "skins_v3", error))
    options.skins_dir = brio::ProgramDir() / "skins_v3";

  // Signals are taken by sigwait below; every thread started later inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // With SIGPIPE ignored, writing to a peer that has closed its socket fails with an error instead
  // of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  // Made absolute so the BRIO_CA_FILE line printed below stays valid from any working directory.
  const fs::path ca = fs::absolute(options.demo_dir / "ca.pem", error);
  const fs::path cert = options.demo_dir / "server.pem";
  const fs::path key = options.demo_dir / "server.key";
  const int max_connections = options.max_connections;
  const int wanted_port = options.port;
  const int wanted_tls_port = options.tls_port;
  demo::Broadcaster broadcaster(options, LoadClips(options.demo_dir));

  httplib::Server plain;
  UseConnectionThreads(plain, max_connections);
  broadcaster.Install(plain);
  const int port = Bind(plain, wanted_port);
  if (port <= 0) {
    std::cerr << "demo-broadcaster: cannot listen on 127.0.0.1:" << wanted_port << "\n";
    return 1;
  }
  // Set only after binding, because with --port 0 the real port is known only now.
  broadcaster.SetPlainPort(port);

  std::unique_ptr<httplib::SSLServer> tls;
  int tls_port = -1;
  // Secure login needs both server.pem and server.key. A pair that httplib rejects is dropped, and
  // only plain HTTP is served.
  if (fs::is_regular_file(cert, error) && fs::is_regular_file(key, error)) {
    tls = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (tls->is_valid()) {
      UseConnectionThreads(*tls, max_connections);
      broadcaster.Install(*tls);
      tls_port = Bind(*tls, wanted_tls_port);
      if (tls_port <= 0) {
        std::cerr << "demo-broadcaster: cannot listen on 127.0.0.1:" << wanted_tls_port << "\n";
        return 1;
      }
    } else {
      tls.reset();
    }
  }
  if (!tls) std::cerr << "demo-broadcaster: no usable certificate in " << options.demo_dir << "; secure login is off\n";

  // listen_after_bind blocks until its server is stopped, so each server runs on its own thread
  // while the main thread waits for a signal.
  std::thread plain_thread([&] { plain.listen_after_bind(); });
  std::thread tls_thread;
  if (tls) tls_thread = std::thread([&] { tls->listen_after_bind(); });

  const std::string address = "127.0.0.1:" + std::to_string(port);
  std::cout << "BRIO_CONTENT_SERVER=" << address << "\n"
            << "BRIO_LOGIN_SERVER=" << address << "\n";
  if (tls) std::cout << "BRIO_LOGIN_SECURE_PORT=" << tls_port << "\n";
  std::cout << "BRIO_BOARD_SERVER=" << address << "\n"
            << "BRIO_HOME_SERVER=" << address << "\n";
  if (tls) std::cout << "BRIO_CA_FILE=" << ca.string() << "\n";
  // The empty line ends the assignments. The flush makes them visible at once to a process reading
  // stdout through a pipe.
  std::cout << "\n" << std::flush;

  std::cerr << "demo-broadcaster: serving on http://" << address << "/";
  if (tls) std::cerr << " and https://127.0.0.1:" << tls_port << "/";
  std::cerr << "\ndemo-broadcaster: accounts:";
  for (const auto& account : demo::DemoAccounts()) std::cerr << "  " << account.id << " / " << account.password;
  std::cerr << std::endl;

  int received = 0;
  // Waits for SIGINT or SIGTERM, which stay blocked in every thread so that only this call takes
  // them. The broadcaster is stopped before the two servers, then the listener threads are joined.
  sigwait(&signals, &received);
  std::cerr << "demo-broadcaster: stopping\n";
  broadcaster.Stop();
  plain.stop();
  if (tls) tls->stop();
  plain_thread.join();
  if (tls_thread.joinable()) tls_thread.join();
  return 0;
}
