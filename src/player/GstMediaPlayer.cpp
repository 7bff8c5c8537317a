/*
 * Sends pipeline bus events to the core; the destructor detaches that listener because core_ is
 * destroyed before pipeline_.
 */
#include "player/GstMediaPlayer.h"

namespace brio::player {

GstMediaPlayer::GstMediaPlayer() : core_(pipeline_, timers_, GstreamerVersion()) {
  pipeline_.SetListener([this](const BusEvent& event) { core_.OnBus(event); });
}

GstMediaPlayer::~GstMediaPlayer() { pipeline_.SetListener({}); }

}  // namespace brio::player
