// Logins against the demo broadcaster started as a child process: both
// exchanges over real HTTP and TLS, its refusals and faults, a server that is
// gone, and a login through the dialog followed by the next start's
// automatic login with the stored, scrambled password.
#include "account/Account.h"
#include "support/DemoProcess.h"
#include "account/CredentialScrambler.h"
#include "account/LoginClient.h"
#include "account/LoginDialog.h"

#include "net/CurlTransport.h"
#include "net/FakeTransport.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace brio::account {
namespace {

namespace fs = std::filesystem;

fs::path DistDir() {
  const char* dist = std::getenv("BRIO_DIST_DIR");
  // BRIO_DIST_DIR wins; otherwise the dist folder is found two levels above the test binary's
  // folder, through /proc.
  return dist != nullptr ? fs::path(dist) : fs::read_symlink("/proc/self/exe").parent_path() / "../../dist";
}

// The demo broadcaster on ports of its own choice, and the servers it names.
class DemoBroadcaster : public test::DemoProcess {
 public:
  // The extra arguments follow the port ones; for example, {"--fault", x} gives --port 0
  // --tls-port 0 --fault x.
  explicit DemoBroadcaster(std::vector<std::string> extra = {}) : DemoProcess(Arguments(std::move(extra))) {}

  net::ServerConfig Config() const {
    net::ServerConfig config;
    // The servers come from the values the started demo process reports.
    net::ParseHostPort(Value("BRIO_LOGIN_SERVER"), config.login);
    net::ParseHostPort(Value("BRIO_HOME_SERVER"), config.home);
    // atoi gives 0 for a missing or non-numeric value.
    config.loginSecurePort = std::atoi(Value("BRIO_LOGIN_SECURE_PORT").c_str());
    config.caFile = Value("BRIO_CA_FILE");
    return config;
  }

 private:
  static std::vector<std::string> Arguments(std::vector<std::string> extra) {
    // Port 0 lets the demo pick free ports, so runs side by side do not collide.
    std::vector<std::string> args = {"--port", "0", "--tls-port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

net::CurlOptions TrustingDemoCa(const net::ServerConfig& config) {
  net::CurlOptions options;
  // The demo's own CA is trusted as an extra file, and connecting is capped at 3 seconds so a dead
  // server fails quickly.
  options.extraCaFile = config.caFile;
  options.connectTimeoutMs = 3000;
  return options;
}

class DemoLoginTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, before any transport is made.
  static void SetUpTestSuite() {
    // Loopback must not go through a proxy of the environment.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
  }
  // Each test gets a fresh demo process from the fixture member; a failed start stops the test
  // here.
  void SetUp() override { ASSERT_TRUE(server_.Running()) << "the demo broadcaster did not start"; }

  DemoBroadcaster server_;
};

TEST_F(DemoLoginTest, AccountsLogInOverHttpAndTls) {
  const net::ServerConfig config = server_.Config();
  net::CurlTransport transport(TrustingDemoCa(config));
  LoginClient client(transport, config);
  const struct {
    std::string id, password;
  } accounts[] = {{"listener", "brio1234"}, {"브리오", "brio1234"}, {"a&b", "p+ss w=rd&1"}};
  for (const auto& account : accounts) {
    for (const bool secure : {false, true}) {
      const LoginResult result = client.Login(account.id, account.password, secure);
      EXPECT_EQ(result.status, LoginStatus::Ok) << account.id << " secure " << secure << ": " << result.failureText;
      EXPECT_FALSE(result.displayName.empty()) << account.id;
    }
  }
}

TEST_F(DemoLoginTest, WrongPasswordIsRefusedWithTheServersText) {
  const net::ServerConfig config = server_.Config();
  net::CurlTransport transport(TrustingDemoCa(config));
  LoginClient client(transport, config);
  for (const bool secure : {false, true}) {
    const LoginResult result = client.Login("listener", "brio12345", secure);
    // On both paths the refusal carries the server's own message.
    EXPECT_EQ(result.status, LoginStatus::Refused);
    EXPECT_EQ(result.failureText, "아이디 또는 비밀번호가 맞지 않습니다.");
  }
}

TEST_F(DemoLoginTest, UntrustedCertificateIsAnUnreachableServer) {
  const net::ServerConfig config = server_.Config();
  net::CurlOptions options;  // the system's CAs only
  options.connectTimeoutMs = 3000;
  net::CurlTransport transport(options);
  LoginClient client(transport, config);
  // A certificate the system does not trust counts as an unreachable server, not as a refusal.
  EXPECT_EQ(client.Login("listener", "brio1234", true).status, LoginStatus::Unreachable);
  // Plain HTTP still works with that transport.
  EXPECT_EQ(client.Login("listener", "brio1234", false).status, LoginStatus::Ok);
}

TEST_F(DemoLoginTest, AnswerOtherThan200ShowsAnEmptyLoginFailedBox) {
  // A second demo process whose login object answers with status 500.
  DemoBroadcaster faulty({"--fault", std::string(kLoginObject) + "=status:500"});
  ASSERT_TRUE(faulty.Running());
  const net::ServerConfig config = faulty.Config();
  net::CurlTransport transport(TrustingDemoCa(config));
  LoginClient client(transport, config);
  const LoginResult result = client.Login("listener", "brio1234", false);
  EXPECT_EQ(result.status, LoginStatus::Refused);
  // Refused with empty text, unlike the wrong password case.
  EXPECT_EQ(result.failureText, "");
}

TEST_F(DemoLoginTest, ServerThatIsGoneEndsTheProgram) {
  // A port that was free a moment ago: nothing listens there.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(probe);
  net::ServerConfig config = server_.Config();
  config.login.port = ntohs(address.sin_port);
  // The plain and the secure login both point at the closed port.
  config.loginSecurePort = config.login.port;

  net::CurlTransport transport(TrustingDemoCa(config));
  Settings settings;
  test::RecordingMessageBoxes boxes;
  net::test::FakeBrowser browser;
  std::vector<int> ended;
  // The end callback records its code instead of exiting.
  Account account({transport, config, settings, boxes, browser, [&ended](int code) { ended.push_back(code); }, {}, {},
                   RegistryKey(), false, true, {}});
  for (const int secure : {0, 1}) {
    // option0 picks plain or secure login here, so both paths are tried.
    settings.option0 = secure;
    EXPECT_FALSE(account.AutoLogin("listener", "brio1234").ok);
  }
  // Each failed attempt ends with code 0 and shows one box; only the first box's caption is
  // checked.
  EXPECT_EQ(ended, (std::vector<int>{0, 0}));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, "BRIO - 서버에 접속할 수 없습니다.");
}

// Typed into the dialog, stored at exit, and used by the next start.
TEST_F(DemoLoginTest, DialogLoginThenAutomaticLoginWithTheStoredPassword) {
  const net::ServerConfig config = server_.Config();
  net::CurlTransport transport(TrustingDemoCa(config));
  // An in-memory registry keeps the stored settings inside this test.
  auto hive = RegistryHive::InMemory("HKEY_LOCAL_MACHINE");
  const RegistryKey key(hive.get(), std::string(kSettingsKeyPath));
  CredentialScrambler scrambler;
  SettingsStore store(key, scrambler);
  test::RecordingMessageBoxes boxes;
  net::test::FakeBrowser browser;

  // The first start reads its settings from the empty store.
  Settings first = store.Load(false);
  {
    // Any ending of the program fails the test.
    Account account({transport, config, first, boxes, browser, [](int) { FAIL() << "ended"; }, {}, {}, key, false,
                     true, DistDir() / "res"});
    // Runs once the dialog is shown: it checks the dialog's look, ticks automatic login, fills in
    // both fields and presses Enter.
    account.onDialogShown = [&](LoginDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "QIV Brio - Login");
      EXPECT_EQ(dialog.size(), QSize(320, 236));
      EXPECT_FALSE(dialog.mask().isEmpty());
      dialog.Logic().Command(1010);  // 자동 로그인
      dialog.IdEdit()->setText("listener");
      dialog.PasswordEdit()->setText("brio1234");
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(&dialog, &enter);
    };
    EXPECT_EQ(account.RunLoginDialog(), LoginDialogResult::Ok);
    EXPECT_FALSE(account.DisplayName().empty());
    EXPECT_TRUE(boxes.shown.empty());
  }
  // The dialog's ID and the ticked option were written into the Settings object given to Account.
  EXPECT_EQ(first.id, "listener");
  EXPECT_EQ(first.option2, 1);
  // Storing scrambles the password; the load below unscrambles it.
  store.Store(first, false);

