// The skin source over HTTP: the requests it sends and the answers it takes
// or refuses (scripted transport), and the whole update against the real
// demo broadcaster.
#include "app/SkinDownloads.h"
#include "support/DemoProcess.h"

#include "FakeTransport.h"
#include "net/NetServices.h"
#include "platform/Cp949.h"
#include "skin/Skin.h"
#include "skin/SkinCatalogue.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace brio {
namespace {

namespace fs = std::filesystem;
using net::test::FakeTransport;
using net::test::Reply;

// The raw pointer lets tests script and inspect the transport after ownership has moved into the
// source; it stays valid only while source lives.
struct Rig {
  test::TempDir dir;
  FakeTransport* transport = nullptr;
  std::unique_ptr<SkinDownloads> source;
  Rig() {
    auto owned = std::make_unique<FakeTransport>();
    transport = owned.get();
    source = std::make_unique<SkinDownloads>(std::move(owned), net::HostPort{"content.example", 8080});
  }
};

TEST(SkinDownloads, ListIsFetchedAndDecoded) {
  Rig r;
  // The body is CP949 with CRLF line endings; FetchList must give UTF-8 with LF endings and a
  // newline after the last line, even though the body lacks one.
  r.transport->replies["/image/skin_download_v3/skin_download.html"] =
      Reply{200, Utf8ToCp949("// skins\r\naqua;1\r\n스킨;2")};
  EXPECT_EQ(r.source->FetchList(), std::optional<std::string>("// skins\naqua;1\n스킨;2\n"));
  ASSERT_EQ(r.transport->sent.size(), 1u);
  const auto& sent = r.transport->sent[0];
  EXPECT_EQ(sent.request.object, "/image/skin_download_v3/skin_download.html");
  EXPECT_EQ(sent.request.verb, net::Verb::Get);
  EXPECT_EQ(sent.endpoint.host, "content.example");
  EXPECT_EQ(sent.endpoint.port, 8080);
  EXPECT_FALSE(sent.endpoint.secure);
  EXPECT_EQ(sent.settings.agent, "brio_v3");
  // The request goes out as plain HTTP to the configured host and port, with the fixed agent
  // string and the preconfigured proxy mode.
  EXPECT_EQ(sent.settings.proxy, net::ProxyMode::Preconfigured);
}

TEST(SkinDownloads, ListFailuresGiveNone) {
  // The four replies are a 404, a 500 whose body looks like a valid list, a 200 cut off partway
  // (fourth field set), and an unreachable server (status 0, third field set); none of them may
  // give a list.
  for (const auto& reply : {Reply{404, "not found"}, Reply{500, "aqua;1"}, Reply{200, "aqua;1\nnig", false, true},
                            Reply{0, "", true}}) {
    Rig r;
    r.transport->replies["/image/skin_download_v3/skin_download.html"] = reply;
    EXPECT_FALSE(r.source->FetchList()) << reply.status;
  }
}

TEST(SkinDownloads, ArchiveIsWrittenWholeOrRefused) {
  // The zip signature plus 10000 filler bytes plus "end" makes 10007 bytes, the length used in the
  // "shorter than announced" case.
  const std::string bytes = std::string("PK\x03\x04", 4) + std::string(10000, '\x7f') + "end";
  const std::string object = "/image/skin_download_v3/night.zip";
  {
    Rig r;
    r.transport->replies[object] = Reply{200, bytes, false, false, {{"Content-Length", std::to_string(bytes.size())}}};
    ASSERT_TRUE(r.source->FetchArchive("night", r.dir / "night.zip"));
    EXPECT_EQ(test::ReadFile(r.dir / "night.zip"), bytes);
    ASSERT_EQ(r.transport->sent.size(), 1u);
    EXPECT_EQ(r.transport->sent[0].request.object, object);
    EXPECT_TRUE(r.transport->sent[0].request.download);
    // Archives are fetched in download mode and capped at net::kDownloadCap bytes.
    EXPECT_EQ(r.transport->sent[0].request.maxBodyBytes, net::kDownloadCap);
  }
  struct Case {
    const char* what;
    Reply reply;
  };
  // A Content-Length that disagrees with the received body in either direction refuses the
  // archive, just as an error status or a cut-off transfer does.
  const std::vector<Case> failures = {
      {"not found", Reply{404, "<html>not found</html>"}},
      {"unreachable", Reply{0, "", true}},
      {"broke off", Reply{200, bytes.substr(0, 5000), false, true}},
      {"shorter than announced", Reply{200, bytes.substr(0, 5000), false, false, {{"Content-Length", "10007"}}}},
      {"longer than announced", Reply{200, bytes, false, false, {{"Content-Length", "100"}}}},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.transport->replies[object] = c.reply;
    EXPECT_FALSE(r.source->FetchArchive("night", r.dir / "night.zip"));
  }
  // A file that cannot be made: nothing is asked.
  Rig r;
  // The target folder does not exist, so the file cannot be created; this is detected before any
  // request is sent.
  EXPECT_FALSE(r.source->FetchArchive("night", r.dir / "no" / "such" / "night.zip"));
  EXPECT_TRUE(r.transport->sent.empty());
}

// ---- Against the demo broadcaster ----


// An empty program folder is repaired from the demo broadcaster: both
// shipped skins arrive whole and load.
TEST(SkinDownloadsDemo, RepairInstallsTheShippedSkins) {
  // The program folder: BRIO_DIST_DIR, else the build's dist beside tests/skin.
  const char* distEnv = std::getenv("BRIO_DIST_DIR");
  // /proc/self/exe is the test binary itself, so without BRIO_DIST_DIR the dist folder is found
  // two levels above the binary's folder.
  const fs::path dist = distEnv ? fs::path(distEnv) : fs::read_symlink("/proc/self/exe").parent_path() / "../../dist";
  ASSERT_TRUE(fs::exists(dist / "demo-broadcaster"));
  // Proxy variables are cleared so that curl connects straight to the local demo broadcaster.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);

  // Port 0 lets the demo choose free ports; it then reports its content address under
  // BRIO_CONTENT_SERVER.
  test::DemoProcess server({"--port", "0", "--tls-port", "0"});
  net::HostPort content;
  ASSERT_TRUE(net::ParseHostPort(server.Value("BRIO_CONTENT_SERVER"), content))
      << "the demo broadcaster did not start";

  test::TempDir base;
  test::RecordingMessageBoxes boxes;
  SkinDownloads source(net::MakeCurlTransport(net::ServerConfig{}), content);
  SkinUpdater updater({source, boxes, [&] { return base.Path(); }, {}});
  // Before the repair both shipped skins count as new.
  EXPECT_EQ(updater.CountNewSkins(), 2);
  updater.RepairSkins();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "2 개의 스킨을 복구했습니다.\n\nBrio v3를 다시 시작해주세요.");
  // After the repair no installed skin differs from the server's copy.
  EXPECT_EQ(updater.CountChangedSkins(), 0);

