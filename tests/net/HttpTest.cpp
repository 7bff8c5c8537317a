// The real transport against servers inside the test on 127.0.0.1: an HTTP
// server for the request settings, raw sockets for servers that misbehave,
// and a TLS server with a certificate authority made for the test.
#include "FakeTransport.h"
#include "net/CurlTransport.h"
#include "net/NetServices.h"
#include "net/ServerRequest.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace brio::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Loopback must not go through a proxy the environment may name.
void ClearProxyEnvironment() {
  // Both the lower-case and upper-case spelling of each variable is removed, and the no_proxy pair
  // as well, so nothing inherited from the shell can route or exempt the loopback servers.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
}

// Short time-outs keep the failure tests fast: 1 s to connect, 1 s without progress and 3 s in
// all, so each exchange with a silent or broken server ends within seconds.
CurlOptions QuickOptions() {
  CurlOptions options;
  options.connectTimeoutMs = 1000;
  options.noProgressSeconds = 1;
  options.totalTimeoutMs = 3000;
  return options;
}

// An httplib server on a free port, running in its own thread.
class LocalServer {
 public:
  // Owns the server it is given; the default is a plain HTTP server, while TlsServer passes an
  // httplib::SSLServer through the same slot.
  explicit LocalServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {}
  httplib::Server& operator*() { return *server_; }
  httplib::Server* operator->() { return server_.get(); }
  // Binds to a free loopback port, runs the listen loop on its own thread and spins until the
  // server reports running, so a request sent right after Start cannot arrive before the listener
  // is up.
  int Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
  }
  // stop must come first, because listen_after_bind only returns after it and join would otherwise
  // block forever.
  ~LocalServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// A listening socket whose accepted connections get what `serve` does.
class RawServer {
 public:
  // The value-initialised address leaves sin_port at zero, so bind picks a free port and
  // getsockname reads the chosen one back into port_; the backlog of 8 is more than any test opens
  // at once.
  explicit RawServer(std::function<void(int fd)> serve) : serve_(std::move(serve)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listen_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Connections are served one after another on this thread, and serve_ returns before the next
    // accept; each socket then stays open in open_ instead of being closed by the serve function.
    thread_ = std::thread([this] {
      for (;;) {
        const int fd = ::accept(listen_, nullptr, nullptr);
        // The destructor's shutdown of the listening socket ends a blocked accept, and a
        // connection accepted after stopping_ is set is closed at once.
        if (fd < 0 || stopping_) {
          if (fd >= 0) ::close(fd);
          return;
        }
        serve_(fd);
        std::lock_guard lock(mutex_);
        open_.push_back(fd);  // closed at the end, so "never answers" stays silent
      }
    });
  }
  // stopping_ is set before the listening socket is shut, so the accept loop exits instead of
  // serving; the thread is joined before open_ is walked, so nothing is appended to it in the
  // meantime.
  ~RawServer() {
    stopping_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
    for (const int fd : open_) ::close(fd);
  }
  int Port() const { return port_; }

 private:
  std::function<void(int)> serve_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<int> open_;
};

