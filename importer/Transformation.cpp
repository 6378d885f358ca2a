// From the combined schemas to the annotated type tree.
#include "WSDLHelper.h"

namespace tessel {

void TWSDLHelper::TransformSchemas() {
  FDelphiXML = std::make_unique<pugi::xml_document>();
  FDelphiXML->append_child("ROOT");
  if (FTypes) {
    for (pugi::xml_node C = FTypes.first_child(); C; C = C.next_sibling()) TransformSchema(C);
  }
  FinalizeTypes();
}

void TWSDLHelper::TransformSchema(pugi::xml_node ASchema) { FActiveSchema = ASchema; }

}  // namespace tessel
