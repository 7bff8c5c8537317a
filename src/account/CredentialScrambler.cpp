/*
 * Scrambling builds an 18-character core: two digits for the pad length (16 minus the password
 * length), the password, then that many filler characters. It then runs 11..20 passes, each a
 * shift and then a swap, and appends the pass count as two digits. For example, "abc" gives pad 13
 * and the core "13" + "abc" + 13 filler characters. Unscrambling reads the count from the end. It
 * undoes each pass in reverse order, swap first and then shift, and uses the leading pad digits to
 * cut the password back out.
 */
#include "account/CredentialScrambler.h"

#include "platform/Cp949.h"

#include <array>
#include <cstdio>
#include <utility>

namespace brio::account {
namespace {

// The pad is at most 16, so the filler beyond that is never taken.
constexpr std::string_view kFiller = "LeIcNkBkSxBnRzTuRm";  // only the first 16 are used
constexpr std::array<int, 20> kShift = {3, 17, 8, 12, 1, 19, 6, 14, 10, 2, 16, 9, 4, 20, 7, 13, 11, 5, 18, 15};
// Indexed from 1: kSwap[0] is unused.
constexpr std::array<int, 21> kSwap = {0, 12, 4, 18, 0, 9, 15, 2, 7, 19, 11, 5, 16, 1, 13, 8, 3, 17, 6, 14, 10};
constexpr int kAlphabet = 94;  // "!" (33) to "~" (126)
constexpr int kFirstPrintable = 33;
constexpr std::size_t kCoreLength = 18;

// Works on the offset from "!" modulo 94: "~" (offset 93) shifted forward by 3 gives 96 % 94 = 2,
// which is "#". Going back, one addition of 94 is enough because every table shift is at most 20.
char ShiftOne(char c, int shift, bool forward) {
  int v = static_cast<signed char>(c) - kFirstPrintable;
  if (forward) {
    v += shift;
  } else {
    v -= shift;
    if (v < 0) v += kAlphabet;
  }
  // C remainder: a byte above 0x7F stays negative here, as it always did.
  return static_cast<char>(v % kAlphabet + kFirstPrintable);
}

// Position i always gets kShift[i], so each pass shifts a position by the same amount.
void Shift(std::string& t, bool forward) {
  // Cores are at most 18 characters; the table has 20 entries.
  for (std::size_t i = 0; i < t.size() && i < kShift.size(); ++i) t[i] = ShiftOne(t[i], kShift[i], forward);
}

void Swap(std::string& t, bool forward) {
  const std::size_t n = t.size();
  // A core of 21 or more characters, or an empty one, is left unchanged.
  if (n == 0 || n >= kSwap.size()) return;
  if (forward) {
    // Each swap is its own inverse, so the backward branch undoes a pass by running the same swaps
    // in descending order. The "% n" keeps the targets inside a shorter text.
    for (std::size_t j = 0; j < n; ++j) std::swap(t[j], t[static_cast<std::size_t>(kSwap[j + 1]) % n]);
  } else {
    for (std::size_t k = n; k-- > 0;) std::swap(t[k], t[static_cast<std::size_t>(kSwap[k + 1]) % n]);
  }
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

bool CredentialScrambler::CanRestore(std::string_view plain) {
  if (plain.size() > kMaxStoredPassword) return false;
  for (const char c : plain) {
    if (c < '!' || c > '~') return false;
  }
  return true;
}

// Example: seed 0 gives next = 2531011, which is 38 after the shift and mask, so the pass count is
// 38 % 10 + 11 = 19.
int CredentialScrambler::PassCount(std::uint32_t seed) {
  // The classic C library's generator, held here rather than in global state.
  const std::uint32_t next = seed * 214013u + 2531011u;
  const int draw = static_cast<int>((next >> 16) & 0x7FFF);
  return draw % 10 + 11;
}

std::string CredentialScrambler::ScrambleWithPasses(std::string_view plain, int passes) {
  // For a password CanRestore accepted, pad is 0..16 and the core is exactly 18 characters.
  const int pad = static_cast<int>(kMaxStoredPassword) - static_cast<int>(plain.size());
  std::string core = TwoDigits(pad);
  core += plain;
  core += kFiller.substr(0, static_cast<std::size_t>(pad));
  for (int pass = 0; pass < passes; ++pass) {
    Shift(core, true);
    Swap(core, true);
  }
  return core + TwoDigits(passes);
}

std::string CredentialScrambler::ScrambleWithSeed(std::string_view plain, std::uint32_t seed) {
  if (!CanRestore(plain)) return {};
  return ScrambleWithPasses(plain, PassCount(seed));
}

std::string CredentialScrambler::Scramble(std::string_view plain) { return ScrambleWithSeed(plain, seed_()); }

std::string CredentialScrambler::Unscramble(std::string_view scrambled) {
  // The last two characters hold the pass count, and only the first 18 form the core.
  const int passes = CAtoi(scrambled.substr(scrambled.size() >= 2 ? scrambled.size() - 2 : 0));
  std::string core(scrambled.substr(0, kCoreLength));
  for (int pass = 0; pass < passes; ++pass) {
    Swap(core, false);
    Shift(core, false);
  }
  if (core.size() < 2) return {};
  // The restored core starts with the pad length; pad 13 gives a password of 16 - 13 = 3
  // characters.
  const int pad = CAtoi(std::string_view(core).substr(0, 2));
  const int length = static_cast<int>(kMaxStoredPassword) - pad;
  if (length <= 0) return {};
  return core.substr(2, static_cast<std::size_t>(length));
}

}  // namespace brio::account
