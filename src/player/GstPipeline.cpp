#include "player/GstPipeline.h"

#include <gst/audio/streamvolume.h>

#include <cstdlib>
#include <thread>
#include <string_view>

namespace brio::player {

namespace {

// playbin's flags: sound only, volume applied in software.
constexpr guint kFlagAudio = 1u << 1;
constexpr guint kFlagSoftVolume = 1u << 4;

constexpr double kNsPerSecond = 1e9;

// The context type under which GStreamer's HTTP source shares its session.
constexpr char kHttpSessionContext[] = "gst.soup.session";

ElementPtr MakeAudioSink() {
  const char* description = std::getenv("BRIO_AUDIO_SINK");
  if (description != nullptr && *description != '\0') {
    GError* raw = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description, TRUE, &raw);
    ErrorPtr error(raw);
    if (bin != nullptr) {
      // A floating reference until someone sinks it; we keep our own.
      return ElementPtr(GST_ELEMENT(gst_object_ref_sink(bin)));
    }
  }
  GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
  return sink != nullptr ? ElementPtr(GST_ELEMENT(gst_object_ref_sink(sink))) : ElementPtr();
}

// True unless the collection names streams and none of them is sound (an
// empty collection says nothing yet).
bool MayHaveAudio(GstStreamCollection* collection) {
  const guint count = gst_stream_collection_get_size(collection);
  if (count == 0) return true;
  for (guint i = 0; i < count; ++i) {
    GstStream* stream = gst_stream_collection_get_stream(collection, i);
    if (stream != nullptr && (gst_stream_get_stream_type(stream) & GST_STREAM_TYPE_AUDIO) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// One stream's pipeline; torn down in order: bus watch, sink probe, then the
// NULL state and the references in a thread of its own. Taking a pipeline
// that is still starting to NULL can wait for ever: its streaming thread
// waits on playbin inside a signal while the state change waits on the
// streaming thread (GStreamer 1.22). The player never waits for it; such a
// pipeline is left to itself.
struct GstPipeline::Stream {
  ElementPtr playbin;
  BusPtr bus;
  ElementPtr sink;
  std::unique_ptr<GstPad, GstObjectUnref> sinkPad;
  gulong probe = 0;
  bool watching = false;

  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() {
    if (!playbin) return;
    if (watching) gst_bus_remove_watch(bus.get());
    if (probe != 0) gst_pad_remove_probe(sinkPad.get(), probe);
    std::thread([playbin = std::move(playbin), bus = std::move(bus), sink = std::move(sink),
                 pad = std::move(sinkPad)] { gst_element_set_state(playbin.get(), GST_STATE_NULL); })
        .detach();
  }
};

GstPipeline::GstPipeline() {
  if (!EnsureGstreamer()) return;
  std::unique_ptr<GstElementFactory, GstObjectUnref> factory(gst_element_factory_find("playbin3"));
  valid_ = factory != nullptr;
}

GstPipeline::~GstPipeline() { stream_.reset(); }

GstPadProbeReturn GstPipeline::OnSoundData(GstPad*, GstPadProbeInfo*, gpointer self) {
  static_cast<GstPipeline*>(self)->soundBuffers_.fetch_add(1, std::memory_order_relaxed);
  return GST_PAD_PROBE_OK;
}

void GstPipeline::RequestState(GstState state) {
  if (gst_element_set_state(stream_->playbin.get(), state) == GST_STATE_CHANGE_FAILURE) {
    // Usually an ERROR message says why; make sure the logic hears of it even if not.
    GError* raw = g_error_new_literal(GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE,
                                      "state change failed");
    ErrorPtr error(raw);
    gst_element_post_message(
        stream_->playbin.get(),
        gst_message_new_error(GST_OBJECT(stream_->playbin.get()), error.get(), nullptr));
  }
}

void GstPipeline::Open(const std::string& uri, bool playing) {
  Close();
  GstElement* playbin = valid_ ? gst_element_factory_make("playbin3", nullptr) : nullptr;
  if (playbin == nullptr) {
    Deliver({BusEvent::Kind::Error});  // no GStreamer: nothing can open
    return;
  }
  auto stream = std::make_unique<Stream>();
  stream->playbin.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));
  g_object_set(playbin, "flags", kFlagAudio | kFlagSoftVolume, nullptr);
  if (httpSession_) gst_element_set_context(playbin, httpSession_.get());
  stream->sink = MakeAudioSink();
  if (stream->sink) {
    g_object_set(playbin, "audio-sink", stream->sink.get(), nullptr);
    // Counts the sound that reaches the output, so the logic can tell a
    // starving stream from a playing one.
    if (GstPad* pad = gst_element_get_static_pad(stream->sink.get(), "sink")) {
      stream->sinkPad.reset(pad);
      stream->probe = gst_pad_add_probe(
          pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
          &GstPipeline::OnSoundData, this, nullptr);
    }
  }
  stream->bus.reset(gst_element_get_bus(playbin));
  stream->watching = gst_bus_add_watch(stream->bus.get(), &GstPipeline::OnBusMessage, this) != 0;
  stream_ = std::move(stream);
  ApplyVolume();
  const std::string target = ToUri(uri);
  g_object_set(playbin, "uri", target.c_str(), nullptr);
  RequestState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstPipeline::Close() { stream_.reset(); }

void GstPipeline::SetPlaying(bool playing) {
  if (stream_) RequestState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstPipeline::SetVolume(int percent) {
  volume_ = percent;
  ApplyVolume();
}

void GstPipeline::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void GstPipeline::ApplyVolume() {
  if (!stream_) return;
  // The control's volume scale is perceptual, like a volume knob.
  gst_stream_volume_set_volume(GST_STREAM_VOLUME(stream_->playbin.get()),
                               GST_STREAM_VOLUME_FORMAT_CUBIC, volume_ / 100.0);
  g_object_set(stream_->playbin.get(), "mute", mute_ ? TRUE : FALSE, nullptr);
}

std::optional<double> GstPipeline::Position() const {
  gint64 position = 0;
  if (!stream_ || !gst_element_query_position(stream_->playbin.get(), GST_FORMAT_TIME, &position) ||
      position < 0) {
    return std::nullopt;
  }
  return static_cast<double>(position) / kNsPerSecond;
}

std::optional<double> GstPipeline::Duration() const {
  gint64 duration = 0;
  if (!stream_ || !gst_element_query_duration(stream_->playbin.get(), GST_FORMAT_TIME, &duration) ||
      duration <= 0) {
    return std::nullopt;
  }
  return static_cast<double>(duration) / kNsPerSecond;
}

bool GstPipeline::Seek(double seconds) {
  if (!stream_) return false;
  const auto target = static_cast<gint64>(seconds * kNsPerSecond);
  return gst_element_seek_simple(stream_->playbin.get(), GST_FORMAT_TIME,
                                 static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                                 target) != FALSE;
}

gboolean GstPipeline::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
  static_cast<GstPipeline*>(self)->Handle(message);
  return TRUE;  // keep watching
}

void GstPipeline::Deliver(const BusEvent& event) {
  if (listener_) listener_(event);
}

// GStreamer's bus messages as the player logic sees them (PlayerCore.cpp maps
// these to the control's states):
//   ERROR                                   -> Error
//   EOS                                     -> EndOfStream
//   BUFFERING (percent)                     -> Buffering
//   STREAM_COLLECTION naming no sound       -> Error (nothing would ever play)
//   STREAM_START                            -> StreamStart
//   STATE_CHANGED of playbin3 READY->PAUSED -> Prerolled
//   STATE_CHANGED of playbin3 to PLAYING    -> Playing
//   CLOCK_LOST                              -> handled here: PAUSED and PLAYING again
//   HAVE_CONTEXT with the HTTP session      -> handled here: kept for the next pipelines
//   anything else                           -> ignored
void GstPipeline::Handle(GstMessage* message) {
  if (!stream_) return;
  GstElement* playbin = stream_->playbin.get();
  const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(playbin);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
      Deliver({BusEvent::Kind::Error});
      break;
    case GST_MESSAGE_EOS:
      Deliver({BusEvent::Kind::EndOfStream});
      break;
    case GST_MESSAGE_BUFFERING: {
      gint percent = 0;
      gst_message_parse_buffering(message, &percent);
      Deliver({BusEvent::Kind::Buffering, percent});
      break;
    }
    case GST_MESSAGE_STREAM_COLLECTION: {
      // The streams the medium offers are known. Without sound nothing will
      // ever play (an HTML page, a picture): playbin3 would wait for ever.
      GstStreamCollection* raw = nullptr;
      gst_message_parse_stream_collection(message, &raw);
      std::unique_ptr<GstStreamCollection, GstObjectUnref> collection(raw);
      if (collection && !MayHaveAudio(collection.get())) Deliver({BusEvent::Kind::Error});
      break;
    }
    case GST_MESSAGE_STREAM_START:
      Deliver({BusEvent::Kind::StreamStart});
      break;
    case GST_MESSAGE_STATE_CHANGED: {
      if (!fromPipeline) break;
      GstState oldState = GST_STATE_VOID_PENDING;
      GstState newState = GST_STATE_VOID_PENDING;
      gst_message_parse_state_changed(message, &oldState, &newState, nullptr);
      if (oldState == GST_STATE_READY && newState == GST_STATE_PAUSED) {
        Deliver({BusEvent::Kind::Prerolled});
      } else if (newState == GST_STATE_PLAYING) {
        Deliver({BusEvent::Kind::Playing});
      }
      break;
    }
    case GST_MESSAGE_CLOCK_LOST:
      // The usual cure: pause and play again so a new clock is chosen.
      if (GST_STATE_TARGET(playbin) == GST_STATE_PLAYING) {
        gst_element_set_state(playbin, GST_STATE_PAUSED);
        gst_element_set_state(playbin, GST_STATE_PLAYING);
      }
      break;
    case GST_MESSAGE_HAVE_CONTEXT: {
      GstContext* raw = nullptr;
      gst_message_parse_have_context(message, &raw);
      ContextPtr context(raw);
      if (!httpSession_ && context &&
          std::string_view(gst_context_get_context_type(context.get())) == kHttpSessionContext) {
        httpSession_ = std::move(context);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace brio::player
