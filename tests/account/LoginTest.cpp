// Both login exchanges over a scripted transport, the account's handling of
// an unreachable server, and the dialog's logic with a fake window.
#include "account/Account.h"
#include "account/LoginDialog.h"
#include "account/LoginClient.h"
#include "account/LoginDialogLogic.h"
#include "account/LoginIds.h"

#include "net/FakeTransport.h"
#include "platform/Cp949.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <optional>

namespace brio::account {
namespace {

using net::test::FakeBrowser;
using net::test::FakeTransport;
using net::test::Reply;

// The object path in the default address built by Accepted. FakeTransport keys its replies by
// object path, and For returns the requests recorded for that path.
constexpr char kConfirmPath[] = "/Logon/LogonConfirm_v3.asp";

// Plain and secure login go to the same host, on port 8080 and 8443. The home host appears later
// as the site= value of the join page.
net::ServerConfig Config() {
  net::ServerConfig config;
  config.login = {"login.example", 8080};
  config.loginSecurePort = 8443;
  config.home = {"www.example", 80};
  return config;
}

// Answers are CP949 on the wire.
Reply Answer(int status, const std::string& utf8, bool unreachable = false, bool breaksOff = false) {
  // Converts to CP949 so the fake answers in the server's own bytes. unreachable and breaksOff
  // model a failed connection and an answer cut off partway.
  return Reply{status, Utf8ToCp949(utf8), unreachable, breaksOff};
}

// A three-line answer ended by CRLF: "0" for accepted, the display name, then the confirmation
// address. The default address's query, ID=x&KEY=k, becomes the body of the confirmation POST.
Reply Accepted(const std::string& confirmAddress = "http://confirm.example:8081/Logon/LogonConfirm_v3.asp?ID=x&KEY=k") {
  return Answer(200, "0\r\n라디오 청취자\r\n" + confirmAddress + "\r\n");
}

// Only the port and the secure flag change with the secure choice. The body in the expectation
// shows the encoding: '&' becomes %26, '=' becomes %3D, a space becomes %20, and '+' stays as it
// is.
TEST(LoginClientTest, SendsTheFormToThePlainOrSecureLoginServer) {
  const struct {
    bool secure;
    int port;
  } cases[] = {{false, 8080}, {true, 8443}};
  for (const auto& c : cases) {
    FakeTransport transport;
    transport.replies[kLoginObject] = Accepted();
    transport.replies[kConfirmPath] = Reply{200, "0\r\n"};
    LoginClient client(transport, Config());
    EXPECT_EQ(client.Login("a&b", "p+ss w=rd&1", c.secure).status, LoginStatus::Ok);
    const auto forms = transport.For(kLoginObject);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].endpoint.host, "login.example");
    EXPECT_EQ(forms[0].endpoint.port, c.port);
    EXPECT_EQ(forms[0].endpoint.secure, c.secure);
    EXPECT_EQ(forms[0].settings.proxy, net::ProxyMode::Direct);
    EXPECT_EQ(forms[0].request.verb, net::Verb::Post);
    EXPECT_TRUE(forms[0].request.formBody);
    EXPECT_EQ(forms[0].request.body, "ID=a%26b&PASSWORD=p+ss%20w%3Drd%261");
  }
}

// No reply is set, yet the request is still recorded. The ID goes out as CP949 bytes, each escaped
// as %XX in upper-case hex.
TEST(LoginClientTest, HangulIdGoesOutAsItsCp949Bytes) {
  FakeTransport transport;
  LoginClient client(transport, Config());
  client.Login("브리오", "brio1234", false);
  ASSERT_EQ(transport.For(kLoginObject).size(), 1u);
  EXPECT_EQ(transport.For(kLoginObject)[0].request.body, "ID=%BA%EA%B8%AE%BF%C0&PASSWORD=brio1234");
}

