// The importer's failures.
#pragma once

#include <stdexcept>

namespace tessel {

// Every failure of the importer: the message is what the front end shows.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A transfer stopped by the user: front ends show no error for it.
class ECancelled : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace tessel
