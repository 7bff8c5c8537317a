// The media player's part of the start-up: automatic start off on the main
// player (every slot refers to it) and on the second player, and the version
// text of the player.
#pragma once

#include "app/StartupPorts.h"
#include "player/MediaPlayer.h"

namespace brio::player {

class PlayerSetup final : public PlayerSetupPort {
 public:
  PlayerSetup(MediaPlayer& mainPlayer, MediaPlayer& secondPlayer)
      : main_(mainPlayer), second_(secondPlayer) {}
  void DisableAutoStart() override {
    main_.SetAutoStart(false);
    second_.SetAutoStart(false);
  }
  std::string VersionText() override { return main_.VersionInfo(); }

 private:
  MediaPlayer& main_;
  MediaPlayer& second_;
};

}  // namespace brio::player
