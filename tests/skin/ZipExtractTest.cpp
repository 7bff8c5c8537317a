/*
 * Tests ExtractZip and SafeEntryPath against archives that are either built with MakeZip or
 * written as raw bytes. Each case takes a fresh Rig, which writes the archive into a temporary
 * folder and unpacks it two levels down. Anything that escapes the target therefore shows up as an
 * extra path in the folder above it. Tree lists a folder's contents as relative paths, which the
 * tests compare with expected sets and also use to count what landed outside. Results are checked
 * by status, by the entry named in the result, and by the file and byte counts.
 */
#include "skin/ZipExtract.h"

#include "SkinFixture.h"
#include "ZipBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace brio {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;

// Every path below `dir`, relative, folders marked with a trailing "/".
std::set<std::string> Tree(const fs::path& dir) {
  std::set<std::string> paths;
  std::error_code error;
  // The error_code overloads keep a missing or unreadable folder from throwing: the walk just
  // stops, so a target that was never filled gives an empty set.
  for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::string rel = fs::relative(it->path(), dir).string();
    // is_directory follows links, so a link to a folder is listed without the slash, as a file
    // would be.
    if (it->is_directory() && !it->is_symlink()) rel += "/";
    paths.insert(rel);
  }
  return paths;
}

struct Rig {
  test::TempDir dir;  // holds the archive and, one level down, the target
  fs::path archive = dir / "skin.zip";
  fs::path target = dir / "out" / "skin";
  // create_directories also makes out/, so both folders exist before any archive is unpacked.
  Rig() { fs::create_directories(target); }
  ZipResult Extract(const std::vector<ZipEntry>& entries, const ZipLimits& limits = {}) {
    test::WriteZip(archive, entries);
    return ExtractZip(archive, target, limits);
  }
  // Nothing but the archive and the target's folders exist outside the target.
  void ExpectNothingOutside() const {
    // Tree of the temporary folder also lists every path under the target, prefixed with
    // out/skin/, so equal counts leave room for exactly three paths outside it.
    EXPECT_EQ(Tree(dir.Path()).size(), Tree(target).size() + 3) << "skin.zip, out/, out/skin/ and the target's own";
  }
};

TEST(ZipExtract, UnpacksFilesAndFoldersAsStoredAndOverwrites) {
  Rig r;
  // The old Night.ini is longer than the new content, so an overwrite that left a tail would fail
  // the exact compare below; kept.bmp shows unrelated files stay.
  test::WriteText(r.target / "Night.ini", "old and longer than the new one");
  test::WriteText(r.target / "kept.bmp", "not in the archive");
  const std::string picture(5000, 'x');
  const auto result = r.Extract({ZipEntry::File("Night.ini", "[General]\r\nVersion=3\r\n"),
                                 ZipEntry::Directory("img/"),
                                 ZipEntry::File("img/Thumb_N.bmp", picture, true),
                                 ZipEntry::File("deep/er/file.txt", "made with its folders"),
                                 ZipEntry::Directory("empty/")});
  ASSERT_TRUE(result.Ok()) << ZipStatusText(result.status) << " " << result.entry;
  // Folder entries are not counted, only the three files.
  EXPECT_EQ(result.files, 3u);
  // 22 and 21 are the lengths of the two text entries; bytes counts uncompressed data, so the
  // deflated picture adds its full 5000.
  EXPECT_EQ(result.bytes, 22u + picture.size() + 21u);
  // deep/ and deep/er/ have no entries of their own; they are expected to be made for the file
  // below them.
  EXPECT_EQ(Tree(r.target), (std::set<std::string>{"Night.ini", "kept.bmp", "img/", "img/Thumb_N.bmp", "deep/",
                                                    "deep/er/", "deep/er/file.txt", "empty/"}));
  EXPECT_EQ(test::ReadFile(r.target / "Night.ini"), "[General]\r\nVersion=3\r\n");
  EXPECT_EQ(test::ReadFile(r.target / "img" / "Thumb_N.bmp"), picture);
  r.ExpectNothingOutside();
}

// minizip does not open an archive without entries: it is refused like any
// other archive that is not a skin, and nothing is written.
TEST(ZipExtract, EmptyArchiveIsRefused) {
  Rig r;
  // An empty list yields only the 22-byte end record.
  const auto result = r.Extract({});
  EXPECT_EQ(result.status, ZipStatus::CannotOpen);
  EXPECT_TRUE(Tree(r.target).empty());
}

