/*
 * Builds zip archives in memory for the tests, writing every header field by hand in little-endian
 * order so entries can carry any name, attributes or recorded size. MakeZip appends a local header
 * and the data for each entry to the output. At the same time it collects the matching central
 * directory records in a second buffer. It then appends that buffer and the end record that points
 * to it. WriteZip saves the same bytes to a file.
 */
#include "ZipBuilder.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace brio::test {
namespace {

// Appends the low 16 bits in little-endian order, so 0x1234 becomes the bytes 0x34 then 0x12; any
// higher bits are dropped.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Raw deflate, as zip entries hold it.
std::string Deflate(const std::string& data) {
  z_stream z{};
  // Negative window bits make zlib write raw deflate, with no zlib header or trailer.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound sizes the buffer so a single Z_FINISH call can complete the stream; total_out
  // then trims the unused tail.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

}  // namespace

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  std::string out, central;
  for (const auto& e : entries) {
    const std::string body = e.deflate ? Deflate(e.data) : e.data;
    // The checksum always covers the real uncompressed data, so a claimedSize makes the size
    // disagree with both the data and its checksum.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    const std::uint32_t size = e.claimedSize.value_or(static_cast<std::uint32_t>(e.data.size()));
    const std::uint16_t method = e.deflate ? 8 : 0;
    // Taken before the local header is written, so the central record points at the header's first
    // byte.
    const auto offset = static_cast<std::uint32_t>(out.size());

    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, method);
    Put16(out, 0);
    Put16(out, 0x21);  // 1980-01-01
    Put32(out, crc);
    // The compressed size is always the real one; only the uncompressed size that follows can be
    // claimed.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    Put32(out, size);
    Put16(out, static_cast<std::uint32_t>(e.name.size()));
    Put16(out, 0);
    out += e.name;
    out += body;

    Put32(central, 0x02014b50);
    Put16(central, e.madeBy);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, method);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, static_cast<std::uint32_t>(body.size()));
    Put32(central, size);
    Put16(central, static_cast<std::uint32_t>(e.name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, e.externalAttributes);
    Put32(central, offset);
    central += e.name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << MakeZip(entries);
}

}  // namespace brio::test
