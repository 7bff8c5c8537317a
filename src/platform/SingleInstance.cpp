#include "platform/SingleInstance.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace brio {

namespace {

// Owns one file descriptor; closes it when it goes out of scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Message layout on the socket: 'A' + gadget byte (0 or 1), or
// 'C' + 32-bit little-endian tag + the data bytes.
constexpr char kActivationType = 'A';
constexpr char kCopyDataType = 'C';
constexpr std::size_t kCopyDataHeader = 5;
constexpr std::size_t kMaxMessageBytes = kMaxCopyDataBytes + kCopyDataHeader;

// Connections that send nothing are closed after this long.
constexpr int kConnectionTimeoutMs = 3000;
// How long a sender waits for a busy player to take its request.
constexpr time_t kSendTimeoutSeconds = 2;

// Fills a socket address for the path; false when it does not fit.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& addr) {
  const std::string& native = path.native();
  addr = {};
  addr.sun_family = AF_UNIX;
  if (native.empty() || native.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, native.c_str(), native.size() + 1);
  return true;
}

sockaddr* AsSockaddr(sockaddr_un& addr) { return reinterpret_cast<sockaddr*>(&addr); }

bool SendMessage(const std::filesystem::path& socketPath, const std::string& message) {
  sockaddr_un addr;
  if (!MakeAddress(socketPath, addr)) return false;
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return false;
  // The send timeout also bounds connect() on a Unix socket whose player has
  // a full backlog.
  timeval timeout{};
  timeout.tv_sec = kSendTimeoutSeconds;
  if (::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) return false;
  if (::connect(fd.Get(), AsSockaddr(addr), sizeof addr) != 0) return false;
  ssize_t sent;
  do {
    sent = ::send(fd.Get(), message.data(), message.size(), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent >= 0 && static_cast<std::size_t>(sent) == message.size();
}

// Makes an existing folder safe to keep the locks in: ours, a real directory
// (not a link), and closed to group and others.
bool SecureOwnFolder(const std::filesystem::path& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Valid()) return false;
  struct stat st{};
  if (::fstat(fd.Get(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 0777) != 0700 && ::fchmod(fd.Get(), 0700) != 0) return false;
  return true;
}

}  // namespace

std::string InstanceName(std::string_view majorVersion) {
  std::string name(kInstanceNamePrefix);
  name += majorVersion;
  return name;
}

std::filesystem::path InstanceSocketPath(const std::filesystem::path& runtimeDir,
                                         std::string_view instanceName) {
  std::string file(instanceName);
  file += ".sock";
  return runtimeDir / file;
}

std::filesystem::path InstanceRuntimeDir() {
  std::filesystem::path dir;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg != nullptr && xdg[0] == '/') {
    dir = std::filesystem::path(xdg) / "brio";
  } else {
    dir = std::filesystem::path("/tmp") / ("brio-" + std::to_string(::getuid()));
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!SecureOwnFolder(dir)) return {};
  return dir;
}

// ---------------------------------------------------------------------------

InstanceLock::InstanceLock(std::filesystem::path runtimeDir, std::string name)
    : path_(std::move(runtimeDir) / (name + ".lock")) {}

InstanceLock::~InstanceLock() {
  // Closing the descriptor releases the lock.
  UniqueFd owned(fd_);
}

InstanceLock::Result InstanceLock::Acquire() {
  if (fd_ >= 0) return Result::Acquired;
  // Only system calls here: a freshly forked child may call this.
  UniqueFd fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.Valid()) return Result::Failed;
  int rc;
  do {
    rc = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
  fd_ = fd.Release();
  return Result::Acquired;
}

bool InstanceLock::HeldByAnother(const std::filesystem::path& runtimeDir, std::string_view name) {
  const std::filesystem::path path = runtimeDir / (std::string(name) + ".lock");
  // No lock file: nobody ever held it.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.Valid()) return false;
  int rc;
  do {
    rc = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  // When we got it, closing fd at the end of scope releases it again.
  return rc != 0 && errno == EWOULDBLOCK;
}

// ---------------------------------------------------------------------------

bool SendActivationRequest(const std::filesystem::path& socketPath, bool gadget) {
  std::string message;
  message += kActivationType;
  message += static_cast<char>(gadget ? 1 : 0);
  return SendMessage(socketPath, message);
}

bool SendCopyData(const std::filesystem::path& socketPath, std::uint32_t dwData,
                  std::string_view data) {
  if (data.size() > kMaxCopyDataBytes) data = data.substr(0, kMaxCopyDataBytes);
  std::string message;
  message.reserve(kCopyDataHeader + data.size());
  message += kCopyDataType;
  for (int shift = 0; shift < 32; shift += 8) {
    message += static_cast<char>((dwData >> shift) & 0xFF);
  }
  message += data;
  return SendMessage(socketPath, message);
}

// ---------------------------------------------------------------------------

// One accepted connection waiting for its message. Members are destroyed in
// reverse order: notifier and timer go before the descriptor is closed.
struct InstanceServer::Connection {
  UniqueFd fd;
  std::unique_ptr<QSocketNotifier> notifier;
  std::unique_ptr<QTimer> timeout;
};

InstanceServer::InstanceServer(std::filesystem::path socketPath, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)) {}

