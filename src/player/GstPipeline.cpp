#include "player/GstPipeline.h"

#include <gst/audio/streamvolume.h>

#include <cstdlib>

namespace brio::player {

namespace {

// playbin's flags: sound only, volume applied in software.
constexpr guint kFlagAudio = 1u << 1;
constexpr guint kFlagSoftVolume = 1u << 4;

constexpr double kNsPerSecond = 1e9;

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

bool HasAudio(GstStreamCollection* collection) {
  const guint count = gst_stream_collection_get_size(collection);
  for (guint i = 0; i < count; ++i) {
    GstStream* stream = gst_stream_collection_get_stream(collection, i);
    if (stream != nullptr && (gst_stream_get_stream_type(stream) & GST_STREAM_TYPE_AUDIO) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

GstPipeline::GstPipeline() {
  if (!EnsureGstreamer()) return;
  GstElement* playbin = gst_element_factory_make("playbin3", nullptr);
  if (playbin == nullptr) return;
  playbin_.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));
  g_object_set(playbin_.get(), "flags", kFlagAudio | kFlagSoftVolume, nullptr);
  sink_ = MakeAudioSink();
  if (sink_) {
    g_object_set(playbin_.get(), "audio-sink", sink_.get(), nullptr);
    // Counts the sound that reaches the output, so the logic can tell a
    // starving stream from a playing one.
    if (GstPad* pad = gst_element_get_static_pad(sink_.get(), "sink")) {
      sinkPad_.reset(pad);
      probe_ = gst_pad_add_probe(
          pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
          &GstPipeline::OnSoundData, this, nullptr);
    }
  }
  bus_.reset(gst_element_get_bus(playbin_.get()));
  watching_ = gst_bus_add_watch(bus_.get(), &GstPipeline::OnBusMessage, this) != 0;
}

GstPipeline::~GstPipeline() {
  if (!playbin_) return;
  if (watching_) gst_bus_remove_watch(bus_.get());
  gst_element_set_state(playbin_.get(), GST_STATE_NULL);  // no streaming thread runs after this
  if (probe_ != 0) gst_pad_remove_probe(sinkPad_.get(), probe_);
}

GstPadProbeReturn GstPipeline::OnSoundData(GstPad*, GstPadProbeInfo*, gpointer self) {
  static_cast<GstPipeline*>(self)->soundBuffers_.fetch_add(1, std::memory_order_relaxed);
  return GST_PAD_PROBE_OK;
}

void GstPipeline::RequestState(GstState state) {
  if (gst_element_set_state(playbin_.get(), state) == GST_STATE_CHANGE_FAILURE) {
    // Usually an ERROR message says why; make sure the logic hears of it even if not.
    GError* raw = g_error_new_literal(GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE,
                                      "state change failed");
    ErrorPtr error(raw);
    gst_element_post_message(playbin_.get(),
                             gst_message_new_error(GST_OBJECT(playbin_.get()), error.get(), nullptr));
  }
}

void GstPipeline::Open(const std::string& uri, bool playing) {
  if (!playbin_) {
    Deliver({BusEvent::Kind::Error});  // no GStreamer: nothing can open
    return;
  }
  Close();
  const std::string target = ToUri(uri);
  g_object_set(playbin_.get(), "uri", target.c_str(), nullptr);
  RequestState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstPipeline::Close() {
  if (!playbin_) return;
  // NULL is reached synchronously: every streaming thread has ended when it
  // returns, so flushing the bus removes the last messages of this stream.
  gst_element_set_state(playbin_.get(), GST_STATE_NULL);
  gst_bus_set_flushing(bus_.get(), TRUE);
  gst_bus_set_flushing(bus_.get(), FALSE);
}

void GstPipeline::SetPlaying(bool playing) {
  if (playbin_) RequestState(playing ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstPipeline::SetVolume(int percent) {
  if (!playbin_) return;
  // The control's volume scale is perceptual, like a volume knob.
  gst_stream_volume_set_volume(GST_STREAM_VOLUME(playbin_.get()), GST_STREAM_VOLUME_FORMAT_CUBIC,
                               percent / 100.0);
}

void GstPipeline::SetMute(bool mute) {
  if (playbin_) g_object_set(playbin_.get(), "mute", mute ? TRUE : FALSE, nullptr);
}

std::optional<double> GstPipeline::Position() const {
  gint64 position = 0;
  if (!playbin_ || !gst_element_query_position(playbin_.get(), GST_FORMAT_TIME, &position) ||
      position < 0) {
    return std::nullopt;
  }
  return static_cast<double>(position) / kNsPerSecond;
}

std::optional<double> GstPipeline::Duration() const {
  gint64 duration = 0;
  if (!playbin_ || !gst_element_query_duration(playbin_.get(), GST_FORMAT_TIME, &duration) ||
      duration <= 0) {
    return std::nullopt;
  }
  return static_cast<double>(duration) / kNsPerSecond;
}

bool GstPipeline::Seek(double seconds) {
  if (!playbin_) return false;
  const auto target = static_cast<gint64>(seconds * kNsPerSecond);
  return gst_element_seek_simple(playbin_.get(), GST_FORMAT_TIME,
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

void GstPipeline::Handle(GstMessage* message) {
  const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(playbin_.get());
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
      if (collection && !HasAudio(collection.get())) Deliver({BusEvent::Kind::Error});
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
      if (GST_STATE_TARGET(playbin_.get()) == GST_STATE_PLAYING) {
        gst_element_set_state(playbin_.get(), GST_STATE_PAUSED);
        gst_element_set_state(playbin_.get(), GST_STATE_PLAYING);
      }
      break;
    default:
      break;
  }
}

}  // namespace brio::player
