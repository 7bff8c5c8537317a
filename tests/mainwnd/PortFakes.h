// Recording fakes of the main window's ports.
#pragma once

#include "app/Settings.h"
#include "mainwnd/MainWindowPorts.h"

#include <string>
#include <vector>

namespace brio::test {

// Every call is written down as one line, e.g. "RunChannelChange 3 1".
struct CallLog {
  // Entries in call order. Tests read or clear the vector directly.
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
  // Counts the entries that begin with the prefix. rfind at position 0 is a starts-with test, so
  // an empty prefix counts every entry.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// Server-data fake that logs each request. The server date is answered only when dateAnswer is
// set.
class FakeServerData final : public ServerDataPort {
 public:
  FakeServerData(CallLog& log, const TickClock& clock) : log_(log), clock_(clock) {}
  bool RequestServerDate(ServerClock& clock) override {
    log_.Add("RequestServerDate");
    if (!dateAnswer) return false;
    clock.broadcast = date;
    // On success the calendar copies the date's fields and takes the shared clock's current tick
    // as its last field, so a test can move the clock to tick the calendar forward.
    clock.calendar = {date.year, date.month, date.day, date.weekday, date.hour, date.minute, date.second,
                      date.second, clock_.Now()};
    return true;
  }
  void LoadSchedule() override { log_.Add("LoadSchedule"); }
  void FetchPiraSchedule() override { log_.Add("FetchPiraSchedule"); }
  // Logs the weekday, channel and key it was asked for, and always answers with the programme
  // field.
  int FindProgramme(int weekday, int channel, int key) override {
    log_.Add("FindProgramme " + std::to_string(weekday) + " " + std::to_string(channel) + " " +
             std::to_string(key));
    return programme;
  }
  int FindPiraProgramme(int, int, int) override { return piraProgramme; }
  void RegisterPresence() override { log_.Add("RegisterPresence"); }
  void UnregisterPresence() override { log_.Add("UnregisterPresence"); }
  void CheckNotice() override { log_.Add("CheckNotice"); }

  bool dateAnswer = false;
  BroadcastClock date;
  int programme = -1;
  int piraProgramme = -1;

 private:
  CallLog& log_;
  const TickClock& clock_;
};

// Playback-port fake that logs every command. IsPlaying and VodPositionSeconds answer from the
// public fields.
class FakePlayback final : public PlaybackPort {
 public:
  explicit FakePlayback(CallLog& log) : log_(log) {}
  void RunChannelChange(int channel, bool notPlaying) override {
    log_.Add("RunChannelChange " + std::to_string(channel) + " " + std::to_string(notPlaying));
  }
  bool IsPlaying() const override { return playing; }
  void MarkChannelSelected(int channel) override { log_.Add("MarkChannelSelected " + std::to_string(channel)); }
  void UpdatePiraButtons(int pira) override { log_.Add("UpdatePiraButtons " + std::to_string(pira)); }
  void NextTickerText(std::intptr_t w, std::intptr_t l) override {
    // The two values are appended only when either is non-zero, so a call with zeros logs a bare
    // "NextTickerText".
    log_.Add("NextTickerText" + (w || l ? " " + std::to_string(w) + " " + std::to_string(l) : std::string()));
  }
  void SetMuted(bool muted) override { log_.Add("SetMuted " + std::to_string(muted)); }
  void ApplyVolume(int volume) override { log_.Add("ApplyVolume " + std::to_string(volume)); }
  void Silence() override { log_.Add("Silence"); }
  double VodPositionSeconds() override { return position; }
  // Truncated toward zero like the player fake's position log.
  void SeekVod(double seconds) override { log_.Add("SeekVod " + std::to_string(static_cast<int>(seconds))); }
  void ShowPlayFace() override { log_.Add("ShowPlayFace"); }

  bool playing = false;
  double position = 0;

 private:
  CallLog& log_;
};

// Window fake. Most calls are logged; the clock text and exit code are kept in fields instead.
class FakeWindow final : public WindowPort {
 public:
  explicit FakeWindow(CallLog& log) : log_(log) {}
  void ShowClockText(const std::string& text) override { clockText = text; }
  void SetTrayImage(int id) override { log_.Add("SetTrayImage " + std::to_string(id)); }
  void SetVolumeSliders(int p) override { log_.Add("SetVolumeSliders " + std::to_string(p)); }
  void SetSeekSliders(int p) override { log_.Add("SetSeekSliders " + std::to_string(p)); }
  void ApplyOpacity(std::uint8_t o) override { log_.Add("ApplyOpacity " + std::to_string(o)); }
  // Only the second argument is logged.
  void TrayNotification(std::intptr_t, std::intptr_t l) override { log_.Add("TrayNotification " + std::to_string(l)); }
  void TrayMenu(std::intptr_t l) override { log_.Add("TrayMenu " + std::to_string(l)); }
  void SendComposedMessage() override { log_.Add("SendComposedMessage"); }
  void RestartTextDisplays() override { log_.Add("RestartTextDisplays"); }
  void OpenComposeWindow() override { log_.Add("OpenComposeWindow"); }
  void ShowBalloon(const std::string& text) override { log_.Add("ShowBalloon " + text); }
  void CloseBalloon() override { log_.Add("CloseBalloon"); }
  void ReleaseFeatureButtons() override { log_.Add("ReleaseFeatureButtons"); }
  void ShowFromActivation() override { log_.Add("ShowFromActivation"); }
  void BringStartupWindowToFront() override { log_.Add("BringStartupWindowToFront"); }
  // The code is both logged and kept in exitCode, which stays -1 until Quit is called.
  void Quit(int code) override {
    log_.Add("Quit " + std::to_string(code));
    exitCode = code;
  }

  std::string clockText;
  int exitCode = -1;

 private:
  CallLog& log_;
};

class FakeGadgetHost final : public GadgetHostPort {
 public:
  explicit FakeGadgetHost(CallLog& log) : log_(log) {}
  // Creation is logged but always succeeds or fails as hostExists says, and HostRunning reports
  // the same flag.
  bool CreateHostObject() override {
    log_.Add("CreateHostObject");
    return hostExists;
  }
  void ReleaseHostObject() override { log_.Add("ReleaseHostObject"); }
  bool HostRunning() override { return hostExists; }
  void RegisterPlayer() override { log_.Add("RegisterPlayer"); }
  void PlayerLeaves() override { log_.Add("PlayerLeaves"); }
  bool hostExists = false;

 private:
  CallLog& log_;
};

// Marks scrambled text so tests can see it went through the scrambler.
class MarkingScrambler final : public CredentialScrambler {
 public:
  std::string Scramble(std::string_view plain) override { return "S(" + std::string(plain) + ")"; }
  std::string Unscramble(std::string_view s) override {
    // Text longer than three bytes that starts with "S(" loses those two and its last byte:
    // "S(pw)" gives "pw". Anything else, including "S()", yields an empty string.
    return s.size() > 3 && s.substr(0, 2) == "S(" ? std::string(s.substr(2, s.size() - 3)) : std::string();
  }
};

}  // namespace brio::test
