/*
 * Implements NetChannelServer by passing the channel logic's requests to NetServices and copying
 * the answers into the ChannelServer types. The broadcast clock comes from MainWindowLogic.
 */
#include "app/NetAdapters.h"

namespace brio {

ChannelServer::Answer NetChannelServer::RequestChannelInfo(int channelNumber, bool showRefusal) {
  // The channel number is sent as decimal text, e.g. 3 becomes "3".
  const net::ChannelInfo info = net_.RequestChannelInfo(std::to_string(channelNumber), showRefusal);
  return {info.code, info.text};
}

bool NetChannelServer::NextTicker(bool advance, int /*channelIndex*/, TickerItem& item) {
  // The channel (or slot 9 on demand) comes from the window's state.
  const std::string text = net_.NextTickerText(advance);
  // The text is fetched first. Without a current ticker item the call returns false and leaves
  // item unchanged.
  const net::TickerItem* current = net_.Ticker().CurrentItem();
  if (!current) return false;
  item = {text, current->speed, current->mode, current->passCount};
  return true;
}

bool NetChannelServer::ProgrammeNow(int /*channel*/, Programme& programme) {
  net::ScheduleEntry entry;
  if (!net_.ProgrammeNow(entry)) return false;
  programme = {entry.ordinal, entry.title, net_.ProgrammePageAddress()};
  return true;
}

int NetChannelServer::PiraStateNow(int channel) {
  const ServerClock& clock = logic_.Clock();
  // 1 when a Pira programme is found for the broadcast weekday and time key, 0 otherwise.
  return net_.FindPiraProgramme(clock.broadcast.weekday, channel, clock.TimeKey()) >= 0 ? 1 : 0;
}

}  // namespace brio
