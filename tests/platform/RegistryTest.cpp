/*
 * Tests for the file-backed registry hives: round trips through the export text format, reading
 * files as other tools write them, string queries sized in CP949 bytes, quarantine of damaged
 * files, merging flushes, failed flushes, lifetime, and several processes saving or being killed
 * at once. Each test gets its own folder from ScratchDir. The file helpers read and write raw
 * bytes, read permission bits, and list leftover ".tmp" and ".bad-" files next to a hive file.
 * Most tests flush one RegistryHive and then open a fresh hive on the same path, so every check
 * covers both what is written and what is read back.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace brio {
namespace {

namespace fs = std::filesystem;

// A private folder under $TMPDIR (or /tmp), removed with its contents at the end.
class ScratchDir {
 public:
  // mkdtemp creates the folder with owner-only permissions. If it fails, path_ stays empty and the
  // destructor removes nothing.
  ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR is treated as unset, so the pattern never turns into a path at the
    // filesystem root.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/brio-registry-XXXXXX";
    // mkdtemp overwrites the trailing X's in the string's own buffer, so on success pattern
    // already holds the created folder's name.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    // The error_code overload keeps remove_all from throwing inside a destructor when a test has
    // left something that cannot be removed.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Copying is deleted so that two objects never remove the same folder.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  // Binary mode keeps "\r" and every other byte exactly as stored. A file that cannot be opened
  // yields an empty string.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  // Truncation lets a shorter text fully replace a longer one, which the truncation and corruption
  // tests depend on.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  // A failed stat returns 0, which matches none of the modes the tests expect, so a missing file
  // fails the check.
  if (::stat(path.c_str(), &st) != 0) return 0;
  // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so
  // 0600 compares directly.
  return st.st_mode & 07777u;
}

// Files in the folder whose names start with the prefix.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // rfind(prefix, 0) == 0 tests whether the name starts with prefix. Directory order is
    // unspecified, so callers only count the results or check that there are none.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// prefix followed by the decimal number ("v12").
std::string Numbered(std::string_view prefix, long long n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

// Each builder leaves the field its type does not use at zero or empty. ExpectValue compares only
// the field that belongs to the expected type.
RegValue Dword(std::uint32_t v) { return RegValue{RegType::Dword, v, {}}; }
RegValue Sz(std::string text) { return RegValue{RegType::Sz, 0, std::move(text)}; }
RegValue ExpandSz(std::string text) { return RegValue{RegType::ExpandSz, 0, std::move(text)}; }

void ExpectValue(const RegistryHive& hive, std::string_view key, std::string_view name,
                 const RegValue& expected) {
  // The ASSERT returns from this helper only. A missing value ends this one check, while the
  // calling test goes on to report its other cases.
  const auto got = hive.Get(key, name);
  ASSERT_TRUE(got.has_value()) << key << " / " << name;
  EXPECT_EQ(got->type, expected.type) << key << " / " << name;
  if (expected.type == RegType::Dword) {
    EXPECT_EQ(got->dword, expected.dword) << key << " / " << name;
  } else {
    EXPECT_EQ(got->text, expected.text) << key << " / " << name;
  }
}

// Ten Hangul syllables: 30 bytes in UTF-8, 20 in CP949.
const std::string kKorean10 = "가나다라마바사아자차";

// The root name must match the root written in each section of the file. A file whose sections
// name another root is treated as damaged, as in the "another hive's key" case.
constexpr const char* kMachine = "HKEY_LOCAL_MACHINE";

// ---------------------------------------------------------------------------

struct StoredValue {
  const char* key;
  const char* name;
  RegValue value;
};

// The cases cover the full dword range, quotes and backslashes that need escaping, Korean text,
// empty strings, embedded line breaks, a character outside the Basic Multilingual Plane, the
// default value (empty name) next to a value actually named "@", and names that contain format
// syntax characters.
TEST(RegistryRoundTrip, ValuesSurviveAReloadInANewHive) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  // Forty syllables (120 UTF-8 bytes) plus a path make this the one value whose hex(2) form must
  // wrap. The loop over the file's lines below checks the wrapping.
  const std::string longKorean =
      kKorean10 + kKorean10 + kKorean10 + kKorean10 + "%TEMP%\\파일.wav";
  const std::vector<StoredValue> cases = {
      {"SOFTWARE\\miniQIV", "zero", Dword(0)},
      {"SOFTWARE\\miniQIV", "posx", Dword(0xffffffffu)},
      {"SOFTWARE\\miniQIV", "mixedHex", Dword(0x00ABCdefu)},
      {"SOFTWARE\\miniQIV", "path", Sz("C:\\dir\\with \"quotes\"\\")},
      {"SOFTWARE\\miniQIV", "onlyBackslashes", Sz("\\\\")},
      {"SOFTWARE\\miniQIV", "korean", Sz(kKorean10)},
      {"SOFTWARE\\miniQIV", "empty", Sz("")},
      {"SOFTWARE\\miniQIV", "twoLines", Sz("first\r\nsecond\n")},
      {"SOFTWARE\\miniQIV", "sound", ExpandSz("%SystemRoot%\\Media\\ding.wav")},
      {"SOFTWARE\\miniQIV", "koreanSound", ExpandSz(longKorean)},
      {"SOFTWARE\\miniQIV", "emptyExpand", ExpandSz("")},
      {"SOFTWARE\\miniQIV", "beyondBmp", Sz("\xF0\x9F\x8E\xB5 note")},
      {"SOFTWARE\\miniQIV", "", Sz("default value text")},
      {"SOFTWARE\\miniQIV\\Skins", "@", Sz("a value really named @")},
      {"SOFTWARE\\miniQIV\\Skins", "", Dword(7)},
      {"SOFTWARE\\Other", "=;[odd] \"name\"", Sz("[x]=y")},
  };
  {
    // The inner scope destroys the writing hive before reread opens the file. The ExpectValue loop
    // before Flush checks the in-memory state on its own.
    RegistryHive hive(kMachine, file);
    for (const auto& c : cases) hive.Set(c.key, c.name, c.value);
    // A key with no values and no subkeys must still be written, and its parents must come into
    // being with it.
    hive.CreateKey("SOFTWARE\\Empty\\Deeper");
    for (const auto& c : cases) ExpectValue(hive, c.key, c.name, c.value);
    ASSERT_TRUE(hive.Flush());
    EXPECT_FALSE(hive.HasPendingChanges());
  }

  RegistryHive reread(kMachine, file);
  // No moved-aside path means the whole file parsed without error.
  EXPECT_FALSE(reread.MovedAside().has_value());
  for (const auto& c : cases) ExpectValue(reread, c.key, c.name, c.value);
  // Keys and names compare without regard to ASCII case.
  ExpectValue(reread, "software\\MINIQIV", "POSX", Dword(0xffffffffu));
  ExpectValue(reread, "Software\\MiniQiv\\skins", "", Dword(7));
  EXPECT_TRUE(reread.KeyExists("SOFTWARE\\Empty\\Deeper"));
  EXPECT_TRUE(reread.KeyExists("software\\empty"));
  // "SOFTWARE" was never created directly; it exists because keys below it do.
  EXPECT_TRUE(reread.KeyExists("SOFTWARE"));
  EXPECT_FALSE(reread.KeyExists("SOFTWARE\\Empty\\Deeper\\Missing"));
  // A key without a default value reports the empty name as absent, not as an empty string.
  EXPECT_FALSE(reread.Get("SOFTWARE\\Empty", "").has_value());

  // The long expandable text was written over continuation lines, none wider
  // than 80 columns.
  const std::string text = ReadBytes(file);
  // Continuation lines start with two spaces, so this loop counts them while it checks each line
  // against the 80-column limit.
  std::istringstream lines(text);
  std::string line;
  int continued = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line.rfind("  ", 0) == 0) ++continued;
  }
  EXPECT_GT(continued, 0) << text;
}

// The expected text pins down the exact output. The default value is written as @, values appear
// in the order they were first set, a parent key gets its own section without values, and a
// deleted value leaves no trace.
TEST(RegistryRoundTrip, WritesTheExportFormatPrivately) {
  ScratchDir dir;
  // Neither folder exists yet. Flush must create both, and the test expects each with mode 0700.
  const fs::path folder = dir.Path() / "config" / "brio";
  const fs::path file = folder / "HKEY_CURRENT_USER.reg";
  {
    RegistryHive hive("HKEY_CURRENT_USER", file);
    RegistryKey key(&hive, "SOFTWARE\\MiniQIV");
    key.SetDword("PosX", 0xfffffffeu);
    // A later Set under a different letter case replaces the value, but the name keeps the
    // spelling from the first Set ("PosX" in the expected text).
    hive.Set("software\\miniqiv", "posx", Dword(0xffffffffu));  // keeps the first spelling
    key.SetString("path", "C:\\dir\\with \"quotes\"");
    key.SetString("", "default");
    key.SetExpandString("sound", "%A%");
    key.SetDword("gone", 1);
    // Deleting "GONE" removes the value stored as "gone", because names compare without regard to
    // case.
    key.DeleteValue("GONE");
    hive.CreateKey("SOFTWARE\\Empty");
    ASSERT_TRUE(hive.Flush());
  }
  EXPECT_EQ(ReadBytes(file),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\SOFTWARE]\n"
            "\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\MiniQIV]\n"
            "\"PosX\"=dword:ffffffff\n"
            "\"path\"=\"C:\\\\dir\\\\with \\\"quotes\\\"\"\n"
            "@=\"default\"\n"
            "\"sound\"=hex(2):25,00,41,00,25,00,00,00\n"
            "\n"
            "[HKEY_CURRENT_USER\\SOFTWARE\\Empty]\n"
            "\n");
  EXPECT_EQ(ModeOf(file), 0600u);
  // The lock file beside the hive is expected to exist after a flush, with the same owner-only
  // mode.
  EXPECT_EQ(ModeOf(fs::path(file) += ".lock"), 0600u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder.parent_path()), 0700u);
  // A successful flush leaves no temporary file behind.
  EXPECT_TRUE(FilesStartingWith(folder, "HKEY_CURRENT_USER.reg.tmp").empty());
}

// Files as regedit and hand editing produce them.
TEST(RegistryReader, AcceptsExportVariants) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<StoredValue> expected;
  };
  // The last case writes the section X again as "x" and "a" again as "A". Both spellings name the
  // same key and value, so the sections merge and the value from later in the file (2) wins.
  const std::vector<Case> cases = {
      {"CRLF line ends, comments, blank lines",
       "Windows Registry Editor Version 5.00\r\n\r\n; a comment\r\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n\"n\"=dword:0000000a\r\n  ; indented comment\r\n"
       "\"s\"=\"x\\\\y\"\r\n",
       {{"SOFTWARE\\A", "n", Dword(10)}, {"SOFTWARE\\A", "s", Sz("x\\y")}}},
      {"byte order mark, upper-case digits and root spelling",
       "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[hkey_local_machine\\X]\n"
       "\"n\"=DWORD:FFFFFFFE\n@=\"d\"",
       {{"X", "n", Dword(0xfffffffeu)}, {"X", "", Sz("d")}}},
      {"hex(2) over continuation lines, hex(1) text",
       "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\X]\n"
       "\"e\"=hex(2):25,00,\\\n  41,00,25,\\\n    00,00,00\n\"t\"=hex(1):00,ac,00,00\n",
       {{"X", "e", ExpandSz("%A%")}, {"X", "t", Sz("가")}}},
      {"a repeated section merges, the later value wins",
       "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=dword:00000001\n"
       "[HKEY_LOCAL_MACHINE\\Y]\n[HKEY_LOCAL_MACHINE\\x]\n\"A\"=dword:00000002\n\"b\"=\"\"\n",
       {{"X", "a", Dword(2)}, {"X", "b", Sz("")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so a file from one case can never leak into the next.
    ScratchDir dir;
    const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
    WriteBytes(file, c.text);
    RegistryHive hive(kMachine, file);
    EXPECT_FALSE(hive.MovedAside().has_value());
    for (const auto& v : c.expected) ExpectValue(hive, v.key, v.name, v.value);
  }
}

// ---------------------------------------------------------------------------

TEST(RegistryKeyQuery, StringMustFitTheBufferInCp949Bytes) {
  // bufferBytes counts the CP949 encoding plus one terminator byte. Twenty ASCII characters need
  // 21. Ten syllables are 20 CP949 bytes, so they also need 21, not the 31 their UTF-8 would need.
  // "ab가" needs 2 + 2 + 1 = 5, and the empty string needs 1.
  struct Case {
    std::string text;
    RegType type;
    std::size_t bufferBytes;
    RegStatus expected;
  };
  const std::string id20 = "abcdefghij0123456789";
  const std::vector<Case> cases = {
      {id20, RegType::Sz, 21, RegStatus::Success},
      {id20, RegType::Sz, 20, RegStatus::MoreData},
      {id20 + "x", RegType::Sz, 21, RegStatus::MoreData},
      {id20 + "x", RegType::Sz, 22, RegStatus::Success},
      {kKorean10, RegType::Sz, 21, RegStatus::Success},
      {kKorean10, RegType::Sz, 20, RegStatus::MoreData},
      {kKorean10, RegType::ExpandSz, 21, RegStatus::Success},
      {kKorean10, RegType::ExpandSz, 20, RegStatus::MoreData},
      {"ab가", RegType::Sz, 5, RegStatus::Success},
      {"ab가", RegType::Sz, 4, RegStatus::MoreData},
      {"", RegType::Sz, 1, RegStatus::Success},
      {"", RegType::Sz, 0, RegStatus::MoreData},
  };
  // An in-memory hive has no file, so these tests never touch the disk.
  auto hive = RegistryHive::InMemory(kMachine);
  // The key is const, yet SetString is still called through it: it acts as a handle, and changes
  // land in the hive.
  const RegistryKey key(hive.get(), "SOFTWARE\\miniQIV");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.bufferBytes) + " bytes");
    if (c.type == RegType::Sz) {
      key.SetString("id", c.text);
    } else {
      key.SetExpandString("id", c.text);
    }
    // The sentinel shows that a MoreData answer leaves out unchanged, just like a value that is
    // missing or of the wrong type.
    std::string out = "untouched";
    EXPECT_EQ(key.QueryString("id", c.bufferBytes, out), c.expected);
    EXPECT_EQ(out, c.expected == RegStatus::Success ? c.text : "untouched");
  }
}

TEST(RegistryKeyQuery, MissingAndMistypedValues) {
  auto hive = RegistryHive::InMemory(kMachine);
  const RegistryKey root(hive.get(), "SOFTWARE");
  // CreateSubKey joins the paths with a backslash and creates the key in the hive right away.
  const RegistryKey key = root.CreateSubKey("miniQIV");
  EXPECT_EQ(key.Path(), "SOFTWARE\\miniQIV");
  EXPECT_TRUE(hive->KeyExists("SOFTWARE\\miniQIV"));
  key.SetDword("number", 42);
  key.SetString("text", "hello");

  std::uint32_t number = 99;
  std::string text = "untouched";
  EXPECT_EQ(key.QueryDword("missing", number), RegStatus::NotFound);
  EXPECT_EQ(key.QueryString("missing", 100, text), RegStatus::NotFound);
  // A value whose stored type differs from the type asked for gives WrongType, and neither output
  // argument is written.
  EXPECT_EQ(key.QueryDword("text", number), RegStatus::WrongType);
  EXPECT_EQ(key.QueryString("number", 100, text), RegStatus::WrongType);
  EXPECT_EQ(number, 99u);
  EXPECT_EQ(text, "untouched");

  // A handle to a key that does not exist answers NotFound, and querying through it does not
  // create the key.
  const RegistryKey missingKey(hive.get(), "SOFTWARE\\Nowhere");
  EXPECT_EQ(missingKey.QueryDword("number", number), RegStatus::NotFound);
  EXPECT_EQ(missingKey.QueryString("text", 100, text), RegStatus::NotFound);
  EXPECT_FALSE(hive->KeyExists("SOFTWARE\\Nowhere"));
  // A default-constructed key, bound to no hive, answers NotFound too.
  EXPECT_EQ(RegistryKey().QueryDword("number", number), RegStatus::NotFound);

  // The name is looked up without regard to case, here "NUMBER" against "number".
  EXPECT_EQ(key.QueryDword("NUMBER", number), RegStatus::Success);
  EXPECT_EQ(number, 42u);
  key.DeleteValue("Number");
  EXPECT_EQ(key.QueryDword("number", number), RegStatus::NotFound);

  // Setting a value creates its key.
  RegistryKey(hive.get(), "SOFTWARE\\New\\Deep").SetDword("n", 1);
  EXPECT_TRUE(hive->KeyExists("software\\new\\deep"));
}

// ---------------------------------------------------------------------------

const std::string kValidFile =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]\n"
    "\"posx\"=dword:0000000a\n"
    "\"skin_name_v3\"=\"aqua\"\n"
    "\"sound\"=hex(2):25,00,53,00,25,00,00,00\n"
    "\n";

// Every case is written to the same path in turn. The hive must move the file to a ".bad-" name in
// the same folder with its bytes unchanged, start empty, and then save a fresh file that reads
// back cleanly.
TEST(RegistryCorruptFile, IsMovedAsideAndTheHiveStartsEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const char* const header = "Windows Registry Editor Version 5.00\n";
  const std::string keyA = std::string(header) + "[HKEY_LOCAL_MACHINE\\A]\n";
  // The two truncation cases cut inside the quoted "aqua" (leaving the quote open) and after five
  // of the dword's eight digits. "unknown escape" uses a backslash that is not followed by one of
  // the accepted escapes.
  const std::vector<Case> cases = {
      {"binary garbage", std::string("\x7f" "ELF\x02\x01\x00\xff\xfe garbage", 17)},
      {"empty file", ""},
      {"header missing", kValidFile.substr(kValidFile.find('['))},
      {"another header", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]\n"},
      {"truncated inside a value line", kValidFile.substr(0, kValidFile.find("aqua") + 2)},
      {"truncated dword", kValidFile.substr(0, kValidFile.find("0000000a") + 5)},
      {"truncated continuation", keyA + "\"s\"=hex(2):25,00,\\\n"},
      {"value before any key", std::string(header) + "\"posx\"=dword:00000001\n"},
      {"bad hex digit", keyA + "\"s\"=hex(2):2g,00,00,00\n"},
      {"odd hex byte count", keyA + "\"s\"=hex(2):41,00,00\n"},
      {"hex without any bytes", keyA + "\"s\"=hex(2):\n"},
      {"hex text without terminator", keyA + "\"s\"=hex(2):41,00\n"},
      {"bytes that are not UTF-8", keyA + "\"s\"=\"\xc7\xd1\xb1\xdb\"\n"},
      {"unknown escape", keyA + "\"s\"=\"C:\\dir\"\n"},
      {"unknown value type", keyA + "\"s\"=hex:01,02\n"},
      {"another hive's key", std::string(header) + "[HKEY_CURRENT_USER\\A]\n"},
      {"text after the value", keyA + "\"s\"=\"a\" x\n"},
  };

  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  // Every moved-aside copy is kept here so that the end of the test can prove no later move
  // overwrote an earlier one, which needs a distinct name for each move.
  std::vector<std::pair<fs::path, std::string>> movedFiles;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file, c.bytes);
    {
      // The inner scope ends this hive's life before fresh reads the file it flushed.
      RegistryHive hive(kMachine, file);
      ASSERT_TRUE(hive.MovedAside().has_value());
      const fs::path moved = *hive.MovedAside();
      EXPECT_EQ(moved.parent_path(), dir.Path());
      EXPECT_EQ(moved.filename().string().rfind("HKEY_LOCAL_MACHINE.reg.bad-", 0), 0u) << moved;
      EXPECT_EQ(ReadBytes(moved), c.bytes);
      EXPECT_FALSE(fs::exists(file));
      movedFiles.emplace_back(moved, c.bytes);

      EXPECT_FALSE(hive.KeyExists("SOFTWARE\\miniQIV"));
      EXPECT_FALSE(hive.KeyExists("A"));
      hive.Set("SOFTWARE\\miniQIV", "posx", Dword(5));
      ASSERT_TRUE(hive.Flush());
    }
    RegistryHive fresh(kMachine, file);
    EXPECT_FALSE(fresh.MovedAside().has_value());
    ExpectValue(fresh, "SOFTWARE\\miniQIV", "posx", Dword(5));
    // Nothing is salvaged from a damaged file, not even values that would have parsed.
    EXPECT_FALSE(fresh.Get("SOFTWARE\\miniQIV", "skin_name_v3").has_value());
  }
  // No moved-aside file replaced an earlier one.
  EXPECT_EQ(FilesStartingWith(dir.Path(), "HKEY_LOCAL_MACHINE.reg.bad-").size(), cases.size());
  for (const auto& [path, bytes] : movedFiles) EXPECT_EQ(ReadBytes(path), bytes) << path;
}

TEST(RegistryCorruptFile, FoundAtFlushIsMovedAsideBeforeWriting) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  WriteBytes(file, kValidFile);
  RegistryHive hive(kMachine, file);
  ASSERT_FALSE(hive.MovedAside().has_value());
  ExpectValue(hive, "SOFTWARE\\miniQIV", "skin_name_v3", Sz("aqua"));

  const std::string garbage =
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:1";
  // The file now ends in the middle of a dword with no final newline. Flush reads the file again
  // before merging, finds the damage, moves it aside, and writes only the pending change.
  WriteBytes(file, garbage);  // spoilt behind the hive's back
  hive.Set("SOFTWARE\\miniQIV", "posx", Dword(11));
  ASSERT_TRUE(hive.Flush());
  ASSERT_TRUE(hive.MovedAside().has_value());
  EXPECT_EQ(ReadBytes(*hive.MovedAside()), garbage);
  // Only this process's own change survives; what it had read before is gone
  // from the disk and from memory alike.
  EXPECT_FALSE(hive.Get("SOFTWARE\\miniQIV", "skin_name_v3").has_value());
  RegistryHive fresh(kMachine, file);
  EXPECT_FALSE(fresh.MovedAside().has_value());
  ExpectValue(fresh, "SOFTWARE\\miniQIV", "posx", Dword(11));
  EXPECT_FALSE(fresh.Get("SOFTWARE\\miniQIV", "skin_name_v3").has_value());
}

// A save replaces the file as a whole: a reader that opened it before the
// save goes on reading the complete earlier text.
TEST(RegistryFlush, ReplacesTheFileRatherThanOverwritingIt) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  WriteBytes(file, kValidFile);
  // The stream is opened before the save. It can go on reading the earlier text only if the save
  // puts a new file in place instead of writing into the existing one.
  std::ifstream earlierReader(file, std::ios::binary);
  ASSERT_TRUE(earlierReader.is_open());

  RegistryHive hive(kMachine, file);
  // A 5000-byte value makes the new text far longer than the earlier one, so writing into the
  // existing file would clearly show up in the earlier reader's bytes.
  hive.Set("SOFTWARE\\miniQIV", "skin_name_v3", Sz(std::string(5000, 'x')));
  ASSERT_TRUE(hive.Flush());

  std::ostringstream earlierText;
  earlierText << earlierReader.rdbuf();
  EXPECT_EQ(earlierText.str(), kValidFile);
  EXPECT_NE(ReadBytes(file), kValidFile);
  EXPECT_EQ(ModeOf(file), 0600u);
}

// Whatever the reader accepts, the writer writes back in a form that reads
// the same: a second pass writes the identical text.
void ExpectStableRoundTrip(const fs::path& file) {
  // The marker is set in both passes so that each pass has a pending change to write. The two
  // outputs can then differ only if the writer's output changes when its own output is read back.
  std::string first;
  {
    RegistryHive hive(kMachine, file);
    // A file the reader rejected has already been moved aside, so there is nothing to round-trip.
    if (hive.MovedAside()) return;
    hive.Set("Marker", "m", Dword(1));
    ASSERT_TRUE(hive.Flush());
    first = ReadBytes(file);
  }
  RegistryHive again(kMachine, file);
  ASSERT_FALSE(again.MovedAside().has_value()) << first;
  again.Set("Marker", "m", Dword(1));
  ASSERT_TRUE(again.Flush());
  EXPECT_EQ(ReadBytes(file), first);
}

void RemoveMovedAside(const fs::path& dir) {
  // Moved-aside copies are removed so that they do not pile up over hundreds of rounds.
  for (const auto& p : FilesStartingWith(dir, "HKEY_LOCAL_MACHINE.reg.bad-")) fs::remove(p);
}

TEST(RegistryCorruptFile, TruncationsAndRandomDamageNeverBreakTheHive) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  std::string valid;
  {
    RegistryHive hive(kMachine, file);
    hive.Set("SOFTWARE\\miniQIV", "posx", Dword(0xffffffffu));
    hive.Set("SOFTWARE\\miniQIV", "path", Sz("C:\\a \"b\""));
    hive.Set("SOFTWARE\\miniQIV", "", Sz(kKorean10));
    hive.Set("SOFTWARE\\miniQIV", "sound", ExpandSz(kKorean10 + kKorean10 + "%WINDIR%\\x.wav"));
    hive.CreateKey("SOFTWARE\\Empty");
    ASSERT_TRUE(hive.Flush());
    valid = ReadBytes(file);
  }

  // Every prefix: one that ends inside a line is damage the reader notices;
  // one that ends at a line's end may be a whole file.
  for (std::size_t length = 0; length < valid.size(); ++length) {
    SCOPED_TRACE(Numbered("truncated to ", length));
    const std::string cut = valid.substr(0, length);
    WriteBytes(file, cut);
    // A cut counts as mid-line only if it falls strictly inside a line's text. For "A\nB\n",
    // length 3 gives "A\nB": valid[3] is '\n', so only the newline is missing and this is not
    // mid-line. Length 2 gives "A\n", which ends right after a newline. Length 0 is excluded.
    const bool midLine = length > 0 && valid[length - 1] != '\n' && valid[length] != '\n';
    {
      RegistryHive hive(kMachine, file);
      if (midLine) {
        // Only mid-line cuts must be rejected. A cut at a line's end may read as a whole file or
        // be rejected, and either way the round trip below must hold.
        EXPECT_TRUE(hive.MovedAside().has_value()) << cut;
      }
    }
    RemoveMovedAside(dir.Path());
    // The file is gone if it was moved aside, and then nothing is left to check.
    if (fs::exists(file)) ExpectStableRoundTrip(file);
    RemoveMovedAside(dir.Path());
  }

  // A fixed seed makes every damaged file the same on each run, so a failure can be reproduced.
  std::mt19937 random(20240601u);
  const auto pick = [&random](std::size_t n) {
    // pick(n) returns a value in 0..n-1, so n must never be 0.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // The alphabet mixes the format's syntax characters, fragments of its keywords, and non-ASCII
  // bytes, so random edits often still look like plausible syntax.
  const std::string alphabet = "\\\",=[]@:;\r\n 0aFhex(2)dword\xc3\xa9\xff";
  int accepted = 0;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = valid;
    const int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = pick(bytes.size());
      // The four edits are: replace a byte with one from the alphabet, insert one, erase 1 to 4
      // bytes (erase stops at the end of the text), or replace a byte with any of the 256 values.
      switch (pick(4)) {
        case 0:
          bytes[at] = alphabet[pick(alphabet.size())];
          break;
        case 1:
          bytes.insert(at, 1, alphabet[pick(alphabet.size())]);
          break;
        case 2:
          bytes.erase(at, 1 + pick(4));
          break;
        default:
          bytes[at] = static_cast<char>(pick(256));
          break;
      }
      // An empty text would make the next pick(bytes.size()) draw from an empty range.
      if (bytes.empty()) bytes.push_back('x');
    }
    WriteBytes(file, bytes);
    {
      RegistryHive hive(kMachine, file);
      if (!hive.MovedAside()) ++accepted;
    }
    RemoveMovedAside(dir.Path());
    if (fs::exists(file)) ExpectStableRoundTrip(file);
    RemoveMovedAside(dir.Path());
  }
  // Both outcomes occurred, so both paths were exercised.
  EXPECT_GT(accepted, 0);
  // With 300 rounds, at least one must have been accepted and at least one rejected, or one of the
  // two paths went untested.
  EXPECT_LT(accepted, 300);
}

// ---------------------------------------------------------------------------

TEST(RegistryMerge, FlushWritesOnlyThisProcessesChanges) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  {
    RegistryHive seed(kMachine, file);
    seed.Set("S", "shared", Dword(1));
    seed.Set("S", "gone", Dword(1));
    seed.Set("S", "kept", Sz("seed"));
    ASSERT_TRUE(seed.Flush());
  }
  // a and b both load the seeded file. Each of them then changes it behind the other's back.
  RegistryHive a(kMachine, file);
  RegistryHive b(kMachine, file);

  b.Set("S", "shared", Dword(2));
  ASSERT_TRUE(b.Flush());

  a.Set("S", "own", Dword(7));
  a.Delete("S", "GONE");
  a.CreateKey("S\\Empty");
  // a's flush merges its own changes onto the file as it is now. It deletes "gone" (matched
  // without regard to case) and does not write back its stale shared=1 over b's value.
  ASSERT_TRUE(a.Flush());
  // a's stale copy of "shared" was not written back; b's value is now seen by a.
  ExpectValue(a, "S", "shared", Dword(2));
  EXPECT_FALSE(a.HasPendingChanges());

  EXPECT_FALSE(b.Get("S", "own").has_value());
  b.Set("S", "shared", Dword(3));
  // Reload reads the file again but keeps b's unflushed shared=3 on top of what it reads.
  b.Reload();
  ExpectValue(b, "S", "own", Dword(7));
  ExpectValue(b, "S", "shared", Dword(3));  // the pending change stays on top
  EXPECT_FALSE(b.Get("S", "gone").has_value());
  EXPECT_TRUE(b.KeyExists("S\\Empty"));
  EXPECT_TRUE(b.HasPendingChanges());
  ASSERT_TRUE(b.Flush());

  RegistryHive fresh(kMachine, file);
  ExpectValue(fresh, "S", "shared", Dword(3));
  ExpectValue(fresh, "S", "own", Dword(7));
  ExpectValue(fresh, "S", "kept", Sz("seed"));
  EXPECT_FALSE(fresh.Get("S", "gone").has_value());
  EXPECT_TRUE(fresh.KeyExists("S\\Empty"));
}

TEST(RegistryFlush, FailureKeepsTheChangesForTheNextFlush) {
  ScratchDir dir;
  // A plain file stands where a folder must be created, so the first flush cannot create the
  // hive's folder.
  const fs::path blocker = dir.Path() / "blocker";
  WriteBytes(blocker, "a file where the folder should be");
  const fs::path file = blocker / "brio" / "HKEY_LOCAL_MACHINE.reg";
  {
    RegistryHive hive(kMachine, file);
    hive.Set("S", "n", Dword(4));
    EXPECT_FALSE(hive.Flush());
    EXPECT_TRUE(hive.HasPendingChanges());
    ExpectValue(hive, "S", "n", Dword(4));

    // Once the blocker is gone, the same pending change flushes without being set again.
    fs::remove(blocker);
    ASSERT_TRUE(hive.Flush());
    EXPECT_FALSE(hive.HasPendingChanges());
  }
  ExpectValue(RegistryHive(kMachine, file), "S", "n", Dword(4));

  // A hive file that cannot be read is neither replaced nor moved aside.
  const fs::path unreadable = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  // The hive path is a folder, so it cannot be read as a file. That is a read failure, not damage,
  // so the hive must neither move it aside nor leave a temporary file behind.
  fs::create_directory(unreadable);
  RegistryHive hive(kMachine, unreadable);
  hive.Set("S", "n", Dword(5));
  EXPECT_FALSE(hive.Flush());
  EXPECT_TRUE(hive.HasPendingChanges());
  EXPECT_FALSE(hive.MovedAside().has_value());
  EXPECT_TRUE(fs::is_directory(unreadable));
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "HKEY_LOCAL_MACHINE.reg.tmp").empty());
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "HKEY_LOCAL_MACHINE.reg.bad").empty());
  fs::remove(unreadable);  // lets the destructor's flush succeed
}

TEST(RegistryLifetime, DestructorFlushesAndInMemoryHivesTouchNoDisk) {
  ScratchDir dir;
  {
    // The Registry places each hive's file in the given folder, named after the hive's root.
    Registry registry(dir.Path());
    EXPECT_EQ(registry.LocalMachine().RootName(), "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(registry.CurrentUser().File(), dir.Path() / "HKEY_CURRENT_USER.reg");
    registry.LocalMachine().Set("SOFTWARE\\miniQIV", "a", Dword(1));
    registry.CurrentUser().Set("SOFTWARE\\miniQIV", "b", Sz("two"));
    // Not flushed: the hives write on destruction.
  }
  {
    Registry registry(dir.Path());
    ExpectValue(registry.LocalMachine(), "SOFTWARE\\miniQIV", "a", Dword(1));
    ExpectValue(registry.CurrentUser(), "SOFTWARE\\miniQIV", "b", Sz("two"));
    // The two hives are separate: a value set in one is not visible in the other.
    EXPECT_FALSE(registry.CurrentUser().Get("SOFTWARE\\miniQIV", "a").has_value());
    registry.CurrentUser().Set("SOFTWARE\\miniQIV", "c", Dword(3));
    EXPECT_TRUE(registry.FlushAll());
    EXPECT_FALSE(registry.CurrentUser().HasPendingChanges());
  }
  EXPECT_EQ(ModeOf(dir.Path() / "HKEY_LOCAL_MACHINE.reg"), 0600u);
  EXPECT_EQ(ModeOf(dir.Path() / "HKEY_CURRENT_USER.reg"), 0600u);

  // A default Registry keeps its hives in memory. FlushAll succeeds and clears the pending state
  // without writing anything, and Reload keeps the values because there is no file to read them
  // from.
  Registry memory;
  EXPECT_TRUE(memory.LocalMachine().File().empty());
  memory.LocalMachine().Set("K", "v", Dword(1));
  EXPECT_TRUE(memory.LocalMachine().HasPendingChanges());
  EXPECT_TRUE(memory.FlushAll());
  EXPECT_FALSE(memory.LocalMachine().HasPendingChanges());
  ExpectValue(memory.LocalMachine(), "K", "v", Dword(1));
  memory.LocalMachine().Reload();
  ExpectValue(memory.LocalMachine(), "K", "v", Dword(1));
}

// ---------------------------------------------------------------------------
// Several processes

// A pipe end that closes itself.
class PipeEnd {
 public:
  explicit PipeEnd(int fd = -1) : fd_(fd) {}
  ~PipeEnd() { Close(); }
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  int Get() const { return fd_; }
  // Close sets the descriptor to -1, so calling it again or destroying the object afterwards never
  // closes the same descriptor twice.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Waits for a child and reports how it ended: its exit code, or -signal.
int WaitFor(pid_t pid) {
  int status = 0;
  // waitpid is retried when a signal interrupts it. Any other failure gives -1000.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1000;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  // A status that is neither an exit nor a death by signal also gives -1000, which equals no exit
  // code (0 to 255) and no negated signal number.
  return -1000;
}

TEST(RegistryProcesses, ConcurrentFlushesLoseNothing) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  {
    RegistryHive seed(kMachine, file);
    seed.Set("S", "untouched", Sz("seed"));
    ASSERT_TRUE(seed.Flush());
  }
  constexpr int kFlushes = 200;
  int fds[2];
  // The pipe works as a starting gate. Each child blocks in read until the parent closes its write
  // end, and then read returns end-of-file in both children at once.
  ASSERT_EQ(::pipe(fds), 0);
  PipeEnd readEnd(fds[0]);
  PipeEnd writeEnd(fds[1]);

  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child must close its inherited write end. Otherwise the pipe keeps a writer and the
      // read below never sees end-of-file.
      writeEnd.Close();
      char c;
      while (::read(readEnd.Get(), &c, 1) < 0 && errno == EINTR) {
      }  // both start together when the parent closes the pipe
      int code = 0;
      {
        const std::string me = Numbered("child", child);
        const std::string subKey = std::string("S\\").append(me);
        RegistryHive hive(kMachine, file);
        for (int i = 0; i < kFlushes; ++i) {
          hive.Set("S", me + "_counter", Dword(static_cast<std::uint32_t>(i)));
          hive.Set("S", me + "_text", Sz(Numbered(me + " at ", i)));
          // Every round adds a new name under the child's own key. All 200 survive only if each
          // flush merged with the other child's saves instead of overwriting them.
          hive.Set(subKey, Numbered("n", i), Dword(static_cast<std::uint32_t>(i)));
          if (!hive.Flush()) {
            code = 1;
            break;
          }
        }
      }
      ::_exit(code);
    }
    children.push_back(pid);
  }
  writeEnd.Close();
  for (const pid_t pid : children) EXPECT_EQ(WaitFor(pid), 0);

  RegistryHive hive(kMachine, file);
  ASSERT_FALSE(hive.MovedAside().has_value());
  ExpectValue(hive, "S", "untouched", Sz("seed"));
  for (int child = 0; child < 2; ++child) {
    const std::string me = Numbered("child", child);
    const std::string subKey = std::string("S\\").append(me);
    // The counter's last value is kFlushes - 1, that is 199.
    ExpectValue(hive, "S", me + "_counter", Dword(kFlushes - 1));
    ExpectValue(hive, "S", me + "_text", Sz(Numbered(me + " at ", kFlushes - 1)));
    for (int i = 0; i < kFlushes; ++i) {
      ExpectValue(hive, subKey, Numbered("n", i), Dword(static_cast<std::uint32_t>(i)));
    }
  }
}

TEST(RegistryProcesses, KillDuringSaveLeavesOneWholeGeneration) {
  ScratchDir dir;
  const fs::path file = dir.Path() / "HKEY_LOCAL_MACHINE.reg";
  const fs::path snapshotDir = dir.Path() / "snapshot";
  fs::create_directory(snapshotDir);
  const fs::path snapshot = snapshotDir / "HKEY_LOCAL_MACHINE.reg";
  constexpr int kValues = 2000;
  // The padding makes each value long and the file large, so that a save takes long enough for
  // kills and snapshots to land in the middle of one.
  const std::string padding(60, 'p');
  const auto textOf = [&padding](std::uint32_t generation, int i) {
    return Numbered(Numbered("gen", generation) + " value ", i) + " " + padding;
  };
  const auto writeGeneration = [&](RegistryHive& hive, std::uint32_t generation) {
    hive.Set("S", "generation", Dword(generation));
    for (int i = 0; i < kValues; ++i) hive.Set("S", Numbered("v", i), Sz(textOf(generation, i)));
    return hive.Flush();
  };
  // The hive read back is whole and of one generation; returns that generation.
  const auto checkWhole = [&](const fs::path& path, const std::string& when) -> std::uint32_t {
    RegistryHive hive(kMachine, path);
    EXPECT_FALSE(hive.MovedAside().has_value()) << when;
    const auto generation = hive.Get("S", "generation");
    EXPECT_TRUE(generation.has_value()) << when;
    if (!generation) return 0;
    int consistent = 0;
    for (int i = 0; i < kValues; ++i) {
      const auto value = hive.Get("S", Numbered("v", i));
      if (value && value->text == textOf(generation->dword, i)) ++consistent;
    }
    EXPECT_EQ(consistent, kValues) << when << ", generation " << generation->dword;
    return generation->dword;
  };
  {
    RegistryHive hive(kMachine, file);
    ASSERT_TRUE(writeGeneration(hive, 0));
  }

  std::mt19937 random(7u);
  std::uint32_t lastSeen = 0;
  for (int round = 0; round < 20; ++round) {
    const std::string when = Numbered("round ", round);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    PipeEnd readEnd(fds[0]);
    PipeEnd writeEnd(fds[1]);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Saves one generation after another, reporting each, until killed
      // (or a safety limit).
      readEnd.Close();
      RegistryHive hive(kMachine, file);
      std::uint32_t generation = 0;
      // Starting from the generation already in the file keeps generation numbers rising across
      // rounds, which the check against lastSeen relies on.
      if (const auto seen = hive.Get("S", "generation")) generation = seen->dword;
      const auto start = std::chrono::steady_clock::now();
      // The time limit ends a child that is never killed, for example when the parent has stopped
      // early.
      while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        if (!writeGeneration(hive, ++generation)) ::_exit(1);
        const char saved = 's';
        // One byte is reported per completed save. If the write fails, the child exits with code
        // 2.
        if (::write(writeEnd.Get(), &saved, 1) != 1) ::_exit(2);
      }
      ::_exit(0);
    }
    writeEnd.Close();
    // The kill comes at a random moment after the child's first save.
    char saved = 0;
    ssize_t got = 0;
    // This blocks until the child's first save. A result of 0 (end-of-file) means the child exited
    // without saving, so it is killed before the assertion ends the test.
    while ((got = ::read(readEnd.Get(), &saved, 1)) < 0 && errno == EINTR) {
    }
    if (got != 1) ::kill(pid, SIGKILL);
    ASSERT_EQ(got, 1) << when << ": the child saved nothing";
    // Until then, copies of the file's bytes, taken without the lock as a
    // reader that starts at any moment sees them, are whole too.
    const auto pause = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 60)(random));
    const auto killAt = std::chrono::steady_clock::now() + pause;
    do {
      // The copy goes into its own folder, so the hive opened on it never shares a directory, lock
      // or moved-aside name with the live file.
      WriteBytes(snapshot, ReadBytes(file));
      checkWhole(snapshot, when + ", snapshot");
    } while (!HasFailure() && std::chrono::steady_clock::now() < killAt);
    ::kill(pid, SIGKILL);
    // The child must have died from the kill. An exit code would mean a failed save (1), a lost
    // pipe (2), or the time limit (0).
    ASSERT_EQ(WaitFor(pid), -SIGKILL) << when;
    ASSERT_FALSE(HasFailure());

    const std::uint32_t generation = checkWhole(file, when + ", after the kill");
    ASSERT_FALSE(HasFailure());
    // The generation on disk never goes back: a killed save leaves either the last complete
    // generation or a newer one.
    EXPECT_GE(generation, lastSeen) << when;
    lastSeen = generation;
  }

  // Whatever a killed save left behind, the next save works and is clean. A
  // save killed while writing leaves a temporary file such as this one (of a
  // process id above the kernel's limit, so of no living process).
  const fs::path stale = fs::path(file) += ".tmp.4194305";
  WriteBytes(stale, "half a sa");
  RegistryHive hive(kMachine, file);
  hive.Set("S", "after", Dword(1));
  ASSERT_TRUE(hive.Flush());
  // The stale temporary file must be gone after this save as well, along with anything the save
  // created itself.
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "HKEY_LOCAL_MACHINE.reg.tmp").empty());
  EXPECT_TRUE(FilesStartingWith(dir.Path(), "HKEY_LOCAL_MACHINE.reg.bad").empty());
  ExpectValue(RegistryHive(kMachine, file), "S", "after", Dword(1));
}

}  // namespace
}  // namespace brio
