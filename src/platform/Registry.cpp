/*
 * Keeps one hive in memory as ordered keys and values, reads and writes it in the registry export
 * text format, and persists it under an exclusive lock file. Each Set, CreateKey and Delete
 * updates the in-memory State at once and records a Change in Impl, one per key or folded value
 * name. Flush takes the lock, re-reads and parses the file, replays only the recorded changes onto
 * that text, and writes the result through a synced temporary file renamed over the old one.
 * Reload replays pending changes onto a fresh load in the same way. Text that cannot be parsed is
 * moved aside, never overwritten. RegistryKey forwards each call to its hive with its own path,
 * and Registry owns the two hives.
 */
#include "platform/Registry.h"

#include "platform/Cp949.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace brio {
namespace {

namespace fs = std::filesystem;

// Parse requires this as the first line, ignoring trailing blanks; Serialize writes it followed by
// one blank line.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Stripped once from the start of parsed text; Serialize never writes it.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Clean writes these bytes in place of each byte it cannot keep.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// ---------------------------------------------------------------------------
// File descriptors

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  // The source is left at -1, so only one object ever closes the descriptor.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      // The old descriptor is closed before the other's is taken; the self check keeps a self-move
      // from closing its own descriptor.
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Closes now and reports whether close succeeded (it can report a failed
  // delayed write).
  bool Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

 private:
  // Unlike Close, the result of close is ignored here, since destruction has no way to report it.
  void Reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  // -1 means no descriptor; Valid treats any negative value the same way.
  int fd_ = -1;
};

// Removes a file when it goes out of scope, unless told to keep it.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(fs::path path) : path_(std::move(path)) {}
  // The unlink result is ignored; a missing file is no problem here.
  ~RemoveOnExit() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
  // An empty path makes the destructor do nothing; ReplaceFile calls this only after the rename,
  // when the temporary name is already gone.
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
};

// ---------------------------------------------------------------------------
// Text helpers

char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII A to Z are folded; every other byte, including each byte of a multi-byte UTF-8
// sequence, stays as it is, so non-ASCII letters still differ by case.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = FoldChar(c);
  return out;
}

// Byte counts must match first, so the same folding rule as Fold applies byte for byte.
bool EqualsFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

bool StartsWithFolded(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsFolded(s.substr(0, prefix.size()), prefix);
}

// Only spaces and tabs are trimmed; a carriage return has already been removed by LineReader.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return TrimRight(s);
}

