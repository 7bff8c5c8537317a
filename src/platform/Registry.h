// The registry store: Windows-style hives kept as text files in the registry
// export format ("Windows Registry Editor Version 5.00"), one file per hive.
//
// Values are read from memory; changes are kept in memory and written by
// Flush(), which locks the file, re-reads it, merges only the values this
// process changed, writes a temporary file, fsyncs it, renames it over the old
// one and fsyncs the folder. A crash at any moment leaves either the old or the
// new file, and two processes flushing different values lose neither.
// A file that cannot be parsed is moved aside (kept) and the hive starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brio {

// The outcomes callers see, numbered as the Windows registry functions return them.
enum class RegStatus : int {
  Success = 0,
  NotFound = 2,      // the value (or key) does not exist
  AccessDenied = 5,  // the hive could not be written
  MoreData = 234,    // the text does not fit the caller's buffer
  WrongType = 13,    // the value exists with another type than asked for
};

enum class RegType : std::uint32_t { Sz = 1, ExpandSz = 2, Dword = 4 };

struct RegValue {
  RegType type = RegType::Sz;
  std::uint32_t dword = 0;
  std::string text;  // UTF-8, for Sz and ExpandSz
};

// One hive (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER), backed by one file or
// by memory only (for tests that need no disk).
class RegistryHive {
 public:
  // The hive's root name as written in key lines, e.g. "HKEY_LOCAL_MACHINE".
  // An empty file path gives a hive in memory only, as InMemory() does.
  RegistryHive(std::string rootName, std::filesystem::path file);
  static std::unique_ptr<RegistryHive> InMemory(std::string rootName);
  ~RegistryHive();
  RegistryHive(const RegistryHive&) = delete;
  RegistryHive& operator=(const RegistryHive&) = delete;

  const std::string& RootName() const { return root_; }
  const std::filesystem::path& File() const { return file_; }
  // Where an unreadable file was moved to at load, if that happened.
  const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

  // Key paths are relative to the root ("SOFTWARE\\miniQIV"), compared
  // case-insensitively like value names. The empty name is the key's default value.
  bool KeyExists(std::string_view keyPath) const;
  void CreateKey(std::string_view keyPath);
  std::optional<RegValue> Get(std::string_view keyPath, std::string_view name) const;
  void Set(std::string_view keyPath, std::string_view name, RegValue value);
  void Delete(std::string_view keyPath, std::string_view name);

  // Writes this process's changes (see above). Returns false when the file
  // could not be written; the changes then stay pending for the next flush.
  bool Flush();
  bool HasPendingChanges() const;

  // Re-reads the file, keeping this process's pending changes on top.
  void Reload();

 private:
  struct Impl;
  std::string root_;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> movedAside_;
  std::unique_ptr<Impl> impl_;
};

// A key of a hive, with the calls the settings code makes (named after the
// Windows functions whose outcomes they reproduce).
class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(RegistryHive* hive, std::string path) : hive_(hive), path_(std::move(path)) {}

  bool IsOpen() const { return hive_ != nullptr; }
  const std::string& Path() const { return path_; }
  RegistryHive* Hive() const { return hive_; }

  // Opens (creating when missing) a subkey of this key.
  RegistryKey CreateSubKey(std::string_view subPath) const;

  // A 32-bit number. A value of another type reads as WrongType.
  RegStatus QueryDword(std::string_view name, std::uint32_t& out) const;
  // A text (REG_SZ or REG_EXPAND_SZ) into a buffer of bufferBytes bytes
  // including the terminating NUL, measured in the text's CP949 bytes as the
  // Windows ANSI functions measure it: a longer text reads as MoreData and
  // leaves out unchanged.
  RegStatus QueryString(std::string_view name, std::size_t bufferBytes, std::string& out) const;

  void SetDword(std::string_view name, std::uint32_t value) const;
  void SetString(std::string_view name, std::string_view text) const;
  void SetExpandString(std::string_view name, std::string_view text) const;
  void DeleteValue(std::string_view name) const;

 private:
  RegistryHive* hive_ = nullptr;
  std::string path_;
};

// The two hives of this user: files "HKEY_LOCAL_MACHINE.reg" and
// "HKEY_CURRENT_USER.reg" in the configuration folder (mode 0700, files 0600).
class Registry {
 public:
  explicit Registry(const std::filesystem::path& configDir);
  // Both hives in memory only.
  Registry();

  RegistryHive& LocalMachine() { return *hklm_; }
  RegistryHive& CurrentUser() { return *hkcu_; }
  bool FlushAll();

 private:
  std::unique_ptr<RegistryHive> hklm_;
  std::unique_ptr<RegistryHive> hkcu_;
};

}  // namespace brio
