// Invokable interfaces and their factory functions.
#include "WSDLHelper.h"

namespace tessel {

void TWSDLHelper::GenerateServiceInterfaces(TLineBuffer&, TLineBuffer&, TLineBuffer&, TLineBuffer&) {}

}  // namespace tessel
