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
  std::vector<std::string> SavedPaths() const;

  // Throws unless ADir can take a copy: it does not exist yet, or is a
  // folder that is empty (or, with AForce, any folder).
  static void CheckFolder(const std::string& ADir, bool AForce);
  // Whether ADir is a folder with something in it.
  static bool HoldsFiles(const std::string& ADir);

  // Writes the copy and MANIFEST.tsv (location, saved path, bytes, SHA-256 of
  // the saved bytes) into ADir, creating it; without AForce no file is
  // replaced. Nothing is written outside ADir: a symbolic link in the way is
  // an error. When a document cannot be written, what this call created is
  // removed again. Returns the saved root's path relative to ADir.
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
  std::vector<TDocument> FDocuments;
};

// The lower-case hexadecimal SHA-256 of ABytes.
std::string Sha256Hex(std::string_view ABytes);

}  // namespace tessel
