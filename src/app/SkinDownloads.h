// The skin list and the skin archives from the content server: the source
// the skin updater reads. Plain GETs with the player's own agent and the
// environment's proxy; the archive is written to its file in blocks of
// 4096 bytes as it arrives.
#pragma once

#include "net/HttpTransport.h"
#include "net/ServerConfig.h"
#include "skin/SkinUpdate.h"

#include <memory>

namespace brio {

class SkinDownloads final : public SkinSource {
 public:
  SkinDownloads(std::unique_ptr<net::HttpTransport> transport, net::HostPort content);

  // None when the server cannot be reached, answers another status than 200
  // or breaks off while sending the list.
  std::optional<std::string> FetchList() override;
  // False when the server cannot be reached, answers another status than
  // 200, breaks off, sends another length than it announced or the file
  // cannot be written.
  bool FetchArchive(const std::string& name, const std::filesystem::path& file) override;

 private:
  net::Endpoint Content() const;

  std::unique_ptr<net::HttpTransport> transport_;
  net::HostPort content_;
};

}  // namespace brio
