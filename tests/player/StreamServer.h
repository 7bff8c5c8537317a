// A small HTTP server on 127.0.0.1 for the real engine: endless live streams
// that loop an Ogg Vorbis file, a stream the server cuts once, a missing
// address and an answer that is not audio. Also makes the Ogg file.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace brio::test {

// Writes `seconds` of a test tone as Ogg Vorbis; false when GStreamer cannot.
bool WriteOggTone(const std::filesystem::path& file, int seconds);

class StreamServer {
 public:
  static constexpr int kGapMs = 3000;

  // `ogg` is looped; `realTime` paces the streams like a broadcaster does
  // (after a burst of `burstMs`), else they are sent as fast as taken.
  StreamServer(const std::filesystem::path& ogg, double oggSeconds, bool realTime, int burstMs = 0);
  ~StreamServer();
  StreamServer(const StreamServer&) = delete;
  StreamServer& operator=(const StreamServer&) = delete;

  // "http://127.0.0.1:<port>" + path. Paths: /live, /cut (the first request
  // ends after about two seconds of sound), /gap (stops sending for kGapMs
  // after two seconds of sound, then goes on), /missing (404), /html (not audio).
  std::string Url(const std::string& path) const;
  int Requests(const std::string& path) const;

 private:
  std::string data_;
  double bytesPerMs_;
  bool realTime_;
  int burstMs_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> live_{0}, cut_{0}, gap_{0}, missing_{0}, html_{0};
};

}  // namespace brio::test
