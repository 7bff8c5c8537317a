// Sends a running player the requests another program can make of it.
//
//   brio-send activate [--gadget]       bring the player to the front
//   brio-send exit                      ask the player to save and exit
//   brio-send copydata <dwData> <text>  any copy-data request (text as given)
//
// Exit status: 0 delivered, 1 no player listening, 2 usage error.

#include "platform/SingleInstance.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr int kDelivered = 0;
constexpr int kNotDelivered = 1;
constexpr int kUsageError = 2;

// The copy-data request that makes the player save its state and exit.
constexpr std::uint32_t kExitRequestTag = 1217;
// Sent with its terminating NUL, as the player expects.
constexpr std::string_view kExitRequestText{"BRIO_EXIT", sizeof "BRIO_EXIT"};

int Usage() {
  std::fputs(
      "usage: brio-send activate [--gadget]\n"
      "       brio-send exit\n"
      "       brio-send copydata <dwData> <text>\n",
      stderr);
  return kUsageError;
}

bool ParseTag(std::string_view text, std::uint32_t& tag) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, tag);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();

  enum class Kind { Activate, CopyData };
  Kind kind = Kind::Activate;
  bool gadget = false;
  std::uint32_t tag = 0;
  std::string_view text;
  const std::string_view command = args[0];
  if (command == "activate" && args.size() <= 2) {
    if (args.size() == 2) {
      if (args[1] != "--gadget") return Usage();
      gadget = true;
    }
  } else if (command == "exit" && args.size() == 1) {
    kind = Kind::CopyData;
    tag = kExitRequestTag;
    text = kExitRequestText;
  } else if (command == "copydata" && args.size() == 3) {
    if (!ParseTag(args[1], tag)) return Usage();
    kind = Kind::CopyData;
    text = args[2];
  } else {
    return Usage();
  }

  const std::filesystem::path runtimeDir = brio::InstanceRuntimeDir();
  if (runtimeDir.empty()) {
    std::fputs("brio-send: no usable runtime folder\n", stderr);
    return kNotDelivered;
  }
  const std::filesystem::path socket =
      brio::InstanceSocketPath(runtimeDir, brio::InstanceName("v3"));
  const bool delivered = kind == Kind::Activate ? brio::SendActivationRequest(socket, gadget)
                                                : brio::SendCopyData(socket, tag, text);
  if (!delivered) {
    std::fputs("brio-send: no player is listening\n", stderr);
    return kNotDelivered;
  }
  return kDelivered;
}
