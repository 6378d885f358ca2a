// Pascal names, types, arrays, objects and the base-first order of the tree.
#include "WSDLHelper.h"

namespace tessel {

void TWSDLHelper::FinalizeTypes() {}

}  // namespace tessel