// Host and port come from the address in the login answer, not from Config. The path, with a
// leading '/', becomes the request object and the query becomes the body.
TEST(LoginClientTest, ConfirmationGoesToTheHostTheAnswerNames) {
  FakeTransport transport;
  transport.replies[kLoginObject] = Accepted();
  transport.replies[kConfirmPath] = Reply{200, "0\r\n"};
  LoginClient client(transport, Config());
  const LoginResult result = client.Login("listener", "brio1234", true);
  EXPECT_EQ(result.status, LoginStatus::Ok);
  EXPECT_EQ(result.displayName, "라디오 청취자");
  const auto confirms = transport.For(kConfirmPath);
  ASSERT_EQ(confirms.size(), 1u);
  EXPECT_EQ(confirms[0].endpoint.host, "confirm.example");
  EXPECT_EQ(confirms[0].endpoint.port, 8081);
  EXPECT_FALSE(confirms[0].endpoint.secure);  // the confirmation is plain HTTP even after a secure login
  EXPECT_EQ(confirms[0].settings.proxy, net::ProxyMode::Direct);
  EXPECT_EQ(confirms[0].request.object, kConfirmPath);
  EXPECT_TRUE(confirms[0].request.formBody);
  EXPECT_EQ(confirms[0].request.body, "ID=x&KEY=k");
}

TEST(LoginClientTest, AnswersAndFailuresOfBothExchanges) {
  const struct {
    const char* what;
    std::optional<Reply> login;
    std::optional<Reply> confirm;
    LoginStatus status;
    std::string text;
  } cases[] = {
      {"accepted, confirmed", Accepted(), Reply{200, "0\r\n"}, LoginStatus::Ok, ""},
      {"line 1 in another case", Reply{200, "0\r\nn\r\nhttp://c.example/Logon/LogonConfirm_v3.asp?a=1\r\n"},
       Reply{200, "0"}, LoginStatus::Ok, ""},
      {"refused", Answer(200, "1\r\n아이디 또는 비밀번호가 맞지 않습니다.\r\n"), std::nullopt, LoginStatus::Refused,
       "아이디 또는 비밀번호가 맞지 않습니다."},
      {"line 1 not exactly 0", Reply{200, "00\r\nno\r\n"}, std::nullopt, LoginStatus::Refused, "no"},
      {"empty answer", Reply{200, ""}, std::nullopt, LoginStatus::Refused, ""},
      {"login status 500", Reply{500, "0\r\nx\r\n"}, std::nullopt, LoginStatus::Refused, ""},
      {"confirmation refused", Accepted(), Answer(200, "1\r\n다시 로그인해 주세요.\r\n"), LoginStatus::Refused,
       "다시 로그인해 주세요."},
      {"confirmation status 404", Accepted(), Reply{404, "0\r\n"}, LoginStatus::Refused, ""},
      {"login unreachable", Reply{200, "", true}, std::nullopt, LoginStatus::Unreachable, ""},
      {"login answer breaks off", Reply{200, "0\r\nname", false, true}, std::nullopt, LoginStatus::Unreachable, ""},
      {"confirmation unreachable", Accepted(), Reply{200, "", true}, LoginStatus::Unreachable, ""},
      {"empty confirmation address", Accepted(""), Reply{200, "0\r\n"}, LoginStatus::Unreachable,
       ""},
  };
  for (const auto& c : cases) {
    FakeTransport transport;
    // A row with no confirmation reply leaves that path unscripted. The check below then proves
    // that a refused or failed login stops before any confirmation is sent.
    if (c.login) transport.replies[kLoginObject] = *c.login;
    if (c.confirm) transport.replies[kConfirmPath] = *c.confirm;
    LoginClient client(transport, Config());
    const LoginResult result = client.Login("listener", "brio1234", false);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.failureText, c.text) << c.what;
    if (!c.confirm) {
      EXPECT_TRUE(transport.For(kConfirmPath).empty()) << c.what;
    }
  }
}

