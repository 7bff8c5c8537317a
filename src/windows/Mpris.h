// The player on the desktop's session bus: MPRIS 2, so media keys and the
// desktop's media controls reach it. The service reads what it publishes
// from a host and hands every command to the host; it polls the host once a
// second (cheap reads only) and announces the changes with PropertiesChanged.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <string>

namespace brio {

namespace mpris {
inline constexpr char kServiceName[] = "org.mpris.MediaPlayer2.brio";
inline constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char kRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char kIdentity[] = "Brio";
inline constexpr char kDesktopEntry[] = "brio";
inline constexpr int kPollMs = 1000;
}  // namespace mpris

// What the service reads from the player.
struct MprisFacts {
  bool playing = false;     // a channel plays (or buffers towards playing)
  bool paused = false;      // paused on an on-demand item
  bool live = true;         // a live channel: no seeking
  int volume = 80;          // 0..100
  std::string windowTitle;  // "QIV Brio v3 - [channel]programme"
  std::string channelName;  // the channel's display name; empty without a channel
  int channel = -1;         // the channel index; -1 none
  bool operator==(const MprisFacts&) const = default;
};

// What the service reads and calls. Commands run on the GUI thread.
class MprisHost {
 public:
  virtual ~MprisHost() = default;
  virtual MprisFacts Facts() const = 0;
  virtual void Raise() = 0;  // the activation request
  virtual void Quit() = 0;   // save and exit
  virtual void PlayPause() = 0;
  virtual void Stop() = 0;
  virtual void Next() = 0;
  virtual void Previous() = 0;
  virtual void SetVolume(int percent) = 0;
  // Media the desktop hands to the player; it is opened after the call has
  // been answered (opening probes the medium first).
  virtual void OpenUri(const std::string& uri) = 0;
};

namespace mpris {
// What OpenUri takes: the schemes the engine reads, the streaming-media links
// it reads over HTTP, and the usual sound formats.
inline constexpr const char* kUriSchemes[] = {"http", "https", "file", "mms", "mmsh"};
inline constexpr const char* kMimeTypes[] = {"audio/mpeg", "audio/ogg", "audio/x-vorbis+ogg", "audio/aac",
                                             "audio/flac", "audio/x-wav", "audio/x-ms-wma", "audio/mp4"};
}  // namespace mpris

// The programme title as the window title shows it, without the program's
// name and the bracketed channel name in front.
std::string MprisTitle(const std::string& windowTitle);
// "Playing", "Paused" or "Stopped".
QString MprisPlaybackStatus(const MprisFacts& facts);
QVariantMap MprisMetadata(const MprisFacts& facts);

class MprisService final : public QObject {
  Q_OBJECT
 public:
  explicit MprisService(MprisHost& host);
  ~MprisService() override;
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  // Registers the object and takes the name on the bus; false (and nothing
  // registered) without a bus or when the name is owned by another program.
  // Polling starts with a successful start.
  bool Start(QDBusConnection bus);
  bool IsRegistered() const { return registered_; }

  // Reads the host now and announces what changed.
  void Refresh();

  // What the adaptors serve.
  MprisHost& Host() { return host_; }
  const MprisFacts& Last() const { return last_; }
  void PlayPause();
  void Play();
  void Pause();

 private:
  void Announce(const QString& interface, const QVariantMap& changed);

  MprisHost& host_;
  std::unique_ptr<QObject> rootAdaptor_;
  std::unique_ptr<QObject> playerAdaptor_;
  QDBusConnection bus_;
  bool registered_ = false;
  MprisFacts last_;
  QTimer poll_;
};

}  // namespace brio
