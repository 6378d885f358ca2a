// Positions in a document's text: lines counted from 1, columns in
// characters (UTF-8 sequences) from 1, for syntax errors and warnings alike.
#include "Positions.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tessel {

namespace {

bool IsContinuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// The offset of the first byte from 0x80 up at or after AFrom, or npos; eight
// bytes at a time.
std::size_t NextNonAscii(std::string_view AText, std::size_t AFrom) {
  std::size_t I = AFrom;
  for (; I + 8 <= AText.size(); I += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, AText.data() + I, 8);
    if (Word & 0x8080808080808080ull) break;
  }
  for (; I < AText.size(); ++I) {
    if (static_cast<unsigned char>(AText[I]) >= 0x80) return I;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t CharacterCount(std::string_view AText) {
  std::size_t N = 0;
  for (const char C : AText) N += !IsContinuation(C);
  return N;
}

void LineAndColumn(std::string_view AText, std::size_t AOffset, std::size_t& ALine,
                   std::size_t& AColumn) {
  const std::string_view Before = AText.substr(0, std::min(AOffset, AText.size()));
  const std::size_t LastFeed = Before.rfind('\n');
  ALine = 1 + static_cast<std::size_t>(std::count(Before.begin(), Before.end(), '\n'));
  AColumn = 1 + CharacterCount(LastFeed == std::string_view::npos ? Before
                                                                  : Before.substr(LastFeed + 1));
}

void AppendLineStarts(std::vector<std::uint32_t>& AStarts, std::string_view AText,
                      std::size_t AOffset) {
  std::size_t I = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: lines are short, a search per line costs more.
  const __m128i Newline = _mm_set1_epi8('\n');
  for (; I + 16 <= AText.size(); I += 16) {
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText.data() + I));
    auto Found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Bytes, Newline)));
    while (Found) {
      AStarts.push_back(static_cast<std::uint32_t>(AOffset + I + __builtin_ctz(Found) + 1));
      Found &= Found - 1;
    }
  }
#endif
  for (; I < AText.size(); ++I) {
    if (AText[I] == '\n') AStarts.push_back(static_cast<std::uint32_t>(AOffset + I + 1));
  }
}

void TLinePositions::Record(std::string_view AText, std::vector<std::uint32_t> ALineStarts) {
  FLineStarts = std::move(ALineStarts);
  if (FLineStarts.empty()) {
    FLineStarts.push_back(0);
    AppendLineStarts(FLineStarts, AText, 0);
  }
  FLineStarts.shrink_to_fit();
  FWideLines.clear();
  // The lines that hold a byte from 0x80 up, found from those bytes: most
  // documents have none, or a few such lines.
  std::size_t L = 0;
  std::size_t At = std::string_view::npos;
  if (!FLineStarts.empty()) {
    At = NextNonAscii(AText, std::min<std::size_t>(FLineStarts[0], AText.size()));
  }
  while (At != std::string_view::npos) {
    while (L + 1 < FLineStarts.size() && FLineStarts[L + 1] <= At) ++L;
    const std::size_t Start = std::min<std::size_t>(FLineStarts[L], AText.size());
    const std::size_t End =
        L + 1 < FLineStarts.size() ? std::min<std::size_t>(FLineStarts[L + 1], AText.size())
                                   : AText.size();
    FWideLines.emplace(L, AText.substr(Start, End - Start));
    At = NextNonAscii(AText, End);
  }
}

void TLinePositions::Locate(std::size_t AOffset, std::size_t& ALine, std::size_t& AColumn) const {
  const auto Line = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), AOffset);
  const std::size_t Index = static_cast<std::size_t>(Line - FLineStarts.begin()) - 1;
  ALine = Index + 1;
  const std::size_t InLine = AOffset - FLineStarts[Index];
  const auto Wide = FWideLines.find(Index);
  AColumn = 1 + (Wide == FWideLines.end()
                     ? InLine
                     : CharacterCount(std::string_view(Wide->second).substr(0, InLine)));
}

}  // namespace tessel
