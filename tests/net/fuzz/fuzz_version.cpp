// A version answer: the first line read with the atoi rule agrees with a
// plain re-implementation over the same line.
#include "FuzzInput.h"

#include <cctype>
#include <climits>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brio::net::fuzz::Body body(data, size);
  std::string line;
  body.Next(line);
  const int version = brio::CAtoi(line);
  std::size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  const bool negative = i < line.size() && line[i] == '-';
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  long long value = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && value <= INT_MAX + 1LL)
    value = value * 10 + (line[i++] - '0');
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  if (version != value) std::abort();
  return 0;
}
