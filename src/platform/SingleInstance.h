// One player per user: the two instance "mutexes" are lock files held with
// flock in the runtime folder, and the running player listens on a Unix-domain
// socket beside its lock for the requests a second start (or another program)
// sends it: the activation request and the copy-data request.
//
// The kernel drops a dead process's flock, so a crash leaves no stale
// instance; the next lock holder replaces the socket file it left behind.
#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace brio {

// The common prefix of both instance names; the names end in "v2" or "v3".
inline constexpr std::string_view kInstanceNamePrefix =
    "qmzrvx8305174620941857306625184093770126354829104417";
std::string InstanceName(std::string_view majorVersion);  // "v2" or "v3"

// The private folder for the locks and sockets (mode 0700, owned by the user):
// $XDG_RUNTIME_DIR/brio, or /tmp/brio-<uid> when XDG_RUNTIME_DIR is unset.
// Created when missing; group/other permissions on our own folder are taken
// away. Returns an empty path when the folder cannot be made safe (it belongs
// to another user, is not a directory, or cannot be created).
std::filesystem::path InstanceRuntimeDir();

// The socket of the instance that holds the named lock.
std::filesystem::path InstanceSocketPath(const std::filesystem::path& runtimeDir,
                                         std::string_view instanceName);

// A named instance lock. Acquire() holds it until destruction.
class InstanceLock {
 public:
  InstanceLock(std::filesystem::path runtimeDir, std::string name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { Acquired, HeldElsewhere, Failed };
  Result Acquire();
  bool IsHeld() const { return fd_ >= 0; }

  // True when another process holds the lock now (the lock is taken and
  // released again at once when free, as creating and closing a mutex does).
  // A lock this process holds through an InstanceLock counts as held too.
  static bool HeldByAnother(const std::filesystem::path& runtimeDir, std::string_view name);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// The largest copy-data payload carried; longer payloads are cut to this size.
inline constexpr std::size_t kMaxCopyDataBytes = 64 * 1024;

// Sends an activation request (gadget flag) to the running instance.
// Returns false when no instance listens (the request is then simply lost).
bool SendActivationRequest(const std::filesystem::path& socketPath, bool gadget);
// Sends a copy-data request: a 32-bit tag and bytes, delivered as given.
bool SendCopyData(const std::filesystem::path& socketPath, std::uint32_t dwData,
                  std::string_view data);

// The lock holder's end. Requests are delivered on the GUI thread from the
// event loop, never inside the sender's call. Peers of another user are refused.
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  // Connections still waiting for their message, at most; beyond it the
  // oldest is closed so silent clients cannot use up descriptors.
  static constexpr std::size_t kMaxWaitingConnections = 32;

  explicit InstanceServer(std::filesystem::path socketPath, QObject* parent = nullptr);
  ~InstanceServer() override;

  // Replaces a stale socket file and starts listening. Call only while
  // holding the instance lock.
  bool Listen();
  const std::filesystem::path& SocketPath() const { return path_; }

  std::function<void(bool gadget)> onActivation;
  std::function<void(std::uint32_t dwData, const std::string& data)> onCopyData;

 private:
  struct Connection;

  void AcceptPending();
  void ReadFrom(int fd);
  void Drop(int fd);

  std::filesystem::path path_;
  int listenFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  // The socket file as bound, so only our own file is removed at the end.
  std::uint64_t boundDev_ = 0;
  std::uint64_t boundIno_ = 0;
  // Accepted connections whose one message has not arrived yet, oldest first.
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace brio
