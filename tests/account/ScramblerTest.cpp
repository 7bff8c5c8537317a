/*
 * Tests the form encoding of login fields and the credential scrambler that keeps the
 * automatic-login password in the registry. FormEncode turns UTF-8 text into CP949 bytes and
 * percent-escapes a fixed set of bytes, while FormEncodeBytes escapes bytes as given. The
 * scrambler tests pin known outputs for given pass counts, round-trip every printable text up to
 * 16 characters, and take the pass count from a seed function passed to the constructor. They also
 * check that texts it cannot restore are refused and that odd stored values give short results.
 * The last test goes through SettingsStore on an in-memory registry hive.
 */
#include "account/CredentialScrambler.h"
#include "account/FormEncode.h"

#include "app/Settings.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace brio::account {
namespace {

using Scrambler = CredentialScrambler;

// '+' stays as it is, a space becomes %20, and control bytes and 0x7F are escaped; the table also
// fixes which punctuation is escaped and which is not.
TEST(FormEncodeTest, EscapesExactlyTheListedBytes) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"p&w", "p%26w"},
      {"a=b", "a%3Db"},
      {"a+b", "a+b"},
      {"a b", "a%20b"},
      {"me@site", "me%40site"},
      {"{}[]|\\^~`#;/?%", "%7B%7D%5B%5D%7C%5C%5E%7E%60%23%3B%2F%3F%25"},
      {"AZaz09-_.!*'(),:$<>\"", "AZaz09-_.!*'(),:$<>\""},
      {std::string("\x00\x01\x1F\x7F", 4), "%00%01%1F%7F"},
      {"브리오", "%BA%EA%B8%AE%BF%C0"},  // Hangul as its CP949 bytes
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormEncode(c.in), c.out) << c.in;
}

// Takes raw bytes with no CP949 conversion and escapes each byte above 0x7F.
TEST(FormEncodeTest, BytesAboveAsciiAreEscapedWithUpperCaseHex) {
  EXPECT_EQ(FormEncodeBytes("\x80\xAB\xFF"), "%80%AB%FF");
}

// One pass and several, worked by hand from the tables: catches a wrong table
// entry or step order, which a round trip alone would not notice.
TEST(ScramblerTest, KnownScrambledForms) {
  // Each scrambled form is 20 characters and ends with the pass count as two digits, from "00" to
  // "20". The default scrambler restores every row, so Unscramble reads the pass count from those
  // digits.
  const struct {
    std::string plain;
    int passes;
    std::string scrambled;
  } cases[] = {
      {"", 0, "16LeIcNkBkSxBnRzTu00"},
      {"", 1, "q4TvmcGyY#)_L$JTzF01"},
      {"", 11, "$'KL=q'IHai).0WU(:11"},
      {"listener", 1, "u3k)t\\I|UnxMowttpM01"},
      {"brio1234", 13, "HLJo;t1,3-_FUMZBW}13"},
      {"~!Zz09", 20, "I{GX9[O7zo\\n}%nS`t20"},
      {"abcdefghijklmnop", 17, "n3kwnyA:xw{~uHhiys17"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scrambler::ScrambleWithPasses(c.plain, c.passes), c.scrambled) << c.plain << " " << c.passes;
    Scrambler scrambler;
    EXPECT_EQ(scrambler.Unscramble(c.scrambled), c.plain) << c.scrambled;
  }
}

TEST(ScramblerTest, EveryLengthUpTo16RoundTripsForEveryPassCount) {
  // The fixed seed 7 makes the inputs repeat from run to run. The range '!' to '~' leaves out the
  // space, which the scrambler refuses.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> printable('!', '~');
  Scrambler scrambler;
  for (std::size_t length = 0; length <= 16; ++length) {
    for (int passes = 11; passes <= 20; ++passes) {
      std::string plain;
      for (std::size_t i = 0; i < length; ++i) plain += static_cast<char>(printable(random));
      const std::string scrambled = Scrambler::ScrambleWithPasses(plain, passes);
      ASSERT_EQ(scrambled.size(), 20u) << plain;
      EXPECT_EQ(scrambler.Unscramble(scrambled), plain) << plain << " " << passes;
    }
  }
  // Both ends of the alphabet in every position.
  for (const std::string& plain : {std::string(16, '!'), std::string(16, '~'), std::string("!~!~!~!~!~!~!~!~")})
    EXPECT_EQ(scrambler.Unscramble(Scrambler::ScrambleWithPasses(plain, 20)), plain);
}