// Decodes the UTF-8 sequence at s[i]; returns its length, or 0 when it is not
// well-formed (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  // Callers guarantee i < s.size(); the later bytes are read only after the length check below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  std::size_t len = 0;
  char32_t min = 0;
  // A byte below 0x80 is a complete one-byte sequence.
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1Fu;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0Fu;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07u;
    min = 0x10000;
  } else {
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up cannot start a sequence.
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    // Every following byte must have the form 10xxxxxx and adds six bits.
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Example: C0 80 decodes to 0, below the two-byte minimum of 0x80, so this overlong form is
  // rejected.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Empty text counts as valid.
bool IsValidUtf8(std::string_view s) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// No checks: callers pass only values DecodeUtf8 accepted or FromUtf16Le built from valid pairs.
// Example: U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Everything stored must be writable to the file and readable back: bytes
// that are not UTF-8 become U+FFFD, and in names (which are written on one
// line) so does a line feed.
std::string Clean(std::string_view s, bool isName) {
  // Output is usually the same size as the input; each replacement can make it grow by two bytes.
  std::string out;
  out.reserve(s.size());
  char32_t cp = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = DecodeUtf8(s, i, cp);
    // Each bad byte is replaced on its own and the scan moves on by one byte, so FF FE becomes two
    // U+FFFD.
    if (len == 0) {
      out += kReplacement;
      ++i;
    } else if (isName && cp == '\n') {
      out += kReplacement;
      i += len;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

// "SOFTWARE\\\\miniQIV\\" and "SOFTWARE\\miniQIV" name the same key.
std::string NormalizePath(std::string_view path) {
  // Empty segments are dropped; case is not changed, and the empty path (the root key) stays
  // empty.
  std::string out;
  std::size_t start = 0;
  // The <= bound lets the segment after the last backslash be handled. Example: "\\A\\\\B\\" gives
  // "A\\B".
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

// UTF-8 text as the UTF-16LE bytes of a registry string, terminator included.
std::vector<std::uint8_t> ToUtf16Le(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  // Two bytes per UTF-8 byte covers the worst case, plus the terminator.
  out.reserve(utf8.size() * 2 + 2);
  const auto unit = [&out](char32_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>((u >> 8) & 0xFF));
  };
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = DecodeUtf8(utf8, i, cp);
    // Input from Clean is already valid; a malformed byte here still becomes U+FFFD and advances
    // one byte.
    if (len == 0) {
      cp = 0xFFFD;
      len = 1;
    }
    // Example: U+1F600 gives v = 0xF600, so the units are D83D and DE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(cp);
    }
    i += len;
  }
  // The terminating NUL unit, which FromUtf16Le requires.
  unit(0);
  return out;
}

// The reverse: even length, ending in the 00,00 terminator (a cut-off value
// lacks it; the empty text is 00,00 alone), surrogates paired.
std::optional<std::string> FromUtf16Le(const std::vector<std::uint8_t>& bytes) {
  // Empty or odd lengths cannot hold whole units and a terminator.
  if (bytes.empty() || bytes.size() % 2 != 0) return std::nullopt;
  // Units before the terminator. Example: 41 00 00 00 gives one unit, 'A'.
  const std::size_t units = bytes.size() / 2 - 1;
  if (bytes[units * 2] != 0 || bytes[units * 2 + 1] != 0) return std::nullopt;
  const auto at = [&bytes](std::size_t k) -> char32_t {
    return static_cast<char32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  };
  std::string out;
  for (std::size_t k = 0; k < units; ++k) {
    char32_t u = at(k);
    // A high surrogate needs a low surrogate right after it, before the terminator.
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (k + 1 >= units) return std::nullopt;
      const char32_t low = at(k + 1);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      ++k;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    }
    AppendUtf8(out, u);
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 marks any non-hex character; callers test for a negative result.
  return -1;
}

// "25,00,41,00": two hex digits per byte, comma-separated, nothing else.
std::optional<std::vector<std::uint8_t>> ParseHexList(std::string_view s) {
  // Empty input, a trailing comma ("25,") and blanks are all rejected; ParseData joins
  // continuation lines trimmed, so none remain. Example: "25,00" gives 0x25, 0x00.
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (true) {
    // At least two characters are needed for the next byte.
    if (i + 2 > s.size()) return std::nullopt;
    const int hi = HexDigit(s[i]);
    const int lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    i += 2;
    if (i == s.size()) return out;
    if (s[i] != ',') return std::nullopt;
    ++i;
  }
}

// A quoted name or text starting at s[pos] == '"'; only \\ and \" are escapes.
bool ParseQuoted(std::string_view s, std::size_t& pos, std::string& out) {
  // Callers guarantee s[pos] is the opening quote. On success pos ends just past the closing
  // quote, and callers check what follows. Decoded text is appended to out, which is not cleared.
  ++pos;
  while (pos < s.size()) {
    const char c = s[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      // A backslash with nothing after it cannot close the string.
      if (pos + 1 >= s.size()) return false;
      const char next = s[pos + 1];
      // Any other escape makes the whole line unreadable.
      if (next != '\\' && next != '"') return false;
      out += next;
      pos += 2;
    } else {
      out += c;
      ++pos;
    }
  }
  // The closing quote was never found.
  return false;
}

// The inverse of ParseQuoted. Line feeds are not escaped, so callers must keep them out of what
// they pass in.
void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// Bytes in the export form; lines are kept within 80 columns by a trailing
// backslash, continuation lines indented by two spaces.
void AppendHexList(std::string& out, std::size_t lineStart, const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Columns are counted from the start of the value line, so the name and the "hex(1):" prefix
  // count too.
  std::size_t column = out.size() - lineStart;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool last = i + 1 == bytes.size();
    // Each byte takes "xx," except the last, which takes "xx".
    const std::size_t width = last ? 2 : 3;
    // The break comes before any item that would pass column 78. Example: at column 76 a non-last
    // byte needs 3, 79 > 78, so "\\" ends the line and the next one starts at column 2. ParseData
    // removes that backslash and the indent.
    if (column + width > 78) {
      out += "\\\n  ";
      column = 2;
    }
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
    if (!last) out += ',';
    column += width;
  }
}

