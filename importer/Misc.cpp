// Name=value lists, line templates, time stamps and GUIDs.
#include "WSDLHelper.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace tessel {

// Linear scan with case-insensitive comparison; the first match wins, and -1 when none does.
int TNameValueList::IndexOfName(std::string_view AName) const {
  for (std::size_t I = 0; I < FEntries.size(); ++I) {
    if (SameText(FEntries[I].first, AName)) return static_cast<int>(I);
  }
  return -1;
}

// A missing name and an empty value both give an empty string; SetValue never stores an empty
// value.
std::string TNameValueList::Value(std::string_view AName) const {
  const int I = IndexOfName(AName);
  return I < 0 ? std::string() : FEntries[static_cast<std::size_t>(I)].second;
}

// An empty value removes the entry, and does nothing when there is none; a known name keeps its
// place, and a new one goes to the end.
void TNameValueList::SetValue(std::string_view AName, std::string_view AValue) {
  const int I = IndexOfName(AName);
  if (AValue.empty()) {
    if (I >= 0) FEntries.erase(FEntries.begin() + I);
    return;
  }
  if (I >= 0) {
    FEntries[static_cast<std::size_t>(I)].second = std::string(AValue);
  } else {
    FEntries.emplace_back(std::string(AName), std::string(AValue));
  }
}

namespace {

// Hands AEmit the pieces of ATemplate with each "%s", in order, replaced by
// the next argument.
template <typename Emit>
void FormatPieces(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs,
                  Emit AEmit) {
  // Arguments are used in order. Extra arguments are dropped, and markers left after the arguments
  // run out stay as literal text: with one argument, "%s=%s" gives "a=%s".
  auto Arg = AArgs.begin();
  std::size_t From = 0;
  for (std::size_t At = ATemplate.find("%s"); At != std::string_view::npos && Arg != AArgs.end();
       At = ATemplate.find("%s", From)) {
    AEmit(ATemplate.substr(From, At - From));
    AEmit(*Arg++);
    // Skips the two characters of the marker, so the next search starts after it.
    From = At + 2;
  }
  AEmit(ATemplate.substr(From));
}

}  // namespace

// A new chunk is started when the last one lacks room, sized to at least ChunkSize or the whole
// text, so an append never has to reallocate a chunk.
void TLineBuffer::Append(std::string_view AText) {
  if (FChunks.empty() || FChunks.back().capacity() - FChunks.back().size() < AText.size()) {
    FChunks.emplace_back().reserve(std::max(ChunkSize, AText.size()));
  }
  FChunks.back().append(AText);
}

// Each call adds one line, ended with CR LF.
void TLineBuffer::AddFmt(std::string_view ATemplate,
                         std::initializer_list<std::string_view> AArgs) {
  FormatPieces(ATemplate, AArgs, [this](std::string_view APiece) { Append(APiece); });
  Append("\r\n");
}

// A line that is only $name$ is replaced by that slot's text through Add, and an empty slot adds
// no line at all. Elsewhere each $name$ is replaced inline. An unknown slot throws
// std::logic_error, and an unpaired '$' stays as text.
void TLineBuffer::AddTemplate(std::string_view ATemplate,
                              std::initializer_list<std::pair<std::string_view, std::string_view>> ASlots) {
  auto Value = [&](std::string_view AName) {
    for (const auto& [Name, V] : ASlots) {
      if (Name == AName) return V;
    }
    throw std::logic_error("no value for the template slot $" + std::string(AName) + "$");
  };
  while (!ATemplate.empty()) {
    const std::size_t End = ATemplate.find('\n');
    std::string_view Line = ATemplate.substr(0, End);
    // The last line may lack '\n'. A trailing '\n' adds no empty line, because the loop stops when
    // the text is used up.
    ATemplate.remove_prefix(End == std::string_view::npos ? ATemplate.size() : End + 1);
    // Needs more than two characters and no '$' inside: "$$" and "$a$b$" are not whole-line slots.
    if (Line.size() > 2 && Line.front() == '$' && Line.find('$', 1) == Line.size() - 1) {
      const std::string_view Lines = Value(Line.substr(1, Line.size() - 2));
      if (!Lines.empty()) Add(Lines);
      continue;
    }
    // Text before each slot is appended, then the slot's value; whatever follows the last slot
    // goes to Add.
    for (std::size_t Open = Line.find('$'); Open != std::string_view::npos; Open = Line.find('$')) {
      const std::size_t Close = Line.find('$', Open + 1);
      if (Close == std::string_view::npos) break;
      Append(Line.substr(0, Open));
      Append(Value(Line.substr(Open + 1, Close - Open - 1)));
      Line.remove_prefix(Close + 1);
    }
    Add(Line);
  }
}

