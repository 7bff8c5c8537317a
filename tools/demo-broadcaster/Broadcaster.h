// The sample broadcaster's content, login and board servers in one: every
// object path the player and its updater ask for, answered in CP949 where the
// answer is text.
#pragma once

#include <httplib.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "LiveStream.h"
#include "Options.h"
#include "SkinArchive.h"

namespace demo {

// One prepared answer; `text` answers are UTF-8 here and CP949 on the wire.
struct Answer {
  int status = 200;
  std::string body;
  std::string type = "text/plain";
  bool text = true;
};

struct Account {
  std::string id;        // UTF-8
  std::string password;  // UTF-8
  std::string name;      // display name
};

const std::vector<Account>& DemoAccounts();

class Broadcaster {
 public:
  Broadcaster(Options options, std::array<Mp3Clip, 8> clips);

  // Registers the answers on a server (plain and TLS servers answer alike).
  void Install(httplib::Server& server);
  // The plain port, needed for the addresses the answers carry.
  void SetPlainPort(int port) { plain_port_ = port; }
  // Ends the live streams and pending delays.
  void Stop();

  std::string StatsJson() const;

 private:
  struct Message {
    std::string name, text, image, time;
  };
  struct StreamStats {
    std::atomic<long long> open{0}, total{0}, bytes{0};
  };

  void Handle(const httplib::Request& request, httplib::Response& response);
  bool Wait(int ms);  // false when stopped meanwhile
  bool ServeStream(const std::string& path, httplib::Response& response);
  Answer Respond(const httplib::Request& request, const std::string& path, const std::string& query);
  std::optional<Answer> Override(const std::string& path) const;

  Answer ChannelInfo(const httplib::Request& request);
  Answer Login(const httplib::Request& request);
  Answer Confirm(const httplib::Request& request);
  Answer Presence(const std::string& query, bool insert);
  Answer BoardWrite(const httplib::Request& request);
  Answer BoardList(const std::string& query);
  Answer BoardPage(const std::string& board);
  Answer MemberPage(const std::string& query, bool popup);
  Answer ProgrammePage(const std::string& page, int channel, const std::string& query);
  Answer SongPage(const std::string& key);
  Answer ImageBoard(const std::string& query);
  Answer ContentsPage();
  Answer IndexPage();
  Answer Download(const std::filesystem::path& file, const char* placeholder) const;

  std::string Base() const;  // "http://127.0.0.1:PORT"
  std::string Date() const;
  void SeedBoards();

  const Options options_;
  const std::array<Mp3Clip, 8> clips_;
  SkinArchive skins_;
  int plain_port_ = 0;

  std::array<StreamStats, 8> streams_;
  std::atomic<long long> open_streams_{0};
  std::atomic<long long> presence_insert_{0}, presence_delete_{0}, logins_{0}, board_writes_{0};

  mutable std::mutex mutex_;
  std::condition_variable stopped_cv_;
  bool stopped_ = false;
  std::map<std::string, std::string> tokens_;        // confirmation key -> login ID
  std::deque<std::string> token_order_;
  std::map<std::string, std::deque<Message>> boards_;  // board name -> newest first
};

}  // namespace demo