// ---------------------------------------------------------------------------
// The hive's contents

class Key {
 public:
  // The path is already normalized and relative to the root; empty is the root key itself.
  explicit Key(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  const std::vector<std::pair<std::string, RegValue>>& Values() const { return values_; }

  // The pointer points into values_ and is invalidated by a later Set that inserts or by Erase.
  const RegValue* Find(std::string_view name) const {
    const auto it = index_.find(Fold(name));
    return it == index_.end() ? nullptr : &values_[it->second].second;
  }

  // A value keeps the name it was first written with.
  void Set(std::string_view name, RegValue value) {
    const auto [it, inserted] = index_.try_emplace(Fold(name), values_.size());
    if (inserted) {
      values_.emplace_back(std::string(name), std::move(value));
    } else {
      values_[it->second].second = std::move(value);
    }
  }

  // Removing a value is linear: later values shift down one place, so each index entry above pos
  // is decremented to stay in step.
  void Erase(std::string_view name) {
    const auto it = index_.find(Fold(name));
    if (it == index_.end()) return;
    const std::size_t pos = it->second;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(pos));
    index_.erase(it);
    for (auto& entry : index_) {
      if (entry.second > pos) --entry.second;
    }
  }

 private:
  std::string path_;
  // Insertion order, which Serialize writes.
  std::vector<std::pair<std::string, RegValue>> values_;
  std::unordered_map<std::string, std::size_t> index_;  // folded name -> position
};

class State {
 public:
  const std::vector<Key>& Keys() const { return keys_; }

  // The path must already be normalized; the index holds folded normalized paths.
  const Key* Find(std::string_view path) const {
    const auto it = index_.find(Fold(path));
    return it == index_.end() ? nullptr : &keys_[it->second];
  }
  Key* Find(std::string_view path) {
    const auto it = index_.find(Fold(path));
    return it == index_.end() ? nullptr : &keys_[it->second];
  }

  // Creates the key (a normalized path) and its missing ancestors, as the
  // registry does.
  Key& Ensure(const std::string& path) {
    // Example: "A\\B\\C" inserts "A", then "A\\B", then "A\\B\\C". Parents therefore come before
    // children in keys_, and Serialize writes them in that order. The root key is added only when
    // the empty path itself is ensured.
    if (Key* existing = Find(path)) return *existing;
    std::size_t pos = 0;
    while ((pos = path.find('\\', pos)) != std::string::npos) {
      Insert(path.substr(0, pos));
      ++pos;
    }
    return Insert(path);
  }

 private:
  Key& Insert(const std::string& path) {
    // Existing keys are returned as they are; references into keys_ become invalid when a later
    // insert grows the vector.
    const auto [it, inserted] = index_.try_emplace(Fold(path), keys_.size());
    if (inserted) keys_.emplace_back(path);
    return keys_[it->second];
  }

  // State offers no way to remove a key.
  std::vector<Key> keys_;
  std::unordered_map<std::string, std::size_t> index_;  // folded path -> position
};

// One change this process made and has not flushed yet.
struct Change {
  // Normalized key path.
  std::string key;
  std::optional<std::string> name;  // none: the key itself was created
  std::optional<RegValue> value;    // none: the value was deleted
};

// Creating a key and setting a value both create any missing ancestors. Deleting in a key that
// does not exist changes nothing and does not create it.
void Apply(State& state, const Change& change) {
  if (!change.name) {
    state.Ensure(change.key);
  } else if (change.value) {
    state.Ensure(change.key).Set(*change.name, *change.value);
  } else if (Key* key = state.Find(change.key)) {
    key->Erase(*change.name);
  }
}

// ---------------------------------------------------------------------------
// The file format