// Drops only one final CR LF; earlier line ends stay.
std::string TLineBuffer::Lines() const {
  std::string R = Text();
  if (R.ends_with("\r\n")) R.resize(R.size() - 2);
  return R;
}

// Moves the chunks out, merging short ones into room the last chunk has left. AText is left empty,
// and adding a buffer to itself is ignored.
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
}

// Appends this buffer onto AText and takes the result, so AText's text comes first; AText ends
// empty.
void TLineBuffer::Prepend(TLineBuffer&& AText) {
  if (&AText == this) return;
  AText.AddText(std::move(*this));
  FChunks = std::move(AText.FChunks);
  AText.FChunks.clear();
}

std::size_t TLineBuffer::Size() const {
  std::size_t N = 0;
  for (const std::string& C : FChunks) N += C.size();
  return N;
}

std::string TLineBuffer::Text() const {
  std::string R;
  R.reserve(Size());
  for (const std::string& C : FChunks) R += C;
  return R;
}

std::string Fmt(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs) {
  // The "%s" markers are counted too, so the reserve is never less than the result needs.
  std::size_t Size = ATemplate.size();
  for (const std::string_view A : AArgs) Size += A.size();
  std::string R;
  R.reserve(Size);
  FormatPieces(ATemplate, AArgs, [&](std::string_view APiece) { R.append(APiece); });
  return R;
}

// A non-negative AEpoch is read as seconds since the epoch in UTC; a negative one means the
// current local time. yyyy, mm (month), dd, hh, nn (minutes) and ss are replaced, and any other
// character is copied. Matching runs left to right, so "yyyyy" gives the four-digit year and then
// a literal 'y'.
std::string FormatTimeStamp(std::string_view APattern, std::int64_t AEpoch) {
  std::tm Tm{};
  if (AEpoch >= 0) {
    const std::time_t T = static_cast<std::time_t>(AEpoch);
    gmtime_r(&T, &Tm);
  } else {
    const std::time_t T = std::time(nullptr);
    localtime_r(&T, &Tm);
  }
  auto Two = [](int V) {
    char B[8];
    // The % 100 keeps the output to two digits.
    std::snprintf(B, sizeof B, "%02d", V % 100);
    return std::string(B);
  };
  std::string R;
  for (std::size_t I = 0; I < APattern.size();) {
    const std::string_view Rest = APattern.substr(I);
    if (Rest.starts_with("yyyy")) {
      char B[16];
      std::snprintf(B, sizeof B, "%04d", Tm.tm_year + 1900);
      R += B;
      I += 4;
    } else if (Rest.starts_with("mm")) {
      R += Two(Tm.tm_mon + 1), I += 2;
    } else if (Rest.starts_with("dd")) {
      R += Two(Tm.tm_mday), I += 2;
    } else if (Rest.starts_with("hh")) {
      R += Two(Tm.tm_hour), I += 2;
    } else if (Rest.starts_with("nn")) {
      R += Two(Tm.tm_min), I += 2;
    } else if (Rest.starts_with("ss")) {
      R += Two(Tm.tm_sec), I += 2;
    } else {
      R.push_back(APattern[I++]);
    }
  }
  return R;
}

