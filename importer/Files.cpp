// Reading local documents.
#include "Utils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace tessel {

std::string ReadFileBytes(const std::string& APath, std::uint64_t AMaxBytes) {
  struct stat St {};
  if (::stat(APath.c_str(), &St) != 0) {
    const int Err = errno;
    if (Err == ENOENT) throw Exception(APath + ": file not found");
    throw Exception(APath + ": cannot read file: " + std::strerror(Err));
  }
  if (S_ISDIR(St.st_mode)) throw Exception(APath + ": is a folder, not a document");
  if (static_cast<std::uint64_t>(St.st_size) > AMaxBytes) {
    throw Exception(APath + ": the document is larger than the limit of " +
                    std::to_string(AMaxBytes) + " bytes");
  }
  std::ifstream In(APath, std::ios::binary);
  if (!In) throw Exception(APath + ": cannot read file: " + std::strerror(errno));
  std::string Bytes;
  Bytes.resize(static_cast<std::size_t>(St.st_size));
  In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  Bytes.resize(static_cast<std::size_t>(In.gcount()));
  if (In.bad()) throw Exception(APath + ": cannot read file: " + std::strerror(errno));
  return Bytes;
}

}  // namespace tessel