// Splits text into lines, without their "\n" or "\r\n".
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    // After a final "\n", pos_ equals the size, so "a\n" yields one line and no empty one after
    // it.
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    // One trailing carriage return is removed, so CRLF files read like LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// data is already trimmed. Any type other than a quoted text, dword, hex(1) or hex(2) fails, and
// that makes the whole file unparseable.
std::optional<RegValue> ParseData(std::string_view data, LineReader& lines) {
  RegValue value;
  if (!data.empty() && data.front() == '"') {
    std::size_t pos = 0;
    // A quoted text must end at its closing quote on the same line; anything after it is rejected.
    if (!ParseQuoted(data, pos, value.text) || pos != data.size()) return std::nullopt;
    value.type = RegType::Sz;
    return value;
  }
  if (StartsWithFolded(data, "dword:")) {
    const std::string_view digits = data.substr(6);
    // Exactly eight hex digits, so the result cannot overflow. Example: "dword:0000002a" gives 42.
    if (digits.size() != 8) return std::nullopt;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value.dword = value.dword * 16 + static_cast<std::uint32_t>(d);
    }
    value.type = RegType::Dword;
    return value;
  }
  const bool expand = StartsWithFolded(data, "hex(2):");
  if (expand || StartsWithFolded(data, "hex(1):")) {
    std::string list(data.substr(7));
    // Each trailing backslash pulls in the next line, trimmed. Running out of lines rejects the
    // value.
    while (!list.empty() && list.back() == '\\') {
      list.pop_back();
      std::string_view more;
      if (!lines.Next(more)) return std::nullopt;
      list.append(Trim(more));
    }
    const auto bytes = ParseHexList(list);
    if (!bytes) return std::nullopt;
    auto text = FromUtf16Le(*bytes);
    if (!text) return std::nullopt;
    value.type = expand ? RegType::ExpandSz : RegType::Sz;
    value.text = std::move(*text);
    return value;
  }
  return std::nullopt;
}

// The hive in a file's text, or nothing when the text is not an export of
// this hive's root.
std::optional<State> Parse(std::string_view text, std::string_view root) {
  // The whole text is checked first; the BOM bytes are valid UTF-8 too.
  if (!IsValidUtf8(text)) return std::nullopt;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

  LineReader lines(text);
  std::string_view line;
  if (!lines.Next(line) || TrimRight(line) != kHeader) return std::nullopt;

  State state;
  // Empty until the first key line; a value line before any key line rejects the file.
  std::optional<std::string> current;
  while (lines.Next(line)) {
    line = Trim(line);
    // Blank lines and ';' comment lines are skipped.
    if (line.empty() || line.front() == ';') continue;

    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') return std::nullopt;
      const std::string_view inner = line.substr(1, line.size() - 2);
      // The root is compared case-insensitively. Example: with root "HKEY_CURRENT_USER",
      // "[hkey_current_user\\Software]" gives rest "\\Software" and key "Software".
      if (!StartsWithFolded(inner, root)) return std::nullopt;
      const std::string_view rest = inner.substr(root.size());
      // This rejects a longer root such as "[HKEY_CURRENT_USERX]"; deletion lines starting with
      // '-' never match the root at all.
      if (!rest.empty() && rest.front() != '\\') return std::nullopt;
      current = NormalizePath(rest);
      // Ancestors are created too; a key line repeated later continues the same key.
      state.Ensure(*current);
      continue;
    }
    if (!current) return std::nullopt;

    std::string name;
    std::size_t pos = 0;
    // '@' is the default value, stored under the empty name.
    if (line.front() == '@') {
      pos = 1;
    } else if (line.front() != '"' || !ParseQuoted(line, pos, name)) {
      return std::nullopt;
    }
    // Blanks around '=' are allowed.
    const std::string_view afterName = Trim(line.substr(pos));
    if (afterName.empty() || afterName.front() != '=') return std::nullopt;
    auto value = ParseData(Trim(afterName.substr(1)), lines);
    if (!value) return std::nullopt;
    // A repeated name replaces the earlier value but keeps the first spelling of the name
    // (Key::Set).
    state.Ensure(*current).Set(name, std::move(*value));
  }
  return state;
}

