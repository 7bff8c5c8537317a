/*
 * Checks how main-window features are chosen from skin buttons and keys, and when RunFeature acts
 * on them. RecordingPort stands in for the FeaturePort and logs each window it is asked to open.
 * Each case can then compare RunFeature's return value with the window, if any, that was opened.
 */
#include "mainwnd/FeatureCommands.h"
#include "skin/SkinControlIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brio {
namespace {

// Logs each Open call as a short name, in call order.
class RecordingPort final : public FeaturePort {
 public:
  std::vector<std::string> calls;
  void OpenSongList() override { calls.push_back("songlist"); }
  void OpenPiraView() override { calls.push_back("pira"); }
  void OpenBoard() override { calls.push_back("board"); }
  void OpenCompose() override { calls.push_back("compose"); }
  void OpenContents() override { calls.push_back("contents"); }
};

TEST(FeatureCommands, EachCommandActsOnlyWhenItsButtonIsOffered) {
  struct Case {
    const char* name;
    Feature feature;
    // From the cases: the first value must be true for the song list and for writing. The second
    // is -1 when there is no Pira service; 0 and 1 both let Pira open.
    FeatureConditions conditions;
    const char* opened;  // nullptr: nothing
  } cases[] = {
      {"song list with a programme", Feature::SongList, {true, -1}, "songlist"},
      {"song list without information", Feature::SongList, {false, -1}, nullptr},
      {"B on a channel without Pira", Feature::Pira, {true, -1}, nullptr},
      {"Pira scheduled", Feature::Pira, {true, 0}, "pira"},
      {"Pira on air", Feature::Pira, {false, 1}, "pira"},
      {"board", Feature::Board, {false, -1}, "board"},
      {"write with a programme", Feature::Write, {true, -1}, "compose"},
      {"write without a programme", Feature::Write, {false, -1}, nullptr},
      {"contents", Feature::Contents, {false, -1}, "contents"},
      {"search only redraws", Feature::Search, {true, 1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh port per case keeps one case's calls out of the next.
    RecordingPort port;
    // RunFeature returns true exactly when it opened a window, so Search returns false even though
    // it is offered.
    EXPECT_EQ(RunFeature(c.feature, c.conditions, port), c.opened != nullptr);
    EXPECT_EQ(port.calls, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
  }
}

TEST(FeatureCommands, ButtonsOfBothLayoutsAndKeys) {
  EXPECT_EQ(FeatureForButton(skinid::kShowList), Feature::SongList);
  EXPECT_EQ(FeatureForButton(skinid::kPira), Feature::Pira);
  // The Pira buttons of the normal and the small layout map to the same feature.
  EXPECT_EQ(FeatureForButton(skinid::kSmallPira), Feature::Pira);
  EXPECT_EQ(FeatureForButton(skinid::kGlobal), Feature::Board);
  EXPECT_EQ(FeatureForButton(skinid::kMessage), Feature::Write);
  EXPECT_EQ(FeatureForButton(skinid::kContents), Feature::Contents);
  EXPECT_EQ(FeatureForButton(skinid::kSearch), Feature::Search);
  // A button without a feature, such as play, yields nullopt, and so does a key without one.
  EXPECT_EQ(FeatureForButton(skinid::kPlay), std::nullopt);
  EXPECT_EQ(FeatureForKey('I'), Feature::SongList);
  EXPECT_EQ(FeatureForKey('B'), Feature::Pira);
  EXPECT_EQ(FeatureForKey('W'), Feature::Board);
  EXPECT_EQ(FeatureForKey('P'), std::nullopt);
}

}  // namespace
}  // namespace brio
