// Every exchange over a scripted transport: objects, bodies, settings,
// answers, defaults and messages.
#include "NetFixture.h"
#include "net/ServerRequest.h"

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <set>

namespace brio::net::test {
namespace {

using Outcome = TickerSource::Repeat::Outcome;

// Shared fixture for the exchange tests; each test scripts replies by path through Replies() and
// reads back what was sent through Fake().
class Exchanges : public NetFixture {};

// ---- Channel information ----

TEST_F(Exchanges, ChannelInformation) {
  // One scripted channel answer and what it must yield. The body's first line is the code and the
  // second the text, so "7\nNot for you" gives code 7 and text "Not for you"; boxShown says
  // whether a refusal box must appear.
  struct Case {
    Reply reply;
    bool showRefusal;
    int code;
    std::string text;
    bool boxShown;
  } cases[] = {
      {{200, "0\r\nhttp://stream.example/ch1\r\n"}, true, 0, "http://stream.example/ch1", false},
      {{200, "0"}, true, 0, "", false},
      {{200, "7\nNot for you"}, true, 7, "Not for you", true},
      {{200, "7\nNot for you"}, false, 7, "Not for you", false},
      {{200, " 0\nrefused"}, true, 0, "refused", true},  // " 0" is not the success line
      {{404, "0\nhttp://x"}, true, 1, "", false},
      {{200, "", true}, true, 1, "", false},
      {{200, "0\nhttp://cut", false, true}, true, 0, "", false},  // broke off: no address
  };
  for (const Case& c : cases) {
    // A reply {200, "", true} is marked unreachable and makes the fake throw; it and a 404 both
    // come back as code 1 with empty text and no box.
    Replies()["/live_player/channelMini.php"] = c.reply;
    // Cleared per case so the size check below counts only this case's box.
    boxes.shown.clear();
    const ChannelInfo info = Net().RequestChannelInfo("3", c.showRefusal);
    EXPECT_EQ(info.code, c.code) << c.reply.body;
    EXPECT_EQ(info.text, c.text) << c.reply.body;
    // A box appears for a nonzero code or a success line that is not exactly "0", and only when
    // showRefusal is true; with showRefusal false the code 7 case still returns its text but shows
    // nothing.
    ASSERT_EQ(boxes.shown.size(), c.boxShown ? 1u : 0u) << c.reply.body;
    if (c.boxShown) {
      EXPECT_EQ(boxes.shown[0].text, c.text);
      EXPECT_EQ(boxes.shown[0].caption, "미디어 접속 실패");
      EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    }
  }
}

// The user id goes into the form body unescaped, so "a&b=c" appears as is before channel=12.
TEST_F(Exchanges, ChannelRequestSendsTheIdAsTyped) {
  player.userId = "a&b=c";
  Replies()["/live_player/channelMini.php"] = {200, "0\nurl"};
  Net().RequestChannelInfo("12", false);
  const auto sent = Fake().For("/live_player/channelMini.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.verb, Verb::Post);
  EXPECT_TRUE(sent[0].request.formBody);
  EXPECT_EQ(sent[0].request.body, "id=a&b=c&channel=12");
  // Channel lookups go direct, while the date and presence requests below expect the preconfigured
  // proxy.
  EXPECT_EQ(sent[0].settings.proxy, ProxyMode::Direct);
  EXPECT_EQ(sent[0].settings.agent, "brio_v3");
  EXPECT_EQ(sent[0].endpoint.host, "127.0.0.1");
  EXPECT_EQ(sent[0].endpoint.port, 8080);
}

// ---- Server date ----

TEST_F(Exchanges, ServerDateFillsTheClocksOnlyOnAnAnswer) {
  // The body carries a weekday digit 3 and a calendar time of 01:30 on 2008-03-15; the checks
  // below expect that hour read as hour 25 of weekday 2 on the broadcast clock.
  Replies()["/tool/getdate.php"] = {200, "320080315013025\r\n"};
  clock.Set(5000);
  ServerClock serverClock;
  ASSERT_TRUE(Net().RequestServerDate(serverClock));
  EXPECT_EQ(serverClock.broadcast.weekday, 2);
  EXPECT_EQ(serverClock.broadcast.hour, 25);
  EXPECT_EQ(serverClock.broadcast.minute, 30);
  EXPECT_EQ(serverClock.calendar.weekday, 3);
  EXPECT_EQ(serverClock.calendar.hour, 1);
  // baseTick takes the fake clock's value at the time of the answer, here 5000.
  EXPECT_EQ(serverClock.calendar.baseTick, 5000u);

  const auto sent = Fake().For("/tool/getdate.php");
  ASSERT_EQ(sent.size(), 1u);
  // The object must carry a ten-digit query after the path; the fake strips it when looking up the
  // reply.
  EXPECT_TRUE(std::regex_match(sent[0].request.object, std::regex(R"(/tool/getdate\.php\?[0-9]{10})")))
      << sent[0].request.object;
  EXPECT_EQ(sent[0].request.verb, Verb::Get);
  EXPECT_EQ(sent[0].settings.proxy, ProxyMode::Preconfigured);

  // Neither a 404 nor an unreachable server may change the clocks, so a copy of the filled clock
  // must still hold hour 25 and year 2008.
  for (const Reply& failure : {Reply{404, "420090101120000"}, Reply{200, "", true}}) {
    Replies()["/tool/getdate.php"] = failure;
    ServerClock untouched = serverClock;
    EXPECT_FALSE(Net().RequestServerDate(untouched));
    EXPECT_EQ(untouched.broadcast.hour, 25);
    EXPECT_EQ(untouched.calendar.year, 2008);
  }
  // Date failures report only through the false return, never through a box.
  EXPECT_TRUE(boxes.shown.empty());
}

// ---- Schedules ----


TEST_F(Exchanges, ScheduleLoadsSevenFilesOnOneConnection) {
  // Each line under a channel header is start;end;title;key with four-digit time keys, and
  // "2400;2530" is a programme past midnight on the broadcast clock; the other five weekdays get
  // 404.
  Replies()["/tool/schedule_data_v3/schedule4.html"] = {200, "[1]\r\n[Chan1]\r\n2400;2530;Night;none:0-1\r\n"};
  Replies()["/tool/schedule_data_v3/schedule5.html"] = {200, "[1]\n[Chan1]\n0500;0600;M;prog:3-a\n"};
  NetServices& net = Net();
  net.LoadSchedule();
  // All seven weekday files must go over one connection, in weekday order.
  EXPECT_EQ(Fake().connections, 1);
  ASSERT_EQ(Fake().sent.size(), 7u) << "a missing weekday does not stop the others";
  for (int d = 0; d < 7; ++d)
    EXPECT_EQ(Fake().sent[static_cast<std::size_t>(d)].request.object,
              "/tool/schedule_data_v3/schedule" + std::to_string(d) + ".html");
  // FindProgramme takes weekday, channel index and time key and returns the entry index or -1;
  // start is inclusive and end exclusive, so 2529 hits and 2530 misses.
  EXPECT_EQ(net.FindProgramme(4, 0, 2400), 0);
  EXPECT_EQ(net.FindProgramme(4, 0, 2529), 0);
  EXPECT_EQ(net.FindProgramme(4, 0, 2530), -1);
  EXPECT_EQ(net.FindProgramme(5, 0, 530), 0);
  // Channel 8 has no section in the file, so nothing is found there.
  EXPECT_EQ(net.FindProgramme(4, 8, 2400), -1);
  EXPECT_TRUE(boxes.shown.empty());

  // A reload starts from an empty table.
  Replies().erase("/tool/schedule_data_v3/schedule4.html");
  // Weekday 4 now gets 404, and its earlier entry must be gone after the reload.
  net.LoadSchedule();
  EXPECT_EQ(net.FindProgramme(4, 0, 2400), -1);
}

// Weekday 1 declares two channels but names its second section Chan3; the test expects that to end
// the load with one box, keeping what came before.
TEST_F(Exchanges, MalformedScheduleStopsTheLoadAndSaysSoOnce) {
  Replies()["/tool/schedule_data_v3/schedule0.html"] = {200, "[1]\n[Chan1]\n1000;1100;ok;k\n"};
  Replies()["/tool/schedule_data_v3/schedule1.html"] = {200, "[2]\n[Chan1]\n1000;1100;a;k\n[Chan3]\n1000;1100;b;k\n"};
  Replies()["/tool/schedule_data_v3/schedule2.html"] = {200, "[1]\n[Chan1]\n1000;1100;never;k\n"};
  NetServices& net = Net();
  net.LoadSchedule();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "방송 스케쥴 정보에 오류가 있습니다.\n\n선곡표와 사연 보내기 기능을 제외한 나머지 "
            "기능은 정상적으로 작동합니다.");
  EXPECT_EQ(boxes.shown[0].caption, "brio_v3");
  EXPECT_EQ(net.FindProgramme(0, 0, 1000), 0);
  EXPECT_EQ(net.FindProgramme(1, 0, 1000), 0) << "what was stored before the error stays";
  EXPECT_EQ(net.FindProgramme(1, 2, 1000), -1);
  EXPECT_EQ(net.FindProgramme(2, 0, 1000), -1) << "the weekdays after the error are not read";
  EXPECT_TRUE(Fake().For("/tool/schedule_data_v3/schedule2.html").empty());

  // A second load meets the same file again but must not show a second box.
  net.LoadSchedule();
  EXPECT_EQ(boxes.shown.size(), 1u) << "the message comes once per run";
}

// A reply that breaks off mid-file ends the load without a box; entries read from it before the
// break stay, and later weekdays are not read.
TEST_F(Exchanges, NetworkFailureEndsTheLoadSilently) {
  Replies()["/tool/schedule_data_v3/schedule0.html"] = {200, "[1]\n[Chan1]\n1000;1100;ok;k\n"};
  Replies()["/tool/schedule_data_v3/schedule1.html"] = {200, "[2]\n[Chan1]\n1000;1100;a;k\n[Ch", false, true};
  Replies()["/tool/schedule_data_v3/schedule2.html"] = {200, "[1]\n[Chan1]\n1000;1100;never;k\n"};
  NetServices& net = Net();
  net.LoadSchedule();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(net.FindProgramme(1, 0, 1000), 0);
  EXPECT_EQ(net.FindProgramme(2, 0, 1000), -1);
}

// The Pira loader reads its own folder into a separate table with its own message. Everything
// after the title stays in the key, so "1000;1200;v;a;b" under the second section gives channel 1
// an entry keyed "a;b".
TEST_F(Exchanges, PiraScheduleHasItsOwnTableFolderAndMessage) {
  Replies()["/pira_admin/piraradio/org_files/schedule3.html"] = {200, "[2]\n[Chan1]\n[Chan2]\n1000;1200;v;a;b\n"};
  Replies()["/pira_admin/piraradio/org_files/schedule4.html"] = {200, "[1]\n[Chan2]\n1000;1200;v;k\n"};
  NetServices& net = Net();
  net.FetchPiraSchedule();
  EXPECT_EQ(net.FindPiraProgramme(3, 1, 1000), 0);
  EXPECT_EQ(net.FindPiraProgramme(3, 1, 1200), -1);
  EXPECT_EQ(net.FindProgramme(3, 1, 1000), -1) << "the broadcast schedule is another table";
  EXPECT_EQ(net.PiraSchedule().Cell(3, 1)[0].key, "a;b");
  // One of the two Pira files fails, so exactly one box.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "보이는 라디오 스케쥴 정보에 오류가 있습니다.\n\n보이는 라디오 기능을 제외한 나머지 "
            "기능은 정상적으로 작동합니다.");
  // Neither a second Pira fetch nor a broadcast load whose files all 404 may add a box.
  net.FetchPiraSchedule();
  net.LoadSchedule();
  EXPECT_EQ(boxes.shown.size(), 1u) << "each table's message comes once; the broadcast files are all missing";
}

// ---- Addresses ----

TEST_F(Exchanges, ProgrammeAndSongListAddresses) {
  // Weekday 4 programmes keyed none:0-1, prog:3-a and prog:news-a drive the address cases.
  Replies()["/tool/schedule_data_v3/schedule4.html"] = {
      200, "[1]\n[Chan1]\n2400;2530;Night;none:0-1\n1000;1100;Three;prog:3-a\n1100;1200;News;prog:news-a\n"};
  config.content = {"radio.example", 80};
  NetServices& net = Net();
  net.LoadSchedule();
  player.weekday = 4;
  // Each case sets channel, time key, skin folder and on-demand flag, then checks both addresses.
  // An empty skin folder gives "default"; with no programme the page name comes from the channel,
  // none_2 for channel 1 and none_10 for on-demand channel 8, and the song list is
  // music_list/none.html.
  struct Case {
    int channel, key;
    std::string skinDir;
    bool onDemand;
    std::string page, songs;
  } cases[] = {
      {0, 2400, "", false, "http://radio.example/tool/schedule_data_v3/default/none_1.html",
       "http://radio.example/tool/schedule_data_v3/music_list/none:0-1_info.html"},
      {0, 1000, "blue", false, "http://radio.example/tool/schedule_data_v3/blue/prog.html",
       "http://radio.example/tool/schedule_data_v3/music_list/_3/prog:3-a_info.html"},
      {0, 1100, "", false, "http://radio.example/tool/schedule_data_v3/default/prog.html",
       "http://radio.example/tool/schedule_data_v3/music_list/news/prog:news-a_info.html"},
      {1, 1000, "", false, "http://radio.example/tool/schedule_data_v3/default/none_2.html",
       "http://radio.example/tool/schedule_data_v3/music_list/none.html"},
      {8, 1000, "", true, "http://radio.example/tool/schedule_data_v3/default/none_10.html",
       "http://radio.example/tool/schedule_data_v3/music_list/none.html"},
  };
  for (const Case& c : cases) {
    player.channel = c.channel;
    player.timeKey = c.key;
    player.skinDir = c.skinDir;
    player.onDemand = c.onDemand;
    EXPECT_EQ(net.ProgrammePageAddress(), c.page);
    EXPECT_EQ(net.SongListAddress(), c.songs);
  }
}

// ---- Ticker ----

class Ticker : public NetFixture {
 protected:
  // Every Ticker test starts with a repeat count of 2 and a three-item list in channel 1's file.
  void SetUp() override {
    Replies()["/tool/ticker_data_v3/ticker_repeat.html"] = {200, "2\n"};
    // Each line has four ';' fields ending in the text; the earlier fields feed speed and mode,
    // and '*' leaves a default, as ShowTicker's test shows.
    Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, "*;*;*;one\n2;1;30;two\n*;*;*;three\n"};
  }
  // Counts list fetches only, not repeat-count fetches.
  std::size_t Fetches() { return Fake().For("/tool/ticker_data_v3/ticker_ch1.html").size(); }
};

