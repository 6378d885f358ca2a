// Texts compared the way names are: the case of ASCII letters ignored.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

constexpr char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }
// SameText: equal ignoring the case of ASCII letters only.
bool SameText(std::string_view A, std::string_view B);
// The key under which SameText finds a text: its ASCII letters in lower case.
std::string SameTextKey(std::string_view S);
// S with its ASCII letters in upper case.
std::string UpperAscii(std::string_view S);
bool StartsWithText(std::string_view S, std::string_view Prefix);

}  // namespace tessel
