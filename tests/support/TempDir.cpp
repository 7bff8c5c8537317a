/*
 * TempDir makes a unique folder with mkdtemp and removes it with its contents on destruction;
 * ReadFile and WriteScript read and write whole files for tests.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace brio::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brio-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteScript(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  std::filesystem::permissions(path, std::filesystem::perms(0755));
}

}  // namespace brio::test
