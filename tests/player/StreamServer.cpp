/*
 * Serves looping Ogg audio and a few failure cases over HTTP on the loopback address, for tests of
 * the real engine, and also writes the Ogg file it serves. WriteOggTone runs a GStreamer encoding
 * pipeline into a file and waits for it to end. The constructor loads the file, derives its
 * average bytes per millisecond, registers one handler per path, binds a free port and listens on
 * its own thread until the destructor stops it. Handlers count their requests in atomics read by
 * Requests. The destructor sets stopping_, and the chunk providers return false on it, before the
 * server is stopped and its thread joined.
 */
#include "StreamServer.h"

#include <gst/gst.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

namespace brio::test {

namespace {
// Deleters for unique_ptr. An element is set to the NULL state before its reference is dropped, so
// its pipeline releases its resources.
struct ElementUnref {
  void operator()(GstElement* e) const {
    gst_element_set_state(e, GST_STATE_NULL);
    gst_object_unref(e);
  }
};
struct MessageUnref {
  void operator()(GstMessage* m) const { gst_message_unref(m); }
};
struct BusUnref {
  void operator()(GstBus* b) const { gst_object_unref(b); }
};
}  // namespace

bool WriteOggTone(const std::filesystem::path& file, int seconds) {
  // Without a usable GStreamer, no file is written and the result is false.
  if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
  // 100 buffers of 441 samples per second at 44.1 kHz: exactly `seconds` long.
  // Quiet noise at 128 kbit/s, the data rate of a typical radio stream.
  const std::string description = "audiotestsrc wave=pink-noise volume=0.2 num-buffers=" +
                                  std::to_string(seconds * 100) +
                                  " samplesperbuffer=441 ! audio/x-raw,rate=44100,channels=2 "
                                  "! vorbisenc bitrate=128000 ! oggmux ! filesink location=\"" +
                                  file.string() + "\"";
  std::unique_ptr<GstElement, ElementUnref> pipeline(
      gst_parse_launch(description.c_str(), nullptr));
  if (!pipeline) return false;
  gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
  std::unique_ptr<GstBus, BusUnref> bus(gst_element_get_bus(pipeline.get()));
  // Waits up to 30 s for the end of the stream or an error; on timeout the pointer is null.
  std::unique_ptr<GstMessage, MessageUnref> done(gst_bus_timed_pop_filtered(
      bus.get(), 30 * GST_SECOND,
      static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
  // Only an end of stream counts as success; an error or a timeout gives false.
  return done && GST_MESSAGE_TYPE(done.get()) == GST_MESSAGE_EOS;
}

StreamServer::StreamServer(const std::filesystem::path& ogg, double oggSeconds, bool realTime,
                           int burstMs)
    : realTime_(realTime), burstMs_(burstMs), server_(std::make_unique<httplib::Server>()) {
  std::ifstream in(ogg, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Average byte rate, e.g. a 10 s file of 160000 bytes gives 16 bytes per ms. It turns
  // milliseconds of sound into byte counts below.
  bytesPerMs_ = static_cast<double>(data_.size()) / (oggSeconds * 1000.0);

  // Sends the file over and over; `limitMs` ms of sound, or endlessly when 0.
  // With `gapAtMs`, the sending stops for kGapMs after that much sound.
  auto stream = [this](httplib::Response& res, double limitMs, double gapAtMs = 0) {
    res.set_chunked_content_provider(
        "application/ogg",
        [this, limitMs, gapAtMs, start = std::chrono::steady_clock::now(), sent = std::size_t{0},
         gapUntil = std::chrono::steady_clock::time_point{}](
            std::size_t, httplib::DataSink& sink) mutable {
          if (stopping_) return false;
          // The gap starts once the bytes sent reach gapAtMs worth of sound. gapUntil is set on
          // the first call past that point.
          if (gapAtMs > 0 && static_cast<double>(sent) >= gapAtMs * bytesPerMs_) {
            const auto now = std::chrono::steady_clock::now();
            if (gapUntil == std::chrono::steady_clock::time_point{}) {
              gapUntil = now + std::chrono::milliseconds(kGapMs);
            }
            if (now < gapUntil) {
              // Returning true without writing keeps the response open while the provider is
              // polled again.
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
              return true;
            }
            // After the gap the broadcaster goes on in real time from now.
            start = now - std::chrono::milliseconds(static_cast<long>(
                              static_cast<double>(sent) / bytesPerMs_ - burstMs_));
            // Cleared so the gap happens only once per response.
            gapAtMs = 0;
          }
          // With a limit, the body ends once that much sound has gone out, e.g. after 2000 ms
          // worth on the first /cut request.
          if (limitMs > 0 && static_cast<double>(sent) >= limitMs * bytesPerMs_) {
            sink.done();
            return true;
          }
          if (realTime_) {
            const double elapsedMs = std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now() - start)
                                         .count();
            // Sending may run burstMs_ ahead of real time, e.g. a 500 ms burst after 1000 ms
            // allows 1500 ms worth of bytes.
            const double allowed = (elapsedMs + burstMs_) * bytesPerMs_;
            if (static_cast<double>(sent) >= allowed) {
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
              return true;
            }
          }
          constexpr std::size_t kChunk = 2048;
          // sent taken modulo the size loops the file. n stops at the file's end, so a chunk never
          // spans the wrap.
          const std::size_t at = sent % data_.size();
          const std::size_t n = std::min(kChunk, data_.size() - at);
          sent += n;
          return sink.write(data_.data() + at, n);
        });
  };
  server_->Get("/live", [this, stream](const httplib::Request&, httplib::Response& res) {
    ++live_;
    stream(res, 0);
  });
  server_->Get("/cut", [this, stream](const httplib::Request&, httplib::Response& res) {
    // Only the first /cut request is limited; cut_ counts every request.
    stream(res, cut_++ == 0 ? 2000.0 : 0.0);
  });
  server_->Get("/gap", [this, stream](const httplib::Request&, httplib::Response& res) {
    ++gap_;
    stream(res, 0, 2000.0);
  });
  server_->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/ogg", [this](std::size_t offset, httplib::DataSink& sink) {
          if (stopping_) return false;
          // /stall writes at most 64 bytes at offset 0 and afterwards only sleeps, keeping the
          // connection open without sound.
          if (offset == 0) return sink.write(data_.data(), std::min<std::size_t>(64, data_.size()));
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          return true;
        });
  });
  server_->Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
    ++missing_;
    res.status = 404;
    res.set_content("<html>not here</html>", "text/html");
  });
  server_->Get("/html", [this](const httplib::Request&, httplib::Response& res) {
    ++html_;
    std::string page = "<html><body>";
    for (int i = 0; i < 400; ++i) page += "no sound here, only text. ";
    res.set_content(page + "</body></html>", "text/html");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // The constructor returns only once the server reports that it is running, so Url can be used at
  // once.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StreamServer::~StreamServer() {
  // Set first, so the chunk providers still running end their responses.
  stopping_ = true;
  server_->stop();
  thread_.join();
}

std::string StreamServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int StreamServer::Requests(const std::string& path) const {
  if (path == "/live") return live_;
  if (path == "/cut") return cut_;
  if (path == "/missing") return missing_;
  if (path == "/gap") return gap_;
  if (path == "/html") return html_;
  // Paths without a counter, such as /stall, report 0.
  return 0;
}

}  // namespace brio::test
