// The scrambler of the stored password: a reversible transform of the
// player's own that keeps casual readers of the registry from seeing the
// password. It is not encryption.
//
// The scrambled form is 20 characters: an 18-character core and two digits
// giving the number of passes (11..20). Only passwords of at most 16
// printable ASCII characters ("!".."~") come back unchanged; CanRestore()
// tells them apart, and Scramble() refuses the others with an empty text
// rather than store a value that would unscramble to something else.
#pragma once

#include "app/Settings.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace brio::account {

inline constexpr std::size_t kMaxStoredPassword = 16;

class CredentialScrambler final : public brio::CredentialScrambler {
 public:
  // The seed of the pass count: the current time in seconds.
  using SeedSource = std::function<std::uint32_t()>;
  explicit CredentialScrambler(SeedSource seed = [] { return static_cast<std::uint32_t>(std::time(nullptr)); })
      : seed_(std::move(seed)) {}

  // Empty for a password CanRestore() refuses.
  std::string Scramble(std::string_view plain) override;
  std::string Unscramble(std::string_view scrambled) override;

  // The scrambled form with the pass count drawn from this seed.
  static std::string ScrambleWithSeed(std::string_view plain, std::uint32_t seed);
  // The scrambled form after exactly `passes` passes (any count >= 0).
  static std::string ScrambleWithPasses(std::string_view plain, int passes);
  // The first draw of the C library's generator after seeding with `seed`,
  // mod 10, plus 11.
  static int PassCount(std::uint32_t seed);
  // Up to 16 characters, each printable ASCII.
  static bool CanRestore(std::string_view plain);

 private:
  SeedSource seed_;
};

}  // namespace brio::account