// With repeat count 2 the three items show twice, six advances on one fetch; the next advance
// fetches again.
TEST_F(Ticker, RunsTheListRTimesThenFetches) {
  NetServices& net = Net();
  net.Ticker().Reset();
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(net.NextTickerText(true));
  EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three", "one", "two", "three"}));
  EXPECT_EQ(Fetches(), 1u);
  EXPECT_EQ(net.NextTickerText(false), "three") << "no advance shows the same item";
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, "*;*;*;fresh\n"};
  EXPECT_EQ(net.NextTickerText(true), "fresh");
  EXPECT_EQ(Fetches(), 2u);
}

// Each case first loads a known count, then swaps the repeat answer and advances past the end of
// the list so the next fetch reads it.
TEST_F(Ticker, RepeatCountAnswers) {
  struct Case {
    Reply reply;
    int before;
    int after;
  } cases[] = {
      {{200, "5"}, 2, 5},
      {{404, "5"}, 7, 2},          // other status: 2 even after another value
      {{200, "", true}, 7, 7},     // no answer: unchanged
  };
  for (const Case& c : cases) {
    Replies()["/tool/ticker_data_v3/ticker_repeat.html"] = {200, std::to_string(c.before)};
    NetServices& net = Net();
    net.Ticker().Reset();
    net.NextTickerText(true);
    ASSERT_EQ(net.Ticker().RepeatCount(), c.before);
    Replies()["/tool/ticker_data_v3/ticker_repeat.html"] = c.reply;
    // With the advance above this makes 3 × before + 1 advances; for before 2 that is 7, one past
    // the six shown, so the list and repeat files are fetched again.
    for (int i = 0; i < 3 * c.before; ++i) net.NextTickerText(true);  // runs out, fetches again
    EXPECT_EQ(net.Ticker().RepeatCount(), c.after) << c.reply.status;
  }
}

