// "%XY" escapes of addresses and form bodies.
#pragma once

#include <string>
#include <string_view>

namespace brio {

// Every "%" followed by two hexadecimal digits becomes that byte; anything
// else (a broken escape included) stays as it is. "+" is not a space here.
std::string PercentDecode(std::string_view text);

}  // namespace brio
