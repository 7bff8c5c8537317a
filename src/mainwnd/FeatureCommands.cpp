#include "mainwnd/FeatureCommands.h"

#include "skin/SkinControlIds.h"

namespace brio {

std::optional<Feature> FeatureForButton(int id) {
  using namespace skinid;
  switch (id) {
    case kShowList: return Feature::SongList;
    case kPira:
    case kSmallPira: return Feature::Pira;
    case kGlobal: return Feature::Board;
    case kMessage: return Feature::Write;
    case kContents: return Feature::Contents;
    case kSearch: return Feature::Search;
    default: return std::nullopt;
  }
}

std::optional<Feature> FeatureForKey(int key) {
  switch (key) {
    case 'I': return Feature::SongList;
    case 'B': return Feature::Pira;
    case 'W': return Feature::Board;
    default: return std::nullopt;
  }
}

bool RunFeature(Feature feature, const FeatureConditions& conditions, FeaturePort& port) {
  switch (feature) {
    case Feature::SongList:
      // A programme without information has no song list.
      if (!conditions.programmeOnAir) return false;
      port.OpenSongList();
      return true;
    case Feature::Pira:
      // Only on a channel with Pira service.
      if (conditions.piraState == -1) return false;
      port.OpenPiraView();
      return true;
    case Feature::Board:
      port.OpenBoard();
      return true;
    case Feature::Write:
      // Without a programme there is no board to write to.
      if (!conditions.programmeOnAir) return false;
      port.OpenCompose();
      return true;
    case Feature::Contents:
      port.OpenContents();
      return true;
    case Feature::Search:
      return false;  // the search buttons only redraw themselves
  }
  return false;
}

}  // namespace brio
