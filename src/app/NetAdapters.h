// The glue between the server client and the main window: the window's state
// as the exchanges read it, and the server side of the channel logic.
#pragma once

#include "mainwnd/MainWindowLogic.h"
#include "mainwnd/PlaybackController.h"
#include "net/NetServices.h"

#include <functional>
#include <string>

namespace brio {

// Answers the network layer's questions about the player by reading MainWindowLogic at each call,
// so the answers follow the state as it changes.
class MainWindowContext final : public net::PlayerContext {
 public:
  // skinServerDir may be empty, and SkinServerDir then returns an empty string.
  MainWindowContext(MainWindowLogic& logic, std::function<std::string()> skinServerDir)
      : logic_(logic), skinServerDir_(std::move(skinServerDir)) {}

  std::string UserId() const override { return logic_.CurrentSettings().id; }
  int CurrentChannel() const override { return logic_.State().currentChannel; }
  // Always channel 0.
  int PiraViewChannel() const override { return 0; }
  int BroadcastWeekday() const override { return logic_.Clock().broadcast.weekday; }
  int BroadcastTimeKey() const override { return logic_.Clock().TimeKey(); }
  std::string SkinServerDir() const override { return skinServerDir_ ? skinServerDir_() : std::string(); }
  bool OnDemandMode() const override { return logic_.State().vodMode; }
  bool TickerTestSource() const override { return logic_.State().tickerTestSource; }

 private:
  MainWindowLogic& logic_;
  std::function<std::string()> skinServerDir_;
};

// The server side of the channel logic, delegating to NetServices; logic_ supplies the broadcast
// clock for PiraStateNow.
class NetChannelServer final : public ChannelServer {
 public:
  NetChannelServer(net::NetServices& net, MainWindowLogic& logic) : net_(net), logic_(logic) {}

  Answer RequestChannelInfo(int channelNumber, bool showRefusal) override;
  void ResetTicker() override { net_.Ticker().Reset(); }
  void ResetTickerCycle() override { net_.Ticker().ResetCycle(); }
  bool NextTicker(bool advance, int channelIndex, TickerItem& item) override;
  bool ProgrammeNow(int channel, Programme& programme) override;
  int PiraStateNow(int channel) override;
  // The channel is ignored: every channel gets the same programme page address.
  std::string NoProgrammePage(int) override { return net_.ProgrammePageAddress(); }

 private:
  net::NetServices& net_;
  MainWindowLogic& logic_;
};

}  // namespace brio