// Keys are written in keys_ order (parents first) and values in the order they were inserted.
std::string Serialize(const State& state, std::string_view root) {
  std::string out;
  out.append(kHeader).append("\n\n");
  for (const Key& key : state.Keys()) {
    out += '[';
    out.append(root);
    // The root key, with its empty path, is written as just "[ROOT]".
    if (!key.Path().empty()) out.append("\\").append(key.Path());
    out += "]\n";
    for (const auto& [name, value] : key.Values()) {
      // Where this value line starts, so AppendHexList can count columns.
      const std::size_t lineStart = out.size();
      if (name.empty()) {
        out += '@';
      } else {
        AppendQuoted(out, name);
      }
      out += '=';
      if (value.type == RegType::Dword) {
        char digits[9];
        // Eight lowercase hex digits plus the terminating NUL fit the nine bytes.
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.dword));
        out.append("dword:").append(digits);
      } else if (value.type == RegType::Sz && value.text.find('\n') == std::string::npos) {
        AppendQuoted(out, value.text);
      } else {
        // Expandable texts, and texts that cannot stand on one quoted line,
        // go as their UTF-16LE bytes, as the export writes them.
        out.append(value.type == RegType::ExpandSz ? "hex(2):" : "hex(1):");
        AppendHexList(out, lineStart, ToUtf16Le(value.text));
      }
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

// ---------------------------------------------------------------------------
// Disk operations

enum class ReadOutcome { Read, Missing, Failed };

// After a failed read out may hold part of the file, and callers ignore it.
ReadOutcome ReadWhole(const fs::path& file, std::string& out) {
  out.clear();
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  // Only ENOENT counts as missing; any other failure to open is reported as Failed.
  if (!fd.Valid()) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is retried.
      if (errno == EINTR) continue;
      return ReadOutcome::Failed;
    }
    if (n == 0) return ReadOutcome::Read;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // A partial write moves past the bytes it wrote; interrupted writes are retried.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

fs::path FolderOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  // Example: "hive.reg" has no parent, so its folder is ".".
  return dir.empty() ? fs::path(".") : dir;
}

// Syncing the folder makes a rename or link in it durable.
bool SyncFolder(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) return false;
  // Some file systems cannot sync a folder; that is no failure of ours.
  return ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

// Creates the folder and its missing parents, private to the user.
bool EnsureFolder(const fs::path& dir) {
  // An existing path counts only if it is a folder; any stat error other than ENOENT fails.
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (errno != ENOENT) return false;
  const fs::path parent = dir.parent_path();
  // Parents first. At "/" the parent equals the path, which ends the recursion.
  if (!parent.empty() && parent != dir && !EnsureFolder(parent)) return false;
  // Losing a race to another creator is fine if a folder is there afterwards.
  if (::mkdir(dir.c_str(), 0700) != 0) {
    return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  ::chmod(dir.c_str(), 0700);
  // Only a newly made folder is set to 0700, since mkdir's mode is cut by the umask; an existing
  // folder keeps its mode.
  return true;
}

// Holds the hive's lock file (beside the hive) locked until destruction.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) {
    fs::path lockPath = file;
    lockPath += ".lock";
    Fd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.Valid()) return;
    while (::flock(fd.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) return;
    }
    // The descriptor is kept only once the lock is held.
    fd_ = std::move(fd);
  }
  // The kernel releases the lock when the descriptor closes.
  bool Held() const { return fd_.Valid(); }

 private:
  Fd fd_;
};

// Moves a file aside to "<file>.bad-<unix time>[-n]", never replacing an
// existing file. Returns the new name.
std::optional<fs::path> MoveAside(const fs::path& file) {
  // Seconds since the epoch.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string base = file.string() + ".bad-" + std::to_string(now);
  // Up to 10000 suffixed names are tried before giving up.
  for (int n = 0; n < 10000; ++n) {
    const fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // RENAME_NOREPLACE fails with EEXIST when the target exists, and the next suffix is tried.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      SyncFolder(FolderOf(file));
      return target;
    }
    if (errno == EEXIST) continue;
    // EINVAL or ENOSYS means the flag is not supported here; any other error gives up.
    if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
    // The file system cannot rename without replacing: a hard link fails
    // on an existing name too.
    if (::link(file.c_str(), target.c_str()) == 0) {
      ::unlink(file.c_str());
      // The old name is unlinked and the folder synced; the link keeps the contents under the new
      // name.
      SyncFolder(FolderOf(file));
      return target;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Temporary files are written only under the lock, so any found while holding
// it were left by a process that died while saving.
void RemoveStaleTemporaries(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".tmp.";
  std::error_code ec;
  // An error listing the folder just ends the loop; nothing is reported.
  for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) ::unlink(it->path().c_str());
  }
}