InstanceServer::~InstanceServer() {
  connections_.clear();
  notifier_.reset();
  UniqueFd listening(listenFd_);
  listenFd_ = -1;
  if (!listening.Valid()) return;
  // A newer holder may have replaced the file since; leave its socket alone.
  struct stat st{};
  if (::lstat(path_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == boundDev_ &&
      static_cast<std::uint64_t>(st.st_ino) == boundIno_) {
    ::unlink(path_.c_str());
  }
}

bool InstanceServer::Listen() {
  if (listenFd_ >= 0) return true;
  sockaddr_un addr;
  if (!MakeAddress(path_, addr)) return false;
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return false;
  // Whatever is at the path was left by a holder that is gone: we hold the lock.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return false;
  if (::bind(fd.Get(), AsSockaddr(addr), sizeof addr) != 0) return false;
  struct stat st{};
  if (::chmod(path_.c_str(), 0600) != 0 || ::lstat(path_.c_str(), &st) != 0 ||
      ::listen(fd.Get(), SOMAXCONN) != 0) {
    ::unlink(path_.c_str());
    return false;
  }
  boundDev_ = static_cast<std::uint64_t>(st.st_dev);
  boundIno_ = static_cast<std::uint64_t>(st.st_ino);
  listenFd_ = fd.Release();
  notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptPending(); });
  return true;
}

void InstanceServer::AcceptPending() {
  for (;;) {
    UniqueFd fd(::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd.Valid()) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        // Out of descriptors or similar: the connection stays queued and the
        // socket stays readable, so pause instead of spinning.
        notifier_->setEnabled(false);
        QTimer::singleShot(1000, this, [this] { notifier_->setEnabled(true); });
      }
      return;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd.Get(), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        cred.uid != ::getuid()) {
      continue;  // another user's program: refused, fd closes here
    }
    if (connections_.size() >= kMaxWaitingConnections) connections_.erase(connections_.begin());

    const int raw = fd.Get();
    auto conn = std::make_unique<Connection>();
    conn->fd = std::move(fd);
    conn->notifier = std::make_unique<QSocketNotifier>(raw, QSocketNotifier::Read);
    connect(conn->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { ReadFrom(raw); });
    conn->timeout = std::make_unique<QTimer>();
    conn->timeout->setSingleShot(true);
    connect(conn->timeout.get(), &QTimer::timeout, this, [this, raw] { Drop(raw); });
    conn->timeout->start(kConnectionTimeoutMs);
    connections_.push_back(std::move(conn));
  }
}

void InstanceServer::Drop(int fd) {
  for (auto it = connections_.begin(); it != connections_.end(); ++it) {
    if ((*it)->fd.Get() == fd) {
      connections_.erase(it);
      return;
    }
  }
}

void InstanceServer::ReadFrom(int fd) {
  std::string buffer(kMaxMessageBytes, '\0');
  iovec iov{buffer.data(), buffer.size()};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  ssize_t got;
  do {
    got = ::recvmsg(fd, &msg, MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // not yet
  // One message per connection; an empty one reads like the end of the stream.
  Drop(fd);
  if (got <= 0) return;

  // A longer message arrives cut to the buffer (MSG_TRUNC in msg_flags): the
  // first kMaxCopyDataBytes data bytes are kept, as the sender would cut them.
  buffer.resize(static_cast<std::size_t>(got));
  const auto byte = [&buffer](std::size_t i) { return static_cast<unsigned char>(buffer[i]); };

  // The handlers may end the player (and this object): they run last, on copies.
  if (buffer[0] == kActivationType) {
    if (buffer.size() != 2 || byte(1) > 1) return;
    if (auto handler = onActivation) handler(byte(1) == 1);
  } else if (buffer[0] == kCopyDataType) {
    if (buffer.size() < kCopyDataHeader) return;
    const std::uint32_t dwData = static_cast<std::uint32_t>(byte(1)) |
                                 static_cast<std::uint32_t>(byte(2)) << 8 |
                                 static_cast<std::uint32_t>(byte(3)) << 16 |
                                 static_cast<std::uint32_t>(byte(4)) << 24;
    if (auto handler = onCopyData) handler(dwData, buffer.substr(kCopyDataHeader));
  }
}

}  // namespace brio
