/*
 * Probes a media address with GstDiscoverer and stores its duration, seekability, video presence,
 * audio bitrate and title in header_. Open starts an asynchronous discovery and runs a nested
 * QEventLoop until a discoverer callback or a backup timer ends it. The discovered and finished
 * callbacks share a stack Outcome: its done flag makes the first answer win, and its loop pointer
 * lets them end the wait. Each failure goes through Fail, which shows an ownerless message box and
 * returns the status code.
 */
#include "player/GstMediaProbe.h"

#include "player/GstHandles.h"

#include <gst/pbutils/pbutils.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace brio::player {

namespace {

struct StreamListFree {
  void operator()(GList* list) const { gst_discoverer_stream_info_list_free(list); }
};
using StreamList = std::unique_ptr<GList, StreamListFree>;
using DiscovererPtr = std::unique_ptr<GstDiscoverer, GObjectUnref>;

// What the discoverer's callback leaves for Open, read on the GUI thread.
struct Outcome {
  // Set by whichever callback answers first; later callbacks leave the result alone.
  bool done = false;
  // Message for Fail; stays null on success.
  const char* failure = nullptr;
  std::int32_t status = kProbeOk;
  MediaHeader header;
  QEventLoop* loop = nullptr;
};

void ReadInfo(GstDiscovererInfo* info, Outcome& out) {
  switch (gst_discoverer_info_get_result(info)) {
    case GST_DISCOVERER_OK:
      break;
    case GST_DISCOVERER_URI_INVALID:
      out.failure = "Could not open the specified file...";
      out.status = kProbeInvalidArg;
      return;
    case GST_DISCOVERER_TIMEOUT:
      out.failure = "Could not open the specified file...";
      out.status = kProbeTimeout;
      return;
    default:  // error, missing plug-ins, busy
      out.failure = "Could not open the specified file...";
      out.status = kProbeFail;
      return;
  }
  const GstClockTime duration = gst_discoverer_info_get_duration(info);
  // Nanoseconds become 100-ns units, e.g. 3 s = 3,000,000,000 ns gives 30,000,000; an unknown
  // duration leaves the default.
  if (GST_CLOCK_TIME_IS_VALID(duration)) out.header.duration = duration / 100;
  out.header.seekable = gst_discoverer_info_get_seekable(info) != FALSE;
  StreamList video(gst_discoverer_info_get_video_streams(info));
  out.header.hasVideo = video != nullptr;
  StreamList audio(gst_discoverer_info_get_audio_streams(info));
  // A media with no audio stream fails even when discovery itself succeeded.
  if (!audio) {
    out.failure = "Could not find an audio stream in the specified file";
    out.status = kProbeFail;
    return;
  }
  // Only the first audio stream supplies the bitrate and title.
  auto* first = static_cast<GstDiscovererAudioInfo*>(audio->data);
  out.header.bitrate = gst_discoverer_audio_info_get_bitrate(first);
  if (const GstTagList* tags = gst_discoverer_stream_info_get_tags(GST_DISCOVERER_STREAM_INFO(first))) {
    gchar* raw = nullptr;
    if (gst_tag_list_get_string(tags, GST_TAG_TITLE, &raw)) {
      const GCharPtr title(raw);
      // A title that is not valid UTF-8 is dropped, leaving the title empty.
      if (g_utf8_validate(title.get(), -1, nullptr)) out.header.title = title.get();
    }
  }
}

void OnDiscovered(GstDiscoverer*, GstDiscovererInfo* info, GError*, gpointer data) {
  auto& out = *static_cast<Outcome*>(data);
  if (out.done) return;
  out.done = true;
  ReadInfo(info, out);
  if (out.loop != nullptr) out.loop->quit();
}

void OnFinished(GstDiscoverer*, gpointer data) {
  auto& out = *static_cast<Outcome*>(data);
  // Finished without a discovered result counts as a plain failure.
  if (!out.done) {
    out.done = true;
    out.failure = "Could not open the specified file...";
    out.status = kProbeFail;
  }
  if (out.loop != nullptr) out.loop->quit();
}

}  // namespace

std::int32_t GstMediaProbe::Fail(const char* message, std::int32_t status) {
  boxes_.Show({.text = ProbeMessage(message, status),
               .caption = kProbeCaption,
               .buttons = MsgButtons::Ok,
               .withoutOwner = true});
  return status;
}

std::int32_t GstMediaProbe::Open(const std::string& address) {
  // Cleared first, so any failed Open leaves an empty header.
  header_ = {};
  if (address.empty()) return kProbeInvalidArg;
  if (!EnsureGstreamer()) return Fail("Could not create Reader", kProbeUnexpected);

  GError* raw = nullptr;
  DiscovererPtr discoverer(
      gst_discoverer_new(static_cast<GstClockTime>(timeoutMs_) * GST_MSECOND, &raw));
  ErrorPtr error(raw);
  if (!discoverer) return Fail("Could not create Reader", kProbeUnexpected);

  Outcome outcome;
  QEventLoop loop;
  outcome.loop = &loop;
  g_signal_connect(discoverer.get(), "discovered", G_CALLBACK(&OnDiscovered), &outcome);
  g_signal_connect(discoverer.get(), "finished", G_CALLBACK(&OnFinished), &outcome);

  // Our own bound, a little beyond the discoverer's: no answer means failure.
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);

  gst_discoverer_start(discoverer.get());
  const std::string uri = ToUri(address);
  if (gst_discoverer_discover_uri_async(discoverer.get(), uri.c_str())) {
    // Backup bound two seconds past the discoverer's own timeout, e.g. 5000 ms gives 7000 ms.
    bound.start(timeoutMs_ + 2000);
    // A callback may already have answered before the loop starts; then exec is skipped.
    if (!outcome.done) loop.exec();
  } else {
    outcome.done = true;
    outcome.failure = "Could not open the specified file...";
    outcome.status = kProbeInvalidArg;
  }
  // Loop pointer and handlers are cleared before outcome and loop leave scope, so a late callback
  // cannot reach them.
  outcome.loop = nullptr;
  g_signal_handlers_disconnect_by_data(discoverer.get(), &outcome);
  gst_discoverer_stop(discoverer.get());

  // Still not done means only the backup timer ended the wait.
  if (!outcome.done) return Fail("Could not open the specified file...", kProbeTimeout);
  if (outcome.failure != nullptr) return Fail(outcome.failure, outcome.status);
  header_ = outcome.header;
  return kProbeOk;
}

}  // namespace brio::player
