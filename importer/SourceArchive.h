// An offline copy of the documents an import read: each saved under a path
// that mirrors its location, its references to the others pointing to their
// copies, and a manifest of where each came from.
#pragma once

#include "WSDLHelper.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class TSourceArchive {
 public:
  // Keeps a copy of the document's bytes, in the order the import read them:
  // the root first. Give it to TWSDLHelper::OnDocumentLoaded.
  void Add(const TDocumentLoaded& ADocument);
  bool Empty() const { return FDocuments.empty(); }

  // Where each document is saved, in the order read, relative to the copy's
  // folder with '/' between folders. URLs go below a folder per host (and
  // port), files below the deepest folder that holds them all; names are
  // made of letters, digits, '.', '-', '_' and the UTF-8 of other letters,
  // unique without regard to case.
  // A path longer than AMaxPathBytes is flattened: its folders become one,
  // named after their hash.
  std::vector<std::string> SavedPaths(std::size_t AMaxPathBytes = MaxSavedPathBytes) const;
  // The longest saved path the copy's folder takes by default.
  static constexpr std::size_t MaxSavedPathBytes = 3800;

  // The line of MANIFEST.tsv's first column for a location: a URL without
  // its user information, and with the value of every query parameter that
  // may be a secret (one whose name holds "pass", "pwd", "secret", "token",
  // "key", "auth", "sig", "session", "cred" or "ticket", in any letter case)
  // made "***".
  static std::string ManifestLocation(const std::string& AIdentity);

  // Writes the copy into ADir at once (staged, committed, finished): for
  // tests and callers without a unit to write alongside. Returns the saved
  // root's path relative to ADir.
  std::string Save(const std::string& ADir, bool AForce) const;

  // The document's bytes with each schemaLocation and location of an
  // import, include or redefine element that ATarget maps (the value as
  // written in; nullopt: left as it is) replaced. ADocName names it in errors.
  using TTarget = std::function<std::optional<std::string>(std::string_view)>;
  static std::string Rewritten(std::string_view ABytes, const std::string& ADocName,
                               const TTarget& ATarget);

 private:
  struct TDocument {
    std::string Identity;
    std::string FinalLocation;
    std::string Bytes;
  };
  // The saved bytes of document AIndex, its references rewritten.
  std::string SavedBytes(std::size_t AIndex, const std::vector<std::string>& APaths) const;
  friend class TStagedCopy;
  friend class TSourceFolder;
  std::vector<TDocument> FDocuments;
};

// A file descriptor, closed with its holder.
class TFd {
 public:
  explicit TFd(int AFd = -1) : FFd(AFd) {}
  TFd(TFd&& A) noexcept : FFd(A.Release()) {}
  TFd& operator=(TFd&& A) noexcept;
  ~TFd() { Close(); }
  int Get() const { return FFd; }
  int Release() {
    const int Fd = FFd;
    FFd = -1;
    return Fd;
  }
  int Close();

 private:
  int FFd;
};

// The folder a copy goes to, looked at and opened once, before the import:
// a path that another takes the place of during the run is not written to.
class TSourceFolder {
 public:
  // Throws unless ADir can take a copy: no symbolic link; a folder that does
  // not exist yet, one that is empty, or (AForce) any folder.
  TSourceFolder(std::string ADir, bool AForce);
  const std::string& Path() const { return FDir; }
  // The longest path a saved document may have below it, so that its path,
  // and that of its temporary copy, stay under 4,096 bytes.
  std::size_t MaxSavedPathBytes() const;
  // Throws when a document AArchive read from a file lies in the folder: the
  // copy would replace the sources themselves.
  void CheckHoldsNoSource(const TSourceArchive& AArchive) const;

 private:
  friend class TStagedCopy;
  std::string FDir;
  std::string FName;    // its last part, below FParent
  std::string FAbsolute;
  TFd FParent;
  TFd FFolder;          // -1 when it does not exist yet
};

// A copy written whole into a temporary folder (beside the copy's folder
// when that is new, in it otherwise) and moved into place by Commit.
// Commit keeps every file it replaces until Finish, and Rollback puts them
// back; a copy destroyed before Finish is rolled back and its temporary
// folders removed. Nothing is written outside the folder: a symbolic link
// in the way is an error.
class TStagedCopy {
 public:
  TStagedCopy(const TSourceFolder& AFolder, const TSourceArchive& AArchive);
  TStagedCopy(TSourceFolder&&, const TSourceArchive&) = delete;  // the folder must outlive it
  ~TStagedCopy();
  TStagedCopy(const TStagedCopy&) = delete;
  TStagedCopy& operator=(const TStagedCopy&) = delete;
  // The saved root's path relative to the folder; how many documents.
  const std::string& Root() const { return FRoot; }
  std::size_t Count() const { return FCount; }
  void Commit();
  void Rollback();
  void Finish();

 private:
  struct TMove {
    std::string Path;        // relative to the folder
    std::string Backup;      // where the file it replaced went; empty: none
  };
  void Clean();
  const TSourceFolder& FFolder;
  std::string FRoot;
  std::size_t FCount = 0;
  std::vector<std::string> FPaths;     // every file, MANIFEST.tsv last
  std::string FStaging;                // below the parent (new folder) or the folder
  std::string FBackups;                // below the folder
  bool FNewFolder = false;
  bool FCommitted = false;
  bool FFinished = false;
  std::vector<TMove> FMoves;
  std::vector<std::string> FMadeFolders;
};

// The lower-case hexadecimal SHA-256 of ABytes.
std::string Sha256Hex(std::string_view ABytes);

}  // namespace tessel
