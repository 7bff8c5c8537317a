// Media that reaches the player from outside the channel table: links that a
// page opens in a new window (the link catcher) and addresses handed over by
// the desktop. Web pages go to the desktop browser; anything else is probed
// and, when the probe accepts it, played on the on-demand slot.
#pragma once

#include "mainwnd/PlaybackController.h"

#include <functional>
#include <optional>
#include <string>

namespace brio {

// What the media header probe found.
struct ProbedMedia {
  double durationSeconds = 0;  // 0 for a live stream
  bool hasVideo = false;
  std::string title;  // the medium's own title; empty when it has none
};

class MediaProbePort {
 public:
  virtual ~MediaProbePort() = default;
  // Nothing when the medium cannot be read; the failure has been shown by then.
  virtual std::optional<ProbedMedia> Probe(const std::string& address) = 0;
};

enum class LinkRoute { None, WebPage, Media };

// The scheme is the text before the first ":"; "http", "https" and "ftp"
// (exactly so) are web pages, any other scheme is media. An empty address
// goes nowhere.
LinkRoute RouteLink(const std::string& address);

// The name shown after "[AOD]": the medium's own title, else the last part of
// its address's path (percent-escapes decoded), else its host.
std::string OnDemandName(const std::string& address, const std::string& title);

class OnDemandLauncher {
 public:
  OnDemandLauncher(MediaProbePort& probe, PlaybackController& playback,
                   std::function<void(const std::string&)> openWebPage);

  // A link that a page opened in a new window; the page never navigates itself.
  void CatchLink(const std::string& address);
  // Media handed to the player (whatever its scheme): probed, then played on
  // the on-demand slot. False when nothing plays (yet). The probe lets other
  // events run while it waits: media handed over meanwhile is probed after
  // it, and the newest wins.
  bool PlayMedia(const std::string& address);

 private:
  bool probing_ = false;
  std::string queued_;
  MediaProbePort& probe_;
  PlaybackController& playback_;
  std::function<void(const std::string&)> openWebPage_;
};

}  // namespace brio
