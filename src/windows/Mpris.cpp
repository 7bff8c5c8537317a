/*
 * Publishes the player on the session bus under the MPRIS 2 root and player interfaces, with one
 * adaptor object per interface, both parented to an MprisService. Every property read asks the
 * host for fresh facts and turns them into bus values through the free functions at the top. Every
 * command goes to the host, then calls Refresh so that PropertiesChanged goes out at once instead
 * of at the next poll. Start must succeed before Refresh or the poll timer does anything, because
 * both depend on the registered flag and the stored connection.
 */
#include "windows/Mpris.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

namespace brio {

// Strips the fixed program prefix once, then a leading bracketed part up to the first ']'; for
// example "QIV Brio v3 - [Ch]News" becomes "News". A '[' with no ']' is kept.
std::string MprisTitle(const std::string& windowTitle) {
  constexpr std::string_view kProgram = "QIV Brio v3 - ";
  std::string title = windowTitle;
  if (title.compare(0, kProgram.size(), kProgram) == 0) title.erase(0, kProgram.size());
  if (!title.empty() && title.front() == '[') {
    const auto close = title.find(']');
    if (close != std::string::npos) title.erase(0, close + 1);
  }
  return title;
}

QString MprisPlaybackStatus(const MprisFacts& facts) {
  // Paused wins over playing, so facts with both set report "Paused".
  if (facts.paused) return QStringLiteral("Paused");
  return facts.playing ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MprisMetadata(const MprisFacts& facts) {
  QVariantMap metadata;
  // Channel index 0 becomes ".../brio/channel1". Without a channel, the spec's NoTrack path is
  // used, so mpris:trackid is always present.
  const QString track = facts.channel >= 0
                            ? QStringLiteral("/org/mpris/MediaPlayer2/brio/channel%1").arg(facts.channel + 1)
                            : QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
  metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track)));
  const std::string title = MprisTitle(facts.windowTitle);
  // Title and artist are left out when empty rather than sent as empty strings. The artist goes
  // out as a one-element list, as xesam:artist is a list.
  if (!title.empty()) metadata.insert(QStringLiteral("xesam:title"), QString::fromStdString(title));
  if (!facts.channelName.empty())
    metadata.insert(QStringLiteral("xesam:artist"), QStringList{QString::fromStdString(facts.channelName)});
  return metadata;
}

namespace {

class RootAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

 public:
  explicit RootAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), service_(service) {}
  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QString::fromLatin1(mpris::kIdentity); }
  QString DesktopEntry() const { return QString::fromLatin1(mpris::kDesktopEntry); }
  // These values are built anew on each read from the fixed arrays in the header.
  QStringList SupportedUriSchemes() const { return Texts(mpris::kUriSchemes); }
  QStringList SupportedMimeTypes() const { return Texts(mpris::kMimeTypes); }

 public Q_SLOTS:
  void Raise() { service_.Host().Raise(); }
  void Quit() { service_.Host().Quit(); }

 private:
  // Taking the array by reference lets N be deduced, so the range-for walks exactly the array's
  // entries.
  template <std::size_t N>
  static QStringList Texts(const char* const (&texts)[N]) {
    QStringList list;
    for (const char* text : texts) list << QString::fromLatin1(text);
    return list;
  }

  MprisService& service_;
};

class PlayerAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(bool CanGoNext READ Yes)
  Q_PROPERTY(bool CanGoPrevious READ Yes)
  Q_PROPERTY(bool CanPlay READ Yes)
  Q_PROPERTY(bool CanPause READ Yes)
  Q_PROPERTY(bool CanSeek READ CanSeek)
  Q_PROPERTY(bool CanControl READ Yes)

 public:
  explicit PlayerAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), service_(service) {}
  QString PlaybackStatus() const { return MprisPlaybackStatus(service_.Host().Facts()); }
  double Rate() const { return 1.0; }
  void SetRate(double) {}
  QVariantMap Metadata() const { return MprisMetadata(service_.Host().Facts()); }
  // The host's volume runs from 0 to 100 and the bus's from 0.0 to 1.0, so 80 is published as 0.8.
  double Volume() const { return service_.Host().Facts().volume / 100.0; }
  void SetVolume(double volume) {
    // Out-of-range values are clamped, as the interface asks; NaN is ignored.
    if (!(volume >= 0.0 || volume < 0.0)) return;
    const double clamped = volume < 0.0 ? 0.0 : (volume > 1.0 ? 1.0 : volume);
    // The value is rounded to the nearest percent, so 0.456 gives 45.6 + 0.5 = 46.1, which becomes
    // 46.
    service_.Host().SetVolume(static_cast<int>(clamped * 100.0 + 0.5));
    service_.Refresh();
  }
  // Position is always 0 and Seek and SetPosition do nothing, so there is no seekable timeline on
  // the bus.
  qlonglong Position() const { return 0; }
  bool Yes() const { return true; }
  // Live channels report CanSeek false; Refresh announces this whenever the live flag flips.
  bool CanSeek() const { return !service_.Host().Facts().live; }

 public Q_SLOTS:
  void PlayPause() {
    service_.PlayPause();
    service_.Refresh();
  }
  void Play() {
    service_.Play();
    service_.Refresh();
  }
  void Pause() {
    service_.Pause();
    service_.Refresh();
  }
  void Stop() { Then(&MprisHost::Stop); }
  void Next() { Then(&MprisHost::Next); }
  void Previous() { Then(&MprisHost::Previous); }
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  // Answered at once; the player opens the medium afterwards.
  void OpenUri(const QString& uri) {
    // The URI is copied into a std::string captured by value because the lambda runs after this
    // call has returned.
    const std::string address = uri.toStdString();
    // A zero-time single shot with the service as context defers opening until the event loop runs
    // again. Qt drops the call if the service is destroyed first.
    QTimer::singleShot(0, &service_, [this, address] {
      service_.Host().OpenUri(address);
      service_.Refresh();
    });
  }

 Q_SIGNALS:
  void Seeked(qlonglong position);

 private:
  // A pointer to member lets Stop, Next and Previous share the call-then-refresh pattern.
  void Then(void (MprisHost::*command)()) {
    (service_.Host().*command)();
    service_.Refresh();
  }
  MprisService& service_;
};

}  // namespace