// Replaces the file with the text: a private temporary file beside it,
// synced, renamed over it, then the folder synced.
bool ReplaceFile(const fs::path& file, std::string_view text) {
  fs::path temp = file;
  // The process id keeps concurrent processes apart, though all of them write only under the lock.
  temp += ".tmp." + std::to_string(::getpid());
  ::unlink(temp.c_str());
  // O_EXCL: the file must be a new one, created after a leftover of this process id was unlinked
  // above.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd.Valid()) return false;
  // Set up after the open, so the temporary file is removed on every failure below.
  RemoveOnExit cleanup(temp);
  // Set explicitly, since the mode passed to open is reduced by the umask.
  if (::fchmod(fd.Get(), 0600) != 0) return false;
  if (!WriteAll(fd.Get(), text)) return false;
  // Synced before the rename, so the file's name never points at unwritten data.
  if (::fsync(fd.Get()) != 0) return false;
  // close can report a failed delayed write.
  if (!fd.Close()) return false;
  // rename replaces the old file in one step, so readers see either the old file or the new one.
  if (::rename(temp.c_str(), file.c_str()) != 0) return false;
  // The temporary name no longer exists after the rename.
  cleanup.Keep();
  // When this fails the file is already replaced; Flush then keeps the changes pending, and
  // applying them again later gives the same result.
  return SyncFolder(FolderOf(file));
}

}  // namespace

// ---------------------------------------------------------------------------

struct RegistryHive::Impl {
  // Set for an empty file path; Flush then only discards changes.
  bool inMemory = false;
  // What every read sees: the last loaded or flushed file with the pending changes applied.
  State state;
  // Ordered by when each key or value was first changed.
  std::vector<Change> changes;
  // (folded key, is a value change, folded name) -> position in changes
  std::map<std::tuple<std::string, bool, std::string>, std::size_t> changeIndex;

  // Records a change, replacing an earlier one of the same key or value.
  void Record(Change change) {
    // The flag separates key creation from a change to the default value. Example: CreateKey("A")
    // gives ("a", false, "") and Set("A", "", x) gives ("a", true, "").
    auto id = std::make_tuple(Fold(change.key), change.name.has_value(),
                              change.name ? Fold(*change.name) : std::string());
    const auto [it, inserted] = changeIndex.try_emplace(std::move(id), changes.size());
    if (inserted) {
      changes.push_back(std::move(change));
      return;
    }
    // The earlier change is updated where it stands, so the replay order stays the order of first
    // recording.
    Change& earlier = changes[it->second];
    // After a deletion, a new value takes the name it is written with now.
    if (!earlier.value) earlier.name = std::move(change.name);
    // The new value may be a deletion, which turns the earlier change into one.
    earlier.value = std::move(change.value);
  }

  void ApplyChanges(State& target) const {
    // Replayed in recorded order, so a key creation comes before values set later in it.
    for (const Change& change : changes) Apply(target, change);
  }

  void ClearChanges() {
    changes.clear();
    changeIndex.clear();
  }
};

namespace {

// Reads the hive's file. An unreadable text is moved aside under the lock,
// after checking again that it has not been replaced meanwhile; the hive then
// starts empty. A file that cannot be read at all also gives an empty hive.
State LoadFromDisk(const fs::path& file, std::string_view root,
                   std::optional<fs::path>& movedAside) {
  // The first read is done without the lock.
  std::string text;
  // A missing or unreadable file gives an empty hive and moves nothing.
  if (ReadWhole(file, text) != ReadOutcome::Read) return State();
  if (auto state = Parse(text, root)) return std::move(*state);

  // The lock keeps a concurrent Flush from swapping in a new file that this would then move aside.
  FileLock lock(file);
  if (!lock.Held()) return State();
  if (ReadWhole(file, text) != ReadOutcome::Read) return State();
  if (auto state = Parse(text, root)) return std::move(*state);
  // If moving fails, the file stays where it is; the hive still starts empty.
  if (auto moved = MoveAside(file)) movedAside = std::move(moved);
  return State();
}

}  // namespace

