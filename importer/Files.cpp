// Reading local documents, and writing files whole or not at all.
#include "WSDLHelper.h"

#include "Positions.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace tessel {

TDocumentBytes ReadFileBuffer(const std::string& APath, std::uint64_t AMaxBytes,
                              const std::function<void(std::uint64_t)>& AOnSize) {
  const auto CannotRead = [&](int AErr) {
    if (AErr == ENOENT) throw Exception(APath + ": file not found");
    throw Exception(APath + ": cannot read file: " + std::strerror(AErr));
  };
  // What the path names is known before it is opened: opening a FIFO or a
  // device can block for ever, or do something.
  const auto Check = [&](const struct stat& ASt) {
    if (S_ISDIR(ASt.st_mode)) throw Exception(APath + ": is a folder, not a document");
    if (!S_ISREG(ASt.st_mode)) throw Exception(APath + ": is not a regular file");
  };
  struct stat St {};
  if (::stat(APath.c_str(), &St) != 0) CannotRead(errno);
  Check(St);
  // Should it have become something else meanwhile, opening does not wait.
  const int Fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd < 0) CannotRead(errno);
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } Closer{Fd};
  if (::fstat(Fd, &St) != 0) CannotRead(errno);
  Check(St);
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

int CreateNewFile(const std::string& AName) {
  return ::open(AName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Writes ABytes whole to AFd; false (errno set) when it cannot.
bool WriteAll(int AFd, std::string_view ABytes) {
  std::size_t Done = 0;
  while (Done < ABytes.size()) {
    const ssize_t N = ::write(AFd, ABytes.data() + Done, ABytes.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    Done += static_cast<std::size_t>(N);
  }
  return true;
}

namespace {

// Six random letters and digits.
std::string RandomSuffix() {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char Bytes[6] = {};
  std::size_t Got = 0;
  while (Got < sizeof Bytes) {
    const ssize_t N = getrandom(Bytes + Got, sizeof Bytes - Got, 0);
    if (N > 0) Got += static_cast<std::size_t>(N);
  }
  std::string R;
  for (const unsigned char B : Bytes) R += Alphabet[B % (sizeof Alphabet - 1)];
  return R;
}

}  // namespace

TAtomicFile::TAtomicFile(std::string AFileName) : FFileName(std::move(AFileName)) {
  struct stat Existing {};
  const bool Exists = ::stat(FFileName.c_str(), &Existing) == 0;
  // Put in the place of a device or a pipe (/dev/null, /dev/stdout, a FIFO),
  // a new file would replace the device itself.
  if (Exists && !S_ISREG(Existing.st_mode) && !S_ISDIR(Existing.st_mode)) {
    FFd = ::open(FFileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (FFd < 0) Fail(errno);
    return;
  }
  for (int Attempt = 0; FFd < 0; ++Attempt) {
    FTemporary = FFileName + "." + RandomSuffix();
    FFd = CreateNewFile(FTemporary);
    if (FFd < 0 && (errno != EEXIST || Attempt == 100)) {
      const int Err = errno;
      FTemporary.clear();
      Fail(Err);
    }
  }
  if (Exists && S_ISREG(Existing.st_mode) && ::fchmod(FFd, Existing.st_mode & 0777) != 0) {
    Fail(errno);
  }
}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Discard() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  if (!FTemporary.empty()) ::unlink(FTemporary.c_str());
  FTemporary.clear();
}

void TAtomicFile::Fail(int AErr) {
  Discard();
  throw Exception(FFileName + ": cannot write file: " + std::strerror(AErr));
}

void TAtomicFile::Write(std::string_view ABytes) {
  if (!WriteAll(FFd, ABytes)) Fail(errno);
}

void TAtomicFile::Commit() {
  const int Fd = FFd;
  FFd = -1;
  if (::close(Fd) != 0) Fail(errno);
  if (!FTemporary.empty() && std::rename(FTemporary.c_str(), FFileName.c_str()) != 0) Fail(errno);
  FTemporary.clear();
}

void WriteFileAtomically(const std::string& AFileName, std::string_view ABytes) {
  TAtomicFile File(AFileName);
  File.Write(ABytes);
  File.Commit();
}

void WriteFileAtomically(const std::string& AFileName, const TLineBuffer& AText) {
  TAtomicFile File(AFileName);
  AText.ForEachChunk([&](std::string_view AChunk) { File.Write(AChunk); });
  File.Commit();
}

}  // namespace tessel
