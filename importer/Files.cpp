// Reading local documents.
#include "Utils.h"

#include "Positions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace tessel {

TDocumentBytes ReadFileBuffer(const std::string& APath, std::uint64_t AMaxBytes,
                              const std::function<void(std::uint64_t)>& AOnSize) {
  const int Fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    const int Err = errno;
    if (Err == ENOENT) throw Exception(APath + ": file not found");
    throw Exception(APath + ": cannot read file: " + std::strerror(Err));
  }
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } Closer{Fd};
  struct stat St {};
  if (::fstat(Fd, &St) != 0) throw Exception(APath + ": cannot read file: " + std::strerror(errno));
  if (S_ISDIR(St.st_mode)) throw Exception(APath + ": is a folder, not a document");
  if (static_cast<std::uint64_t>(St.st_size) > AMaxBytes) {
    throw Exception(APath + ": the document is larger than the limit of " +
                    std::to_string(AMaxBytes) + " bytes");
  }
  if (AOnSize) AOnSize(static_cast<std::uint64_t>(St.st_size));
  TDocumentBytes R;
  const std::size_t Size = static_cast<std::size_t>(St.st_size);
  R.Data.reset(static_cast<char*>(std::malloc(Size + 1)));
  if (!R.Data) throw std::bad_alloc();
  // Read in pieces that stay in the cache while their line starts are taken;
  // a large file read in one go has left the cache before anyone looks at it.
  constexpr std::size_t Piece = 256 * 1024;
  R.LineStarts.push_back(0);
  while (R.Size < Size) {
    const ssize_t N = ::read(Fd, R.Data.get() + R.Size, std::min(Piece, Size - R.Size));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw Exception(APath + ": cannot read file: " + std::strerror(errno));
    if (N == 0) break;  // the file became shorter meanwhile
    const std::string_view Read(R.Data.get() + R.Size, static_cast<std::size_t>(N));
    AppendLineStarts(R.LineStarts, Read, R.Size);
    R.Size += static_cast<std::size_t>(N);
  }
  R.LineStarts.shrink_to_fit();
  return R;
}

std::string ReadFileBytes(const std::string& APath, std::uint64_t AMaxBytes) {
  return std::string(ReadFileBuffer(APath, AMaxBytes).View());
}

}  // namespace tessel
