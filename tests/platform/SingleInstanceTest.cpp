/*
 * Exercises the single-instance support: InstanceLock (a named lock in a directory that another
 * process or another lock object blocks, and that is freed when its holder dies),
 * InstanceRuntimeDir (choosing a private runtime folder), and InstanceServer with
 * SendActivationRequest and SendCopyData over a Unix SOCK_SEQPACKET socket. Server callbacks run
 * only while the Qt event loop is pumped, so each server test sends and then drives PumpUntil
 * until Received has recorded the delivery. Fork-based tests build everything before fork(), so
 * the child makes only system calls and reports back through a pipe. Fd, TempDir, Child and
 * EnvOverride undo their effects at scope end, however a test exits.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brio {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The notifiers need an application object; the test main may already have one.
void EnsureApplication() {
  // Creates the application only once, as a function-local static that lives until program exit;
  // argc and argv are static too because QCoreApplication keeps referring to them while it exists.
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "SingleInstanceTest";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// Owns one descriptor and closes it on destruction, with -1 meaning none; move construction alone
// lets RawConnect return one and std::vector hold them.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // std::exchange leaves the source at -1, so exactly one owner closes the descriptor.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place through the writable buffer and creates the
    // directory; the destructor's error_code overload of remove_all keeps cleanup from throwing.
    std::string pattern = (fs::temp_directory_path() / "brio-si-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Kills and reaps a forked child however the test ends.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // SIGKILL then waitpid reaps the child; setting pid_ to -1 makes a later call, including the
  // destructor's, do nothing, so a test can end the child early to act as a crash.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 5000ms) {
  // The predicate is checked before the deadline, so a condition that already holds returns true
  // even with a zero limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Each round handles queued Qt events for at most 20 ms, then sleeps 1 ms before checking
    // again.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void PumpFor(std::chrono::milliseconds span) {
  // The predicate is never true, so this pumps for the whole span and drops the false result.
  PumpUntil([] { return false; }, span);
}

sockaddr_un AddressOf(const fs::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string& s = path.native();
  // A path whose length equals or exceeds sun_path is refused, so the zeroed address always keeps
  // a terminating NUL, which string::copy does not write.
  if (s.size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
  s.copy(addr.sun_path, s.size());
  return addr;
}

// A connected client socket that sends what the test wants (or nothing).
Fd RawConnect(const fs::path& path) {
  // SEQPACKET keeps message boundaries, so each send reaches the server as one message; on a
  // failed socket or connect an empty Fd is returned and this one closes whatever was opened.
  Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  sockaddr_un addr = AddressOf(path);
  if (fd.get() < 0 || ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    return Fd();
  }
  return fd;
}

// True once the other end has closed the connection.
bool PeerClosed(const Fd& fd) {
  pollfd p{fd.get(), POLLRDHUP, 0};
  // A zero timeout makes this a non-blocking check; readable data alone (POLLIN) does not count as
  // closed, only a hangup or peer shutdown.
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLRDHUP)) != 0;
}

// Records what a server delivers.
struct Received {
  std::vector<bool> activations;
  std::vector<std::pair<std::uint32_t, std::string>> copies;

  // The callbacks capture this, so the Received must outlive the server's use of them; in the
  // fixture each server is local to the test body and ends first.
  void Attach(InstanceServer& server) {
    server.onActivation = [this](bool gadget) { activations.push_back(gadget); };
    server.onCopyData = [this](std::uint32_t tag, const std::string& data) {
      copies.emplace_back(tag, data);
    };
  }
  std::size_t Count() const { return activations.size() + copies.size(); }
  void Clear() {
    activations.clear();
    copies.clear();
  }
};

// Building from a string_view lets literals written as {pointer, length} keep embedded NULs, e.g.
// {"BRIO_EXIT", 10} carries the terminator as its tenth byte.
std::string Message(std::string_view bytes) { return std::string(bytes); }

// ---------------------------------------------------------------------------

TEST(InstanceLockTest, ChildHoldsTheLockUntilItIsKilled) {
  TempDir dir;
  const std::string v3 = InstanceName("v3");
  const std::string v2 = InstanceName("v2");
  EXPECT_EQ(v3.size(), 54u);
  EXPECT_FALSE(InstanceLock::HeldByAnother(dir.path(), v3));

  // Built before fork: the child then only makes system calls.
  InstanceLock childLock(dir.path(), v3);
  // The child reports Acquire's outcome as one byte, 'y' or 'n', through this pipe.
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // Child branch: it keeps the lock by pausing for ever until SIGKILL, and uses _exit on a failed
  // write so no test teardown runs in the child.
  if (pid == 0) {
    const char result = childLock.Acquire() == InstanceLock::Result::Acquired ? 'y' : 'n';
    if (::write(writeEnd.get(), &result, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  Child child(pid);
  char result = 0;
  // The blocking read makes the parent's checks wait until the child's Acquire has returned.
  ASSERT_EQ(::read(readEnd.get(), &result, 1), 1);
  ASSERT_EQ(result, 'y');

  InstanceLock mine(dir.path(), v3);
  EXPECT_EQ(mine.Acquire(), InstanceLock::Result::HeldElsewhere);
  EXPECT_FALSE(mine.IsHeld());
  EXPECT_TRUE(InstanceLock::HeldByAnother(dir.path(), v3));

  // The older version's lock is a different one.
  EXPECT_FALSE(InstanceLock::HeldByAnother(dir.path(), v2));
  InstanceLock older(dir.path(), v2);
  EXPECT_EQ(older.Acquire(), InstanceLock::Result::Acquired);

  // A crash leaves nothing behind that blocks the next start.
  child.Kill();
  EXPECT_FALSE(InstanceLock::HeldByAnother(dir.path(), v3));
  // The same object that got HeldElsewhere succeeds on retry once the holder is gone.
  EXPECT_EQ(mine.Acquire(), InstanceLock::Result::Acquired);
  EXPECT_TRUE(mine.IsHeld());

  {
    // A second lock object in the same process conflicts as well...
    InstanceLock second(dir.path(), v3);
    // A second object in the holding process is refused too, so the conflict is per lock object,
    // not per process.
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::HeldElsewhere);
  }
  // ...and destroying one that never got the lock does not release ours.
  EXPECT_TRUE(InstanceLock::HeldByAnother(dir.path(), v3));

  // A directory that does not exist gives Failed, distinct from HeldElsewhere.
  InstanceLock nowhere(dir.path() / "missing", v3);
  EXPECT_EQ(nowhere.Acquire(), InstanceLock::Result::Failed);
}

TEST(InstanceLockTest, ReleasedOnDestruction) {
  TempDir dir;
  const std::string v3 = InstanceName("v3");
  {
    InstanceLock lock(dir.path(), v3);
    ASSERT_EQ(lock.Acquire(), InstanceLock::Result::Acquired);
    // Calling Acquire again on the holder still reports Acquired.
    EXPECT_EQ(lock.Acquire(), InstanceLock::Result::Acquired);  // already ours
  }
  EXPECT_FALSE(InstanceLock::HeldByAnother(dir.path(), v3));
  // Probing a free lock must not leave it taken.
  InstanceLock next(dir.path(), v3);
  EXPECT_EQ(next.Acquire(), InstanceLock::Result::Acquired);
}

// Sets or unsets an environment variable for one scope.
class EnvOverride {
 public:
  // The old value is copied into old_ before setenv can replace the string getenv pointed to; a
  // null value means unset.
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  // Only the pointer is stored, so the name must outlive the override; string literals are used
  // here.
  const char* name_;
  std::optional<std::string> old_;
};

// Each case prepares $XDG_RUNTIME_DIR/brio differently; usable cases must return that path as a
// 0700 directory owned by the caller, the others an empty path.
TEST(InstanceRuntimeDirTest, PrivateFolderUnderXdgRuntimeDir) {
  enum class Setup { Missing, GroupReadable, RegularFile, Symlink, OtherOwner };
  struct Case {
    const char* name;
    Setup setup;
    bool usable;
  };
  const Case cases[] = {
      {"created when missing", Setup::Missing, true},
      {"own folder closed to others", Setup::GroupReadable, true},
      {"regular file", Setup::RegularFile, false},
      {"symlink to a folder", Setup::Symlink, false},
      {"another user's folder", Setup::OtherOwner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Handing a folder to another owner needs chown, so this case runs only as root and is skipped
    // otherwise.
    if (c.setup == Setup::OtherOwner && ::getuid() != 0) continue;  // needs chown
    TempDir xdg;
    const fs::path expected = xdg.path() / "brio";
    switch (c.setup) {
      case Setup::Missing:
        break;
      case Setup::GroupReadable:
        // mkdir's mode is masked by the umask, so chmod sets 0755 exactly; the case expects
        // InstanceRuntimeDir to narrow the caller's own folder to 0700.
        ASSERT_EQ(::mkdir(expected.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(expected.c_str(), 0755), 0);
        break;
      case Setup::RegularFile:
        // The temporary Fd closes the new file at once; only its presence matters.
        ASSERT_GE(Fd(::open(expected.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)).get(), 0);
        break;
      case Setup::Symlink:
        fs::create_directory(xdg.path() / "elsewhere");
        ::chmod((xdg.path() / "elsewhere").c_str(), 0700);
        // The link target is a private 0700 folder, yet the case still expects the path to be
        // refused.
        fs::create_directory_symlink(xdg.path() / "elsewhere", expected);
        break;
      case Setup::OtherOwner:
        ASSERT_EQ(::mkdir(expected.c_str(), 0700), 0);
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        break;
    }
    // Declared after xdg, so the variable is restored before the folder is removed on every
    // iteration, including those that continue.
    EnvOverride env("XDG_RUNTIME_DIR", xdg.path().c_str());
    const fs::path dir = InstanceRuntimeDir();
    if (!c.usable) {
      EXPECT_TRUE(dir.empty()) << dir;
      continue;
    }
    EXPECT_EQ(dir, expected);
    struct stat st{};
    // lstat reports a symlink as a link rather than its target, so the checks see the path itself.
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
  }
}

TEST(InstanceRuntimeDirTest, TmpFolderWithoutXdgRuntimeDir) {
  EnvOverride env("XDG_RUNTIME_DIR", nullptr);
  const fs::path dir = InstanceRuntimeDir();
  // Without the variable the folder is /tmp/brio-<uid> under the same mode and owner rules; it
  // lives in the real /tmp and is left in place.
  EXPECT_EQ(dir, fs::path("/tmp") / ("brio-" + std::to_string(::getuid())));
  struct stat st{};
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

// ---------------------------------------------------------------------------

class InstanceServerTest : public ::testing::Test {
 protected:
  // dir_ is declared before socket_, so it is built first; reordering the fields would read the
  // path of an unconstructed TempDir.
  InstanceServerTest() : socket_(InstanceSocketPath(dir_.path(), InstanceName("v3"))) {
    EnsureApplication();
  }

  TempDir dir_;
  fs::path socket_;
  Received received_;
};

TEST_F(InstanceServerTest, DeliversRequestsFromTheEventLoop) {
  InstanceServer server(socket_);
  received_.Attach(server);
  ASSERT_TRUE(server.Listen());
  struct stat st{};
  ASSERT_EQ(::lstat(socket_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // Listen leaves a socket file readable and writable only by its owner.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_TRUE(SendActivationRequest(socket_, true));
  // The sender's call returns before any callback runs; deliveries happen only while events are
  // processed.
  EXPECT_TRUE(received_.activations.empty()) << "delivered inside the sender's call";
  ASSERT_TRUE(PumpUntil([&] { return received_.activations.size() == 1; }));
  ASSERT_TRUE(SendActivationRequest(socket_, false));
  ASSERT_TRUE(PumpUntil([&] { return received_.activations.size() == 2; }));
  EXPECT_EQ(received_.activations, (std::vector<bool>{true, false}));

  std::string allBytes(300, '\0');
  // 300 bytes cycling from 0 to 255 and on, so every byte value including NUL crosses the socket.
  for (std::size_t i = 0; i < allBytes.size(); ++i) allBytes[i] = static_cast<char>(i);
  // Far more than one socket message can carry: the sender must cut it.
  std::string oversized(4 * 1024 * 1024, '\0');
  // A repeating letter pattern makes any wrong cut point show as a mismatch.
  for (std::size_t i = 0; i < oversized.size(); ++i) oversized[i] = static_cast<char>('a' + i % 26);

  struct Case {
    const char* name;
    std::uint32_t tag;
    std::string data;
    std::string expected;
  };
  const Case cases[] = {
      {"exit request", 1217, Message({"BRIO_EXIT", 10}), Message({"BRIO_EXIT", 10})},
      {"every byte value, full 32-bit tag", 0xFEDCBA98u, allBytes, allBytes},
      {"empty payload", 0, "", ""},
      {"longer than the cap", 7, oversized, oversized.substr(0, kMaxCopyDataBytes)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received_.copies.clear();
    ASSERT_TRUE(SendCopyData(socket_, c.tag, c.data));
    EXPECT_TRUE(received_.copies.empty());
    ASSERT_TRUE(PumpUntil([&] { return !received_.copies.empty(); }));
    EXPECT_EQ(received_.copies[0].first, c.tag);
    EXPECT_EQ(received_.copies[0].second.size(), c.expected.size());
    // EXPECT_TRUE on == reports only the outcome, so a mismatch does not print a multi-megabyte
    // payload.
    EXPECT_TRUE(received_.copies[0].second == c.expected);
  }
  // Extra pumping shows nothing was delivered twice: two activations in all, and only the last
  // case's copy since copies are cleared per case.
  PumpFor(50ms);
  EXPECT_EQ(received_.activations.size(), 2u);
  EXPECT_EQ(received_.copies.size(), 1u);
}

TEST_F(InstanceServerTest, RawMessagesMalformedOrOversized) {
  InstanceServer server(socket_);
  received_.Attach(server);
  ASSERT_TRUE(server.Listen());

  const std::string tag = Message({"C\xC1\x04\x00\x00", 5});  // 1217, little-endian
  const std::string huge(kMaxCopyDataBytes + 1000, 'x');
  struct Case {
    const char* name;
    std::string message;
    std::optional<std::string> copyData;  // what arrives, if anything
  };
  // Malformed messages must deliver nothing; an over-long copy-data arrives cut to
  // kMaxCopyDataBytes.
  const Case cases[] = {
      {"empty message", "", std::nullopt},
      {"unknown type", "Z", std::nullopt},
      {"activation without flag", "A", std::nullopt},
      {"activation flag out of range", Message({"A\x02", 2}), std::nullopt},
      {"activation with trailing bytes", Message({"A\x01x", 3}), std::nullopt},
      {"copy-data header cut short", Message({"C\xC1\x04\x00", 4}), std::nullopt},
      {"copy-data beyond the receive buffer", tag + huge, huge.substr(0, kMaxCopyDataBytes)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received_.Clear();
    // A new connection per case, as each is closed after one message.
    Fd raw = RawConnect(socket_);
    ASSERT_GE(raw.get(), 0);
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process; the whole message
    // must go in one send.
    ASSERT_EQ(::send(raw.get(), c.message.data(), c.message.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(c.message.size()));
    // The server closes the connection once it has read the message.
    ASSERT_TRUE(PumpUntil([&] { return PeerClosed(raw); }));
    if (c.copyData) {
      ASSERT_EQ(received_.copies.size(), 1u);
      EXPECT_EQ(received_.copies[0].first, 1217u);
      EXPECT_TRUE(received_.copies[0].second == *c.copyData);
    } else {
      EXPECT_EQ(received_.Count(), 0u);
    }
    // ...and keeps serving.
    ASSERT_TRUE(SendActivationRequest(socket_, true));
    ASSERT_TRUE(PumpUntil([&] { return !received_.activations.empty(); }));
  }
}

TEST_F(InstanceServerTest, NothingListening) {
  EXPECT_FALSE(SendActivationRequest(socket_, false));
  EXPECT_FALSE(SendCopyData(socket_, 1217, "BRIO_EXIT"));
  // A path in a directory that does not exist also gives false rather than an error.
  EXPECT_FALSE(SendActivationRequest(dir_.path() / "missing" / "x.sock", false));
}

TEST_F(InstanceServerTest, StaleSocketOfACrashedHolderIsReplaced) {
  {
    // Bound and closed without unlinking: the file stays, nobody listens.
    Fd stale(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un addr = AddressOf(socket_);
    // bind creates the socket file; the Fd closes at scope end without unlinking it.
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  }
  ASSERT_TRUE(fs::exists(socket_));
  EXPECT_FALSE(SendActivationRequest(socket_, false));
  EXPECT_FALSE(SendCopyData(socket_, 1217, "BRIO_EXIT"));

  InstanceServer server(socket_);
  received_.Attach(server);
  // Listen succeeds despite the leftover file, and the new socket accepts requests.
  ASSERT_TRUE(server.Listen());
  ASSERT_TRUE(SendActivationRequest(socket_, true));
  ASSERT_TRUE(PumpUntil([&] { return !received_.activations.empty(); }));
}

TEST_F(InstanceServerTest, RemovesOnlyItsOwnSocketFile) {
  auto first = std::make_unique<InstanceServer>(socket_);
  ASSERT_TRUE(first->Listen());
  {
    InstanceServer second(socket_);
    received_.Attach(second);
    ASSERT_TRUE(second.Listen());
    // Destroying the first server while the second listens on the same path must leave the
    // second's file, which is removed only when the second ends.
    first.reset();
    ASSERT_TRUE(fs::exists(socket_));
    ASSERT_TRUE(SendActivationRequest(socket_, false));
    ASSERT_TRUE(PumpUntil([&] { return !received_.activations.empty(); }));
  }
  EXPECT_FALSE(fs::exists(socket_));
  EXPECT_FALSE(SendActivationRequest(socket_, false));
}

TEST_F(InstanceServerTest, SilentClientsDoNotHoldUpOthers) {
  InstanceServer server(socket_);
  received_.Attach(server);
  ASSERT_TRUE(server.Listen());

  // Connects but never sends.
  Fd silent = RawConnect(socket_);
  ASSERT_GE(silent.get(), 0);
  PumpFor(50ms);  // let the server take the silent connection first
  ASSERT_TRUE(SendCopyData(socket_, 1217, Message({"BRIO_EXIT", 10})));
  ASSERT_TRUE(PumpUntil([&] { return !received_.copies.empty(); }));
  // The silent client is still connected after the other request was served, so that request did
  // not wait for it to be dropped.
  EXPECT_FALSE(PeerClosed(silent)) << "the request only got through once the silent client was dropped";
  // The silent connection does not stay open for ever.
  EXPECT_TRUE(PumpUntil([&] { return PeerClosed(silent); }, 10000ms));

  // However many wait at once, the oldest make room for new ones.
  const std::size_t extra = 4;
  std::vector<Fd> crowd;
  // With a cap of N, N+4 clients connect; the four oldest, indices 0 to 3, must be closed and the
  // rest stay open.
  for (std::size_t i = 0; i < InstanceServer::kMaxWaitingConnections + extra; ++i) {
    crowd.push_back(RawConnect(socket_));
    ASSERT_GE(crowd.back().get(), 0);
  }
  ASSERT_TRUE(PumpUntil([&] {
    for (std::size_t i = 0; i < extra; ++i) {
      if (!PeerClosed(crowd[i])) return false;
    }
    return true;
  }));
  for (std::size_t i = extra; i < crowd.size(); ++i) EXPECT_FALSE(PeerClosed(crowd[i])) << i;
  // Even with the waiting list at its cap, a new request still gets through.
  ASSERT_TRUE(SendActivationRequest(socket_, true));
  ASSERT_TRUE(PumpUntil([&] { return !received_.activations.empty(); }));
}

TEST_F(InstanceServerTest, RefusesAnotherUser) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  InstanceServer server(socket_);
  received_.Attach(server);
  ASSERT_TRUE(server.Listen());
  // Open the way so that the other user can reach the socket at all.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(socket_.c_str(), 0666), 0);

  // The address is built before fork so the child needs no allocation.
  sockaddr_un addr = AddressOf(socket_);
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Only system calls from here on. Reports 'h' when the server hung up.
    auto report = [&](char c) {
      if (::write(writeEnd.get(), &c, 1) != 1) ::_exit(1);
      ::_exit(0);
    };
    // setgid comes first because after setuid drops root the group could no longer be changed.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) report('u');
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) report('c');
    const char message[] = {'A', 1};
    if (::send(fd, message, sizeof message, MSG_NOSIGNAL) != sizeof message) report('s');
    pollfd p{fd, POLLRDHUP, 0};
    // 'h' when the server hung up within 10 s, 't' on timeout.
    report(::poll(&p, 1, 10000) == 1 ? 'h' : 't');
  }
  Child child(pid);
  pollfd p{readEnd.get(), POLLIN, 0};
  // Pumping keeps the server able to accept and refuse the child; 15 s outlasts the child's own 10
  // s wait.
  ASSERT_TRUE(PumpUntil([&] { return ::poll(&p, 1, 0) == 1; }, 15000ms));
  char result = 0;
  ASSERT_EQ(::read(readEnd.get(), &result, 1), 1);
  ASSERT_EQ(result, 'h');
  EXPECT_TRUE(received_.activations.empty());

  ASSERT_TRUE(SendActivationRequest(socket_, false));
  ASSERT_TRUE(PumpUntil([&] { return !received_.activations.empty(); }));
  // The refused client's activation never arrived, while the owner's request still does.
  EXPECT_EQ(received_.activations, std::vector<bool>{false});
}

}  // namespace
}  // namespace brio
