// A NetServices over a scripted transport with recording fakes around it.
#pragma once

#include "FakeTransport.h"
#include "net/NetServices.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace brio::net::test {

class NetFixture : public ::testing::Test {
 protected:
  // Builds the services on the first call only, copying the replies queued so far into the new
  // fake. installedUpdater takes effect only on that first call, and later calls return the same
  // instance whatever they pass.
  NetServices& Net(std::int32_t installedUpdater = 0) {
    if (!net_) {
      auto transport = std::make_unique<FakeTransport>();
      fake_ = transport.get();
      fake_->replies = pendingReplies_;
      net_ = std::make_unique<NetServices>(NetServices::Parts{
          std::move(transport), config, boxes, clock, player, browser, starter, dir.Path(),
          installedUpdater});
      net_->SetMemberWebView(&webView);
    }
    return *net_;
  }
  // Replies set before or after the services exist.
  std::map<std::string, Reply>& Replies() { return fake_ ? fake_->replies : pendingReplies_; }
  // Valid only after Net() has run, since before that fake_ is null.
  FakeTransport& Fake() { return *fake_; }

  ServerConfig config;
  brio::test::RecordingMessageBoxes boxes;
  brio::test::ManualClock clock;
  FakePlayer player;
  FakeBrowser browser;
  FakeWebView webView;
  FakeStarter starter;
  brio::test::TempDir dir;

 private:
  std::map<std::string, Reply> pendingReplies_;
  // Non-owning: the transport itself is moved into net_, which keeps it alive.
  FakeTransport* fake_ = nullptr;
  std::unique_ptr<NetServices> net_;
};

}  // namespace brio::net::test
