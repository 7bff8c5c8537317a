// The skin INI files: written in section order as CP949 text, and read back
// (sections and keys case-insensitive, as the player reads them).
#pragma once

#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skingen {

class IniWriter {
 public:
  void Set(const QString& section, const QString& key, const QString& value);
  void Set(const QString& section, const QString& key, int value);
  // A key group: Name_X, Name_Y, Name_CX, Name_CY.
  void Place(const QString& section, const QString& group, const QRect& r);
  // UTF-8 text of the whole file (CRLF line ends, as the skins have always used).
  std::string Text() const;
  // Writes the file as CP949; throws on failure.
  void Save(const QString& path) const;

 private:
  struct Section {
    QString name;
    std::vector<std::pair<QString, QString>> keys;
  };
  std::vector<Section> sections_;
};

class IniReader {
 public:
  // Reads a CP949 INI file; nullopt when it cannot be read.
  static std::optional<IniReader> Load(const QString& path);
  static IniReader Parse(const std::string& utf8);

  std::optional<QString> Get(const QString& section, const QString& key) const;
  int GetInt(const QString& section, const QString& key, int def = -1) const;
  // The four keys of a group; nullopt unless all four are present.
  std::optional<QRect> Group(const QString& section, const QString& group) const;
  std::vector<QString> Sections() const;
  // Key names of a section, lower-cased.
  std::vector<QString> Keys(const QString& section) const;

 private:
  std::map<QString, std::map<QString, QString>> data_;  // lower-cased names
  std::vector<QString> order_;
};

}  // namespace skingen