// An empty list file leaves one item, the program title.
TEST_F(Ticker, EmptyOrMissingFilesShowTheTitle) {
  NetServices& net = Net();
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, ""};
  net.Ticker().Reset();
  EXPECT_EQ(net.NextTickerText(true), "QIV 인터넷 라디오 브리오v3");
  EXPECT_EQ(net.Ticker().Count(), 1);

  // A missing file after a good one keeps the previous list.
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, "*;*;*;kept\n"};
  net.Ticker().Reset();
  EXPECT_EQ(net.NextTickerText(true), "kept");
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {404, ""};
  // Repeat 2 over one item means the second advance passes the list end; the 404 refetch then
  // keeps the old list.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(net.NextTickerText(true), "kept");
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, "*;*;*;half\n", false, true};
  EXPECT_EQ(net.NextTickerText(true), "kept") << "an answer that broke off counts as none";
}

// The sink gets text, speed and mode. Before anything is fetched, ShowTicker(false) sends the
// channel failure text at speed 20; '*' in "one" yields speed 50, while "two" carries 30.
TEST_F(Ticker, BeforeAnyItemTheFailureTextAndSink) {
  struct Sink : TickerSink {
    std::vector<std::tuple<std::string, int, int>> calls;
    void SetTickerText(const std::string& text, int speed, int mode) override {
      calls.emplace_back(text, speed, mode);
    }
  } sink;
  NetServices& net = Net();
  net.SetTickerSink(&sink);
  net.ShowTicker(false);
  net.ShowTicker(true);
  net.ShowTicker(true);
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[0], std::make_tuple(std::string(kChannelFailedText), 20, 1));
  EXPECT_EQ(sink.calls[1], std::make_tuple(std::string("one"), 50, 1));
  EXPECT_EQ(sink.calls[2], std::make_tuple(std::string("two"), 30, 1));
}