RegistryHive::RegistryHive(std::string rootName, std::filesystem::path file)
    : root_(std::move(rootName)), file_(std::move(file)), impl_(std::make_unique<Impl>()) {
  // An empty path means memory only, and nothing is read.
  impl_->inMemory = file_.empty();
  if (!impl_->inMemory) impl_->state = LoadFromDisk(file_, root_, movedAside_);
}

std::unique_ptr<RegistryHive> RegistryHive::InMemory(std::string rootName) {
  return std::make_unique<RegistryHive>(std::move(rootName), std::filesystem::path());
}

RegistryHive::~RegistryHive() {
  // With nothing pending, no disk work is done.
  if (!impl_ || impl_->changes.empty()) return;
  try {
    // The result is ignored; a failed flush here loses the pending changes.
    Flush();
  } catch (...) {
    // Nothing more can be done for the changes at this point.
  }
}

bool RegistryHive::KeyExists(std::string_view keyPath) const {
  // Cleaned and normalized as writes are, so lookups match what was stored.
  const std::string path = NormalizePath(Clean(keyPath, true));
  // The empty path, the root, always counts as existing.
  return path.empty() || impl_->state.Find(path) != nullptr;
}

void RegistryHive::CreateKey(std::string_view keyPath) {
  std::string path = NormalizePath(Clean(keyPath, true));
  // An existing key records no change.
  if (impl_->state.Find(path) != nullptr) return;
  // Ancestors are made here; the Change names only the full path, and Apply's Ensure rebuilds the
  // ancestors on replay.
  impl_->state.Ensure(path);
  impl_->Record(Change{std::move(path), std::nullopt, std::nullopt});
}

std::optional<RegValue> RegistryHive::Get(std::string_view keyPath, std::string_view name) const {
  const Key* key = impl_->state.Find(NormalizePath(Clean(keyPath, true)));
  if (key == nullptr) return std::nullopt;
  const RegValue* value = key->Find(Clean(name, true));
  if (value == nullptr) return std::nullopt;
  // A copy, so later changes do not affect it.
  return *value;
}

void RegistryHive::Set(std::string_view keyPath, std::string_view name, RegValue value) {
  // Fields that do not match the type are reset, and texts are cleaned, so what is stored can
  // always be written out.
  if (value.type == RegType::Dword) {
    value.text.clear();
  } else {
    value.text = Clean(value.text, false);
    value.dword = 0;
  }
  Change change{NormalizePath(Clean(keyPath, true)), Clean(name, true), std::move(value)};
  // Applied before recording, so reads see it at once.
  Apply(impl_->state, change);
  impl_->Record(std::move(change));
}

// Deleting a value this process does not see is no change of its own; the
// value, if another process wrote it meanwhile, stays.
void RegistryHive::Delete(std::string_view keyPath, std::string_view name) {
  std::string path = NormalizePath(Clean(keyPath, true));
  std::string cleanName = Clean(name, true);
  Key* key = impl_->state.Find(path);
  // A value this process does not see records no deletion.
  if (key == nullptr || key->Find(cleanName) == nullptr) return;
  key->Erase(cleanName);
  impl_->Record(Change{std::move(path), std::move(cleanName), std::nullopt});
}

bool RegistryHive::Flush() {
  // Nothing pending: the disk is not touched.
  if (impl_->changes.empty()) return true;
  if (impl_->inMemory) {
    impl_->ClearChanges();
    return true;
  }
  // Creates the folder (mode 0700) before the lock file goes into it.
  if (!EnsureFolder(FolderOf(file_))) return false;
  // Held across reading, merging and writing, so two processes' merges cannot interleave.
  FileLock lock(file_);
  if (!lock.Held()) return false;

  // The merge starts from the file, not from impl_->state, so another process's values and
  // deletions are kept and only this process's changes are replayed.
  State merged;
  std::string text;
  switch (ReadWhole(file_, text)) {
    case ReadOutcome::Failed:
      return false;
    case ReadOutcome::Missing:
      break;
    case ReadOutcome::Read:
      if (auto parsed = Parse(text, root_)) {
        merged = std::move(*parsed);
      } else {
        // Never write over what could not be kept.
        auto moved = MoveAside(file_);
        if (!moved) return false;
        movedAside_ = std::move(moved);
      }
      break;
  }
  impl_->ApplyChanges(merged);

  // Under the lock, any temporary file left belongs to a process that died while writing.
  RemoveStaleTemporaries(file_);
  // On failure the changes stay pending and the in-memory state is unchanged.
  if (!ReplaceFile(file_, Serialize(merged, root_))) return false;
  // Reads now also see other processes' values.
  impl_->state = std::move(merged);
  impl_->ClearChanges();
  return true;
}

