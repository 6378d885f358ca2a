// Texts compared the way names are.
#include "TextCompare.h"

#include <cstdint>
#include <cstring>

namespace tessel {

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  }
  return true;
}

std::string SameTextKey(std::string_view S) {
  std::string R(S);
  // Eight bytes at a time: a byte from 'A' to 'Z' gets bit 0x20; bytes from
  // 0x80 up are left alone.
  constexpr std::uint64_t Ones = 0x0101010101010101ull;
  std::size_t I = 0;
  for (; I + 8 <= R.size(); I += 8) {
    std::uint64_t W;
    std::memcpy(&W, R.data() + I, 8);
    const std::uint64_t Low = W & (0x7F * Ones);
    const std::uint64_t Upper = ((Low + (0x80 - 'A') * Ones) ^ (Low + (0x80 - 'Z' - 1) * Ones)) &
                                ~W & (0x80 * Ones);
    W |= Upper >> 2;
    std::memcpy(R.data() + I, &W, 8);
  }
  for (; I < R.size(); ++I) R[I] = LowerAscii(R[I]);
  return R;
}

std::string UpperAscii(std::string_view S) {
  std::string R(S);
  for (char& C : R) {
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  }
  return R;
}

bool StartsWithText(std::string_view S, std::string_view Prefix) {
  return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

}  // namespace tessel
