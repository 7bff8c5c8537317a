/*
 * Builds skin INI files in memory and reads them back. IniWriter keeps sections and keys in the
 * order they were first set, renders them as CRLF text and saves that text converted to CP949.
 * IniReader takes the other path: CP949 bytes become UTF-8, then Parse folds section and key names
 * to lower case, so Get, Group and Keys can look them up in any case.
 */
#include "SkinIni.h"

#include "platform/Cp949.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace skingen {

// Linear search over sections, then keys. Overwriting a value keeps the key's first position, and
// a new key is appended to its section. Section and key names match exactly here, case included,
// unlike in IniReader.
void IniWriter::Set(const QString& section, const QString& key, const QString& value) {
  for (auto& s : sections_) {
    if (s.name == section) {
      for (auto& kv : s.keys) {
        if (kv.first == key) {
          kv.second = value;
          return;
        }
      }
      s.keys.emplace_back(key, value);
      return;
    }
  }
  // A section seen for the first time goes after all existing ones, so sections appear in the file
  // in the order of their first Set.
  sections_.push_back(Section{section, {{key, value}}});
}

void IniWriter::Set(const QString& section, const QString& key, int value) {
  Set(section, key, QString::number(value));
}

void IniWriter::Place(const QString& section, const QString& group, const QRect& r) {
  Set(section, group + QStringLiteral("_X"), r.x());
  Set(section, group + QStringLiteral("_Y"), r.y());
  Set(section, group + QStringLiteral("_CX"), r.width());
  Set(section, group + QStringLiteral("_CY"), r.height());
}

// Each key becomes name=value with CRLF, and one blank line separates sections.
// QString::toStdString yields UTF-8, which Save then converts.
std::string IniWriter::Text() const {
  std::string out;
  bool first = true;
  for (const auto& s : sections_) {
    // The separator comes before every section but the first, so the text neither starts with a
    // blank line nor ends with an extra one.
    if (!first) out += "\r\n";
    first = false;
    out += "[" + s.name.toStdString() + "]\r\n";
    for (const auto& kv : s.keys) {
      out += kv.first.toStdString() + "=" + kv.second.toStdString() + "\r\n";
    }
  }
  return out;
}

void IniWriter::Save(const QString& path) const {
  const std::string bytes = brio::Utf8ToCp949(Text());
  std::ofstream f(path.toStdString(), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The check comes after the write, so it catches both a file that failed to open and a failed
  // write.
  if (!f) throw std::runtime_error("cannot write " + path.toStdString());
}

// Only a failed open gives nullopt; an empty or unparsable file still gives a reader with no
// sections.
std::optional<IniReader> IniReader::Load(const QString& path) {
  std::ifstream f(path.toStdString(), std::ios::binary);
  if (!f) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return Parse(brio::Cp949ToUtf8(bytes));
}

// Lines split on '\n'. Trimming also drops the '\r' left by CRLF ends. Blank lines and lines
// starting with ';' are skipped.
IniReader IniReader::Parse(const std::string& utf8) {
  IniReader r;
  QString section;
  std::istringstream in(utf8);
  std::string raw;
  while (std::getline(in, raw)) {
    const QString line = QString::fromStdString(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      // A repeated header merges into the existing section. order_ records only its first
      // appearance, and the bare data_ access makes even an empty section appear in Sections().
      section = line.mid(1, line.size() - 2).trimmed().toLower();
      if (!r.data_.count(section)) r.order_.push_back(section);
      r.data_[section];
      continue;
    }
    const auto eq = line.indexOf(u'=');
    // Lines with no '=' or a leading '=', and keys before any header, are dropped. A repeated key
    // keeps its last value. Only the name is lower-cased: "Title = Aqua" stores "title" -> "Aqua".
    if (eq <= 0 || section.isEmpty()) continue;
    r.data_[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
  }
  return r;
}

std::optional<QString> IniReader::Get(const QString& section, const QString& key) const {
  const auto s = data_.find(section.toLower());
  if (s == data_.end()) return std::nullopt;
  const auto k = s->second.find(key.toLower());
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

// def is returned only when the key is absent; a present value always goes through CAtoi.
int IniReader::GetInt(const QString& section, const QString& key, int def) const {
  const auto v = Get(section, key);
  if (!v) return def;
  return brio::CAtoi(v->toStdString());
}

std::optional<QRect> IniReader::Group(const QString& section, const QString& group) const {
  const auto x = Get(section, group + QStringLiteral("_X"));
  const auto y = Get(section, group + QStringLiteral("_Y"));
  const auto w = Get(section, group + QStringLiteral("_CX"));
  const auto h = Get(section, group + QStringLiteral("_CY"));
  if (!x || !y || !w || !h) return std::nullopt;
  return QRect(brio::CAtoi(x->toStdString()), brio::CAtoi(y->toStdString()),
               brio::CAtoi(w->toStdString()), brio::CAtoi(h->toStdString()));
}

std::vector<QString> IniReader::Sections() const { return order_; }

// Names come in the map's sorted order of lower-cased keys, not in file order.
std::vector<QString> IniReader::Keys(const QString& section) const {
  std::vector<QString> out;
  const auto s = data_.find(section.toLower());
  if (s == data_.end()) return out;
  for (const auto& kv : s->second) out.push_back(kv.first);
  return out;
}

}  // namespace skingen