// Over 200 consecutive seeds, PassCount stays within 11 to 20 and hits every value at least once.
// Characters 18 onward of the output parse as that pass count.
TEST(ScramblerTest, PassCountComesFromTheSeedAndEndsTheText) {
  // Indexed by the pass count itself, so it holds 21 entries to make index 20 valid.
  int seen[21] = {};
  for (std::uint32_t seed = 1700000000; seed < 1700000200; ++seed) {
    const int passes = Scrambler::PassCount(seed);
    ASSERT_GE(passes, 11);
    ASSERT_LE(passes, 20);
    ++seen[passes];
    Scrambler scrambler([seed] { return seed; });
    const std::string scrambled = scrambler.Scramble("brio1234");
    EXPECT_EQ(std::stoi(scrambled.substr(18)), passes);
  }
  for (int passes = 11; passes <= 20; ++passes) EXPECT_GT(seen[passes], 0) << passes;
}

// The loop steps forward until two neighbouring seeds give different pass counts, so the two
// outputs must differ. Each scrambler restores the other's output, which shows that Unscramble
// does not depend on its own seed.
TEST(ScramblerTest, ScramblesFromDifferentSecondsDifferAndBothRestore) {
  // Two consecutive seconds with different pass counts.
  std::uint32_t first = 1765550000;
  while (Scrambler::PassCount(first) == Scrambler::PassCount(first + 1)) ++first;
  Scrambler early([first] { return first; });
  Scrambler late([first] { return first + 1; });
  const std::string a = early.Scramble("listener!1");
  const std::string b = late.Scramble("listener!1");
  EXPECT_NE(a, b);
  EXPECT_EQ(early.Unscramble(b), "listener!1");
  EXPECT_EQ(late.Unscramble(a), "listener!1");
}

// CanRestore accepts at most 16 characters, each from '!' to '~'. For any other text, Scramble
// returns an empty string in place of a scrambled form.
TEST(ScramblerTest, PasswordsItCannotRestoreAreRefused) {
  const struct {
    std::string plain;
    bool restorable;
  } cases[] = {
      {"", true},
      {"abcdefghijklmnop", true},
      {"abcdefghijklmnopq", false},  // 17 characters
      {"pass word", false},          // a space
      {"비밀", false},               // bytes above 0x7F
      {"tab\there", false},
      {std::string("a\x7F", 2), false},
  };
  Scrambler scrambler;
  for (const auto& c : cases) {
    EXPECT_EQ(Scrambler::CanRestore(c.plain), c.restorable) << c.plain;
    const std::string scrambled = scrambler.Scramble(c.plain);
    if (c.restorable) {
      EXPECT_EQ(scrambler.Unscramble(scrambled), c.plain);
    } else {
      EXPECT_EQ(scrambled, "") << c.plain;
    }
  }
}

// Stored values that no scramble made: an empty value is the empty password,
// anything else gives some text of at most 16 characters and never reads
// outside the value.
TEST(ScramblerTest, OddStoredValuesGiveShortTexts) {
  Scrambler scrambler;
  EXPECT_EQ(scrambler.Unscramble(""), "");
  for (const std::string& value :
       {std::string("7"), std::string("99"), std::string("-5"), std::string("ab"), std::string("0000000000000000000099"),
        std::string(20, '\xFF'), std::string("-9xxxxxxxxxxxxxxxx20"), std::string("x19")}) {
    // Only the length bound is checked; the text produced is not.
    EXPECT_LE(scrambler.Unscramble(value).size(), 16u) << value;
  }
}

// With option2 at 1, the stored value is 20 characters and does not hold the password in plain,
// yet Load restores it. Storing with option2 at 0 makes the next Load return an empty password.
TEST(ScramblerTest, SettingsStoreKeepsTheScrambledPasswordOnlyWithAutoLogin) {
  auto hive = RegistryHive::InMemory("HKEY_LOCAL_MACHINE");
  const RegistryKey key(hive.get(), std::string(kSettingsKeyPath));
  Scrambler scrambler;
  SettingsStore store(key, scrambler);

  Settings s = store.Load(false);
  s.id = "listener";
  s.passwd = "brio1234";
  s.option2 = 1;
  store.Store(s, false);
  std::string raw;
  ASSERT_EQ(key.QueryString(setting::kPasswd, kCredentialBuffer, raw), RegStatus::Success);
  EXPECT_EQ(raw.size(), 20u);
  EXPECT_EQ(raw.find("brio1234"), std::string::npos);
  EXPECT_EQ(store.Load(false).passwd, "brio1234");

  s.option2 = 0;
  store.Store(s, false);
  EXPECT_EQ(store.Load(false).passwd, "");
}

}  // namespace
}  // namespace brio::account