// The address is cut after "://", at the first '/' after the host, and at the first '?'. The path
// lies between the '/' and the '?', and the query is everything after it, so in the second row
// "x=1?y=2" keeps its second '?'. An address with no '/' after the host leaves path and query
// empty.
TEST(LoginClientTest, ConfirmationAddressIsCutAtFixedMarks) {
  const struct {
    std::string address;
    ConfirmationAddress parts;
  } cases[] = {
      {"http://h.example:81/Logon/C.asp?ID=a&KEY=b", {"http", "h.example:81", "Logon/C.asp", "ID=a&KEY=b"}},
      {"http://h.example/a/b.asp?x=1?y=2", {"http", "h.example", "a/b.asp", "x=1?y=2"}},
      // Without "?": an empty path, the rest after the host's "/" as the body.
      {"http://h.example/Logon/C.asp", {"http", "h.example", "", "Logon/C.asp"}},
      {"http://h.example", {"http", "h.example", "", ""}},
      {"", {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    const ConfirmationAddress got = SplitConfirmationAddress(c.address);
    EXPECT_EQ(got.scheme, c.parts.scheme) << c.address;
    EXPECT_EQ(got.host, c.parts.host) << c.address;
    EXPECT_EQ(got.path, c.parts.path) << c.address;
    EXPECT_EQ(got.query, c.parts.query) << c.address;
  }
}

// With no '?' the path is empty, so the POST goes to "/". The port falls back to 80 because the
// host names none, and the text after the host's '/' becomes the body.
TEST(LoginClientTest, ConfirmationWithoutQuestionMarkPostsTheRestToTheRoot) {
  FakeTransport transport;
  transport.replies[kLoginObject] = Accepted("http://confirm.example/ID=x&KEY=k");
  transport.replies["/"] = Reply{200, "0\r\n"};
  LoginClient client(transport, Config());
  EXPECT_EQ(client.Login("listener", "brio1234", false).status, LoginStatus::Ok);
  const auto confirms = transport.For("/");
  ASSERT_EQ(confirms.size(), 1u);
  EXPECT_EQ(confirms[0].endpoint.host, "confirm.example");
  EXPECT_EQ(confirms[0].endpoint.port, 80);
  EXPECT_EQ(confirms[0].request.body, "ID=x&KEY=k");
}

// The program's end, which never returns in the player.
struct ProgramEnded {
  // The code passed to the end callback.
  int code;
};

// The first callback throws ProgramEnded so that a test can catch the end and AutoLogin stops
// there. The second records quit codes. The key is a default RegistryKey and gadget mode is off.
struct AccountFixture : ::testing::Test {
  FakeTransport transport;
  Settings settings;
  test::RecordingMessageBoxes boxes;
  FakeBrowser browser;
  std::vector<int> quits;
  Account account{{transport, Config(), settings, boxes, browser, [](int code) { throw ProgramEnded{code}; },
                   [this](int code) { quits.push_back(code); }, {}, RegistryKey(), false, true, {}}};
};

TEST_F(AccountFixture, AutoLoginUsesTheSecureFlagAndKeepsTheDisplayName) {
  transport.replies[kLoginObject] = Accepted();
  transport.replies[kConfirmPath] = Reply{200, "0\r\n"};
  for (const int secure : {0, 1}) {
    settings.option0 = secure;
    const AutoLoginResult result = account.AutoLogin("listener", "brio1234");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(transport.For(kLoginObject).back().endpoint.secure, secure == 1);
  }
  EXPECT_EQ(account.DisplayName(), "라디오 청취자");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AccountFixture, RefusalGivesTheServersTextAndNoBox) {
  transport.replies[kLoginObject] = Answer(200, "1\r\n비밀번호가 맞지 않습니다.\r\n");
  const AutoLoginResult result = account.AutoLogin("listener", "wrong");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "비밀번호가 맞지 않습니다.");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(account.DisplayName(), "");
}

// When confirmFails is false the login itself is unreachable and the confirmation reply is never
// used. When it is true the login is accepted and the confirmation fails. Either way one box
// appears and the end callback gets 0; ADD_FAILURE runs only if AutoLogin returned.
TEST_F(AccountFixture, UnreachableServerShowsTheBoxAndEndsWithCodeZero) {
  for (const bool confirmFails : {false, true}) {
    boxes.shown.clear();
    transport.replies[kLoginObject] = confirmFails ? Accepted() : Reply{200, "", true};
    transport.replies[kConfirmPath] = Reply{200, "", true};
    try {
      account.AutoLogin("listener", "brio1234");
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.code, 0);
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "BRIO - 서버에 접속할 수 없습니다.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    // rfind with position 0 matches only at the start, so this checks that the text begins with
    // the given paragraph.
    EXPECT_EQ(boxes.shown[0].text.rfind("서버 접속에 실패하여 브리오을 실행할 수 없습니다.\n\n", 0), 0u);
    EXPECT_NE(boxes.shown[0].text.find("\n\n\t방화벽 프로그램이나"), std::string::npos);
  }
}

// Both pages use https with the login host and the secure port, 8443; the join page adds the home
// host as site=.
TEST_F(AccountFixture, PagesOfTheLoginServerOpenOverHttps) {
  EXPECT_EQ(account.FindAccountAddress(), "https://login.example:8443/Join/Search.asp");
  EXPECT_EQ(account.JoinAddress(), "https://login.example:8443/Join/Join.asp?site=www.example");
}

// option11 is set to 1 in an in-memory hive before the account is built. Only in gadget mode is it
// read and reset to 0, which ticks remember-ID and fills the ID field with settings.id. Otherwise
// the value stays at 1 and the ID field stays empty.
TEST(AccountOneShotTest, Option11IsConsumedOnlyInGadgetMode) {
  for (const bool gadget : {false, true}) {
    auto hive = RegistryHive::InMemory("HKEY_LOCAL_MACHINE");
    const RegistryKey key(hive.get(), std::string(kSettingsKeyPath));
    key.SetDword("option11", 1);
    FakeTransport transport;
    Settings settings;
    settings.id = "listener";
    test::RecordingMessageBoxes boxes;
    FakeBrowser browser;
    Account account({transport, Config(), settings, boxes, browser, [](int) {}, [](int) {}, {}, key, gadget, true, {}});
    bool remember = false;
    std::string idField;
    // Runs while the dialog is shown: it reads the toggle and the field, then cancels so that
    // RunLoginDialog returns with no user.
    account.onDialogShown = [&](LoginDialog& dialog) {
      remember = dialog.Logic().RememberId();
      idField = dialog.IdText();
      dialog.Logic().Cancel();
    };
    EXPECT_EQ(account.RunLoginDialog(), LoginDialogResult::Cancel);
    // Starts at 9 so that a query which leaves the value untouched cannot pass as 0 or 1.
    std::uint32_t value = 9;
    ASSERT_EQ(key.QueryDword("option11", value), RegStatus::Success);
    EXPECT_EQ(value, gadget ? 0u : 1u) << gadget;
    EXPECT_EQ(remember, gadget);
    EXPECT_EQ(idField, gadget ? "listener" : "");
  }
}

// The dialog's logic with a window that records.
struct FakeView final : LoginDialogView {
  std::string id, password;
  // The last state shown for each control ID. operator[] gives false for a toggle that was never
  // shown.
  std::map<int, bool> toggles;
  std::vector<std::string> focus;
  // Stays empty until Finish is called, so the tests can tell that the dialog is still open.
  std::optional<LoginDialogResult> finished;
  std::string IdText() const override { return id; }
  std::string PasswordText() const override { return password; }
  void SetIdText(const std::string& text) override { id = text; }
  void SetPasswordText(const std::string& text) override { password = text; }
  void FocusId() override { focus.push_back("id"); }
  void FocusPassword() override { focus.push_back("password"); }
  void ShowToggle(int controlId, bool on) override { toggles[controlId] = on; }
  void Finish(LoginDialogResult result) override { finished = result; }
};

// The clock and the timer host move only when a test advances them, so the 100 ms focus delay can
// be stepped exactly.
struct DialogFixture : ::testing::Test {
  test::ManualClock clock;
  test::ManualTimerHost timers{clock};
  FakeView view;
  Settings settings;
  test::RecordingMessageBoxes boxes;
  FakeBrowser browser;
  std::vector<std::pair<std::string, std::string>> logins;
  // What the login callback returns; it accepts until a test changes it.
  LoginAnswer answer{true, {}};
  std::vector<int> quits;
  bool oneShot = false;
  bool gadget = false;
  std::unique_ptr<LoginDialogLogic> logic;

  // std::exchange returns oneShot and resets it to false, so the one-shot request is read once.
  // The timer handler is set before Init, so any timer Init starts reaches OnTimer on the next
  // Advance.
  void Open() {
    logic = std::make_unique<LoginDialogLogic>(
        view, timers,
        LoginDialogLogic::Parts{settings, boxes, browser,
                                [this](const std::string& i, const std::string& p) {
                                  logins.emplace_back(i, p);
                                  return answer;
                                },
                                [this](int code) { quits.push_back(code); },
                                [this] { return std::exchange(oneShot, false); }, gadget, true, "find-page",
                                "join-page"});
    timers.SetHandler([this](int id) { logic->OnTimer(id); });
    logic->Init();
  }
};

// The ID field shows the stored ID when remember-ID is on, or when gadget mode and the one-shot
// request come together. For example, row 4 has remember 0 but gadget and oneShot both true, so
// both toggles show on and the field holds "listener". Focus goes to the password when the ID
// field is filled, otherwise to the ID.
TEST_F(DialogFixture, SetUpFromTheSettingsAndFocusAfter100ms) {
  const struct {
    int remember, autoLogin, secure;
    bool gadget, oneShot;
    std::string idField;
    int timer;
    std::string focus;
  } cases[] = {
      {1, 0, 1, false, false, "listener", kTimerFocusNormal, "password"},
      {0, 1, 0, false, false, "", kTimerFocusNormal, "id"},
      {0, 0, 1, false, true, "", kTimerFocusNormal, "id"},  // the request is for gadget mode only
      {0, 0, 1, true, true, "listener", kTimerFocusOneShot, "password"},
      {0, 0, 1, true, false, "", kTimerFocusNormal, "id"},
  };
  for (const auto& c : cases) {
    view = FakeView();
    timers.fired.clear();
    settings.id = "listener";
    settings.option1 = c.remember;
    settings.option2 = c.autoLogin;
    settings.option0 = c.secure;
    gadget = c.gadget;
    oneShot = c.oneShot;
    Open();
    const bool ticked = c.gadget && c.oneShot;
    EXPECT_EQ(view.id, c.idField);
    EXPECT_EQ(view.toggles[loginid::kRememberId], c.remember == 1 || ticked);
    EXPECT_EQ(view.toggles[loginid::kAutoLogin], c.autoLogin == 1 || ticked);
    EXPECT_EQ(view.toggles[loginid::kSecureLogin], c.secure == 1);
    clock.Add(0);
    // 99 ms fires nothing. One more millisecond reaches 100 and fires the focus timer, and the
    // further 500 ms show that it fires only once.
    timers.Advance(99);
    EXPECT_TRUE(view.focus.empty());
    timers.Advance(1);
    timers.Advance(500);
    EXPECT_EQ(timers.fired, std::vector<int>{c.timer});
    EXPECT_EQ(view.focus, std::vector<std::string>{c.focus});
  }
}

// An empty ID takes the focus first. Then, with the ID filled but the password empty, the password
// takes it, and no login is sent either time.
TEST_F(DialogFixture, EmptyFieldsTakeTheFocusAndSendNothing) {
  Open();
  view.password = "brio1234";
  logic->Command(loginid::kLogin);
  view.id = "listener";
  view.password = "";
  logic->Command(loginid::kLogin);
  EXPECT_TRUE(logins.empty());
  EXPECT_EQ(view.focus, (std::vector<std::string>{"id", "password"}));
  EXPECT_FALSE(view.finished);
}

TEST_F(DialogFixture, SuccessfulLoginStoresIdPasswordAndFlags) {
  settings.option1 = 0;
  settings.option2 = 0;
  Open();
  // Turning on automatic login with remember-ID off ticks both, so both flags are 1 after the
  // login.
  logic->Command(loginid::kAutoLogin);  // also ticks remember-ID
  view.id = "a&b";
  view.password = "p+ss=rd&1";
  logic->Command(loginid::kLogin);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0], std::make_pair(std::string("a&b"), std::string("p+ss=rd&1")));
  // The settings keep the ID and password as typed; form encoding happens only in LoginClient.
  EXPECT_EQ(settings.id, "a&b");
  EXPECT_EQ(settings.passwd, "p+ss=rd&1");
  EXPECT_EQ(settings.option1, 1);
  EXPECT_EQ(settings.option2, 1);
  EXPECT_EQ(view.finished, LoginDialogResult::Ok);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DialogFixture, RefusalShowsTheTextClearsThePasswordAndLetsTheUserTryAgain) {
  const struct {
    std::string text;
  } cases[] = {{"아이디 또는 비밀번호가 맞지 않습니다."}, {""}};  // "" : an answer other than 200
  // Each pass starts with settings.passwd as "old" to show that a refusal clears the stored
  // password too, not only the field.
  for (const auto& c : cases) {
    boxes.shown.clear();
    view = FakeView();
    settings.passwd = "old";
    Open();
    answer = {false, c.text};
    view.id = "listener";
    view.password = "wrong";
    logic->Command(loginid::kLogin);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.text);
    EXPECT_EQ(boxes.shown[0].caption, "로그인 실패");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(view.password, "");
    EXPECT_EQ(settings.passwd, "");
    EXPECT_EQ(view.focus.back(), "password");
    EXPECT_FALSE(view.finished);
  }
  answer = {true, {}};
  view.password = "brio1234";
  // After a refusal the same logic can log in again, and this time the dialog finishes with Ok.
  logic->Login();
  EXPECT_EQ(view.finished, LoginDialogResult::Ok);
}

