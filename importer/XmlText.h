// Reading bytes into documents, writing documents out, and namespace lookups.
#pragma once

#include "Utils.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace tessel {

// Calls AVisit for ANode and every node below it, in document order, without
// recursion (a deeply nested document cannot exhaust the stack). AVisit may
// change a node's attributes, not the nodes.
template <typename Visit>
void ForEachNodeFrom(pugi::xml_node ANode, Visit AVisit) {
  for (pugi::xml_node N = ANode; N;) {
    AVisit(N);
    if (N.first_child()) {
      N = N.first_child();
      continue;
    }
    while (N && N != ANode && !N.next_sibling()) N = N.parent();
    if (!N || N == ANode) break;
    N = N.next_sibling();
  }
}
// Parse options used for every document: comments, processing instructions and
// CDATA kept, blank-only text dropped, no DOCTYPE.
extern const unsigned int XmlParseOptions;
// Parses the bytes (UTF-8/16/32 with or without BOM, ISO-8859-1, or any
// encoding iconv converts) into ADoc; XML that is not well-formed throws
// Exception with the document's name, line and column, and so do elements
// nested deeper than AMaxDepth levels (0: no limit), without them.
void ParseXmlBytes(pugi::xml_document& ADoc, std::string_view ABytes, const std::string& ADocName,
                   std::size_t AMaxDepth = 0);
// As ParseXmlBytes, parsing a block of UTF-8 read from a file where it stands
// (the document takes the block over). In-place parsing leaves no text to
// place a syntax error in, so on a syntax error ABytesAgain must give the
// same bytes once more.
void ParseXmlBuffer(pugi::xml_document& ADoc, TDocumentBytes&& ABytes, const std::string& ADocName,
                    const std::function<std::string()>& ABytesAgain, std::size_t AMaxDepth = 0);
// The document written out as XML text (UTF-8, indented the way the debug
// snapshots are written).
std::string XmlToText(const pugi::xml_node& ANode);
// Local name of an element or attribute: the text after the first ':'.
std::string_view LocalName(std::string_view AQName);
// S without the XML blanks (space, tab, CR, LF) around it, as XML Schema
// reads an anyURI or an NCName.
std::string_view TrimXmlSpace(std::string_view S);
// The namespace URI bound to APrefix in scope at ANode ("" for the default).
std::string LookupNamespaceUri(pugi::xml_node ANode, std::string_view APrefix);

}  // namespace tessel
