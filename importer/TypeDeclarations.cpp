// Classes, array types, destructors and AfterConstruction methods.
#include "WSDLHelper.h"

namespace tessel {

void TWSDLHelper::GenerateTypeDeclarations(TLineBuffer&, TLineBuffer&, TLineBuffer&, TLineBuffer&) {}

}  // namespace tessel
