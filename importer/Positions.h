// Positions in a document's text: lines counted from 1, columns in
// characters (UTF-8 sequences) from 1, for syntax errors and warnings alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessel {

// The characters of AText: its bytes that do not continue a UTF-8 sequence.
std::size_t CharacterCount(std::string_view AText);

// The line and column of the byte at AOffset of AText.
void LineAndColumn(std::string_view AText, std::size_t AOffset, std::size_t& ALine,
                   std::size_t& AColumn);

// Appends the offset after each line feed of AText, which starts at AOffset.
void AppendLineStarts(std::vector<std::uint32_t>& AStarts, std::string_view AText,
                      std::size_t AOffset);

// Where the lines of a parsed text start, and the lines that hold characters
// of more than one byte, so that a byte offset gives a line and a column
// once the text itself is gone.
class TLinePositions {
 public:
  // ALineStarts: those of AText, when known already (taken while reading).
  void Record(std::string_view AText, std::vector<std::uint32_t> ALineStarts = {});
  void Locate(std::size_t AOffset, std::size_t& ALine, std::size_t& AColumn) const;

 private:
  std::vector<std::uint32_t> FLineStarts;  // a document is far below 4 GB
  std::unordered_map<std::size_t, std::string> FWideLines;  // by line index
};

}  // namespace tessel
