// Schema names become Pascal identifiers here.
#include "WSDLHelper.h"

#include "Encodings.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

namespace tessel {

namespace {
constexpr std::string_view ReservedWordList =
    "-absolute-and-array-asm-begin-case-const-constructor-destructor-div-do-downto-else-end-file-"
    "for-function-goto-if-implementation-in-inherited-inline-interface-label-mod-nil-not-object-of-"
    "on-operator-or-packed-procedure-program-record-reintroduce-repeat-self-set-shl-shr-string-then-"
    "to-type-unit-until-uses-var-while-with-xor-as-class-dispinterface-except-exports-finalization-"
    "finally-initialization-inline-is-library-on-out-packed-property-raise-resourcestring-threadvar-"
    "try-dispose-exit-false-new-true-";

// The words of ReservedWordList in order.
const std::vector<std::string_view>& ReservedWordOrder() {
  static const std::vector<std::string_view> Words = [] {
    std::vector<std::string_view> W;
    for (std::size_t Start = 1, End; (End = ReservedWordList.find('-', Start)) != std::string_view::npos;
         Start = End + 1) {
      W.push_back(ReservedWordList.substr(Start, End - Start));
    }
    return W;
  }();
  return Words;
}

// The words of ReservedWordList.
const std::unordered_set<std::string_view>& ReservedWords() {
  static const std::unordered_set<std::string_view> Words(ReservedWordOrder().begin(),
                                                          ReservedWordOrder().end());
  return Words;
}

}  // namespace

// Found from the list's words instead of a search of its text: a word
// without hyphens when it is one of them, one with hyphens when its parts are
// words that stand in a row there.
bool IsListedWord(std::string_view AWord) {
  if (AWord.find('-') == std::string_view::npos) {
    return !AWord.empty() && ReservedWords().contains(AWord);
  }
  const std::vector<std::string_view>& Order = ReservedWordOrder();
  for (std::size_t I = 0; I < Order.size(); ++I) {
    std::string_view Rest = AWord;
    for (std::size_t J = I; J < Order.size(); ++J) {
      const std::size_t Dash = Rest.find('-');
      if (Rest.substr(0, Dash) != Order[J]) break;
      if (Dash == std::string_view::npos) return true;
      Rest.remove_prefix(Dash + 1);
    }
  }
  return false;
}

bool TWSDLHelper::IsReservedWord(std::string_view AWord) {
  // Callers pass "-word-".
  if (AWord.size() > 2 && AWord.front() == '-' && AWord.back() == '-') {
    return IsListedWord(AWord.substr(1, AWord.size() - 2));
  }
  return ReservedWordList.find(AWord) != std::string_view::npos;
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
  if (IsListedWord(Result) || IsDelphiReservedWord(Result)) {
    Result.push_back('_');
  }
  if (Result.size() > MaxIdentifierLength) Result = ShortIdentifier(std::move(Result));
  return Result;
}

std::string ShortIdentifier(std::string AIdentifier, std::size_t AMaxLength) {
  if (AIdentifier.size() <= AMaxLength) return AIdentifier;
  // FNV-1a over the whole identifier: names alike in their first characters
  // stay apart.
  std::uint64_t Hash = 14695981039346656037ull;
  for (const char C : AIdentifier) {
    Hash = (Hash ^ static_cast<unsigned char>(C)) * 1099511628211ull;
  }
  char Digits[10];
  std::snprintf(Digits, sizeof Digits, "_%08X", static_cast<unsigned>(Hash ^ (Hash >> 32)));
  std::size_t Keep = AMaxLength > 9 ? AMaxLength - 9 : 0;
  // Not within a character.
  while (Keep > 0 && (static_cast<unsigned char>(AIdentifier[Keep]) & 0xC0) == 0x80) --Keep;
  AIdentifier.resize(Keep);
  return AIdentifier + Digits;
}

namespace {

// AName followed by the number AN, within the length an identifier may have.
std::string NumberedIdentifier(std::string_view AName, int AN) {
  const std::string Number = std::to_string(AN);
  return ShortIdentifier(std::string(AName), MaxIdentifierLength - Number.size()) + Number;
}

}  // namespace

std::string TTakenNames::Key(std::string_view AName) const {
  return FIgnoreCase ? SameTextKey(AName) : std::string(AName);
}

std::string TTakenNames::Unique(std::string_view AName, int AFirst) {
  if (Insert(AName)) return std::string(AName);
  const std::string Base = Key(AName);
  int& Next = FNext.try_emplace(Base, AFirst).first->second;
  Next = std::max(Next, AFirst);
  std::string Candidate = NumberedIdentifier(AName, Next);
  while (!FKeys.insert(Key(Candidate)).second) Candidate = NumberedIdentifier(AName, ++Next);
  ++Next;
  return Candidate;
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

namespace {

// Folded as SameTextKey folds them.
std::vector<std::string> Folded(std::initializer_list<std::string_view> ANames) {
  std::vector<std::string> R;
  for (const std::string_view N : ANames) R.push_back(SameTextKey(N));
  return R;
}

}  // namespace

const std::vector<std::string>& UnitLevelNames() {
  static const std::vector<std::string> Names = Folded({
      // the Pascal types of the built-in type map, and the arguments of its nullable types
      "string", "Integer", "Int64", "ShortInt", "Byte", "Word", "Cardinal", "Extended",
      "Double", "Single", "Boolean", "TDateTime", "TTime", "TDate", "Nullable", "DateTime",
      "Time", "Date",
      // what the factory functions and the methods of the classes name
      "TvtService", "IInvokable", "TypeInfo", "High", "SetLength", "FreeAndNil", "Result",
      "sfQualified", "sfUnqualified", "oUseSOAP12", "True", "False",
      // the attributes, by either of the names an attribute is found by
      "XmlElementAttribute", "XmlTypeAttribute", "XmlAttributeAttribute", "XmlTextAttribute",
      "XmlFormAttribute", "MessageHeaderAttribute", "SoapHeaderAttribute",
      "XmlElementAttributeAttribute", "XmlTypeAttributeAttribute",
      "XmlAttributeAttributeAttribute", "XmlTextAttributeAttribute",
      "XmlFormAttributeAttribute", "MessageHeaderAttributeAttribute",
      "SoapHeaderAttributeAttribute",
      // the units
      "System", "SysUtils", "vtSOAPClient", "vtNullable", "vtAttribute"});
  return Names;
}

bool IsMethodScopeName(std::string_view AName) {
  return SameText(AName, "Destroy") || SameText(AName, "AfterConstruction") ||
         SameText(AName, "Self");
}

TBodyName BodyNameOf(std::string_view AName) {
  static constexpr std::string_view Names[bnCount] = {"Integer", "High",  "SetLength", "FreeAndNil",
                                                      "True",    "False", "Free"};
  if (AName.size() < 4 || AName.size() > 10) return bnCount;  // as long as none of them
  for (int N = 0; N < bnCount; ++N) {
    if (SameText(AName, Names[N])) return static_cast<TBodyName>(N);
  }
  return bnCount;
}

bool IsUsedUnitName(std::string_view AName) {
  for (const std::string_view Unit :
       {"System", "SysUtils", "vtSOAPClient", "vtNullable", "vtAttribute"}) {
    if (SameText(AName, Unit)) return true;
  }
  return false;
}

std::string TWSDLHelper::MakeValidIdentifier(std::string_view AName) {
  return ValidIdentifier(AName);
}

void TNameScope::Take(std::string_view AName) { FTaken.insert(SameTextKey(AName)); }

bool TNameScope::Contains(std::string_view AName) const {
  return FTaken.contains(SameTextKey(AName));
}

std::string TNameScope::Free(std::string_view AName,
                             std::initializer_list<std::string_view> APrefixes) {
  std::size_t Longest = 0;
  for (const std::string_view P : APrefixes) Longest = std::max(Longest, P.size());
  const std::string Base =
      ShortIdentifier(std::string(OrUnnamed(AName)), MaxIdentifierLength - Longest);
  auto IsFree = [&](const std::string& ACandidate) {
    for (const std::string_view P : APrefixes) {
      if (Contains(std::string(P) + ACandidate)) return false;
    }
    return true;
  };
  std::string Name = Base;
  if (!IsFree(Name)) {
    // Numbers tried for this name before are taken still.
    int& Next = FNext.try_emplace(SameTextKey(Base), 2).first->second;
    do {
      const std::string Number = std::to_string(Next++);
      Name = ShortIdentifier(Base, MaxIdentifierLength - Longest - Number.size()) + Number;
    } while (!IsFree(Name));
  }
  for (const std::string_view P : APrefixes) Take(std::string(P) + Name);
  return Name;
}

}  // namespace tessel