// The ticker file follows the programme key: code 7 reads folder "7/" and code 6 folder "_6/", the
// none:1-z key falls back to the channel file, on-demand channel 8 reads ticker_ch10, and the test
// source reads ticker_ch0 whatever the programme.
TEST_F(Ticker, FileChosenByProgrammeChannelOrTestSource) {
  Replies()["/tool/schedule_data_v3/schedule1.html"] = {
      200, "[1]\n[Chan1]\n1000;1100;a;prog:7-x\n1100;1200;b;prog:6-y\n1200;1300;c;none:1-z\n"};
  NetServices& net = Net();
  net.LoadSchedule();
  player.weekday = 1;
  struct Case {
    int channel, key;
    bool onDemand, testSource;
    std::string object;
  } cases[] = {
      {0, 1000, false, false, "/tool/ticker_data_v3/7/prog:7-x_ticker.html"},
      {0, 1100, false, false, "/tool/ticker_data_v3/_6/prog:6-y_ticker.html"},
      {0, 1200, false, false, "/tool/ticker_data_v3/ticker_ch1.html"},
      {2, 1000, false, false, "/tool/ticker_data_v3/ticker_ch3.html"},
      {8, 1000, true, false, "/tool/ticker_data_v3/ticker_ch10.html"},
      {0, 1000, false, true, "/tool/ticker_data_v3/ticker_ch0.html"},
  };
  for (const Case& c : cases) {
    player.channel = c.channel;
    player.timeKey = c.key;
    player.onDemand = c.onDemand;
    player.testSource = c.testSource;
    Fake().sent.clear();
    net.Ticker().Reset();
    net.NextTickerText(true);
    // Each fetch after Reset sends the repeat file first, then the list file.
    ASSERT_EQ(Fake().sent.size(), 2u);
    EXPECT_EQ(Fake().sent[0].request.object, "/tool/ticker_data_v3/ticker_repeat.html");
    EXPECT_EQ(Fake().sent[1].request.object, c.object);
  }
}