TEST_F(DialogFixture, CancelPostsQuit18AndClosesWithCancel) {
  Open();
  logic->Command(loginid::kCancel);
  // Cancel both posts quit code 18 and finishes the view with Cancel, without calling the login
  // callback.
  EXPECT_EQ(quits, std::vector<int>{18});
  EXPECT_EQ(view.finished, LoginDialogResult::Cancel);
  EXPECT_TRUE(logins.empty());
}

TEST_F(DialogFixture, TogglesChangeTheMainWindowsFlagsAtOnce) {
  settings.option0 = 1;
  settings.option1 = 0;
  settings.option2 = 0;
  settings.id = "stored";
  Open();
  view.id = "typed";
  // Turning remember-ID on copies the typed ID into settings.id, and turning it off clears
  // settings.id.
  logic->Command(loginid::kRememberId);
  EXPECT_EQ(settings.option1, 1);
  EXPECT_EQ(settings.id, "typed");
  logic->Command(loginid::kRememberId);
  EXPECT_EQ(settings.option1, 0);
  EXPECT_EQ(settings.id, "");
  EXPECT_FALSE(view.toggles[loginid::kRememberId]);

  // Automatic login forces remember-ID on and stores the typed ID again, as the view's remember
  // toggle shows.
  logic->Command(loginid::kAutoLogin);
  EXPECT_EQ(settings.option2, 1);
  EXPECT_EQ(settings.option1, 1);
  EXPECT_EQ(settings.id, "typed");
  EXPECT_TRUE(view.toggles[loginid::kRememberId]);
  logic->Command(loginid::kAutoLogin);
  EXPECT_EQ(settings.option2, 0);
  EXPECT_EQ(settings.option1, 1);  // clearing auto-login leaves remember-ID

  logic->Command(loginid::kSecureLogin);
  EXPECT_EQ(settings.option0, 0);
  EXPECT_FALSE(view.toggles[loginid::kSecureLogin]);
  logic->Command(loginid::kSecureLogin);
  EXPECT_EQ(settings.option0, 1);

  // 1005 and 1006 store without toggling.
  settings.option1 = 0;
  view.id = "again";
  // Stores option1 from the logic's current remember state, which is still on, and copies the
  // typed ID.
  logic->Command(loginid::kStoreRememberId);
  EXPECT_EQ(settings.option1, 1);
  EXPECT_EQ(settings.id, "again");
  EXPECT_TRUE(logic->RememberId());
  EXPECT_FALSE(logic->AutoLogin());
  // The logic's automatic-login state is off, so option2 stays 0.
  logic->Command(loginid::kStoreAutoLogin);
  EXPECT_EQ(settings.option2, 0);
}

