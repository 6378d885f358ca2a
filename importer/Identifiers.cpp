// Schema names become Pascal identifiers here.
#include "WSDLHelper.h"

namespace tessel {

namespace {
constexpr std::string_view ReservedWordList =
    "-absolute-and-array-asm-begin-case-const-constructor-destructor-div-do-downto-else-end-file-"
    "for-function-goto-if-implementation-in-inherited-inline-interface-label-mod-nil-not-object-of-"
    "on-operator-or-packed-procedure-program-record-reintroduce-repeat-self-set-shl-shr-string-then-"
    "to-type-unit-until-uses-var-while-with-xor-as-class-dispinterface-except-exports-finalization-"
    "finally-initialization-inline-is-library-on-out-packed-property-raise-resourcestring-threadvar-"
    "try-dispose-exit-false-new-true-";
}  // namespace

bool TWSDLHelper::IsReservedWord(std::string_view AWord) {
  return ReservedWordList.find(AWord) != std::string_view::npos;
}

std::string TWSDLHelper::MakeValidIdentifier(std::string_view AName) {
  std::string Result;
  Result.reserve(AName.size() + 1);
  for (char C : AName) {
    if (C != '.') Result.push_back(C);
  }
  std::string Candidate;
  Candidate.reserve(Result.size() + 2);
  Candidate.append("-").append(Result).append("-");
  if (IsReservedWord(Candidate)) Result.push_back('_');
  return Result;
}

}  // namespace tessel
