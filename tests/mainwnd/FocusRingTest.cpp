/*
 * Tests FocusRing, which moves a keyboard focus over numbered positions, starting from 0 for
 * nothing focused. Forward and Backward step only through the positions offered under the given
 * FocusConditions and wrap at either end. Activate runs the focused position's command through
 * FocusActions. BalloonText and ButtonId map a position to its balloon text and to the skin
 * control drawn for it in each layout. RecordingActions logs the commands that run, and Range and
 * RingCases build the expected visiting order for each set of conditions.
 */
#include "mainwnd/FocusRing.h"
#include "skin/SkinControlIds.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brio {
namespace {

// Logs each command as text, adding the channel number for channel clicks.
class RecordingActions final : public FocusActions {
 public:
  std::vector<std::string> calls;
  void ChannelClick(int channel) override { calls.push_back("channel " + std::to_string(channel)); }
  void Pira() override { calls.push_back("pira"); }
  void WriteMessage() override { calls.push_back("write"); }
  void Contents() override { calls.push_back("contents"); }
  void Search() override { calls.push_back("search"); }
  void ToggleMute() override { calls.push_back("mute"); }
  void SongList() override { calls.push_back("songlist"); }
  void PlayPause() override { calls.push_back("playpause"); }
  void Stop() override { calls.push_back("stop"); }
  void SwitchLayout() override { calls.push_back("layout"); }
  void Menu() override { calls.push_back("menu"); }
  void ShowHide() override { calls.push_back("showhide"); }
  void Exit() override { calls.push_back("exit"); }
};

// Conditions under which every position is offered: Pira on air, the normal layout and a programme
// on air.
FocusConditions AllOffered() {
  FocusConditions c;
  c.piraState = 1;
  c.normalLayout = true;
  c.programmeOnAir = true;
  return c;
}

// Lists positions 1 to kPositions in ascending order without the skipped ones, which is the
// expected order of one forward turn; Range({9}) lists all positions but 9.
std::vector<int> Range(std::initializer_list<int> skipped) {
  std::vector<int> out;
  for (int p = 1; p <= FocusRing::kPositions; ++p) {
    bool skip = false;
    for (int s : skipped) skip = skip || s == p;
    if (!skip) out.push_back(p);
  }
  return out;
}

struct RingCase {
  const char* name;
  FocusConditions conditions;
  std::vector<int> visited;  // one turn forward from position 0
};

// Position numbers follow the Enter test: 9 is Pira, 10 and 17 write, 11 contents, 12 search and
// 14 the song list. The small layout drops 10, 11, 12, 14 and 17. Having no programme drops 10, 14
// and 17, and having no Pira service drops 9. A scheduled Pira keeps 9.
std::vector<RingCase> RingCases() {
  FocusConditions noPira = AllOffered();
  noPira.piraState = -1;
  FocusConditions piraScheduled = AllOffered();
  piraScheduled.piraState = 0;
  FocusConditions small = AllOffered();
  small.normalLayout = false;
  FocusConditions noProgramme = AllOffered();
  noProgramme.programmeOnAir = false;
  FocusConditions smallNoPiraNoProgramme = small;
  smallNoPiraNoProgramme.piraState = -1;
  smallNoPiraNoProgramme.programmeOnAir = false;
  return {
      {"everything offered", AllOffered(), Range({})},
      {"no Pira service", noPira, Range({9})},
      {"Pira scheduled but not on air", piraScheduled, Range({})},
      {"small layout", small, Range({10, 11, 12, 14, 17})},
      {"no programme on air", noProgramme, Range({10, 14, 17})},
      {"small, no Pira, no programme", smallNoPiraNoProgramme, Range({9, 10, 11, 12, 14, 17})},
  };
}

TEST(FocusRingTest, TabVisitsTheOfferedPositionsInOrderAndWraps) {
  for (const auto& rc : RingCases()) {
    SCOPED_TRACE(rc.name);
    // A new ring starts at position 0, so the first Forward lands on the first offered position.
    FocusRing ring(true);
    std::vector<int> seen;
    for (std::size_t i = 0; i < rc.visited.size(); ++i) seen.push_back(ring.Forward(rc.conditions));
    EXPECT_EQ(seen, rc.visited);
    // The turn closes: after the last position comes the first again.
    EXPECT_EQ(ring.Forward(rc.conditions), rc.visited.front());
  }
}

TEST(FocusRingTest, BackspaceVisitsTheSamePositionsInReverseAndWraps) {
  for (const auto& rc : RingCases()) {
    SCOPED_TRACE(rc.name);
    FocusRing ring(true);
    std::vector<int> seen;
    // From position 0, Backward goes first to the last offered position and then runs the turn in
    // reverse.
    for (std::size_t i = 0; i < rc.visited.size(); ++i) seen.push_back(ring.Backward(rc.conditions));
    const std::vector<int> reversed(rc.visited.rbegin(), rc.visited.rend());
    EXPECT_EQ(seen, reversed);
    EXPECT_EQ(ring.Backward(rc.conditions), rc.visited.back());
  }
}

TEST(FocusRingTest, MovesFromAPositionThatIsNoLongerOffered) {
  // Focus on the song list, then the window switches to the small layout.
  FocusRing ring(true);
  const FocusConditions normal = AllOffered();
  while (ring.Position() != FocusRing::kSongList) ring.Forward(normal);
  FocusConditions small = normal;
  small.normalLayout = false;
  // The song list, 14, is not offered in the small layout, so Forward moves from that stale
  // position to the next offered one, play/pause.
  EXPECT_EQ(ring.Forward(small), FocusRing::kPlayPause);
  while (ring.Position() != FocusRing::kSongList) ring.Forward(normal);
  // Backward from the same stale position reaches the offered position before it, mute.
  EXPECT_EQ(ring.Backward(small), FocusRing::kMute);
}

TEST(FocusRingTest, EnterRunsThePositionsCommand) {
  struct Case {
    int position;
    std::string call;
    int positionAfter;  // 0 after a command that opens a window
  };
  // Positions 1 to 8 click channels 0 to 7, numbered from zero. Commands that open a window (Pira,
  // write, contents, song list, menu) reset the focus to 0; the others keep it. Positions 10 and
  // 17 both open the write window.
  const std::vector<Case> cases = {
      {1, "channel 0", 1},     {5, "channel 4", 5},   {8, "channel 7", 8},     {9, "pira", 0},
      {10, "write", 0},        {11, "contents", 0},   {12, "search", 12},      {13, "mute", 13},
      {14, "songlist", 0},     {15, "playpause", 15}, {16, "stop", 16},        {17, "write", 0},
      {18, "layout", 18},      {19, "menu", 0},       {20, "showhide", 20},    {21, "exit", 21},
  };
  const FocusConditions c = AllOffered();
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.position);
    FocusRing ring(true);
    while (ring.Position() != tc.position) ring.Forward(c);
    RecordingActions actions;
    EXPECT_TRUE(ring.Activate(c, actions));
    EXPECT_EQ(actions.calls, std::vector<std::string>{tc.call});
    EXPECT_EQ(ring.Position(), tc.positionAfter);
  }
}