  const auto catalogue = BuildSkinCatalogue(base.Path());
  ASSERT_TRUE(catalogue);
  ASSERT_EQ(catalogue->entries.size(), 2u);
  for (int index = 0; index < 2; ++index) {
    const auto& name = catalogue->entries[static_cast<std::size_t>(index)].name;
    SCOPED_TRACE(name);
    // LoadSkin returns a variant that holds a Skin only when every picture loaded.
    const auto loaded = LoadSkin(*catalogue, index, SkinLoadState{});
    EXPECT_TRUE(std::holds_alternative<Skin>(loaded));
    // Every file arrived as shipped.
    for (const auto& entry : fs::recursive_directory_iterator(dist / "skins_v3" / name)) {
      if (!entry.is_regular_file()) continue;
      const auto rel = fs::relative(entry.path(), dist / "skins_v3" / name);
      EXPECT_EQ(test::ReadFile(base / "skins_v3" / name / rel), test::ReadFile(entry.path())) << rel;
    }
  }
  // No scratch folder is left beside the skins.
  std::vector<std::string> left;
  // Only skins_v3 may remain in the base folder; any download or unpacking folder must have been
  // removed.
  for (const auto& entry : fs::directory_iterator(base.Path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"skins_v3"});
}

}  // namespace
}  // namespace brio
