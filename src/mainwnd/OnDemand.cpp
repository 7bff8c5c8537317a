#include "mainwnd/OnDemand.h"

#include <cctype>

namespace brio {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

LinkRoute RouteLink(const std::string& address) {
  if (address.empty()) return LinkRoute::None;
  const std::string scheme = address.substr(0, address.find(':'));
  if (scheme == "http" || scheme == "https" || scheme == "ftp") return LinkRoute::WebPage;
  return LinkRoute::Media;
}

std::string OnDemandName(const std::string& address, const std::string& title) {
  if (!title.empty()) return title;
  std::string rest = address;
  if (const auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto slash = rest.find('/');
  const std::string host = rest.substr(0, slash);
  if (slash != std::string::npos) {
    std::string path = rest.substr(slash);
    while (!path.empty() && path.back() == '/') path.pop_back();
    const std::string last = PercentDecoded(path.substr(path.rfind('/') + 1));
    if (!last.empty()) return last;
  }
  return host;
}

OnDemandLauncher::OnDemandLauncher(MediaProbePort& probe, PlaybackController& playback,
                                   std::function<void(const std::string&)> openWebPage)
    : probe_(probe), playback_(playback), openWebPage_(std::move(openWebPage)) {}

void OnDemandLauncher::CatchLink(const std::string& address) {
  switch (RouteLink(address)) {
    case LinkRoute::WebPage:
      if (openWebPage_) openWebPage_(address);
      break;
    case LinkRoute::Media:
      PlayMedia(address);
      break;
    case LinkRoute::None:
      break;
  }
}

// Media with pictures plays its sound on the on-demand slot: the player has no
// picture of its own to show them in.
bool OnDemandLauncher::PlayMedia(const std::string& address) {
  if (address.empty()) return false;
  const std::optional<ProbedMedia> media = probe_.Probe(address);
  if (!media) return false;
  playback_.StartOnDemand(address, media->durationSeconds, OnDemandName(address, media->title));
  return true;
}

}  // namespace brio