// The list bytes are CP949, and "\r\n" endings are dropped; an invalid byte and a lead byte cut
// off at the end of the body both come out as U+FFFD.
TEST_F(Ticker, TextsAreDecodedFromCp949) {
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, "*;*;*;\xc7\xd1\xb1\xdb \xff!\r\n*;*;*;\xb0"};
  NetServices& net = Net();
  net.Ticker().Reset();
  EXPECT_EQ(net.NextTickerText(true), "한글 \uFFFD!") << "an invalid byte becomes U+FFFD";
  EXPECT_EQ(net.NextTickerText(true), "\uFFFD") << "a cut double-byte character too";
}

// The reply would break off only after all 5000 lines, but the reader stops at ten items first, so
// the break is never met and the items count as an answer.
TEST_F(Ticker, EndlessAnswerReadsTenItems) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += "*;*;*;item" + std::to_string(i) + "\n";
  Replies()["/tool/ticker_data_v3/ticker_ch1.html"] = {200, body, false, true};
  NetServices& net = Net();
  net.Ticker().Reset();
  EXPECT_EQ(net.NextTickerText(true), "item0");
  EXPECT_EQ(net.Ticker().Count(), 10);
}

// ---- Notice and presence ----

TEST_F(Exchanges, NoticeOpensTheMemberPageOnlyOnItsMarker) {
  // The member page opens only when the first line is exactly "<!--1-->", with a CR before the
  // newline allowed; a trailing space, marker 0, a 404 or no answer leave the view alone.
  struct Case {
    Reply reply;
    bool opened;
  } cases[] = {
      {{200, "<!--1-->\r\nrest"}, true}, {{200, "<!--1--> "}, false}, {{200, "<!--0-->"}, false},
      {{404, "<!--1-->"}, false},        {{200, "", true}, false},
  };
  for (const Case& c : cases) {
    Replies()["/login/select_popup.php"] = c.reply;
    webView.navigated.clear();
    Net().CheckNotice();
    ASSERT_EQ(webView.navigated.size(), c.opened ? 1u : 0u) << c.reply.body;
    if (c.opened) {
      EXPECT_EQ(webView.navigated[0],
                "http://127.0.0.1:8080/login/select_popup.php?QIVID=listener&GUID=" + Net().Guid() +
                    "&move=notice");
    }
  }
}

