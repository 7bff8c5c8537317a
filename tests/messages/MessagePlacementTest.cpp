// Where the compose and list windows open and dock.
#include "messages/MessagePlacement.h"

#include <gtest/gtest.h>

namespace brio::messages {
namespace {

const QRect kWork(0, 0, 1280, 800);

TEST(MessagePlacement, ComposeWindowCentredUnderTheMainWindow) {
  const QSize size(400, 150);
  const QRect main(300, 100, 440, 270);
  struct Case {
    bool small;
    Adjust adjust;
    QPoint place;
  } cases[] = {
      {false, {0, 0, 0, 0}, {320, 373}},
      {false, {10, 5, 99, 99}, {325, 378}},  // normal layout: "Adjust_*"
      {true, {99, 99, -7, 4}, {317, 377}},   // small layout: "AdjustS_*"; -7 / 2 truncates to -3
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposePlace(c.small, main, size, c.adjust), c.place) << c.small;
    const Opening opening = ComposeOpening(c.small, main, size, c.adjust, kWork);
    EXPECT_EQ(opening.position, c.place);
    EXPECT_FALSE(opening.mainMove);
  }
}

TEST(MessagePlacement, AWindowThatWouldLeaveTheWorkAreaMovesTheMainWindowUp) {
  const QRect main(300, 500, 440, 270);
  // Compose: its bottom would be at 773 + 150; the main window moves up by 123.
  const Opening compose = ComposeOpening(false, main, QSize(440, 150), {0, 0, 0, 0}, kWork);
  ASSERT_TRUE(compose.mainMove);
  EXPECT_EQ(*compose.mainMove, QPoint(300, 377));
  EXPECT_EQ(compose.position, QPoint(300, 650));
  // List in the normal layout, placed by the skin under a 150-pixel compose
  // window: the whole list stays on the work area.
  const Opening list = ListOpening(false, main, QSize(440, 240), {0, 0, 0, 153}, 150, kWork);
  ASSERT_TRUE(list.mainMove);
  EXPECT_EQ(list.position, QPoint(300, 800 - 240));
  EXPECT_EQ(*list.mainMove, QPoint(300, 500 - (773 + 153 + 240 - 800)));
  // A work area that does not start at 0.
  const QRect lower(0, 100, 1280, 700);
  const Opening fits = ComposeOpening(false, QRect(300, 200, 440, 270), QSize(440, 150), {}, lower);
  EXPECT_FALSE(fits.mainMove);
}

TEST(MessagePlacement, ListOpensUnderTheMainWindowOrInTheChain) {
  const QSize size(440, 240);
  // Normal layout: under the main window, shifted by "AdjustS_*".
  const Opening normal = ListOpening(false, QRect(300, 100, 440, 270), size, {50, 50, 20, 153}, 150, kWork);
  EXPECT_EQ(normal.position, QPoint(310, 526));
  EXPECT_FALSE(normal.mainMove);
  // Small layout: under the main window and the compose window, shifted by "Adjust_*".
  const Opening small = ListOpening(true, QRect(300, 100, 440, 60), size, {-20, 4, 50, 50}, 150, kWork);
  EXPECT_EQ(small.position, QPoint(290, 320));
}

TEST(MessagePlacement, ListDocksUnderTheMainWindowOrTheComposeWindow) {
  const QSize size(440, 240);
  const QRect main(300, 100, 440, 270);
  EXPECT_EQ(ListDockingPlace(false, main, size, {0, 0, 0, 153}, std::nullopt, {}), QPoint(300, 526));
  EXPECT_EQ(ListDockingPlace(true, QRect(300, 100, 440, 60), size, {}, QRect(310, 163, 440, 150), QPoint(4, 2)),
            QPoint(314, 318));
  EXPECT_FALSE(ListDockingPlace(true, main, size, {}, std::nullopt, {}));
}

TEST(MessagePlacement, DraggingSnapsToEdgesAndDocksWithin20Pixels) {
  const QSize size(440, 240);
  const QPoint dock(300, 400);
  struct Case {
    QPoint proposed;
    bool snapBottom;
    QPoint position;
    bool docked;
  } cases[] = {
      {dock + QPoint(19, -19), true, dock, true},
      {dock + QPoint(-20, 0), true, dock + QPoint(-20, 0), false},
      {QPoint(12, 100), true, QPoint(0, 100), false},                 // left edge
      {QPoint(600, 7), true, QPoint(600, 0), false},                  // top edge
      {QPoint(1280 - 440 - 5, 100), true, QPoint(840, 100), false},   // right edge
      {QPoint(800, 800 - 240 - 12), true, QPoint(800, 560), false},   // bottom edge
      {QPoint(800, 800 - 240 - 12), false, QPoint(800, 548), false},  // docked in the chain: no bottom snap
      {QPoint(-5, 100), true, QPoint(-5, 100), false},                // off the area: left alone
  };
  for (const Case& c : cases) {
    const Moved moved = MovedTo(c.proposed, size, dock, kWork, c.snapBottom);
    EXPECT_EQ(moved.position, c.position) << c.proposed.x() << "," << c.proposed.y();
    EXPECT_EQ(moved.docked, c.docked) << c.proposed.x() << "," << c.proposed.y();
  }
  EXPECT_FALSE(MovedTo(QPoint(300, 400), size, std::nullopt, kWork).docked);
}

}  // namespace
}  // namespace brio::messages