MprisService::MprisService(MprisHost& host)
    : host_(host),
      rootAdaptor_(std::make_unique<RootAdaptor>(*this)),
      playerAdaptor_(std::make_unique<PlayerAdaptor>(*this)),
      bus_(QString()) {
  poll_.setInterval(mpris::kPollMs);
  poll_.setTimerType(Qt::CoarseTimer);
  // The timer is only configured here; Start starts it.
  connect(&poll_, &QTimer::timeout, this, [this] { Refresh(); });
}

MprisService::~MprisService() {
  // Only a started service unregisters, so a failed or absent Start leaves the bus untouched.
  if (registered_) {
    bus_.unregisterService(QString::fromLatin1(mpris::kServiceName));
    bus_.unregisterObject(QString::fromLatin1(mpris::kObjectPath));
  }
}

bool MprisService::Start(QDBusConnection bus) {
  // A second Start, or a disconnected bus, fails without touching anything.
  if (registered_ || !bus.isConnected()) return false;
  // ExportAdaptors exposes both adaptors' interfaces on the one object path.
  if (!bus.registerObject(QString::fromLatin1(mpris::kObjectPath), this, QDBusConnection::ExportAdaptors))
    return false;
  if (!bus.registerService(QString::fromLatin1(mpris::kServiceName))) {
    // If the name is taken, the object registration is undone so that a failure leaves nothing
    // registered.
    bus.unregisterObject(QString::fromLatin1(mpris::kObjectPath));
    return false;
  }
  bus_ = bus;
  registered_ = true;
  // last_ is seeded with the current facts, so the first Refresh announces only what has changed
  // since Start.
  last_ = host_.Facts();
  poll_.start();
  return true;
}

// A live channel cannot pause: the play button only (re)starts it, so pausing
// it from the desktop stops it, as the stop button does.
void MprisService::PlayPause() {
  const MprisFacts facts = host_.Facts();
  if (facts.live && facts.playing && !facts.paused) {
    host_.Stop();
  } else {
    host_.PlayPause();
  }
}

void MprisService::Play() {
  const MprisFacts facts = host_.Facts();
  // Play on a channel that is already playing and not paused does nothing, because toggling would
  // pause it.
  if (!facts.playing || facts.paused) host_.PlayPause();
}

void MprisService::Pause() {
  const MprisFacts facts = host_.Facts();
  // Pause on something stopped or already paused does nothing.
  if (!facts.playing || facts.paused) return;
  if (facts.live) {
    host_.Stop();
  } else {
    host_.PlayPause();
  }
}

void MprisService::Refresh() {
  if (!registered_) return;
  const MprisFacts now = host_.Facts();
  // Whole-struct equality lets an unchanged poll return without building any bus values.
  if (now == last_) return;
  QVariantMap changed;
  // Each property is compared in its published form, so a facts change that leaves the published
  // value the same sends nothing. For example, a window title that differs only in its bracketed
  // channel keeps the same xesam:title.
  if (MprisPlaybackStatus(now) != MprisPlaybackStatus(last_))
    changed.insert(QStringLiteral("PlaybackStatus"), MprisPlaybackStatus(now));
  const QVariantMap metadata = MprisMetadata(now);
  if (metadata != MprisMetadata(last_)) changed.insert(QStringLiteral("Metadata"), metadata);
  // A volume change from 80 to 50 is announced as 0.5.
  if (now.volume != last_.volume) changed.insert(QStringLiteral("Volume"), now.volume / 100.0);
  if (now.live != last_.live) changed.insert(QStringLiteral("CanSeek"), !now.live);
  // last_ advances even when nothing needs announcing, so the next comparison starts from these
  // facts.
  last_ = now;
  if (!changed.isEmpty()) Announce(QString::fromLatin1(mpris::kPlayerInterface), changed);
}

void MprisService::Announce(const QString& interface, const QVariantMap& changed) {
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(mpris::kObjectPath),
                                                   QStringLiteral("org.freedesktop.DBus.Properties"),
                                                   QStringLiteral("PropertiesChanged"));
  // The arguments follow org.freedesktop.DBus.Properties.PropertiesChanged: the interface name,
  // the changed values and an empty list of invalidated names.
  signal << interface << changed << QStringList();
  bus_.send(signal);
}

}  // namespace brio

#include "Mpris.moc"