// Each OpenMemberPage registers a fresh GUID through insert.php and then opens select.php with the
// page as move. The GUID is the user id plus eight digits, and the id is not escaped.
TEST_F(Exchanges, PresenceRequestsAndMemberPages) {
  player.userId = "kim&lee";
  player.channel = 2;
  Replies()["/login/delete.php"] = {200, "success\n"};
  NetServices& net = Net();
  net.OpenMemberPage("http://home.example/radio/brio/");
  const std::string first = net.Guid();
  player.piraChannel = 11;
  net.OpenMemberPage("http://home.example/radio/brio/help.html");
  const std::string second = net.Guid();
  EXPECT_TRUE(std::regex_match(first, std::regex("kim&lee[0-9]{8}"))) << first;
  EXPECT_NE(first, second);

  const auto inserts = Fake().For("/login/insert.php");
  ASSERT_EQ(inserts.size(), 2u);
  EXPECT_EQ(inserts[0].request.object, "/login/insert.php?QIVID=kim&lee&GUID=" + first + "&CH=2");
  EXPECT_EQ(inserts[1].request.object, "/login/insert.php?QIVID=kim&lee&GUID=" + second + "&CH=11")
      << "the Pira view's channel value wins when it is not 0";
  // Presence posts send an empty, non-form body with the "Brio Browser" agent.
  for (const Sent& s : inserts) {
    EXPECT_EQ(s.request.verb, Verb::Post);
    EXPECT_FALSE(s.request.formBody);
    EXPECT_TRUE(s.request.body.empty());
    EXPECT_EQ(s.settings.agent, "Brio Browser");
    EXPECT_EQ(s.settings.proxy, ProxyMode::Preconfigured);
  }
  ASSERT_EQ(browser.opened.size(), 2u);
  EXPECT_EQ(browser.opened[1], "http://127.0.0.1:8080/login/select.php?QIVID=kim&lee&GUID=" + second +
                                   "&move=http://home.example/radio/brio/help.html");

  // The in-view variant uses select_popup.php with the last GUID.
  net.OpenMemberPageInView("wbbs");
  ASSERT_EQ(webView.navigated.size(), 1u);
  EXPECT_EQ(webView.navigated[0], "http://127.0.0.1:8080/login/select_popup.php?QIVID=kim&lee&GUID=" +
                                      net.Guid() + "&move=wbbs");

  // Unregister returns true for a "success" answer; "FAIL" or no answer return false.
  EXPECT_TRUE(net.Unregister());
  EXPECT_EQ(Fake().For("/login/delete.php").back().request.object,
            "/login/delete.php?QIVID=kim&lee&GUID=" + net.Guid());
  Replies()["/login/delete.php"] = {200, "FAIL"};
  EXPECT_FALSE(net.Unregister());
  Replies()["/login/delete.php"] = {200, "", true};
  EXPECT_FALSE(net.Unregister());
}

