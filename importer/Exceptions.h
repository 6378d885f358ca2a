// The importer's failures.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

// The root document is neither a WSDL 1.1 description nor an XML Schema (its
// root element is no "definitions"): a front end may say what was expected.
class ENotADescription : public Exception {
 public:
  using Exception::Exception;
};

// A server's or an https proxy's TLS certificate was not trusted: a front end
// may tell how to trust its CA.
class ECertificateNotTrusted : public Exception {
 public:
  using Exception::Exception;
};

// The server answered 401 for a document of the location's own host: the
// credentials it wants were not given, or not accepted. A front end may ask
// for them and import again; they are sent to ALocation's host only.
class EAuthenticationRequired : public Exception {
 public:
  EAuthenticationRequired(const std::string& AMessage, std::string ALocation)
      : Exception(AMessage), FLocation(std::move(ALocation)) {}
  // The document's address as requested, without credentials.
  const std::string& Location() const { return FLocation; }

 private:
  std::string FLocation;
};

}  // namespace tessel
