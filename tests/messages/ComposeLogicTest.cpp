// Composing and sending a listener message: the encodings, the board name,
// the picture rule, the list address, the send with its answers and the
// confirmation timer, the edit's input restrictions.
#include "FakeTransport.h"
#include "MessageFakes.h"
#include "support/Fakes.h"

#include "messages/ComposeLogic.h"
#include "platform/Cp949.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brio::messages {
namespace {

using net::test::FakeTransport;
using net::test::Reply;
using test::FakeEdit;
using test::FakeHost;

// Utf8PercentEncode writes every UTF-8 byte as "%" and two lower-case hex digits, even for ASCII
// letters. For example, "가" is the three bytes ea b0 80, and empty input gives empty output.
TEST(MessageEncoding, EveryByteAsLowerCaseHex) {
  const std::pair<const char*, const char*> cases[] = {
      {"가", "%ea%b0%80"},
      {"A", "%41"},
      {"", ""},
      {"a b&=", "%61%20%62%26%3d"},
      {"😀", "%f0%9f%98%80"},
      {"Hi 사연", "%48%69%20%ec%82%ac%ec%97%b0"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(Utf8PercentEncode(text), encoded) << text;
}

// BoardName takes the part of the key before its last ":" and form-encodes it in CP949 with
// upper-case hex. A space becomes %20, not "+". A key without ":" is used whole, and a missing key
// gives "".
TEST(MessageEncoding, BoardNameIsTheFormEncodedPageOfTheKey) {
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {std::nullopt, ""},
      {"morning:2-a", "morning"},
      {"none:0-1", "none"},
      {"late night:3-b", "late%20night"},
      {"아침:1-2", "%BE%C6%C4%A7"},  // CP949 bytes, upper-case hexadecimal
      {"a:b:4-c", "a:b"},             // cut before the last ":"
      {"plain", "plain"},
      {"q&a:5-x", "q%26a"},
  };
  for (const auto& [key, board] : cases) EXPECT_EQ(BoardName(key), board) << key.value_or("(none)");
  // Only "" and "none" count as having no board, and the match is case-sensitive, so "None" is a
  // board.
  for (const auto& [name, available] : std::vector<std::pair<const char*, bool>>{
           {"", false}, {"none", false}, {"morning", true}, {"None", true}})
    EXPECT_EQ(BoardAvailable(name), available) << name;
}

TEST(MessageEncoding, OnlyPicturesOfTheContentServerAreSent) {
  const net::HostPort content{"content.example", 80};
  const net::HostPort local{"127.0.0.1", 8080};
  const std::string fallback = "http://content.example/image_board/default/default.gif";
  struct Case {
    net::HostPort server;
    const char* chosen;
    std::string sent;
  } cases[] = {
      {content, "http://content.example/image_board/pics/p1.gif", "http://content.example/image_board/pics/p1.gif"},
      {content, "http://other.example/p.gif", fallback},
      {content, "", fallback},
      {content, "http://content.example.evil.example/p.gif", fallback},  // a longer host is another host
      {content, "HTTP://content.example/p.gif", fallback},               // compared as written
      {content, "https://content.example/p.gif", fallback},
      {local, "http://127.0.0.1:8080/image_board/pics/p2.gif", "http://127.0.0.1:8080/image_board/pics/p2.gif"},
      {local, "http://127.0.0.1/image_board/pics/p2.gif", "http://127.0.0.1:8080/image_board/default/default.gif"},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageAddressFor(c.chosen, c.server), c.sent) << c.chosen;
}

// The list page is on the board server (port 80 omitted), while linkUrl points at the content
// server. listCount=4 and contentlimit=100 are fixed.
TEST(MessageEncoding, AddressesOfTheBoardPages) {
  const net::HostPort board{"board.example", 80};
  const net::HostPort content{"127.0.0.1", 8080};
  // A board name with a space or a Korean character is written encoded twice:
  // after "?boardName=" and at the end of the link address.
  EXPECT_EQ(ListAddress(board, content, BoardName(std::string("아침 방송:1-a"))),
            "http://board.example/board/message/brio.list.app.do?boardName=%BE%C6%C4%A7%20%B9%E6%BC%DB"
            "&listCount=4&contentlimit=100&linkUrl=http://127.0.0.1:8080/tool/go_bbs.php?para=%BE%C6%C4%A7%20%B9%E6%BC%DB");
  // An ASCII ID goes into the image board address unencoded, so "&" stays raw. A Korean ID is
  // CP949 percent-encoded.
  EXPECT_EQ(ImageBoardAddress(content, "a&b"), "http://127.0.0.1:8080/image_board/input.php?ID=a&b");
  EXPECT_EQ(ImageBoardAddress(content, "브리오"), "http://127.0.0.1:8080/image_board/input.php?ID=%BA%EA%B8%AE%BF%C0");
  // PageAfterSend adds "?para=2" only after a lower-case ".html" ending. Every other page gets
  // "&para=2", even one with no "?" at all, as ".HTML" shows.
  const std::pair<const char*, const char*> pages[] = {
      {"http://c.example/tool/schedule_data_v3/default/morning.html",
       "http://c.example/tool/schedule_data_v3/default/morning.html?para=2"},
      {"http://c.example/page.php?userid=x", "http://c.example/page.php?userid=x&para=2"},
      {"http://c.example/page.HTML", "http://c.example/page.HTML&para=2"},
  };
  for (const auto& [page, after] : pages) EXPECT_EQ(PageAfterSend(page), after);
}

// Cutting counts code points, not bytes. 201 copies of the 3-byte "가" are cut to 600 bytes, which
// means kMaxMessageChars is 200, and a 4-byte emoji counts as one.
TEST(MessageEncoding, EditTextIsCutByCharactersNotBytes) {
  std::string korean;
  for (int i = 0; i < 201; ++i) korean += "가";
  const std::string cut = CutToCharacters(korean, kMaxMessageChars);
  EXPECT_EQ(cut.size(), 200u * 3);
  EXPECT_EQ(CutToCharacters("😀😀😀", 2), "😀😀");  // a character beyond the basic plane counts once
  EXPECT_EQ(CutToCharacters("short", 200), "short");
  // SameTextNoCase folds case beyond ASCII ("Ü"/"ü"), but any other difference, such as a trailing
  // space, still makes the texts unequal.
  EXPECT_TRUE(SameTextNoCase("hello", "HELLO"));
  EXPECT_TRUE(SameTextNoCase("Ünïcode", "üNÏCODE"));
  EXPECT_FALSE(SameTextNoCase("hello", "hello "));
}

class ComposeTest : public ::testing::Test {
 protected:
  // Every test starts with the write page answering 200 "SUCCESS\r\n", so Send succeeds unless a
  // test swaps the reply.
  ComposeTest() { transport.replies[kWriteObject] = Reply{200, "SUCCESS\r\n"}; }

  // The board server is on 8081 so the post's endpoint port can be checked. The content server is
  // on 80, so content addresses carry no port.
  static net::ServerConfig Servers() {
    net::ServerConfig config;
    config.content = {"content.example", 80};
    config.board = {"board.example", 8081};
    return config;
  }

  // Only requests sent to the write object are returned. Other traffic through the fake transport
  // is left out.
  std::vector<net::test::Sent> Posts() const { return transport.For(kWriteObject); }

  FakeHost host;
  FakeEdit edit;
  FakeTransport transport;
  // Members initialise in declaration order, so everything handed to logic, and the clock handed
  // to timers, is declared above its user.
  net::ServerConfig servers = Servers();
  brio::test::RecordingMessageBoxes boxes;
  brio::test::ManualClock clock;
  brio::test::ManualTimerHost timers{clock};
  int listRefreshes = 0;
  // The callback only counts calls, which stand for refreshes of the list window.
  ComposeLogic logic{{edit, host, transport, servers, boxes, timers, [this] { ++listRefreshes; }}};
};

// SetUp always puts the prompt back. The edit is editable only when the key names a board and the
// host is neither on-demand nor blocked. An empty key counts as no board.
TEST_F(ComposeTest, SetUpEnablesTheEditOnlyForAProgrammeWithABoard) {
  struct Case {
    std::optional<std::string> key;
    bool onDemand, blocked, editable;
  } cases[] = {
      {"morning:2-a", false, false, true}, {"none:0-1", false, false, false}, {std::nullopt, false, false, false},
      {"morning:2-a", true, false, false}, {"morning:2-a", false, true, false}, {"", false, false, false},
  };
  for (const Case& c : cases) {
    host.key = c.key;
    host.onDemand = c.onDemand;
    host.blocked = c.blocked;
    edit.text = "left over";
    logic.SetUp();
    EXPECT_EQ(edit.text, kPrompt);
    EXPECT_EQ(edit.editable, c.editable) << c.key.value_or("(none)") << c.onDemand << c.blocked;
  }
  // The image board address is built from the host's user ID and the content server.
  EXPECT_EQ(logic.ImageBoardAddress(), "http://content.example/image_board/input.php?ID=listener");
}

TEST_F(ComposeTest, SendPostsTheFormToTheBoardAndConfirms) {
  host.userId = "브리오";
  logic.SetUp();
  logic.PictureChosen("http://content.example/image_board/pics/p3.gif");
  edit.text = "가A";
  // "가A" is sent from the edit text, after the picture has passed the content-server check.
  EXPECT_EQ(logic.Send(), SendOutcome::Sent);

  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  const net::test::Sent& post = posts[0];
  EXPECT_EQ(post.endpoint.host, "board.example");
  EXPECT_EQ(post.endpoint.port, 8081);
  EXPECT_FALSE(post.endpoint.secure);
  EXPECT_EQ(post.settings.proxy, net::ProxyMode::Preconfigured);
  EXPECT_EQ(post.settings.agent, "brio_v3");
  EXPECT_EQ(post.request.verb, net::Verb::Post);
  EXPECT_TRUE(post.request.formBody);
  EXPECT_EQ(post.request.object, "/board/message/brio.write.do");
  // The ID goes out as it is, in the wire's code page.
  EXPECT_EQ(post.request.body, "boardName=morning&imageUrl=http://content.example/image_board/pics/p3.gif"
                               "&registerKey=" + Utf8ToCp949("브리오") +
                               "&registerName=%eb%b8%8c%eb%a6%ac%ec%98%a4%20%ea%b0%80%ec%a1%b1"
                               "&contents=%ea%b0%80%41");

  // A successful send shows the programme page with "?para=2", refreshes the list once, moves
  // focus to the send button and records the text as LastSent.
  EXPECT_EQ(host.pagesShown, (std::vector<std::string>{host.programmePage + "?para=2"}));
  EXPECT_EQ(listRefreshes, 1);
  EXPECT_EQ(edit.sendFocused, 1);
  EXPECT_EQ(logic.LastSent(), "가A");
  EXPECT_TRUE(boxes.shown.empty());

  // The confirmation for 30 seconds, then the prompt.
  EXPECT_EQ(edit.text, kConfirmation);
  // The timer period is 30000 ms. At 29999 ms the confirmation still shows, and one more
  // millisecond brings the prompt back.
  EXPECT_EQ(timers.Period(kConfirmationTimer), 30000);
  timers.Advance(29999);
  EXPECT_EQ(edit.text, kConfirmation);
  timers.Advance(1);
  EXPECT_EQ(edit.text, kPrompt);
  EXPECT_FALSE(timers.IsActive(kConfirmationTimer));  // it fires once
}

// When the timer fires, it restores the prompt only if the edit still shows the confirmation.
// Anything typed since is left alone.
TEST_F(ComposeTest, TextTypedOverTheConfirmationStays) {
  logic.SetUp();
  edit.text = "first";
  ASSERT_EQ(logic.Send(), SendOutcome::Sent);
  edit.text = "second, being typed";
  timers.Advance(kConfirmationMs);
  EXPECT_EQ(edit.text, "second, being typed");
}

// The new text is compared with LastSent ignoring case. A match shows a box, sends nothing and
// keeps the text.
TEST_F(ComposeTest, TheSameTextTwiceInARowIsRefusedWithABox) {
  logic.SetUp();
  edit.text = "hello";
  ASSERT_EQ(logic.Send(), SendOutcome::Sent);
  edit.text = "HELLO";
  EXPECT_EQ(logic.Send(), SendOutcome::Duplicate);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "같은 메세지를 연속으로 전송할 수 없습니다.");
  EXPECT_EQ(boxes.shown[0].caption, "QIV Brio");
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_EQ(edit.text, "HELLO");
  // Another text goes out again.
  edit.text = "hello again";
  EXPECT_EQ(logic.Send(), SendOutcome::Sent);
  EXPECT_EQ(Posts().size(), 2u);
}

// Empty text, the prompt and the confirmation are Ignored. Real text with a "none" key or no key
// is NoBoard. Neither case posts anything or shows a box.
TEST_F(ComposeTest, NothingToSendSendsNothing) {
  logic.SetUp();
  for (const std::string& text : {std::string(), std::string(kPrompt), std::string(kConfirmation)}) {
    edit.text = text;
    EXPECT_EQ(logic.Send(), SendOutcome::Ignored) << text;
  }
  host.key = "none:0-1";
  edit.text = "no board now";
  EXPECT_EQ(logic.Send(), SendOutcome::NoBoard);
  host.key.reset();
  EXPECT_EQ(logic.Send(), SendOutcome::NoBoard);
  EXPECT_TRUE(Posts().empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// Each reply is refused when its first line is not exactly "SUCCESS" in some letter case, as with
// a leading space, an empty body or status 500, and so are the two flagged replies. Every attempt
// still posts once.
TEST_F(ComposeTest, AFailedSendIsSilentAndTheTextCanBeSentAgain) {
  const Reply failures[] = {
      Reply{200, "FAIL\r\n"},   Reply{200, " SUCCESS\r\n"}, Reply{200, ""},
      Reply{500, "SUCCESS\r\n"}, Reply{0, "", true},        Reply{200, "SUCC", false, true},
  };
  logic.SetUp();
  std::size_t posts = 0;
  for (const Reply& failure : failures) {
    transport.replies[kWriteObject] = failure;
    edit.text = "hello";
    EXPECT_EQ(logic.Send(), SendOutcome::Refused) << failure.status << " " << failure.body;
    EXPECT_EQ(Posts().size(), ++posts);
    EXPECT_EQ(edit.text, "hello");
    // A failure leaves LastSent empty, so the same text is not later refused as a duplicate.
    EXPECT_TRUE(logic.LastSent().empty());
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(host.pagesShown.empty());
  EXPECT_EQ(listRefreshes, 0);
  EXPECT_FALSE(timers.IsActive(kConfirmationTimer));

  // The server is back: the same text goes out (the first line in any case).
  transport.replies[kWriteObject] = Reply{200, "success\r\nmore\r\n"};
  EXPECT_EQ(logic.Send(), SendOutcome::Sent);
  EXPECT_EQ(logic.LastSent(), "hello");
}

// A picture from another host is replaced in the posted body by the content server's default
// picture.
TEST_F(ComposeTest, APictureFromAnotherHostBecomesTheDefaultPicture) {
  logic.SetUp();
  logic.PictureChosen("http://elsewhere.example/cat.gif");
  edit.text = "with a picture";
  ASSERT_EQ(logic.Send(), SendOutcome::Sent);
  const std::string& body = Posts().at(0).request.body;
  EXPECT_NE(body.find("&imageUrl=http://content.example/image_board/default/default.gif&"), std::string::npos) << body;
}

// ProgrammeChanged re-evaluates editability but, unlike SetUp, keeps the typed text. The next send
// uses the new board, so "evening news" becomes "evening%20news".
TEST_F(ComposeTest, TheBoardFollowsTheProgrammeOnAir) {
  logic.SetUp();
  EXPECT_TRUE(edit.editable);
  edit.text = "typed during the programme";
  host.key = "none:0-1";
  logic.ProgrammeChanged();
  EXPECT_FALSE(edit.editable);
  EXPECT_EQ(edit.text, "typed during the programme");
  host.key = "evening news:4-c";
  logic.ProgrammeChanged();
  EXPECT_TRUE(edit.editable);
  ASSERT_EQ(logic.Send(), SendOutcome::Sent);
  EXPECT_EQ(Posts().at(0).request.body.rfind("boardName=evening%20news&", 0), 0u);
}

// Discard returns true for each refused input. Cases run in order on one logic object, so the
// first RightRelease is silent because its press was answered, while the lone second release shows
// the box. The middle button is dropped silently.
TEST_F(ComposeTest, ControlInsertAndTheRightButtonAreRefusedInTheEdit) {
  struct Case {
    EditInput input;
    bool discarded;
    const char* box;  // nullptr: no box
  } cases[] = {
      {EditInput::KeyWithControl, true, "컨트롤 키는 사용하실 수 없습니다."},
      {EditInput::InsertKey, true, "INSERT 키는 사용하실 수 없습니다."},
      {EditInput::RightPress, true, "오른쪽 마우스는 사용하실 수 없습니다."},
      {EditInput::RightRelease, true, nullptr},  // the press was answered already
      {EditInput::RightRelease, true, "오른쪽 마우스는 사용하실 수 없습니다."},
      {EditInput::MiddleButton, true, nullptr},
      {EditInput::Other, false, nullptr},
  };
  for (const Case& c : cases) {
    // Boxes are cleared so that each case checks only its own box.
    boxes.shown.clear();
    EXPECT_EQ(logic.Discard(c.input), c.discarded);
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, c.box);
      EXPECT_EQ(boxes.shown[0].caption, "QIV Brio");
    }
  }
}

}  // namespace
}  // namespace brio::messages