// Names that would leave the folder, or that we do not write, refuse the
// archive; nothing is written outside the target.
TEST(ZipExtract, UnsafeNamesAreRefused) {
  const std::vector<std::string> names = {
      "../evil.txt",      "a/../../evil.txt", "/tmp/brio-zip-absolute.txt", "C:evil.txt", "c:/evil.txt",
      "a\\..\\evil.txt",  "..\\evil.txt",     std::string("ok\0.txt", 7),   "",           "./a.txt",
      "a//b.txt",         "..",               "a/..",                       "../",        "/",
      "new\nline.txt",    std::string(600, 'n'),
  };
  for (const auto& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    Rig r;
    // A good entry comes first, so the case checks that a later bad name still fails the archive
    // and that the result names the bad entry.
    const auto result = r.Extract({ZipEntry::File("good.bmp", "fine"), ZipEntry::File(name, "bad")});
    EXPECT_EQ(result.status, ZipStatus::UnsafeName);
    EXPECT_EQ(result.entry, name);
    r.ExpectNothingOutside();
    // An absolute name must not be written at its own path either.
    EXPECT_FALSE(fs::exists("/tmp/brio-zip-absolute.txt"));
    bool isDirectory = false;
    // Each name refused during extraction is also expected to be refused by SafeEntryPath called
    // directly.
    EXPECT_FALSE(SafeEntryPath(name, isDirectory));
  }
}

TEST(ZipExtract, SafeNamesMapBelowTheTarget) {
  struct Case {
    std::string name;
    std::string path;
    bool directory;
  };
  // x..y/..z shows that dots are expected to be refused only as a whole component; img/ loses its
  // trailing slash and is marked a folder; UTF-8 names map unchanged.
  for (const auto& c : std::vector<Case>{{"a.bmp", "a.bmp", false},
                                         {"img/A.BMP", "img/A.BMP", false},
                                         {"img/", "img", true},
                                         {"x..y/..z", "x..y/..z", false},
                                         {"스킨/그림.bmp", "스킨/그림.bmp", false}}) {
    // Starting from the opposite value proves that SafeEntryPath sets the flag in both directions.
    bool isDirectory = !c.directory;
    const auto path = SafeEntryPath(c.name, isDirectory);
    ASSERT_TRUE(path) << c.name;
    EXPECT_EQ(path->string(), c.path);
    EXPECT_EQ(isDirectory, c.directory) << c.name;
  }
}

TEST(ZipExtract, LinksAndSpecialFilesAreRefused) {
  struct Case {
    const char* what;
    ZipEntry entry;
  };
  ZipEntry fifo = ZipEntry::File("pipe", "");
  // The high 16 bits of the external attributes hold the Unix mode: 010 marks a FIFO and 060 a
  // block device, while the Symlink maker uses 012 for a link.
  fifo.externalAttributes = 010644u << 16;
  ZipEntry device = ZipEntry::File("dev", "");
  device.externalAttributes = 060644u << 16;
  for (const auto& c : std::vector<Case>{{"link out", ZipEntry::Symlink("thumb_N.bmp", "/etc/passwd")},
                                         {"link up", ZipEntry::Symlink("img", "..")},
                                         {"fifo", fifo},
                                         {"block device", device}}) {
    SCOPED_TRACE(c.what);
    Rig r;
    // If the link named img were created, this file would land outside through it; the empty
    // target shows that neither entry was written.
    const auto result = r.Extract({c.entry, ZipEntry::File("img/evil.bmp", "through the link")});
    EXPECT_EQ(result.status, ZipStatus::SpecialEntry);
    EXPECT_TRUE(Tree(r.target).empty());
    r.ExpectNothingOutside();
  }
}

TEST(ZipExtract, FilesFromOtherSystemsAreFiles) {
  Rig r;
  ZipEntry dos = ZipEntry::File("dos.bmp", "from DOS");
  dos.madeBy = 20;               // MS-DOS
  dos.externalAttributes = 0x20;  // archive bit
  ZipEntry dosDir = ZipEntry::Directory("folder");
  dosDir.madeBy = 20;
  dosDir.externalAttributes = 0x10;  // a folder without the trailing slash
  ZipEntry noMode = ZipEntry::File("nomode.bmp", "no mode recorded");
  noMode.externalAttributes = 0;
  // dosDir has no trailing slash yet is expected as a folder; nomode keeps the Unix maker but
  // records no file type and is expected as a plain file.
  ASSERT_TRUE(r.Extract({dos, dosDir, noMode}).Ok());
  EXPECT_EQ(Tree(r.target), (std::set<std::string>{"dos.bmp", "folder/", "nomode.bmp"}));
}

