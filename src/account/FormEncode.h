// The login form's field encoding: the text goes out as its CP949 bytes, and
// every byte a form field cannot carry as it is becomes "%" and two upper-case
// hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace brio::account {

// Encodes bytes as they are: controls (0x00..0x1F), 0x7F, every byte of 0x80
// or above, the space and { } [ ] | \ ^ ~ ` # ; / ? = % & @ are escaped;
// everything else, "+" included, is copied.
std::string FormEncodeBytes(std::string_view bytes);

// The UTF-8 text converted to CP949, then encoded as above.
std::string FormEncode(std::string_view utf8);

}  // namespace brio::account