// MSG_NOSIGNAL makes a send to a peer that has already gone return an error instead of raising
// SIGPIPE; the byte count is discarded.
void SendText(int fd, const std::string& text) {
  [[maybe_unused]] const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// A port with nothing listening on it.
int ClosedPort() {
  // Binds to port 0 to get a free port, reads the number and closes the socket without ever
  // listening, so a connection to that port is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Every test starts with no proxy variables in the environment.
class Http : public ::testing::Test {
 protected:
  void SetUp() override { ClearProxyEnvironment(); }
};

// Covers line splitting over both CRLF and LF, CP949 decoding, a 404 status, and the exact target,
// headers and body that each kind of request puts on the wire.
TEST_F(Http, LinesStatusAndTheRequestAsSent) {
  LocalServer server;
  std::mutex mutex;
  std::vector<httplib::Request> seen;
  auto record = [&](const httplib::Request& request) {
    std::lock_guard lock(mutex);
    seen.push_back(request);
  };
  server->Get("/lines", [&](const httplib::Request& q, httplib::Response& r) {
    record(q);
    r.set_content(std::string("0\r\n\xc7\xd1\xb1\xdb\nlast"), "text/html");  // "한글" in CP949
  });
  server->Post("/form", [&](const httplib::Request& q, httplib::Response& r) {
    record(q);
    r.set_content("SUCCESS\n", "text/html");
  });
  const int port = server.Start();
  CurlTransport transport(QuickOptions());

  ServerRequest get(transport, {"127.0.0.1", port}, {"brio_v3", ProxyMode::Preconfigured});
  ASSERT_EQ(get.Send(Verb::Get, "/lines?1234567890"), 200);
  std::string line;
  std::vector<std::string> lines;
  while (get.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "한글", "last"}));
  // A failed ReadLine at the end leaves the line empty rather than still holding the last value.
  EXPECT_EQ(line, "");
  EXPECT_EQ(get.Send(Verb::Get, "/missing"), 404);
  // After the 404, a line read must not be the first line left over from the earlier answer.
  EXPECT_FALSE(get.ReadLine(line) && line == "0");

  ServerRequest form(transport, {"127.0.0.1", port}, {"brio_v3", ProxyMode::Direct});
  // The body is given in UTF-8 and goes out in CP949: "id=" is 3 bytes, "한" becomes 2 and
  // "&b&channel=1" is 12, which gives the Content-Length of 17 checked below.
  ASSERT_EQ(form.SendForm("/form", "id=한&b&channel=1"), 200);
  ServerRequest presence(transport, {"127.0.0.1", port}, {"Brio Browser", ProxyMode::Preconfigured});
  // The target keeps its unescaped ampersands, so the query is passed through exactly as written.
  ASSERT_EQ(presence.Send(Verb::Post, "/form?QIVID=a&b&GUID=a&b12345678&CH=0"), 200);

  // The handlers ran on the server thread, so seen is read under the same mutex they used.
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].get_header_value("User-Agent"), "brio_v3");
  EXPECT_EQ(seen[0].target, "/lines?1234567890");
  EXPECT_FALSE(seen[0].has_header("Content-Type"));

  EXPECT_EQ(seen[1].get_header_value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[1].body, "id=\xc7\xd1&b&channel=1") << "the body goes out in CP949, unencoded";
  EXPECT_EQ(seen[1].get_header_value("Content-Length"), "17");
  EXPECT_FALSE(seen[1].has_header("Expect"));

  EXPECT_EQ(seen[2].get_header_value("User-Agent"), "Brio Browser");
  EXPECT_FALSE(seen[2].has_header("Content-Type")) << "an empty POST sends no extra header";
  EXPECT_EQ(seen[2].body, "");
  EXPECT_EQ(seen[2].target, "/form?QIVID=a&b&GUID=a&b12345678&CH=0");
}

// With http_proxy pointing at a fake proxy, Direct must reach the real server and Preconfigured
// must be answered by the proxy.
TEST_F(Http, DirectIgnoresTheProxyAndPreconfiguredUsesIt) {
  LocalServer server;
  server->Get("/x", [](const httplib::Request&, httplib::Response& r) { r.set_content("direct", "text/plain"); });
  const int port = server.Start();
  // A "proxy" that answers everything with its own text.
  RawServer proxy([](int fd) {
    char buffer[2048];
    [[maybe_unused]] const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nproxy");
  });
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);
  CurlTransport transport(QuickOptions());
  std::string line;
  ServerRequest direct(transport, {"127.0.0.1", port}, {"brio_v3", ProxyMode::Direct});
  ASSERT_EQ(direct.Send(Verb::Get, "/x"), 200);
  direct.ReadLine(line);
  EXPECT_EQ(line, "direct");
  ServerRequest viaProxy(transport, {"127.0.0.1", port}, {"brio_v3", ProxyMode::Preconfigured});
  ASSERT_EQ(viaProxy.Send(Verb::Get, "/x"), 200);
  viaProxy.ReadLine(line);
  EXPECT_EQ(line, "proxy");
  // Removed before the proxy is destroyed, so the variable does not outlive the listener it names.
  ClearProxyEnvironment();
}

// The route's pattern takes a single digit and each request records its client port; seven
// requests from one port mean the transport reused one connection for every file instead of
// opening a new one each time.
TEST_F(Http, SevenScheduleFilesShareOneConnection) {
  LocalServer server;
  std::mutex mutex;
  std::set<int> clientPorts;
  int requests = 0;
  server->Get(R"(/tool/schedule_data_v3/schedule(\d)\.html)",
              [&](const httplib::Request& q, httplib::Response& r) {
                std::lock_guard lock(mutex);
                clientPorts.insert(q.remote_port);
                ++requests;
                r.set_content("[1]\n[Chan1]\n1000;1100;t;k\n", "text/html");
              });
  // Raised so that the server's keep-alive limit cannot close the connection before all seven
  // requests are served.
  server->set_keep_alive_max_count(100);
  const int port = server.Start();
  test::FakePlayer player;
  test::FakeBrowser browser;
  test::FakeStarter starter;
  brio::test::RecordingMessageBoxes boxes;
  brio::test::ManualClock clock;
  brio::test::TempDir dir;
  ServerConfig config;
  config.content = {"127.0.0.1", port};
  NetServices net({std::make_unique<CurlTransport>(QuickOptions()), config, boxes, clock, player,
                   browser, starter, dir.Path(), 0});
  net.LoadSchedule();
  std::lock_guard lock(mutex);
  EXPECT_EQ(requests, 7);
  EXPECT_EQ(clientPorts.size(), 1u);
  // Every file gets the same body, one entry from 1000 to 1100 in the first section, so key 1000
  // in slot 0 finds ordinal 0.
  EXPECT_EQ(net.FindProgramme(6, 0, 1000), 0);
}

