// The main window's feature buttons and their keys: programme information
// (the song list), Pira, board, write, contents and search. This class
// decides when a command may act; what it opens is the port's.
#pragma once

#include <optional>

namespace brio {

class FeaturePort {
 public:
  virtual ~FeaturePort() = default;
  // The song list of the programme on air.
  virtual void OpenSongList() = 0;
  // The Pira view of the current channel (its studio video or its schedule).
  virtual void OpenPiraView() = 0;
  // The listener board.
  virtual void OpenBoard() = 0;
  // The message compose window for the programme on air.
  virtual void OpenCompose() = 0;
  // The on-demand contents.
  virtual void OpenContents() = 0;
};

enum class Feature { SongList, Pira, Board, Write, Contents, Search };

// What a command may depend on at the moment it is given.
struct FeatureConditions {
  bool programmeOnAir = false;  // false: no information, no messages
  int piraState = -1;           // 1 on air, 0 scheduled, -1 no Pira service
};

// The feature of a button of either layout; nothing for other buttons.
std::optional<Feature> FeatureForButton(int id);
// The feature of a key ("I", "B", "W"); nothing for other keys.
std::optional<Feature> FeatureForKey(int key);

// Runs a feature command; false when it does nothing under these conditions.
bool RunFeature(Feature feature, const FeatureConditions& conditions, FeaturePort& port);

}  // namespace brio
