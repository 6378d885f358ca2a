// The font of every text area that shows a unit or its warnings.
#pragma once

#include <QFont>

namespace tessel::widgets {

// True when "i", "W" and the other characters a unit is made of measure the
// same width in AFont: what a reader sees, whatever the font claims to be.
bool IsMonospaced(const QFont& AFont);

// A font of APointSize whose characters all take the same width: the system's
// fixed font when it measures so, else the first of a few common monospaced
// families that is installed and measures so.
QFont MonospaceFont(int APointSize);

}  // namespace tessel::widgets