TEST(FocusRingTest, EnterDoesNothingWithoutAnOfferedFocus) {
  RecordingActions actions;
  FocusRing ring(true);
  EXPECT_FALSE(ring.Activate(AllOffered(), actions));  // nothing focused yet

  // Focus on Pira, then the next channel has no Pira service.
  while (ring.Position() != FocusRing::kPira) ring.Forward(AllOffered());
  FocusConditions noPira = AllOffered();
  noPira.piraState = -1;
  // Activate checks the conditions given at the time of the call: Pira is no longer offered, so
  // nothing runs and the focus stays where it was.
  EXPECT_FALSE(ring.Activate(noPira, actions));
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(ring.Position(), FocusRing::kPira);
}

TEST(FocusRingTest, AfterAnOpeningCommandTabStartsAgainAtTheFirstPosition) {
  FocusRing ring(true);
  const FocusConditions c = AllOffered();
  while (ring.Position() != FocusRing::kContents) ring.Forward(c);
  RecordingActions actions;
  ring.Activate(c, actions);
  // The one-argument BalloonText uses the ring's own position, which is 0 after the opening
  // command, so the text is empty.
  EXPECT_EQ(ring.BalloonText(c), "");
  EXPECT_EQ(ring.Forward(c), 1);
}

TEST(FocusRingTest, BalloonTextsFollowTheWindowsState) {
  struct Case {
    const char* name;
    bool korean;
    int position;
    FocusConditions conditions;
    std::string text;
  };
  FocusConditions muted = AllOffered();
  muted.muted = true;
  FocusConditions small = AllOffered();
  small.normalLayout = false;
  FocusConditions hidden = AllOffered();
  hidden.visible = false;
  const std::vector<Case> cases = {
      {"channel name", true, 1, AllOffered(), "아침의 노래"},
      {"a control text's && is one &", false, 4, AllOffered(), "Talk&Pop"},
      {"mute", true, 13, AllOffered(), "음소거"},
      {"mute while muted", true, 13, muted, "음소거 해제"},
      {"English unmute", false, 13, muted, "Unmute"},
      {"layout switch from normal", true, 18, AllOffered(), "작은 브리오으로"},
      {"layout switch from small", true, 18, small, "큰 브리오으로"},
      {"hide while visible", true, 20, AllOffered(), "브리오 감추기"},
      {"show while hidden", true, 20, hidden, "브리오 보이기"},
      {"both write positions", true, 17, AllOffered(), "사연 입력 창 열기"},
      {"exit", true, 21, AllOffered(), "브리오 종료하기"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The two-argument BalloonText takes the position explicitly, so a fresh ring can be asked
    // about any position. The text depends on the language, the mute state, the layout and the
    // visibility.
    EXPECT_EQ(FocusRing(tc.korean).BalloonText(tc.position, tc.conditions), tc.text);
  }
}

TEST(FocusRingTest, EveryPositionHasABalloonTextInBothLanguages) {
  for (bool korean : {true, false}) {
    FocusRing ring(korean);
    for (int p = 1; p <= FocusRing::kPositions; ++p) {
      SCOPED_TRACE(p);
      EXPECT_FALSE(ring.BalloonText(p, AllOffered()).empty());
    }
    // Position 0 and the position past the last one have no text.
    EXPECT_EQ(ring.BalloonText(0, AllOffered()), "");
    EXPECT_EQ(ring.BalloonText(22, AllOffered()), "");
  }
}

// The focused button is drawn in the layout that shows it: every id belongs
// to that layout's controls, and the buttons named in the balloons are there.
TEST(FocusRingTest, FocusedButtonsBelongToTheActiveLayout) {
  // A generic membership check, so one lambda serves every skin id list.
  const auto in = [](int id, auto const& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  for (int p = 1; p <= FocusRing::kPositions; ++p) {
    SCOPED_TRACE(p);
    const int normal = FocusRing::ButtonId(p, true);
    // ButtonId returns 0 for a position that has no button in that layout, so only non-zero ids
    // are checked.
    if (normal != 0) {
      // In the normal layout the channel buttons come from kChannels and the rest from
      // kNormalLayout.
      EXPECT_TRUE(in(normal, skinid::kNormalLayout) || in(normal, skinid::kChannels));
    }
    const int small = FocusRing::ButtonId(p, false);
    if (small != 0) {
      EXPECT_TRUE(in(small, skinid::kSmallLayout));
    }
  }
  // Channel positions 1 to 8 map to the channel buttons in order.
  EXPECT_EQ(FocusRing::ButtonId(1, true), skinid::kChannels[0]);
  EXPECT_EQ(FocusRing::ButtonId(8, true), skinid::kChannels[7]);
  EXPECT_EQ(FocusRing::ButtonId(14, true), skinid::kShowList);
  EXPECT_EQ(FocusRing::ButtonId(9, false), skinid::kSmallPira);
  // In the small layout, the layout switch is drawn on the maximize button.
  EXPECT_EQ(FocusRing::ButtonId(18, false), skinid::kMaximize);
  EXPECT_EQ(FocusRing::ButtonId(0, true), 0);
  EXPECT_EQ(FocusRing::ButtonId(21, true), 0);
}

}  // namespace
}  // namespace brio
