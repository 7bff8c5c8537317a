// MPRIS on a private session bus (the test runs under dbus-run-session): a
// second connection plays the desktop's media controls against a fake host.
#include "windows/Mpris.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace brio {
namespace {

// Records each command the service forwards as a string in calls, in call order, and changes facts
// only where playback state follows from the command: PlayPause flips playing, Stop clears it,
// SetVolume stores the percent. Tests compare calls with whole expected lists, so the exact
// strings ("open " + uri, "volume " + number) are part of every expectation.
class FakeHost final : public MprisHost {
 public:
  // Returned by value from Facts on each call, so a test can change a field between two D-Bus
  // requests; the CanSeek check after live is set to false relies on this.
  MprisFacts facts;
  std::vector<std::string> calls;
  MprisFacts Facts() const override { return facts; }
  void Raise() override { calls.push_back("raise"); }
  void Quit() override { calls.push_back("quit"); }
  void PlayPause() override {
    calls.push_back("playpause");
    // Flipping playing makes a second PlayPause through the service see the toggled state; paused
    // is left as the test set it.
    facts.playing = !facts.playing;
  }
  void Stop() override {
    calls.push_back("stop");
    facts.playing = false;
  }
  void Next() override { calls.push_back("next"); }
  void Previous() override { calls.push_back("previous"); }
  void OpenUri(const std::string& uri) override { calls.push_back("open " + uri); }
  void SetVolume(int percent) override {
    calls.push_back("volume " + std::to_string(percent));
    facts.volume = percent;
  }
};

// Collects PropertiesChanged signals seen by the client connection.
class SignalSink final : public QObject {
  Q_OBJECT
 public:
  // Changed-property maps of the player interface only, in arrival order; OnChanged drops signals
  // for any other interface, so a size of 2 means two player announcements.
  std::vector<QVariantMap> changes;
 public Q_SLOTS:
  void OnChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == QLatin1String(mpris::kPlayerInterface)) changes.push_back(changed);
  }
};

// Spins the Qt event loop in slices of at most 10 ms until ms milliseconds have passed, so queued
// work in the service and incoming signals on the client get delivered; it always waits the full
// time, even when nothing is pending.
void Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Registers the service for host on the shared session connection and talks to it through a
// second, separately named connection, so every call and signal crosses the bus as it would from
// the desktop.
class Mpris : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a session bus every test of this fixture is skipped instead of failing.
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
    // A live channel playing at 80 percent; the first test reads this back as Playing, 0.8 and
    // CanSeek false, and the title and artist come from the window title and the channel name.
    host.facts = {true, false, true, 80, "QIV Brio v3 - [Classic Garden]Morning Concert", "Classic Garden", 2};
    // ASSERT in SetUp ends the test before any call when the name could not be taken.
    ASSERT_TRUE(service.Start(QDBusConnection::sessionBus()));
  }
  // BlockWithGui keeps processing events while waiting for the reply; the service lives in the
  // same process and thread, so a plain blocking call could not be answered before the 5-second
  // timeout.
  QDBusMessage Call(const char* interface, const char* method, const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(mpris::kServiceName),
                                                          QString::fromLatin1(mpris::kObjectPath),
                                                          QString::fromLatin1(interface), QString::fromLatin1(method));
    message.setArguments(args);
    return client.call(message, QDBus::BlockWithGui, 5000);
  }
  // Properties.Get replies with one variant wrapped in QDBusVariant, which is unwrapped here. An
  // error reply records a failure and, having no arguments, yields an invalid QVariant instead of
  // reaching first() on an empty list.
  QVariant Get(const char* interface, const char* property) {
    const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get",
                                    {QString::fromLatin1(interface), QString::fromLatin1(property)});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    if (reply.arguments().isEmpty()) return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
  }
  // Metadata travels as a D-Bus dictionary that Qt leaves as a QDBusArgument; streaming it into a
  // QVariantMap demarshals it.
  QVariantMap Metadata() {
    QVariantMap map;
    qvariant_cast<QDBusArgument>(Get(mpris::kPlayerInterface, "Metadata")) >> map;
    return map;
  }

  // host is declared before service so it exists when service is built from it and is destroyed
  // after it.
  FakeHost host;
  MprisService service{host};
  QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("mpris-client"));
};

