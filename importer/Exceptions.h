// The importer's failures.
#pragma once

#include <stdexcept>
#include <string>

namespace tessel {

// Every failure of the importer: the message is what the front end shows.
// Its text is shown as it stands: control characters that came from a
// document arrive escaped (PrintableText).
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& AMessage);
  explicit Exception(const char* AMessage) : Exception(std::string(AMessage)) {}
};

// A transfer stopped by the user: front ends show no error for it.
class ECancelled : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace tessel
