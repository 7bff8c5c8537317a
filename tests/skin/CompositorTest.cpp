// Compositor detection against a private X server (Xvfb), with and without
// an owner of the compositing-manager selection.
#include "skin/Compositor.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace brio {
namespace {

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

TEST(Compositor, SelectionOwnerMeansACompositingManager) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  // A display number unlikely to be taken by anyone else.
  const std::string display = ":" + std::to_string(170 + (getpid() % 50));
  QProcess server;
  // "-noreset" keeps the server from resetting when its last client disconnects, and "-nolisten
  // tcp" leaves it reachable only through its local socket.
  server.start("Xvfb", {QString::fromStdString(display), "-noreset", "-nolisten", "tcp"});
  ASSERT_TRUE(server.waitForStarted(5000));
  Connection connection(nullptr, &xcb_disconnect);
  // waitForStarted only proves the process was launched, not that it accepts clients, so the
  // connect is retried up to 100 times 50 ms apart (about five seconds); each reset disconnects
  // the previous failed attempt.
  for (int attempt = 0; attempt < 100; ++attempt) {
    connection.reset(xcb_connect(display.c_str(), nullptr));
    if (!xcb_connection_has_error(connection.get())) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "Xvfb did not come up";

  // Checked before anything claims the selection, so a false result here comes from the bare
  // server.
  EXPECT_FALSE(CompositingManagerRunning(connection.get(), 0)) << "a bare X server has no compositor";

  // Claim the selection as a compositing manager would.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
  // A 1 x 1 input-only window is enough to own a selection and is never mapped.
  const xcb_window_t window = xcb_generate_id(connection.get());
  xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  // The length passed below is sizeof name - 1, which leaves the terminating NUL out of the atom
  // name.
  const char name[] = "_NET_WM_CM_S0";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection.get(), xcb_intern_atom(connection.get(), 0, sizeof name - 1, name), nullptr),
      &std::free);
  ASSERT_TRUE(atom);
  xcb_set_selection_owner(connection.get(), window, atom->atom, XCB_CURRENT_TIME);
  // Flush so the ownership request reaches the server before the checks below query it.
  xcb_flush(connection.get());

  EXPECT_TRUE(CompositingManagerRunning(connection.get(), 0));
  // Screen 1 has its own selection name, which nobody owns, so the screen-0 owner must not count
  // for it.
  EXPECT_FALSE(CompositingManagerRunning(connection.get(), 1)) << "another screen's selection has no owner";
  EXPECT_FALSE(CompositingManagerRunning(nullptr, 0));
  EXPECT_FALSE(CompositingManagerRunning()) << "the offscreen platform has no X connection";

  // The connection is dropped before the server is stopped.
  connection.reset();
  server.terminate();
  server.waitForFinished(5000);
}

}  // namespace
}  // namespace brio