// The window title "QIV Brio v3 - [Classic Garden]Morning Concert" gives the title "Morning
// Concert", the text after the bracket, and the artist is the channel name as a one-element list.
// Setting live to false turns CanSeek true with no Refresh in between, so properties are read from
// Facts when requested.
TEST_F(Mpris, IdentityAndPlayerPropertiesAsTheDesktopReadsThem) {
  EXPECT_EQ(Get(mpris::kRootInterface, "Identity").toString(), QStringLiteral("Brio"));
  EXPECT_EQ(Get(mpris::kRootInterface, "DesktopEntry").toString(), QStringLiteral("brio"));
  EXPECT_TRUE(Get(mpris::kRootInterface, "CanQuit").toBool());
  EXPECT_EQ(Get(mpris::kPlayerInterface, "PlaybackStatus").toString(), QStringLiteral("Playing"));
  EXPECT_DOUBLE_EQ(Get(mpris::kPlayerInterface, "Volume").toDouble(), 0.8);
  EXPECT_FALSE(Get(mpris::kPlayerInterface, "CanSeek").toBool());
  const QVariantMap metadata = Metadata();
  EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Morning Concert"));
  EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{QStringLiteral("Classic Garden")});
  EXPECT_TRUE(metadata.contains(QStringLiteral("mpris:trackid")));
  host.facts.live = false;
  EXPECT_TRUE(Get(mpris::kPlayerInterface, "CanSeek").toBool());
}

// The desktop hands over a medium: the call is answered first, then the
// player opens it (opening probes the medium and may take seconds).
TEST_F(Mpris, OpenUriIsAnsweredThenOpened) {
  EXPECT_TRUE(Get(mpris::kRootInterface, "SupportedUriSchemes").toStringList().contains(QStringLiteral("mms")));
  EXPECT_TRUE(Get(mpris::kRootInterface, "SupportedMimeTypes").toStringList().contains(QStringLiteral("audio/mpeg")));
  host.calls.clear();
  const QDBusMessage reply = Call(mpris::kPlayerInterface, "OpenUri", {QStringLiteral("mms://vod/aod/ch1.mp3")});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // The open is expected after the reply, so the call list is checked only once events have run.
  Pump(200);
  EXPECT_EQ(host.calls, std::vector<std::string>{"open mms://vod/aod/ch1.mp3"});
}

// Each row sets playing, paused and live, sends one method, and names exactly the host commands it
// must reach. For example PlayPause on a playing live channel reaches "stop", while Play on an
// already playing one reaches nothing.
TEST_F(Mpris, MethodsReachTheHostsCommands) {
  struct Case {
    const char* interface;
    const char* method;
    bool playing, paused, live;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {mpris::kRootInterface, "Raise", true, false, true, {"raise"}},
      {mpris::kRootInterface, "Quit", true, false, true, {"quit"}},
      {mpris::kPlayerInterface, "Stop", true, false, true, {"stop"}},
      {mpris::kPlayerInterface, "Next", true, false, true, {"next"}},
      {mpris::kPlayerInterface, "Previous", true, false, true, {"previous"}},
      // A live channel cannot pause: pausing it stops it; stopped, it plays.
      {mpris::kPlayerInterface, "PlayPause", true, false, true, {"stop"}},
      {mpris::kPlayerInterface, "PlayPause", false, false, true, {"playpause"}},
      {mpris::kPlayerInterface, "Pause", true, false, true, {"stop"}},
      // On demand, the play button toggles pause.
      {mpris::kPlayerInterface, "PlayPause", true, false, false, {"playpause"}},
      {mpris::kPlayerInterface, "PlayPause", true, true, false, {"playpause"}},
      {mpris::kPlayerInterface, "Pause", true, false, false, {"playpause"}},
      {mpris::kPlayerInterface, "Play", true, true, false, {"playpause"}},
      // Play and Pause act only when they change something.
      {mpris::kPlayerInterface, "Play", false, false, true, {"playpause"}},
      {mpris::kPlayerInterface, "Play", true, false, true, {}},
      {mpris::kPlayerInterface, "Pause", false, false, true, {}},
      {mpris::kPlayerInterface, "Pause", true, true, false, {}},
  };
  for (const Case& c : cases) {
    // FakeHost's PlayPause and Stop change facts, so calls and all three flags are reset for every
    // row to keep rows independent.
    host.calls.clear();
    host.facts.playing = c.playing;
    host.facts.paused = c.paused;
    host.facts.live = c.live;
    const QDBusMessage reply = Call(c.interface, c.method);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.method << ' ' << reply.errorMessage().toStdString();
    EXPECT_EQ(host.calls, c.calls) << c.method << " playing " << c.playing << " paused " << c.paused << " live "
                                   << c.live;
  }
}

TEST_F(Mpris, VolumeWritesAreClampedToThePlayersRange) {
  const std::pair<double, int> cases[] = {{0.5, 50}, {1.7, 100}, {-0.3, 0}, {0.004, 0}, {0.996, 100}};
  for (const auto& [volume, percent] : cases) {
    host.calls.clear();
    // Properties.Set needs its value as a D-Bus variant, hence the QDBusVariant wrapper.
    const QDBusMessage reply =
        Call("org.freedesktop.DBus.Properties", "Set",
             {QString::fromLatin1(mpris::kPlayerInterface), QStringLiteral("Volume"),
              QVariant::fromValue(QDBusVariant(volume))});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(host.calls, std::vector<std::string>{"volume " + std::to_string(percent)}) << volume;
  }
}