  Settings next = store.Load(false);
  // The round trip through the scrambler gives back the typed password.
  EXPECT_EQ(next.passwd, "brio1234");
  Account account({transport, config, next, boxes, browser, [](int) { FAIL() << "ended"; }, {}, {}, key, false, true,
                   DistDir() / "res"});
  // A new Account built from the loaded settings logs in without the dialog.
  EXPECT_TRUE(account.AutoLogin(next.id, next.passwd).ok);
}

// A failed automatic login: the start-up clears the stored ID and password
// and opens the dialog, which then shows an empty ID field; cancel ends it
// with code 18 posted and nothing changed in the settings.
TEST_F(DemoLoginTest, FailedAutomaticLoginLeadsToAnEmptyDialogThatCancels) {
  const net::ServerConfig config = server_.Config();
  net::CurlTransport transport(TrustingDemoCa(config));
  Settings settings;
  settings.id = "listener";
  // The stale password makes the automatic login fail.
  settings.passwd = "stale";
  settings.option1 = 1;
  settings.option2 = 1;
  test::RecordingMessageBoxes boxes;
  net::test::FakeBrowser browser;
  std::vector<int> quits;
  Account account({transport, config, settings, boxes, browser, [](int) { FAIL() << "ended"; },
                   [&quits](int code) { quits.push_back(code); }, {}, RegistryKey(), false, true, DistDir() / "res"});
  const AutoLoginResult result = account.AutoLogin(settings.id, settings.passwd);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.reason, "아이디 또는 비밀번호가 맞지 않습니다.");
  // Clears the ID and password as the start-up does after such a failure, before the dialog opens.
  settings.id.clear();
  settings.passwd.clear();
  // This copy shows that the cancelled dialog changes nothing.
  const Settings before = settings;

  std::string idField = "?";
  account.onDialogShown = [&](LoginDialog& dialog) {
    idField = dialog.IdText();
    // Escape right after the dialog appears cancels it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
  };
  EXPECT_EQ(account.RunLoginDialog(), LoginDialogResult::Cancel);
  EXPECT_EQ(idField, "");
  // The quit callback gets 18 exactly once, and the end callback, which fails the test, is never
  // called.
  EXPECT_EQ(quits, std::vector<int>{18});
  EXPECT_EQ(settings, before);
  // The dialog is gone once RunLoginDialog returns.
  EXPECT_EQ(account.DialogWindow(), nullptr);
}

}  // namespace
}  // namespace brio::account