TEST(ZipExtract, CapsOnEntriesAndSizes) {
  ZipLimits small;
  small.maxEntries = 3;
  small.maxEntryBytes = 1000;
  small.maxTotalBytes = 1500;
  const std::string zeros(1 << 20, '\0');
  ZipEntry liar = ZipEntry::File("liar.bmp", zeros, true);
  liar.claimedSize = 10;  // the headers claim 10 bytes; it inflates to 1 MiB
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    std::vector<ZipStatus> expected;  // a lying header may also show as a bad checksum
  };
  // Each case breaks one cap: four entries against three, 1001 bytes against 1000, and three
  // 600-byte files, each under the entry cap, that add up to 1800 against 1500.
  const std::vector<Case> cases = {
      {"four entries", {ZipEntry::File("1", "a"), ZipEntry::File("2", "b"), ZipEntry::File("3", "c"),
                        ZipEntry::File("4", "d")}, {ZipStatus::TooManyEntries}},
      {"one entry too large", {ZipEntry::File("big.bmp", std::string(1001, 'b'), true)}, {ZipStatus::EntryTooLarge}},
      {"too much in all", {ZipEntry::File("1", std::string(600, 'a')), ZipEntry::File("2", std::string(600, 'b')),
                           ZipEntry::File("3", std::string(600, 'c'))}, {ZipStatus::TooLarge}},
      {"a header that lies", {liar}, {ZipStatus::EntryTooLarge, ZipStatus::Damaged}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    const auto result = r.Extract(c.entries, small);
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), result.status), c.expected.end())
        << ZipStatusText(result.status);
    // Whatever the failure, neither the counted bytes nor what stays on disk may exceed the total
    // cap; partial output is tolerated only within it.
    EXPECT_LE(result.bytes, small.maxTotalBytes);
    std::uintmax_t onDisk = 0;
    for (const auto& path : Tree(r.target)) onDisk += fs::file_size(r.target / path);
    EXPECT_LE(onDisk, small.maxTotalBytes);
  }
  // Within the caps the same kind of archive unpacks.
  Rig r;
  // Two 600-byte files make 1200, inside every cap.
  EXPECT_TRUE(r.Extract({ZipEntry::File("1", std::string(600, 'a')), ZipEntry::File("2", std::string(600, 'b'))},
                        small)
                  .Ok());
}

TEST(ZipExtract, DefaultCapsStopAZipBomb) {
  Rig r;
  // 64 MiB of zeros deflate to some 64 KiB.
  const auto result = r.Extract({ZipEntry::File("bomb.bmp", std::string(64u << 20, '\0'), true)});
  // Expecting EntryTooLarge here needs the default per-entry cap to lie below 64 MiB; the
  // archive-size check confirms the ratio that makes this a bomb.
  EXPECT_EQ(result.status, ZipStatus::EntryTooLarge);
  EXPECT_LT(fs::file_size(r.archive), 1u << 20);
}

TEST(ZipExtract, CutOrDamagedArchivesFail) {
  const std::string whole = test::MakeZip({ZipEntry::File("a.ini", std::string(3000, 'i')),
                                           ZipEntry::File("b.bmp", std::string(3000, 'b'), true)});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = whole;
  // The local header is 30 bytes plus the five-byte name, so a.ini's data starts at 35 and byte 40
  // is its sixth byte; its stored checksum then no longer matches.
  flipped[40] = static_cast<char>(flipped[40] ^ 0x55);  // inside the stored data of a.ini
  std::string badDeflate = whole;
  // The first match is the name in b.bmp's local header, because a.ini's data holds only i's and
  // the central directory comes later; with no extra field, the data follows the five name bytes.
  const auto deflated = whole.find("b.bmp") + 5;  // the first bytes of b.bmp's deflate stream
  badDeflate[deflated] = static_cast<char>(0xFF);
  badDeflate[deflated + 1] = static_cast<char>(0xFF);
  // The end record is 22 bytes because no comment is written, so subtracting 22 drops exactly that
  // record; subtracting 40 also cuts the last 18 bytes of the central directory.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"not a zip", "<html><body>404 Not Found</body></html>"},
      {"first 30 bytes", whole.substr(0, 30)},
      {"half", whole.substr(0, whole.size() / 2)},
      {"without the end record", whole.substr(0, whole.size() - 22)},
      {"cut inside the central directory", whole.substr(0, whole.size() - 40)},
      {"without the data", whole.substr(0, 40) + whole.substr(whole.size() - 200)},
      {"a flipped byte", flipped},
      {"bad deflate data", badDeflate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    // WriteText puts the raw bytes where a built archive would go.
    test::WriteText(r.archive, c.bytes);
    const auto result = ExtractZip(r.archive, r.target);
    EXPECT_FALSE(result.Ok());
    r.ExpectNothingOutside();
  }
  Rig r;
  // Nothing is ever written at this path.
  EXPECT_EQ(ExtractZip(r.dir / "missing.zip", r.target).status, ZipStatus::CannotOpen);
}

TEST(ZipExtract, EntriesThatClashWithEachOtherFailToWrite) {
  for (const auto& entries : std::vector<std::vector<ZipEntry>>{
           {ZipEntry::File("a", "a file"), ZipEntry::File("a/b", "below a file")},
           {ZipEntry::Directory("x/"), ZipEntry::File("x", "a file over a folder")}}) {
    Rig r;
    const auto result = r.Extract(entries);
    // Each pair needs one path to be both a file and a folder, so the second entry is expected to
    // fail writing and to be the entry reported.
    EXPECT_EQ(result.status, ZipStatus::WriteFailed);
    EXPECT_EQ(result.entry, entries[1].name);
  }
}

}  // namespace
}  // namespace brio
