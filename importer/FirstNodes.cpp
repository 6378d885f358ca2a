// Nodes by name, answering what a search in document order finds: the first.
#include "FirstNodes.h"

#include "WSDLHelper.h"

namespace tessel {

void TFirstNodes::FileUnderTexts(pugi::xml_node ANode, std::string_view ALocalName,
                                 std::size_t AOrdinal) {
  ForEachTreeAttributeNamed(ANode, ALocalName, [&](pugi::xml_attribute A) {
    File(SameTextKey(A.value()), ANode, AOrdinal);
  });
}

pugi::xml_node TFirstNodes::FindText(std::string_view AText) const {
  return Find(SameTextKey(AText));
}

}  // namespace tessel