// Expects exactly two PropertiesChanged signals: one carrying only Metadata after the channel,
// name and title change, and one carrying PlaybackStatus and Volume but not Metadata; Refresh
// calls with unchanged facts add nothing.
TEST_F(Mpris, ChangesAreAnnouncedOnceAndOnlyWhatChanged) {
  SignalSink sink;
  ASSERT_TRUE(client.connect(QString::fromLatin1(mpris::kServiceName), QString::fromLatin1(mpris::kObjectPath),
                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                             &sink, SLOT(OnChanged(QString, QVariantMap, QStringList))));
  // Gives the bus time to install the client's signal subscription before the service emits
  // anything, so the first announcement is not missed.
  Pump(100);
  service.Refresh();  // nothing changed: no signal
  host.facts.channel = 3;
  host.facts.channelName = "Talk&Pop";
  host.facts.windowTitle = "QIV Brio v3 - [Talk, Pop]Evening Talk";
  service.Refresh();
  service.Refresh();  // the same facts again: no second signal
  host.facts.playing = false;
  host.facts.volume = 30;
  service.Refresh();
  // Waits up to about one second (50 slices of 20 ms) for two signals, then 100 ms more so a
  // surplus third signal would still arrive and fail the size check.
  for (int i = 0; i < 50 && sink.changes.size() < 2; ++i) Pump(20);
  Pump(100);
  ASSERT_EQ(sink.changes.size(), 2u);
  EXPECT_EQ(sink.changes[0].keys(), QStringList{QStringLiteral("Metadata")});
  QVariantMap metadata;
  // Inside the signal the Metadata value is again a nested dictionary left as a QDBusArgument.
  qvariant_cast<QDBusArgument>(sink.changes[0].value(QStringLiteral("Metadata"))) >> metadata;
  EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Evening Talk"));
  EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{QStringLiteral("Talk&Pop")});
  EXPECT_EQ(sink.changes[1].value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
  EXPECT_DOUBLE_EQ(sink.changes[1].value(QStringLiteral("Volume")).toDouble(), 0.3);
  EXPECT_FALSE(sink.changes[1].contains(QStringLiteral("Metadata")));
}

// A second service on its own connection fails to Start while the fixture's service holds the
// name, and the first still answers.
TEST_F(Mpris, ASecondPlayerCannotTakeTheNameAndTheFirstKeepsIt) {
  FakeHost other;
  MprisService second(other);
  EXPECT_FALSE(second.Start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"))));
  EXPECT_EQ(Get(mpris::kRootInterface, "Identity").toString(), QStringLiteral("Brio"));
}

// Start on a connection that never connected returns false, leaves IsRegistered false, and a later
// Refresh must not crash.
TEST(MprisWithoutBus, StartFailsQuietlyOnADisconnectedBus) {
  FakeHost host;
  MprisService service(host);
  EXPECT_FALSE(service.Start(QDBusConnection(QStringLiteral("never-connected"))));
  EXPECT_FALSE(service.IsRegistered());
  service.Refresh();  // harmless
}

// Titles are the text after the first closing bracket: "[AOD]Replay [2] part" keeps its inner
// "[2]", "[News, Weather]" gives an empty title, an unclosed bracket is kept as text, and an empty
// window title gives an empty title. Status is Stopped by default, Playing when playing, and
// Paused when playing and paused are both set.
TEST(MprisText, TitleAsTheWindowTitleShowsItAndStatus) {
  const std::pair<const char*, const char*> titles[] = {
      {"QIV Brio v3 - [City FM]Night Drive", "Night Drive"},
      {"QIV Brio v3 - [News, Weather]", ""},
      {"QIV Brio v3 - [AOD]Replay [2] part", "Replay [2] part"},
      {"QIV Brio v3 - [unclosed", "[unclosed"},
      {"", ""},
  };
  for (const auto& [window, title] : titles) EXPECT_EQ(MprisTitle(window), title) << window;
  MprisFacts facts;
  EXPECT_EQ(MprisPlaybackStatus(facts), QStringLiteral("Stopped"));
  facts.playing = true;
  EXPECT_EQ(MprisPlaybackStatus(facts), QStringLiteral("Playing"));
  facts.paused = true;
  EXPECT_EQ(MprisPlaybackStatus(facts), QStringLiteral("Paused"));
  // Default facts have no channel name, so the metadata has no artist key at all.
  EXPECT_FALSE(MprisMetadata(MprisFacts{}).contains(QStringLiteral("xesam:artist")));
}

}  // namespace
}  // namespace brio

#include "MprisTest.moc"
