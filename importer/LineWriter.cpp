// The unit's line writer: lines ending in CR LF, written from templates.
#include "WSDLHelper.h"

#include <algorithm>
#include <stdexcept>

namespace tessel {

namespace {

// Hands AEmit the pieces of ATemplate with each "%s", in order, replaced by
// the next argument.
template <typename Emit>
void FormatPieces(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs,
                  Emit AEmit) {
  // Extra arguments are ignored, and "%s" slots left without an argument stay in the text as
  // written, because the loop stops when either runs out and the rest of the template is emitted
  // whole. For example, "a%sb%s" with {"X"} gives "aXb%s".
  auto Arg = AArgs.begin();
  std::size_t From = 0;
  for (std::size_t At = ATemplate.find("%s"); At != std::string_view::npos && Arg != AArgs.end();
       At = ATemplate.find("%s", From)) {
    AEmit(ATemplate.substr(From, At - From));
    AEmit(*Arg++);
    From = At + 2;
  }
  AEmit(ATemplate.substr(From));
}

}  // namespace

void TLineBuffer::Append(std::string_view AText) {
  // A new chunk is started only when the last one lacks room, so filled chunks never reallocate. A
  // piece larger than ChunkSize gets a chunk of exactly its own size.
  if (FChunks.empty() || FChunks.back().capacity() - FChunks.back().size() < AText.size()) {
    FChunks.emplace_back().reserve(std::max(ChunkSize, AText.size()));
  }
  FChunks.back().append(AText);
  FSize += AText.size();
}

void TLineBuffer::AddFmt(std::string_view ATemplate,
                         std::initializer_list<std::string_view> AArgs) {
  FormatPieces(ATemplate, AArgs, [this](std::string_view APiece) { Append(APiece); });
  // Each AddFmt call ends exactly one line, with CR LF after the formatted pieces.
  Append("\r\n");
}

void TLineBuffer::AddTemplate(std::string_view ATemplate,
                              std::initializer_list<std::pair<std::string_view, std::string_view>> ASlots) {
  auto Value = [&](std::string_view AName) {
    for (const auto& [Name, V] : ASlots) {
      if (Name == AName) return V;
    }
    throw std::logic_error("no value for the template slot $" + std::string(AName) + "$");
  };
  // The template is split on LF. A line that is exactly "$name$" is replaced by the slot's value,
  // added as lines, and is dropped when that value is empty. Any other line has each "$name$"
  // replaced in place. A name with no slot throws logic_error.
  while (!ATemplate.empty()) {
    const std::size_t End = ATemplate.find('\n');
    std::string_view Line = ATemplate.substr(0, End);
    ATemplate.remove_prefix(End == std::string_view::npos ? ATemplate.size() : End + 1);
    if (Line.size() > 2 && Line.front() == '$' && Line.find('$', 1) == Line.size() - 1) {
      const std::string_view Lines = Value(Line.substr(1, Line.size() - 2));
      if (!Lines.empty()) Add(Lines);
      continue;
    }
    for (std::size_t Open = Line.find('$'); Open != std::string_view::npos; Open = Line.find('$')) {
      const std::size_t Close = Line.find('$', Open + 1);
      // An unmatched '$' ends substitution, so it and the rest of the line are passed to Add
      // unchanged.
      if (Close == std::string_view::npos) break;
      Append(Line.substr(0, Open));
      Append(Value(Line.substr(Open + 1, Close - Open - 1)));
      Line.remove_prefix(Close + 1);
    }
    Add(Line);
  }
}

std::string TLineBuffer::Lines() const {
  std::string R = Text();
  // Only the final CR LF is dropped, so "a\r\nb\r\n" gives "a\r\nb".
  if (R.ends_with("\r\n")) R.resize(R.size() - 2);
  return R;
}

void TLineBuffer::AddText(TLineBuffer&& AText) {
  if (&AText == this) return;
  for (std::string& C : AText.FChunks) {
    // A short piece goes into the room the last chunk has left: buffers of a
    // few lines each would otherwise keep a mostly empty chunk each.
    if (!FChunks.empty() && FChunks.back().capacity() - FChunks.back().size() >= C.size()) {
      FChunks.back().append(C);
    } else {
      FChunks.push_back(std::move(C));
    }
  }
  AText.FChunks.clear();
  // The moved and merged chunks together still hold exactly AText's bytes, so the size is added
  // once here. AText is left empty.
  FSize += AText.FSize;
  AText.FSize = 0;
}

void TLineBuffer::Prepend(TLineBuffer&& AText) {
  if (&AText == this) return;
  // This buffer is appended to AText and then AText's chunks are taken, so AText's text comes
  // first. For example, this "b" and AText "a" give "ab".
  AText.AddText(std::move(*this));
  FChunks = std::move(AText.FChunks);
  FSize = AText.FSize;
  AText.FChunks.clear();
  AText.FSize = 0;
}

std::string TLineBuffer::Text() const {
  std::string R;
  R.reserve(Size());
  for (const std::string& C : FChunks) R += C;
  return R;
}

std::string Fmt(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs) {
  // The template plus every argument is an upper bound on the result, since each replaced "%s"
  // drops two characters.
  std::size_t Size = ATemplate.size();
  for (const std::string_view A : AArgs) Size += A.size();
  std::string R;
  R.reserve(Size);
  FormatPieces(ATemplate, AArgs, [&](std::string_view APiece) { R.append(APiece); });
  return R;
}

}  // namespace tessel
