// Asking for a password on the controlling terminal.
#pragma once

#include <string>

namespace tessel {

// Writes APrompt to the process's terminal and reads one line from it with
// echo off (restored afterwards, also when a signal ends the process
// meanwhile). False when the process has no terminal.
bool ReadPasswordFromTerminal(const std::string& APrompt, std::string& APassword);

}  // namespace tessel
