// Texts from a document, made fit to be shown.
#ifndef TESSEL_PRINTABLE_TEXT_H
#define TESSEL_PRINTABLE_TEXT_H

#include <string>
#include <string_view>

namespace tessel {

// AText as it may be shown on one line of a terminal or a window: control
// characters (C0, DEL, C1), line and paragraph separators, formatting
// characters (bidi controls, zero-width spaces and joiners) and the other
// default ignorable ones written as \n, \r, \t, \x1b or \u200b, and bytes
// that are no UTF-8 as \xff; everything else as it is.
std::string PrintableText(std::string_view AText);

}  // namespace tessel

#endif
