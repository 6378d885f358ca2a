// Schema names become Pascal identifiers here.
#include "WSDLHelper.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <unordered_set>

namespace tessel {

namespace {
constexpr std::string_view ReservedWordList =
    "-absolute-and-array-asm-begin-case-const-constructor-destructor-div-do-downto-else-end-file-"
    "for-function-goto-if-implementation-in-inherited-inline-interface-label-mod-nil-not-object-of-"
    "on-operator-or-packed-procedure-program-record-reintroduce-repeat-self-set-shl-shr-string-then-"
    "to-type-unit-until-uses-var-while-with-xor-as-class-dispinterface-except-exports-finalization-"
    "finally-initialization-inline-is-library-on-out-packed-property-raise-resourcestring-threadvar-"
    "try-dispose-exit-false-new-true-";

// Whether "-AWord-" stands in ReservedWordList.
bool Listed(std::string_view AWord) {
  if (AWord.find('-') != std::string_view::npos) {
    std::string Dashed(1, '-');
    Dashed.append(AWord);
    Dashed += '-';
    return ReservedWordList.find(Dashed) != std::string_view::npos;
  }
  static const std::unordered_set<std::string_view> Words = [] {
    std::unordered_set<std::string_view> W;
    for (std::size_t Start = 1, End; (End = ReservedWordList.find('-', Start)) != std::string_view::npos;
         Start = End + 1) {
      W.insert(ReservedWordList.substr(Start, End - Start));
    }
    return W;
  }();
  return !AWord.empty() && Words.contains(AWord);
}

}  // namespace

bool TWSDLHelper::IsReservedWord(std::string_view AWord) {
  return ReservedWordList.find(AWord) != std::string_view::npos;
}

std::string ListedIdentifier(std::string_view AName) {
  std::string Result;
  Result.reserve(AName.size() + 1);
  for (char C : AName) {
    if (C != '.') Result.push_back(C);
  }
  if (Listed(Result)) Result.push_back('_');
  return Result;
}

long DecodeCharacter(std::string_view AText, std::size_t APos, std::size_t& ALength) {
  const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(AText[I]); };
  const unsigned char B0 = Byte(APos);
  ALength = 1;
  std::size_t Count = 0;
  long Code = 0;
  if (B0 >= 0xC2 && B0 <= 0xDF) {
    Count = 1, Code = B0 & 0x1F;
  } else if (B0 >= 0xE0 && B0 <= 0xEF) {
    Count = 2, Code = B0 & 0x0F;
  } else if (B0 >= 0xF0 && B0 <= 0xF4) {
    Count = 3, Code = B0 & 0x07;
  } else {
    return -1;
  }
  if (APos + Count >= AText.size()) return -1;
  for (std::size_t I = 1; I <= Count; ++I) {
    if ((Byte(APos + I) & 0xC0) != 0x80) return -1;
    Code = (Code << 6) | (Byte(APos + I) & 0x3F);
  }
  const long Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (Code < Smallest[Count] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return -1;
  ALength = Count + 1;
  return Code;
}

namespace {

// Words that cannot name a type, a field, a parameter or a method in Delphi,
// in any letter case.
constexpr std::string_view DelphiReservedWords[] = {
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor", "destructor",
    "dispinterface", "div", "do", "downto", "else", "end", "except", "exports", "file",
    "finalization", "finally", "for", "function", "goto", "if", "implementation", "in",
    "inherited", "initialization", "inline", "interface", "is", "label", "library", "mod", "nil",
    "not", "object", "of", "or", "out", "packed", "procedure", "program", "property", "raise",
    "record", "repeat", "resourcestring", "set", "shl", "shr", "string", "then", "threadvar", "to",
    "try", "type", "unit", "until", "uses", "var", "while", "with", "xor",
    // visibility words cannot name a class member
    "private", "protected", "public", "published", "strict", "automated"};

bool IsDelphiReservedWord(std::string_view AName) {
  if (AName.size() > 14) return false;  // "resourcestring" is the longest
  static const std::unordered_set<std::string> Words = [] {
    std::unordered_set<std::string> W;
    for (const std::string_view Word : DelphiReservedWords) W.insert(SameTextKey(Word));
    return W;
  }();
  return Words.contains(SameTextKey(AName));
}

// Unicode letters as the C.UTF-8 locale classifies them, whatever the
// process's own locale is.
bool IsNonAsciiLetter(long ACode) {
  static const locale_t Utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!Utf8) return true;
  return iswalpha_l(static_cast<wint_t>(ACode), Utf8) != 0;
}

}  // namespace

std::string ValidIdentifier(std::string_view AName) {
  std::string Result;
  Result.reserve(AName.size() + 2);
  // Most names are identifiers already: letters, digits and '_' only.
  std::size_t Plain = 0;
  while (Plain < AName.size()) {
    const char C = AName[Plain];
    if (!((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_')) {
      break;
    }
    ++Plain;
  }
  Result.append(AName.substr(0, Plain));
  for (std::size_t I = Plain; I < AName.size();) {
    const char C = AName[I];
    const auto U = static_cast<unsigned char>(C);
    if (U < 0x80) {
      if (C != '.') {
        const bool Legal = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') ||
                           (C >= '0' && C <= '9') || C == '_';
        Result.push_back(Legal ? C : '_');
      }
      ++I;
      continue;
    }
    std::size_t Length = 1;
    const long Code = DecodeCharacter(AName, I, Length);
    if (Code >= 0 && IsNonAsciiLetter(Code)) {
      Result.append(AName.substr(I, Length));
    } else {
      Result.push_back('_');
    }
    I += Length;
  }
  if (!Result.empty() && Result.front() >= '0' && Result.front() <= '9') Result.insert(Result.begin(), '_');
  if (Listed(Result) || IsDelphiReservedWord(Result)) {
    Result.push_back('_');
  }
  return Result;
}

std::string TTakenNames::Key(std::string_view AName) const {
  return FIgnoreCase ? SameTextKey(AName) : std::string(AName);
}

std::string TTakenNames::Unique(std::string_view AName, int AFirst) {
  if (Insert(AName)) return std::string(AName);
  const std::string Base = Key(AName);
  int& Next = FNext.try_emplace(Base, AFirst).first->second;
  Next = std::max(Next, AFirst);
  while (!FKeys.insert(Base + std::to_string(Next)).second) ++Next;
  return std::string(AName) + std::to_string(Next++);
}

void TTakenNames::Erase(std::string_view AName) {
  const std::string K = Key(AName);
  if (!FKeys.erase(K)) return;
  // K may be a numbered form of a shorter name: from then on that number is
  // free again.
  for (std::size_t Digits = K.size(); Digits > 0 && K[Digits - 1] >= '0' && K[Digits - 1] <= '9';
       --Digits) {
    const std::string_view Number = std::string_view(K).substr(Digits - 1);
    if (Number[0] == '0' || Number.size() > 9) continue;
    const auto It = FNext.find(K.substr(0, Digits - 1));
    if (It != FNext.end()) It->second = std::min(It->second, std::stoi(std::string(Number)));
  }
}

std::string UniqueIdentifier(std::string_view AName, TTakenNames& ATaken) {
  return ATaken.Unique(AName, 2);
}

std::string TWSDLHelper::MakeValidIdentifier(std::string_view AName) {
  return ValidIdentifier(AName);
}

}  // namespace tessel
