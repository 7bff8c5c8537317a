// Fuzz input as an answer body: read through the line reader in pieces and
// decoded from CP949, as the exchanges read it.
#pragma once

#include "net/LineReader.h"
#include "platform/Cp949.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace brio::net::fuzz {

class Body {
 public:
  Body(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size),
        reader_([this](char* buffer, std::size_t room) {
          // Uneven pieces, so lines split across reads.
          const std::size_t n = std::min({room, size_ - pos_, std::size_t{1} + pos_ % 97});
          std::memcpy(buffer, data_ + pos_, n);
          pos_ += n;
          return n;
        }) {}
  bool Next(std::string& line) {
    std::string raw;
    const bool more = reader_.ReadLine(raw);
    line = Cp949ToUtf8(raw);
    return more;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  LineReader reader_;
};

}  // namespace brio::net::fuzz