TEST_F(DialogFixture, AccountPagesOpenInTheBrowser) {
  Open();
  logic->Command(loginid::kFindAccount);
  logic->Command(loginid::kJoin);
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"find-page", "join-page"}));
}

// A password the scrambler cannot give back is never kept for automatic
// login: ticking the box with one typed refuses, and a login with one while
// the box is ticked goes on without automatic login. Either way the listener
// is told why.
TEST_F(DialogFixture, PasswordsThatCannotBeStoredTurnAutomaticLoginOff) {
  // The three passwords fail the scrambler for a space, bytes above ASCII and 17 characters. The
  // box text has to mention the limit of 16.
  const std::string unstorable[] = {"pass word", "비밀번호1234", "abcdefghijklmnopq"};
  for (const std::string& password : unstorable) {
    boxes.shown.clear();
    view = FakeView();
    settings.option2 = 0;
    Open();
    view.id = "listener";
    view.password = password;
    logic->Command(loginid::kAutoLogin);
    EXPECT_FALSE(logic->AutoLogin()) << password;
    EXPECT_EQ(settings.option2, 0);
    EXPECT_FALSE(view.toggles[loginid::kAutoLogin]);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "자동 로그인");
    EXPECT_NE(boxes.shown[0].text.find("16"), std::string::npos);

    // Ticked before the password was typed.
    boxes.shown.clear();
    view.password = "";
    // With an empty password nothing can be judged yet, so the tick is taken and no box appears.
    logic->Command(loginid::kAutoLogin);
    EXPECT_TRUE(logic->AutoLogin());
    EXPECT_TRUE(boxes.shown.empty());
    view.password = password;
    logic->Command(loginid::kLogin);
    EXPECT_EQ(view.finished, LoginDialogResult::Ok);
    EXPECT_EQ(settings.passwd, password);  // the login itself stands
    // The login goes through, but automatic login is turned off while remember-ID stays on, and
    // one box explains why.
    EXPECT_EQ(settings.option2, 0);
    EXPECT_EQ(settings.option1, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

}  // namespace
}  // namespace brio::account