// ---- Versions and the updater ----

TEST_F(Exchanges, VersionChecks) {
  // 3220 must report the program out of date, while 3219, an unreadable " 100abc", an empty body
  // and no answer count as current; a 404 counts as not current.
  struct Case {
    Reply reply;
    bool current;
  } program[] = {
      {{200, "3220\n"}, false}, {{200, "3219\n"}, true}, {{200, " 100abc"}, true},
      {{404, "3000"}, false},   {{200, "", true}, true},  {{200, ""}, true},
  };
  for (const Case& c : program) {
    Replies()["/image/download_v3/version.html"] = c.reply;
    EXPECT_EQ(Net().CheckProgramVersion(), c.current) << c.reply.status << " " << c.reply.body;
  }

  // The updater is current when the server value equals the installed one. ServerUpdaterVersion
  // holds the value read, or -1 after a 404 or no answer; no answer still reports current, a 404
  // does not.
  struct UpdaterCase {
    Reply reply;
    std::int32_t installed;
    bool current;
    std::int32_t seen;
  } updater[] = {
      {{200, "3203"}, 3203, true, 3203},  {{200, "3204"}, 3203, false, 3204},
      {{404, "3203"}, 3203, false, -1},   {{200, "", true}, 3203, true, -1},
  };
  for (const UpdaterCase& c : updater) {
    Replies()["/image/download_v3/up_version.html"] = c.reply;
    Net().SetInstalledUpdaterVersion(c.installed);
    EXPECT_EQ(Net().CheckUpdaterVersion(), c.current) << c.reply.status << " " << c.reply.body;
    EXPECT_EQ(Net().ServerUpdaterVersion(), c.seen);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Success needs a 200 body reaching its Content-Length. 6000 of 10000 bytes fails whether the
// stream breaks off or ends cleanly, while no length, a length of 0 or a 404 give the "no updated
// file" message.
TEST_F(Exchanges, UpdaterDownload) {
  const std::string program(10000, 'u');
  const auto target = dir / "updeck_v3";
  struct Case {
    Reply reply;
    bool ok;
    std::string message;
    std::string caption;
  } cases[] = {
      {{200, program, false, false, {{"Content-Length", "10000"}}}, true, "", ""},
      {{200, program.substr(0, 6000), false, true, {{"Content-Length", "10000"}}}, false,
       "업그레이드 오류가 발생했습니다.\n업그레이드를 취소합니다.", "BRIO - 다운로드에 실패하였습니다."},
      {{200, program.substr(0, 6000), false, false, {{"Content-Length", "10000"}}}, false,
       "업그레이드 오류가 발생했습니다.\n업그레이드를 취소합니다.", "BRIO - 다운로드에 실패하였습니다."},
      {{200, program}, false, "업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.",
       "BRIO - 다운로드에 실패하였습니다."},
      {{200, program, false, false, {{"Content-Length", "0"}}}, false,
       "업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.", "BRIO - 다운로드에 실패하였습니다."},
      {{404, program, false, false, {{"Content-Length", "10000"}}}, false,
       "업그레이드된 파일이 없습니다.\n업그레이드를 취소합니다.", "BRIO - 다운로드에 실패하였습니다."},
      {{200, "", true}, false, "", "BRIO - 서버에 접속할 수 없습니다."},
  };
  for (const Case& c : cases) {
    {
      // A known old file before every case lets a failure be checked as leaving it intact.
      std::ofstream old(target);
      old << "old updater";
    }
    Replies()["/image/download_v3/updeck_v3.exe"] = c.reply;
    boxes.shown.clear();
    EXPECT_EQ(Net().DownloadUpdater(), c.ok) << c.reply.body.size();
    std::ifstream in(target, std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.ok) {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(onDisk, program);
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      // A finished download must be mode 0755, owner-executable.
      EXPECT_EQ(st.st_mode & 0777, 0755u);
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      if (!c.message.empty()) {
        EXPECT_EQ(boxes.shown[0].text, c.message);
      }
      EXPECT_EQ(boxes.shown[0].caption, c.caption);
      EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
      EXPECT_EQ(onDisk, "old updater") << "a failed download leaves the old updater whole";
    }
    // No updeck_v3.download file may remain after any case.
    EXPECT_FALSE(std::filesystem::exists(dir / "updeck_v3.download"));
  }
  const auto sent = Fake().For("/image/download_v3/updeck_v3.exe");
  // The last updater request must be marked as a download.
  EXPECT_TRUE(sent.back().request.download);
}

// Only a regular file named updeck_v3 counts as the updater. StartUpdater passes the object path
// as its sole argument and runs in the program folder.
TEST_F(Exchanges, UpdaterStartsDetachedInTheProgramFolder) {
  NetServices& net = Net();
  EXPECT_FALSE(net.UpdaterExists());
  std::filesystem::create_directory(dir / "updeck_v3");
  EXPECT_FALSE(net.UpdaterExists()) << "a folder is not the updater";
  std::filesystem::remove(dir / "updeck_v3");
  { std::ofstream(dir / "updeck_v3") << "#!"; }
  EXPECT_TRUE(net.UpdaterExists());
  EXPECT_TRUE(net.StartUpdater("/image/download_v3/brio_v3.exe"));
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0].program, dir / "updeck_v3");
  EXPECT_EQ(starter.started[0].arguments, std::vector<std::string>{"/image/download_v3/brio_v3.exe"});
  EXPECT_EQ(starter.started[0].workingDir, dir.Path());
}

}  // namespace
}  // namespace brio::net::test
