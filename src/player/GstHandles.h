// Owning handles for GStreamer and GLib objects.
#pragma once

#include <gst/gst.h>

#include <memory>
#include <string>

namespace brio::player {

struct GstObjectUnref {
  void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
struct GstMessageUnref {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
};

struct GstContextUnref {
  void operator()(GstContext* context) const { gst_context_unref(context); }
};

using ElementPtr = std::unique_ptr<GstElement, GstObjectUnref>;
using BusPtr = std::unique_ptr<GstBus, GstObjectUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;
using ContextPtr = std::unique_ptr<GstContext, GstContextUnref>;

// Starts GStreamer once per process (further calls do nothing); false when it
// cannot start.
bool EnsureGstreamer();

// The address as a URI: URIs pass unchanged, absolute file names become
// file:// URIs, and "mms://" and "mmsh://" links become "http://" ones.
std::string ToUri(const std::string& address);

// GStreamer's version as "major.minor.micro" (".nano" for development builds).
std::string GstreamerVersion();

}  // namespace brio::player
