// Writes a settings file with a stored automatic login, the way the login
// dialog leaves it, so the player starts up without asking.
//   bench_stored_login <settings file> <id> <password>
#include "account/CredentialScrambler.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <settings file> <id> <password>\n", argv[0]);
    return 2;
  }
  std::string scrambled;
  for (const char c : brio::account::CredentialScrambler::ScrambleWithSeed(argv[3], 7)) {
    if (c == '\\' || c == '"') scrambled += '\\';
    scrambled += c;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\miniQIV]\n"
      << "\"id\"=\"" << argv[2] << "\"\n\"passwd\"=\"" << scrambled << "\"\n"
      << "\"option1\"=dword:00000001\n\"option2\"=dword:00000001\n\"up_ver_v3\"=dword:00000c83\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
