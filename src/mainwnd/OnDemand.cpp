/*
 * Routes links and handed-over addresses. RouteLink picks web page or media from the scheme. Web
 * pages go to the openWebPage callback, and media goes to PlayMedia. PlayMedia asks the probe port
 * and hands accepted media, with the name derived by OnDemandName, to the playback controller's
 * StartOnDemand. While a probe runs, a further address is only kept in one queued slot, which a
 * later arrival overwrites, and it is probed once the running probe returns.
 */
#include "mainwnd/OnDemand.h"

#include "platform/PercentCoding.h"

#include <utility>

namespace brio {

// An address without any ':' is its whole self as scheme and so counts as media. The comparison is
// case-sensitive, so 'HTTP' is media too.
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
    const std::string last = PercentDecode(path.substr(path.rfind('/') + 1));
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
  // The probe lets other events run, so this call can arrive re-entrantly; it only records the
  // address and reports that nothing plays yet.
  if (probing_) {
    queued_ = address;
    return false;
  }
  probing_ = true;
  const std::optional<ProbedMedia> media = probe_.Probe(address);
  probing_ = false;
  if (media) playback_.StartOnDemand(address, media->durationSeconds, OnDemandName(address, media->title));
  // The queued address is taken and cleared before recursing, so the nested probe starts with an
  // empty slot. The result is true if either medium started.
  if (!queued_.empty()) return PlayMedia(std::exchange(queued_, {})) || media.has_value();
  return media.has_value();
}

}  // namespace brio