bool RegistryHive::HasPendingChanges() const { return !impl_->changes.empty(); }

void RegistryHive::Reload() {
  // A memory-only hive has no file to read.
  if (impl_->inMemory) return;
  // This may move an unreadable file aside, as loading at construction does.
  State state = LoadFromDisk(file_, root_, movedAside_);
  // Pending changes are replayed and stay pending for the next Flush.
  impl_->ApplyChanges(state);
  impl_->state = std::move(state);
}

// ---------------------------------------------------------------------------

RegistryKey RegistryKey::CreateSubKey(std::string_view subPath) const {
  // A closed key gives a closed key.
  if (hive_ == nullptr) return RegistryKey();
  std::string path = path_;
  // Example: "SOFTWARE" and "miniQIV" give "SOFTWARE\\miniQIV"; an empty subPath names this key
  // itself.
  if (!path.empty() && !subPath.empty()) path += '\\';
  path.append(subPath);
  hive_->CreateKey(path);
  return RegistryKey(hive_, std::move(path));
}

RegStatus RegistryKey::QueryDword(std::string_view name, std::uint32_t& out) const {
  // A closed key reads as NotFound.
  if (hive_ == nullptr) return RegStatus::NotFound;
  const auto value = hive_->Get(path_, name);
  if (!value) return RegStatus::NotFound;
  if (value->type != RegType::Dword) return RegStatus::WrongType;
  out = value->dword;
  return RegStatus::Success;
}

RegStatus RegistryKey::QueryString(std::string_view name, std::size_t bufferBytes,
                                   std::string& out) const {
  if (hive_ == nullptr) return RegStatus::NotFound;
  auto value = hive_->Get(path_, name);
  if (!value) return RegStatus::NotFound;
  // Sz and ExpandSz are both accepted, and the text is returned unexpanded.
  if (value->type == RegType::Dword) return RegStatus::WrongType;
  // The +1 counts the NUL terminator. Example: a text of 3 CP949 bytes needs a buffer of at least
  // 4.
  if (Cp949Length(value->text) + 1 > bufferBytes) return RegStatus::MoreData;
  out = std::move(value->text);
  return RegStatus::Success;
}

void RegistryKey::SetDword(std::string_view name, std::uint32_t value) const {
  // On a closed key this does nothing.
  if (hive_ != nullptr) hive_->Set(path_, name, RegValue{RegType::Dword, value, {}});
}

void RegistryKey::SetString(std::string_view name, std::string_view text) const {
  if (hive_ != nullptr) hive_->Set(path_, name, RegValue{RegType::Sz, 0, std::string(text)});
}

void RegistryKey::SetExpandString(std::string_view name, std::string_view text) const {
  if (hive_ != nullptr) hive_->Set(path_, name, RegValue{RegType::ExpandSz, 0, std::string(text)});
}

void RegistryKey::DeleteValue(std::string_view name) const {
  if (hive_ != nullptr) hive_->Delete(path_, name);
}

// ---------------------------------------------------------------------------

Registry::Registry(const std::filesystem::path& configDir)
    : hklm_(std::make_unique<RegistryHive>("HKEY_LOCAL_MACHINE", configDir / "HKEY_LOCAL_MACHINE.reg")),
      hkcu_(std::make_unique<RegistryHive>("HKEY_CURRENT_USER", configDir / "HKEY_CURRENT_USER.reg")) {}

// Two memory-only hives; no files are read or written.
Registry::Registry()
    : hklm_(RegistryHive::InMemory("HKEY_LOCAL_MACHINE")),
      hkcu_(RegistryHive::InMemory("HKEY_CURRENT_USER")) {}

// Both hives are flushed even when the first fails, because both calls run before their results
// are combined.
bool Registry::FlushAll() {
  const bool machine = hklm_->Flush();
  const bool user = hkcu_->Flush();
  return machine && user;
}

}  // namespace brio