namespace {

// Formats the 16 bytes in order as uppercase hex in 8-4-4-4-12 groups inside braces.
std::string GuidText(const std::array<unsigned char, 16>& B) {
  char Out[40];
  std::snprintf(Out, sizeof Out,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", B[0], B[1],
                B[2], B[3], B[4], B[5], B[6], B[7], B[8], B[9], B[10], B[11], B[12], B[13], B[14],
                B[15]);
  return Out;
}

// N must be from 1 to 31; the shift by 32 - N would otherwise be undefined. The callers use 1, 5
// and 30.
std::uint32_t Rotl(std::uint32_t V, int N) { return (V << N) | (V >> (32 - N)); }

// Computes the SHA-1 digest as the standard specifies: pad, then process 64-byte blocks of sixteen
// big-endian words, extended to eighty, through four rounds of twenty steps.
std::array<unsigned char, 20> Sha1(std::string_view AData) {
  std::uint32_t H[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string M(AData);
  const std::uint64_t BitLen = static_cast<std::uint64_t>(AData.size()) * 8;
  M.push_back(static_cast<char>(0x80));
  while (M.size() % 64 != 56) M.push_back('\0');
  for (int I = 7; I >= 0; --I) M.push_back(static_cast<char>((BitLen >> (I * 8)) & 0xFF));
  for (std::size_t Chunk = 0; Chunk < M.size(); Chunk += 64) {
    std::uint32_t W[80];
    for (int I = 0; I < 16; ++I) {
      W[I] = 0;
      for (int K = 0; K < 4; ++K) {
        W[I] = (W[I] << 8) | static_cast<unsigned char>(M[Chunk + static_cast<std::size_t>(I * 4 + K)]);
      }
    }
    for (int I = 16; I < 80; ++I) W[I] = Rotl(W[I - 3] ^ W[I - 8] ^ W[I - 14] ^ W[I - 16], 1);
    std::uint32_t A = H[0], B = H[1], C = H[2], D = H[3], E = H[4];
    for (int I = 0; I < 80; ++I) {
      std::uint32_t F, K;
      if (I < 20) {
        F = (B & C) | (~B & D), K = 0x5A827999;
      } else if (I < 40) {
        F = B ^ C ^ D, K = 0x6ED9EBA1;
      } else if (I < 60) {
        F = (B & C) | (B & D) | (C & D), K = 0x8F1BBCDC;
      } else {
        F = B ^ C ^ D, K = 0xCA62C1D6;
      }
      const std::uint32_t T = Rotl(A, 5) + F + E + K + W[I];
      E = D, D = C, C = Rotl(B, 30), B = A, A = T;
    }
    H[0] += A, H[1] += B, H[2] += C, H[3] += D, H[4] += E;
  }
  std::array<unsigned char, 20> Out{};
  for (int I = 0; I < 5; ++I) {
    for (int K = 0; K < 4; ++K) Out[static_cast<std::size_t>(I * 4 + K)] = static_cast<unsigned char>(H[I] >> (24 - K * 8));
  }
  return Out;
}

}  // namespace

// getrandom is called until all 16 bytes are filled; a short read continues from where it stopped,
// and a failed call is simply retried.
std::string NewGuidText() {
  std::array<unsigned char, 16> B{};
  std::size_t Got = 0;
  while (Got < B.size()) {
    const ssize_t N = getrandom(B.data() + Got, B.size() - Got, 0);
    if (N > 0) Got += static_cast<std::size_t>(N);
  }
  // The version nibble is set to 4 and the variant's top bits to binary 10, as RFC 4122 lays out
  // random GUIDs.
  B[6] = static_cast<unsigned char>((B[6] & 0x0F) | 0x40);
  B[8] = static_cast<unsigned char>((B[8] & 0x3F) | 0x80);
  return GuidText(B);
}

// Deterministic: the same name always gives the same GUID. It is built from the first 16 bytes of
// the SHA-1 digest of the namespace bytes followed by the name, with version 5 set.
std::string NameBasedGuidText(std::string_view AName) {
  // The URL namespace of RFC 4122, 6ba7b811-9dad-11d1-80b4-00c04fd430c8.
  static const unsigned char UrlNamespace[16] = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                                                 0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
  std::string Data(reinterpret_cast<const char*>(UrlNamespace), 16);
  Data.append(AName);
  const auto Hash = Sha1(Data);
  std::array<unsigned char, 16> B{};
  std::memcpy(B.data(), Hash.data(), 16);
  B[6] = static_cast<unsigned char>((B[6] & 0x0F) | 0x50);
  B[8] = static_cast<unsigned char>((B[8] & 0x3F) | 0x80);
  return GuidText(B);
}

}  // namespace tessel