// The server writes 1 KiB chunks without end; the cap of 100 * 1024 = 102400 bytes is reached
// after exactly 100 chunks, and the next read past it throws NetworkError.
TEST_F(Http, EndlessAnswerIsCutAtItsCap) {
  LocalServer server;
  server->Get("/endless", [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      const std::string chunk(1024, 'x');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  const int port = server.Start();
  CurlTransport transport(QuickOptions());
  ServerRequest request(transport, {"127.0.0.1", port}, {"brio_v3", ProxyMode::Preconfigured});
  HttpRequest get;
  get.object = "/endless";
  get.maxBodyBytes = 100 * 1024;
  ASSERT_EQ(request.Send(get), 200);
  std::size_t total = 0;
  char block[4096];
  EXPECT_THROW(
      {
        while (std::size_t n = request.ReadBlock(block, sizeof block)) total += n;
      },
      NetworkError);
  // Everything up to the cap is delivered before the error, not a byte more or less.
  EXPECT_EQ(total, get.maxBodyBytes);
}

// Servers that do not answer properly end each exchange within the time-outs
// with the exchange's default.
TEST_F(Http, MisbehavingServersGiveTheDefaults) {
  // Accepts and does nothing; the socket is kept open until the server is destroyed, so the client
  // waits for its own time-out instead of seeing a close.
  RawServer silent([](int) {});
  // Announces 1000 bytes, sends the 11 digits shown and shuts the socket, so the body ends early.
  RawServer cut([](int fd) {
    char buffer[2048];
    [[maybe_unused]] const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n32008031501");
    ::shutdown(fd, SHUT_RDWR);
  });
  struct Case {
    const char* name;
    int port;
  } cases[] = {{"refused", ClosedPort()}, {"never answers", silent.Port()}, {"cut off", cut.Port()}};
  for (const Case& c : cases) {
    // Fresh services and fakes are built for each case, so nothing held by one case's objects
    // reaches the next.
    test::FakePlayer player;
    test::FakeBrowser browser;
    test::FakeStarter starter;
    brio::test::RecordingMessageBoxes boxes;
    brio::test::ManualClock clock;
    brio::test::TempDir dir;
    ServerConfig config;
    config.content = {"127.0.0.1", c.port};
    NetServices net({std::make_unique<CurlTransport>(QuickOptions()), config, boxes, clock, player,
                     browser, starter, dir.Path(), 0});
    const auto start = Clock::now();
    ServerClock serverClock;
    // Each exchange must fall back quietly: no date, with the year left at 0, no forced upgrade,
    // channel code 1, an empty schedule and no message box.
    EXPECT_FALSE(net.RequestServerDate(serverClock)) << c.name;
    EXPECT_EQ(serverClock.calendar.year, 0) << c.name;
    EXPECT_TRUE(net.CheckProgramVersion()) << c.name << ": a network failure never forces an upgrade";
    EXPECT_EQ(net.RequestChannelInfo("1", true).code, 1) << c.name;
    net.LoadSchedule();
    EXPECT_EQ(net.FindProgramme(0, 0, 1000), -1) << c.name;
    EXPECT_TRUE(boxes.shown.empty()) << c.name;
    EXPECT_LT(Clock::now() - start, 20s) << c.name << ": four exchanges, each bounded by the time-outs";
  }
}

// The server sends 5000 of the 100000 bytes it announces and then closes; the download must fail
// with one error box and leave the temporary directory empty, so no partial updater file remains
// under any name.
TEST_F(Http, CutDownloadIsReportedAndLeavesNoFile) {
  RawServer cut([](int fd) {
    char buffer[2048];
    [[maybe_unused]] const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 'u'));
    ::shutdown(fd, SHUT_RDWR);
  });
  test::FakePlayer player;
  test::FakeBrowser browser;
  test::FakeStarter starter;
  brio::test::RecordingMessageBoxes boxes;
  brio::test::ManualClock clock;
  brio::test::TempDir dir;
  ServerConfig config;
  config.content = {"127.0.0.1", cut.Port()};
  NetServices net({std::make_unique<CurlTransport>(QuickOptions()), config, boxes, clock, player,
                   browser, starter, dir.Path(), 0});
  EXPECT_FALSE(net.DownloadUpdater());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "업그레이드 오류가 발생했습니다.\n업그레이드를 취소합니다.");
  EXPECT_FALSE(std::filesystem::exists(dir / "updeck_v3"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A certificate authority <ca>.pem and a server certificate <ca>-server.pem
// for 127.0.0.1 signed by it, made with the openssl command.
bool MakeCertificates(const std::filesystem::path& dir, const std::string& ca) {
  const std::string quiet = " >/dev/null 2>&1";
  const std::string commands =
      "cd '" + dir.string() + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout " + ca +
      ".key -out " + ca + ".pem -days 2 -subj /CN=" + ca + quiet +
      " && openssl req -newkey rsa:2048 -nodes -keyout " + ca + "-server.key -out " + ca +
      "-server.csr -subj /CN=127.0.0.1" + quiet +
      " && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf && openssl x509 -req -in " + ca +
      "-server.csr -CA " + ca + ".pem -CAkey " + ca + ".key -CAcreateserial -out " + ca +
      "-server.pem -days 2 -extfile ext.cnf" + quiet;
  return std::system(commands.c_str()) == 0;
}

// Serves POST /login over TLS with the server certificate and key that MakeCertificates made for
// the given authority name.
std::unique_ptr<httplib::Server> TlsServer(const brio::test::TempDir& dir, const std::string& ca) {
  auto server = std::make_unique<httplib::SSLServer>((dir / (ca + "-server.pem")).c_str(),
                                                     (dir / (ca + "-server.key")).c_str());
  server->Post("/login", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("0\nok\n", "text/html");
  });
  return server;
}

// Status of a secure form POST, or -1 for a network failure.
int SecureStatus(const CurlOptions& options, int port) {
  // A transport is built per call, so each status reflects only the options passed in.
  CurlTransport transport(options);
  ServerRequest request(transport, {"127.0.0.1", port, true}, {"brio_v3", ProxyMode::Direct});
  try {
    return request.SendForm("/login", "id=a");
  } catch (const NetworkError&) {
    return -1;
  }
}

TEST_F(Http, SecureConnectionVerifiesTheCertificate) {
  brio::test::TempDir dir;
  ASSERT_TRUE(MakeCertificates(dir.Path(), "extra"));
  ASSERT_TRUE(MakeCertificates(dir.Path(), "system"));
  LocalServer byExtra(TlsServer(dir, "extra"));
  LocalServer bySystem(TlsServer(dir, "system"));
  const int extraPort = byExtra.Start();
  const int systemPort = bySystem.Start();

  // "system.pem" stands in for the system's bundle.
  CurlOptions plain = QuickOptions();
  // plain trusts only the system bundle; withExtra adds the extra CA on top of it.
  plain.systemCaBundle = dir / "system.pem";
  CurlOptions withExtra = plain;
  withExtra.extraCaFile = dir / "extra.pem";

  EXPECT_EQ(SecureStatus(withExtra, extraPort), 200) << "the extra CA is trusted";
  EXPECT_EQ(SecureStatus(withExtra, systemPort), 200) << "the system's CAs stay trusted beside it";
  // With the CA settings left at the QuickOptions defaults, the handshake to the server signed by
  // the extra CA fails.
  EXPECT_EQ(SecureStatus(QuickOptions(), extraPort), -1) << "without the extra CA nothing verifies";
  CurlOptions missingExtra = plain;
  missingExtra.extraCaFile = dir / "no-such.pem";
  // Naming an extra CA file that does not exist does not make the extra server verify; the
  // exchange ends in a network failure.
  EXPECT_EQ(SecureStatus(missingExtra, extraPort), -1);

  // A full exchange through the extra CA, reading the first line of the login answer.
  CurlTransport transport(withExtra);
  ServerRequest request(transport, {"127.0.0.1", extraPort, true}, {"brio_v3", ProxyMode::Direct});
  ASSERT_EQ(request.SendForm("/login", "id=a"), 200);
  std::string line;
  ASSERT_TRUE(request.ReadLine(line));
  EXPECT_EQ(line, "0");
}

}  // namespace
}  // namespace brio::net
