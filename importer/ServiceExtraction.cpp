// The services branch of the tree, and the SOAP version the unit speaks.
#include "WSDLHelper.h"

namespace tessel {

void TWSDLHelper::DetectSoapVersions() {}

void TWSDLHelper::TransformServices(TLineBuffer&, TLineBuffer&, TLineBuffer&, TLineBuffer&) {}

void TWSDLHelper::TransformService(pugi::xml_node, pugi::xml_node) {}

}  // namespace tessel
