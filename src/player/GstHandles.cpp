#include "player/GstHandles.h"

#include <cstdio>
#include <string_view>

namespace brio::player {

bool EnsureGstreamer() {
  GError* raw = nullptr;
  const bool ok = gst_init_check(nullptr, nullptr, &raw) != FALSE;
  ErrorPtr error(raw);
  return ok;
}

std::string ToUri(const std::string& address) {
  if (address.empty()) return {};
  // Streaming-media links ("mms://host/path") are served over HTTP as well,
  // under the same path: the player rolls over to HTTP, as the desktop media
  // players of the broadcaster's listeners do.
  for (const std::string_view scheme : {"mms://", "mmsh://"}) {
    if (address.size() > scheme.size() &&
        g_ascii_strncasecmp(address.c_str(), scheme.data(), scheme.size()) == 0) {
      return "http://" + address.substr(scheme.size());
    }
  }
  if (gst_uri_is_valid(address.c_str())) return address;
  if (address.front() == '/') {
    GCharPtr uri(gst_filename_to_uri(address.c_str(), nullptr));
    if (uri) return uri.get();
  }
  return address;  // not an address GStreamer knows: opening it fails cleanly
}

std::string GstreamerVersion() {
  guint major = 0, minor = 0, micro = 0, nano = 0;
  gst_version(&major, &minor, &micro, &nano);
  char text[64];
  if (nano == 0) {
    std::snprintf(text, sizeof text, "%u.%u.%u", major, minor, micro);
  } else {
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", major, minor, micro, nano);
  }
  return text;
}

}  // namespace brio::player
