// Fetching documents over HTTP(S), against a real server on loopback addresses.
#include "TestServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace tessel {
namespace {

const char* const User = "alice";
const char* const Secret = "s3cret";

std::string Wsdl(std::string_view ATypes) {
  return std::string(R"(<?xml version="1.0"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:wsdl">
<wsdl:types>)") + std::string(ATypes) + "</wsdl:types></wsdl:definitions>";
}

// Declares only the xs prefix. Bodies whose types refer to other namespaces need the prefixes that
// WriteNestedService's own Schema lambda adds.
std::string Schema(std::string_view ATns, std::string_view ABody) {
  return std::string(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace=")") +
         std::string(ATns) + "\">" + std::string(ABody) + "</xs:schema>";
}

// svc/root.wsdl imports sub/a.xsd, which imports ../common/b.xsd: only a
// resolution against the referring document finds svc/common/b.xsd (there is
// no common/ folder at the top).
void WriteServiceFiles(const TempDir& ADir) {
  // The root refers to sub/a.xsd relative to svc/. The server address of the folder is what makes
  // svc/sub/a.xsd the expected second entry of UriList.
  ADir.Write("svc/root.wsdl",
             Wsdl(Schema("urn:root", R"(<xs:import namespace="urn:a" schemaLocation="sub/a.xsd"/>)")));
  // "../common/b.xsd" is taken from svc/sub/, so it reaches svc/common/b.xsd. Resolving it against
  // the root's folder would ask for common/b.xsd, which does not exist.
  ADir.Write("svc/sub/a.xsd",
             Schema("urn:a", R"(<xs:import namespace="urn:b" schemaLocation="../common/b.xsd"/>)"));
  ADir.Write("svc/common/b.xsd",
             Schema("urn:b", R"(<xs:complexType name="Item"><xs:sequence>
                                <xs:element name="Id" type="xs:int"/></xs:sequence></xs:complexType>)"));
}

// Web pages, and descriptions that only look like them.
void WritePages(const TempDir& ADir) {
  // A doctype-led HTML page: the plain case of a page where a description was expected.
  const std::string Login =
      "<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body><form></form></body></html>";
  ADir.Write("pages/login.html", Login);
  // The same page after a UTF-8 byte order mark, a newline and blanks, served with an .xml name.
  // The HTML check must look past these leading bytes and must not trust the extension.
  ADir.Write("pages/login.xml", "\xEF\xBB\xBF\n  " + Login);
  // XHTML starts with an XML declaration, a comment and a doctype, so it only looks like HTML
  // after those three are skipped.
  ADir.Write("pages/xhtml.xml",
             "<?xml version=\"1.0\"?>\n<!-- generated -->\n<!DOCTYPE html PUBLIC "
             "\"-//W3C//DTD XHTML 1.0 Strict//EN\" \"xhtml1-strict.dtd\">\n"
             "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>");
  // Plain text that is not XML. With ?type=text/html it is expected to be reported as an HTML
  // page.
  ADir.Write("pages/text.xml", "Please sign in first.");
  // An empty but valid schema. Served as text/html, it must still be accepted, so the content type
  // alone does not decide the result.
  ADir.Write("pages/schema.xml", Schema("urn:page", ""));
}

// Encodes every byte except ASCII letters, digits and "-._~" as %XY in uppercase hex. This lets a
// whole URL travel as the to= value of a redirect. For example, ':' (0x3A) becomes "%3A" and '/'
// becomes "%2F".
std::string PercentEncode(std::string_view AText) {
  static const char* const Hex = "0123456789ABCDEF";
  std::string R;
  // Iterating as unsigned char keeps bytes above 127 in range for isalnum, and C >> 4 and C & 15
  // always index Hex within 0 to 15.
  for (unsigned char C : AText) {
    if (std::isalnum(C) || C == '-' || C == '.' || C == '_' || C == '~') {
      R.push_back(static_cast<char>(C));
    } else {
      // For byte 0xC3, the high nibble 12 gives 'C' and the low nibble 3 gives '3', producing
      // "%C3".
      R += {'%', Hex[C >> 4], Hex[C & 15]};
    }
  }
  return R;
}

// Five-second connect and total timeouts make a hanging server fail a case quickly. Every other
// field keeps its TRetrievalSettings default.
TRetrievalSettings Quick() {
  TRetrievalSettings S;
  S.ConnectTimeoutSeconds = 5;
  S.TimeoutSeconds = 5;
  return S;
}

// Failures propagate as exceptions to the test. AFinalUri, when given, receives the address read
// after any redirects.
std::string Fetch(const std::string& AUrl, const TRetrievalSettings& ASettings = Quick(),
                  const std::string& AUser = "", const std::string& APassword = "",
                  std::string* AFinalUri = nullptr) {
  std::string Body;
  DownloadUri(AUrl, Body, AUser, APassword, ASettings, AFinalUri);
  return Body;
}

// The message of the failure, or "no failure"; a failed download leaves the
// caller's buffer as it was.
std::string FailureOf(const std::string& AUrl, const TRetrievalSettings& ASettings = Quick(),
                      const std::string& AUser = "", const std::string& APassword = "") {
  // Preset so that the handler can check that a failed download wrote nothing into the caller's
  // buffer.
  std::string Body = "untouched";
  try {
    DownloadUri(AUrl, Body, AUser, APassword, ASettings);
  } catch (const Exception& E) {
    // EXPECT_EQ inside the helper reports the failure against the running test. The URL is
    // streamed so the failing case can be identified.
    EXPECT_EQ(Body, "untouched") << AUrl;
    return E.what();
  }
  return "no failure";
}

// Whether the download of AUrl fails as one whose certificate was not trusted.
bool Untrusted(const std::string& AUrl, const TRetrievalSettings& ASettings) {
  // Returns false both on success and on a failure of any other Exception type.
  std::string Body;
  try {
    DownloadUri(AUrl, Body, "", "", ASettings);
  } catch (const ECertificateNotTrusted&) {
    return true;
  } catch (const Exception&) {
  }
  return false;
}

// Keeps the order of UriList. The tests expect the root as it was given, followed by each import
// in the order it was read.
std::vector<std::string> LoadedUris(const TWSDLHelper& AHelper) {
  std::vector<std::string> R;
  for (const auto& Info : AHelper.UriList()) R.push_back(Info->URI);
  return R;
}

// The targetNamespace of every schema in the combined document, sorted.
std::vector<std::string> CombinedNamespaces(const TWSDLHelper& AHelper) {
  std::vector<std::string> R;
  // Each schema's targetNamespace attribute is taken as it stands.
  for (pugi::xml_node S : AHelper.CombinedSchemas()) R.push_back(S.attribute("targetNamespace").value());
  // Sorting makes the comparison independent of the order in which Combine merged the schemas.
  std::sort(R.begin(), R.end());
  return R;
}

// The lines of a text, sorted.
std::vector<std::string> SortedLines(const std::string& AText) {
  // Splits at '\n' and sorts the lines. A final newline adds no empty line because the loop stops
  // once Pos reaches the size. For example, "b\na\n" gives "b" (Pos 0 to 1) and "a" (Pos 2 to 3),
  // then stops at Pos 4, which sorts to {"a", "b"}.
  std::vector<std::string> R;
  std::size_t Pos = 0;
  while (Pos < AText.size()) {
    // When no newline is left, find returns npos. std::min clamps it to the size, so a last line
    // without a newline is taken whole.
    const auto End = std::min(AText.find('\n', Pos), AText.size());
    R.push_back(AText.substr(Pos, End - Pos));
    Pos = End + 1;
  }
  // Sorting lets server logs be compared without depending on the order of requests.
  std::sort(R.begin(), R.end());
  return R;
}

// The unit without the header line that names the location it came from.
std::string WithoutAddressLine(std::string AUnit) {
  // Removes the marker line together with its newline. Descriptions read from disk and over HTTP
  // can then be compared even though each names its own location.
  const auto At = AUnit.find("// WSDL Address");
  if (At != std::string::npos) AUnit.erase(At, AUnit.find('\n', At) + 1 - At);
  return AUnit;
}

// How the schemas of a nested description refer to each other.
struct TReferences {
  // Each field is the schemaLocation text written for one import, named by source and target.
  // AToBAgain is a second import of b from a, so duplicates can be tested.
  std::string RootToA, RootToB, AToB, AToBAgain, AToC, BToC, CToA;
};

// root.xsd imports xsd/a.xsd and xsd/b.xsd; a imports b (twice) and c; b
// imports c; c imports a. Each schema's type refers to the next one's.
void WriteNestedService(const TempDir& ADir, const std::string& AFolder, const TReferences& R) {
  // Builds an xs:import with the namespace and location as given. The location is not escaped, so
  // it must contain no quote.
  auto Import = [](const std::string& ANamespace, const std::string& ALocation) {
    return "<xs:import namespace=\"" + ANamespace + "\" schemaLocation=\"" + ALocation + "\"/>";
  };
  // Gives each type a Next element of the given qualified type plus an Id element. This makes the
  // types form the cycle A to B to C to A.
  auto Type = [](const std::string& AName, const std::string& ANext) {
    return "<xs:complexType name=\"" + AName + "\"><xs:sequence><xs:element name=\"Next\" type=\"" +
           ANext + "\"/><xs:element name=\"Id\" type=\"xs:int\"/></xs:sequence></xs:complexType>";
  };
  // Declares the a, b and c prefixes on every schema, so "b:B" and the other qualified type names
  // resolve in every file.
  const std::string Ns = " xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" xmlns:c=\"urn:c\"";
  auto Schema = [&](const std::string& ATns, const std::string& ABody) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" + Ns + " targetNamespace=\"" +
           ATns + "\">" + ABody + "</xs:schema>";
  };
  // root.xsd sits at the top of the folder and the others under xsd/. A reference such as "b.xsd"
  // written in xsd/a.xsd therefore means xsd/b.xsd, while the root needs the "xsd/" prefix.
  ADir.Write(AFolder + "/root.xsd",
             Schema("urn:root", Import("urn:a", R.RootToA) + Import("urn:b", R.RootToB)));
  ADir.Write(AFolder + "/xsd/a.xsd", Schema("urn:a", Import("urn:b", R.AToB) +
                                                         Import("urn:b", R.AToBAgain) +
                                                         Import("urn:c", R.AToC) + Type("A", "b:B")));
  ADir.Write(AFolder + "/xsd/b.xsd", Schema("urn:b", Import("urn:c", R.BToC) + Type("B", "c:C")));
  ADir.Write(AFolder + "/xsd/c.xsd", Schema("urn:c", Import("urn:a", R.CToA) + Type("C", "a:A")));
}

// Shares one temporary folder and two servers among all Retrieval tests. Tests that write extra
// files into Files leave them there for later tests.
class Retrieval : public ::testing::Test {
 protected:
  // Runs once before the suite. The files are written before the servers start, so the first
  // request already finds them.
  static void SetUpTestSuite() {
    Files = std::make_unique<TempDir>();
    WriteServiceFiles(*Files);
    WritePages(*Files);
    // Options give the served folder, the bind address and a certificate. Empty braces mean no
    // certificate, so this server speaks plain HTTP.
    Local = std::make_unique<TestServer>(TestServer::Options{Files->Path().string(), "127.0.0.1", {}});
    // Serves the same folder on 127.0.0.2. A redirect from Local to Other therefore reaches the
    // same files on a different host.
    Other = std::make_unique<TestServer>(TestServer::Options{Files->Path().string(), "127.0.0.2", {}});
  }
  // The servers are reset before the folder is removed, so nothing is served from a deleted
  // folder.
  static void TearDownTestSuite() {
    Other.reset();
    Local.reset();
    Files.reset();
  }

  static std::unique_ptr<TempDir> Files;
  static std::unique_ptr<TestServer> Local;  // 127.0.0.1
  static std::unique_ptr<TestServer> Other;  // 127.0.0.2: another host for curl
};

// Out-of-class definitions of the static members. They stay null until SetUpTestSuite runs.
std::unique_ptr<TempDir> Retrieval::Files;
std::unique_ptr<TestServer> Retrieval::Local;
std::unique_ptr<TestServer> Retrieval::Other;

TEST_F(Retrieval, NestedRelativeImportsResolveAgainstTheReferringDocument) {
  struct Case {
    std::string Root, User, Password, Prefix;
  };
  // Base, Basic and Digest are Local addresses ending in '/', so appending "svc/root.wsdl" gives a
  // full document URL.
  const std::string Base = Local->Url("/");
  const std::string Basic = Local->Url("/auth/basic/");
  const std::string Digest = Local->Url("/auth/digest/");
  // Prefix is the address the imports are expected to resolve against. In the third case Local
  // redirects to Other, so both imports must come from Other. In the /auth cases the prefix keeps
  // the /auth/basic/ or /auth/digest/ path, so the imports also require the credentials.
  const Case Cases[] = {
      {Base + "svc/root.wsdl", "", "", Base},
      // Redirected: the imports resolve against the address finally read.
      {Base + "redirect?to=svc/root.wsdl", "", "", Base},
      {Base + "redirect?to=" + PercentEncode(Other->Url("/svc/root.wsdl")), "", "", Other->Url("/")},
      // The user's credentials are used for every document of the root's origin.
      {Basic + "svc/root.wsdl", User, Secret, Basic},
      {Digest + "svc/root.wsdl", User, Secret, Digest},
  };
  // A fresh TWSDLHelper for each case keeps UriList and the combined schemas from building up
  // across cases.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Root);
    TWSDLHelper H;
    H.Retrieval() = Quick();
    H.SetUsername(C.User);
    H.SetPassword(C.Password);
    // LoadWSDL must run before Combine, which works on the loaded documents.
    H.LoadWSDL(C.Root);
    H.Combine();
    // The first entry is the root exactly as given, even when it was redirected. Only the imports
    // carry the address finally read.
    EXPECT_EQ(LoadedUris(H), (std::vector<std::string>{C.Root, C.Prefix + "svc/sub/a.xsd",
                                                       C.Prefix + "svc/common/b.xsd"}));
    EXPECT_EQ(CombinedNamespaces(H), (std::vector<std::string>{"urn:a", "urn:b", "urn:root"}));
  }
}

TEST_F(Retrieval, CredentialsInTheLocationAreUsedButNeverShown) {
  const std::string Plain = Local->Url("/auth/digest/svc/root.wsdl");
  const std::string WithSecret = "http://alice:s3cret@" + Plain.substr(std::string("http://").size());
  TWSDLHelper H;
  H.Retrieval() = Quick();
  std::vector<std::string> Shown;
  // Both callbacks and DisplayUri feed Shown, so every string a front end could display is checked
  // for the password.
  H.OnDocumentLoading = [&](const std::string& ALocation) { Shown.push_back(ALocation); };
  H.OnDocumentLoaded = [&](const TDocumentLoaded& ADoc) { Shown.push_back(ADoc.Location); };
  H.LoadWSDL(WithSecret);
  Shown.push_back(H.DisplayUri());
  EXPECT_EQ(H.UriList().size(), 3u);
  // With three documents in UriList, seven entries fit one loading and one loaded notice per
  // document plus DisplayUri.
  EXPECT_EQ(Shown.size(), 7u);
  for (const std::string& S : Shown) EXPECT_EQ(S.find(Secret), std::string::npos) << S;

  // The same address with a wrong password. The failure message must not contain the wrong
  // password either.
  const std::string Wrong = "http://alice:wrong@" + Plain.substr(std::string("http://").size());
  TWSDLHelper Failing;
  Failing.Retrieval() = Quick();
  try {
    Failing.LoadWSDL(Wrong);
    ADD_FAILURE() << "a wrong password was accepted";
  } catch (const Exception& E) {
    const std::string Message = E.what();
    EXPECT_EQ(Message.find("wrong"), std::string::npos) << Message;
    // The message ends with the status line, so the digest route's 401 was reached, not some
    // earlier parse failure.
    EXPECT_TRUE(Message.ends_with(": HTTP/1.1 401 Unauthorized")) << Message;
  }
  // Called directly, the location's own credentials are used as well.
  EXPECT_EQ(FailureOf(WithSecret), "no failure");
}

TEST_F(Retrieval, AuthenticationIsAnsweredWithTheGivenCredentials) {
  struct Case {
    std::string Path, User, Password;
    // Accepted means the document is fetched; otherwise the exact 401 message is expected.
    bool Accepted;
  };
  // The wrong-user digest case checks that the user name, not only the password, takes part in the
  // answer.
  const Case Cases[] = {
      {"/auth/basic/svc/root.wsdl", User, Secret, true},
      {"/auth/basic/svc/root.wsdl", User, "wrong", false},
      {"/auth/basic/svc/root.wsdl", "", "", false},
      {"/auth/digest/svc/root.wsdl", User, Secret, true},
      {"/auth/digest/svc/root.wsdl", User, "wrong", false},
      {"/auth/digest/svc/root.wsdl", "bob", Secret, false},
      {"/badauth", User, Secret, false},  // a challenge nobody can answer
  };
  for (const Case& C : Cases) {
    const std::string Url = Local->Url(C.Path);
    // For example, "/auth/basic/svc/root.wsdl" with a wrong password expects "<url>: HTTP/1.1 401
    // Unauthorized".
    const std::string Expected = C.Accepted ? "no failure" : Url + ": HTTP/1.1 401 Unauthorized";
    EXPECT_EQ(FailureOf(Url, Quick(), C.User, C.Password), Expected) << C.Path << " " << C.User;
  }
}

// A 401 of the location's own host is told apart, so that a front end can
// ask for credentials; one from another host, where they are never sent, is not.
TEST_F(Retrieval, AnAnswerAskingForCredentialsIsToldApart) {
  // An empty password sends no user name at all. "wrong" sends the test user with a bad password.
  // Both must end in EAuthenticationRequired naming this URL.
  const std::string Url = Local->Url("/auth/basic/svc/root.wsdl");
  for (const std::string& Password : {std::string(), std::string("wrong")}) {
    try {
      std::string Body;
      DownloadUri(Url, Body, Password.empty() ? "" : User, Password, Quick());
      ADD_FAILURE() << "no credentials were asked for";
    } catch (const EAuthenticationRequired& E) {
      EXPECT_EQ(std::string(E.what()), Url + ": HTTP/1.1 401 Unauthorized");
      EXPECT_EQ(E.Location(), Url);
    }
  }
  // Credentials are given but Local redirects to Other, which challenges. That 401 must fail as
  // some Exception, but not as EAuthenticationRequired.
  const std::string Start = Local->Url("/redirect?to=" + PercentEncode(Other->Url("/auth/basic/svc/root.wsdl")));
  std::string Body;
  // The inner handler catches only the specific type and marks it as a failure. Any other
  // Exception escapes to EXPECT_THROW.
  EXPECT_THROW(
      try { DownloadUri(Start, Body, User, Secret, Quick()); } catch (const EAuthenticationRequired&) {
        ADD_FAILURE() << "another host's 401 was taken for the location's";
      },
      Exception);

  // An imported document of the root's host that asks for them says so too.
  Files->Write("auth/root.wsdl", Wsdl(Schema("urn:root", "<xs:import schemaLocation=\"/auth/basic/svc/sub/a.xsd\"/>")));
  // Helper left without credentials so that the import's challenge goes unanswered.
  TWSDLHelper H;
  H.Retrieval() = Quick();
  try {
    H.LoadWSDL(Local->Url("/auth/root.wsdl"));
    ADD_FAILURE() << "no credentials were asked for";
  } catch (const EAuthenticationRequired& E) {
    EXPECT_EQ(E.Location(), Local->Url("/auth/basic/svc/sub/a.xsd"));
    EXPECT_NE(std::string(E.what()).find("(imported by " + Local->Url("/auth/root.wsdl") + ":"), std::string::npos)
        << E.what();
  }
}

TEST_F(Retrieval, FailuresNameTheDocumentAndTheCause) {
  struct Case {
    std::string Path;
    std::string Cause;
    // A null Adjust leaves the Quick settings unchanged for most cases.
    std::function<void(TRetrievalSettings&)> Adjust = nullptr;
  };
  // Returns an adjuster that sets MaxResponseBytes to the given number of bytes.
  const auto Limit = [](std::uint64_t ABytes) {
    return [ABytes](TRetrievalSettings& S) { S.MaxResponseBytes = ABytes; };
  };
  // Two seconds, below Quick's five, so the message names the tighter limit.
  const auto Timeout = [](TRetrievalSettings& S) { S.TimeoutSeconds = 2; };
  const Case Cases[] = {
      {"/status/404", "HTTP/1.1 404 Not Found"},
      // A server error's body is shown when it is text: its first line, or
      // the title of an HTML page.
      {"/status/500", "HTTP/1.1 500 Internal Server Error: <error/>"},
      {"/status/503?type=text/plain;%20charset=utf-8&body=%20Database%20is%20down%0D%0Aat%20line%202",
       "HTTP/1.1 503 Service Unavailable: Database is down"},
      {"/status/500?type=text/html&body=%3C!DOCTYPE%20html%3E%0A%3Chtml%3E%3Chead%3E%3Ctitle%3E"
       "Down%20for%20%C3%BCpdates%3C/title%3E",
       "HTTP/1.1 500 Internal Server Error: Down for \xC3\xBCpdates"},
      {"/status/500?type=application/octet-stream&body=binary", "HTTP/1.1 500 Internal Server Error"},
      {"/status/500?type=text/plain&body=caf%E9", "HTTP/1.1 500 Internal Server Error: caf"},
      {"/status/404?type=text/plain&body=gone", "HTTP/1.1 404 Not Found"},
      // A web page where a description was expected.
      {"/pages/login.html", "the server returned an HTML page instead of a service description"},
      {"/pages/login.xml", "the server returned an HTML page instead of a service description"},
      {"/pages/xhtml.xml", "the server returned an HTML page instead of a service description"},
      {"/pages/text.xml?type=text/html",
       "the server returned an HTML page instead of a service description"},
      {"/svc/root.wsdl?type=text/html", ""},
      {"/pages/schema.xml?type=text/html", ""},
      {"/redirect?to=/pages/login.html",
       "the server returned an HTML page instead of a service description (at " +
           Local->Url("/pages/login.html") + ", after a redirect)"},
      {"/status/418?reason=Bad%1B%5B31mEscape", "HTTP/1.1 418 Bad [31mEscape"},
      {"/svc/missing.xsd", "HTTP/1.1 404 Not Found"},
      {"/redirect?to=/status/404", "HTTP/1.1 404 Not Found"},
      {"/redirect?to=ftp%3A%2F%2F127.0.0.1%2Fa.xsd",
       "redirect to a location that is not http or https refused"},
      {"/redirect?to=file%3A%2F%2F%2Fetc%2Fpasswd",
       "redirect to a location that is not http or https refused"},
      {"/loop", "too many redirects"},
      {"/huge?bytes=300000", "the response is larger than the limit of 100000 bytes", Limit(100000)},
      {"/huge?bytes=300000&length=1", "the response is larger than the limit of 100000 bytes",
       Limit(100000)},
      {"/huge?bytes=100000", "", Limit(100000)},
      {"/hang", "timed out after 2 seconds", Timeout},
      {"/trickle", "timed out after 2 seconds", Timeout},
  };
  // Each case gets its own copy of the settings, so one case's adjustment does not leak into the
  // next.
  for (const Case& C : Cases) {
    TRetrievalSettings S = Quick();
    if (C.Adjust) C.Adjust(S);
    const std::string Url = Local->Url(C.Path);
    EXPECT_EQ(FailureOf(Url, S), C.Cause.empty() ? "no failure" : Url + ": " + C.Cause);
  }
}

TEST_F(Retrieval, UnreachableServersAndOtherSchemesAreRefused) {
  // A loopback port with no listener, so a connection is refused at once instead of timing out.
  const std::string Nobody = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  const std::string Closed = "http://" + Nobody + "/a.wsdl";
  // The message names the host and port that refused, not the whole URL.
  EXPECT_EQ(FailureOf(Closed), Closed + ": could not connect to " + Nobody + " (connection refused)");
  // A password typed with '/' in it ends the authority: refused, and not shown.
  EXPECT_EQ(FailureOf("http://joe:pa/ss@" + Nobody + "/a.wsdl"),
            "http://joe@" + Nobody + "/a.wsdl: the address's port is not a number from 0 to 65535 "
            "(a '/', '?', '#' or '@' in a user name or password is written %2F, %3F, %23 or %40)");
  // A redirect that leads nowhere names where it led.
  const std::string Away = Local->Url("/redirect?to=" + PercentEncode(Closed));
  // Only the scheme, host and port of the redirect target are named after "redirected to".
  EXPECT_EQ(FailureOf(Away), Away + ": redirected to http://" + Nobody + ": could not connect to " +
                                 Nobody + " (connection refused)");
  // An '@' in the path names no host: the request goes to the authority's.
  const std::string AtInPath = Local->Url("/x@" + Nobody + "/svc/root.wsdl");
  EXPECT_EQ(FailureOf(AtInPath), AtInPath + ": HTTP/1.1 404 Not Found");

  // The proxy's user and password appear in the address. Failure messages show the user but never
  // the password.
  TRetrievalSettings ViaProxy = Quick();
  ViaProxy.Proxy = "http://who:hidden@" + Nobody;
  const std::string Url = Local->Url("/svc/root.wsdl");
  EXPECT_EQ(FailureOf(Url, ViaProxy),
            Url + ": could not connect to the proxy " + Nobody + " (connection refused)");
  ViaProxy.Proxy = "gopher://who:hidden@" + Nobody;
  // An unknown proxy scheme is refused before any connection, and its address is shown without the
  // password.
  EXPECT_EQ(FailureOf(Url, ViaProxy), Url + ": unsupported proxy scheme: gopher://who@" + Nobody);

  // A non-HTTP scheme is refused by DownloadUri itself, with no redirect involved.
  EXPECT_EQ(FailureOf("ftp://127.0.0.1/a.xsd"),
            "ftp://127.0.0.1/a.xsd: only http and https locations can be fetched");
}

TEST_F(Retrieval, RedirectsAreFollowedToTheFinalAddress) {
  // Every case must return the same bytes as the file on disk.
  const std::string Expected = ReadFile(Files->Path() / "svc/root.wsdl");
  // The cases are a relative redirect, a 301 to an absolute path, a 307 to another host, and a URL
  // with a fragment. The fragment is dropped from the final address.
  const std::pair<std::string, std::string> Cases[] = {
      {Local->Url("/redirect?to=svc/root.wsdl"), Local->Url("/svc/root.wsdl")},
      {Local->Url("/redirect?code=301&to=/svc/root.wsdl"), Local->Url("/svc/root.wsdl")},
      {Local->Url("/redirect?code=307&to=" + PercentEncode(Other->Url("/svc/root.wsdl"))),
       Other->Url("/svc/root.wsdl")},
      {Local->Url("/svc/root.wsdl#part"), Local->Url("/svc/root.wsdl")},
  };
  for (const auto& [From, To] : Cases) {
    std::string Final;
    // Final receives the address that was actually read, which is compared in the next line.
    EXPECT_EQ(Fetch(From, Quick(), "", "", &Final), Expected) << From;
    EXPECT_EQ(Final, To);
  }
}

TEST_F(Retrieval, CredentialsAreNotSentToAnotherHostAfterARedirect) {
  // The process id keeps this run's records apart from other runs against the same routes.
  const std::string Key = "k" + std::to_string(::getpid());
  const std::string Answer = "Basic YWxpY2U6czNjcmV0";  // alice:s3cret

  // Same host: the credentials answer the recording route's challenge.
  EXPECT_EQ(Fetch(Local->Url("/auth/basic/redirect?to=/record/" + Key), Quick(), User, Secret),
            "<recorded/>");
  // The record on Local holds the Authorization value given in the existing comment, followed by a
  // newline, so the credentials did follow a same-host redirect.
  EXPECT_NE(Fetch(Local->Url("/recorded/" + Key)).find(Answer + "\n"), std::string::npos);

  // Another host: its challenge stays unanswered and it never sees them;
  // the message names the host that refused.
  const std::string Start =
      Local->Url("/auth/basic/redirect?to=" + PercentEncode(Other->Url("/record/" + Key)));
  EXPECT_EQ(FailureOf(Start, Quick(), User, Secret),
            Start + ": redirected to " + Other->Url("") +
                ", which answered HTTP/1.1 401 Unauthorized (credentials are sent only to the "
                "host they were given for)");
  // Other's record must be exactly "-\n", with no Authorization value in it.
  EXPECT_EQ(Fetch(Other->Url("/recorded/" + Key)), "-\n");
}

TEST_F(Retrieval, TheUsersCredentialsGoOnlyToTheRootLocationsHost) {
  const std::string Key = "cross" + std::to_string(::getpid());
  const std::string OtherUrl = Other->Url("/record/" + Key);
  // The root imports Local's /record route by path and Other's by full URL, both on the third line
  // that Wsdl produces, hence ":3:" in the message.
  Files->Write("cross/root.wsdl",
               Wsdl(Schema("urn:root", "<xs:import schemaLocation=\"/record/" + Key + "\"/>"
                                       "<xs:import schemaLocation=\"" + OtherUrl + "\"/>")));
  TWSDLHelper H;
  H.Retrieval() = Quick();
  H.SetUsername(User);
  H.SetPassword(Secret);
  // The load fails at Other's challenge. Local's challenge, answered with the helper's
  // credentials, did not stop it.
  try {
    H.LoadWSDL(Local->Url("/cross/root.wsdl"));
    ADD_FAILURE() << "the other host's challenge was answered";
  } catch (const Exception& E) {
    EXPECT_TRUE(std::string(E.what()).starts_with(OtherUrl + ": HTTP/1.1 401 Unauthorized (imported by " +
                                                  Local->Url("/cross/root.wsdl") + ":3:"))
        << E.what();
  }
  // The root's host challenged, and was answered; the other host never was.
  EXPECT_NE(Fetch(Local->Url("/recorded/" + Key)).find("Basic YWxpY2U6czNjcmV0\n"),
            std::string::npos);
  // Other's record holds only "-\n", so the user's credentials were never sent there.
  EXPECT_EQ(Fetch(Other->Url("/recorded/" + Key)), "-\n");
}

TEST_F(Retrieval, RequestCarriesTheUserAgentAndKeepsCookies) {
  // /headers echoes the request. The "#fragment" part must not reach the request target.
  const std::string Headers = Fetch(Local->Url("/headers?x=1#fragment"));
  EXPECT_NE(Headers.find("Target: /headers?x=1\n"), std::string::npos) << Headers;
  EXPECT_NE(Headers.find(std::string("User-Agent: ") + UserAgent + "\n"), std::string::npos);
  // With no credentials given, no Authorization header is sent.
  EXPECT_EQ(Headers.find("Authorization"), std::string::npos);
  // The cookie set by the first answer comes back after its redirect.
  EXPECT_EQ(Fetch(Local->Url("/cookie/set")), "<cookie/>");
}

TEST_F(Retrieval, CancellingStopsATransferThatHangs) {
  std::atomic<bool> Cancel = false;
  TRetrievalSettings S = Quick();
  // DownloadUri watches this atomic flag through the settings.
  S.Cancel = &Cancel;
  // Cancelled once the server has the request, so that the transfer is under way.
  const std::string Key = "hang" + std::to_string(::getpid());
  // The /log/<key>/ prefix records the request before the hang route stalls, so the canceller can
  // tell when the transfer has started.
  const std::string Url = Local->Url("/log/" + Key + "/hang");
  // The jthread polls the record until it is not empty, or for at most 30 seconds, then sets
  // Cancel. The thread joins when it goes out of scope at the end of the test.
  std::jthread Canceller([&] {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Fetch(Local->Url("/recorded/" + Key)).empty() && std::chrono::steady_clock::now() < Deadline) {
    }
    Cancel = true;
  });
  std::string Body;
  try {
    DownloadUri(Url, Body, "", "", S);
    ADD_FAILURE() << "the transfer was not cancelled";
  } catch (const ECancelled& E) {
    // The message is the URL followed by ": cancelled".
    EXPECT_EQ(std::string(E.what()), Url + ": cancelled");
  }
  // Already cancelled: nothing is fetched.
  EXPECT_THROW(DownloadUri(Local->Url("/svc/root.wsdl"), Body, "", "", S), ECancelled);
}

TEST_F(Retrieval, OneDocumentIsFetchedOnceHoweverItIsSpelt) {
  const std::string Key = "spelt" + std::to_string(::getpid());
  const std::string Port = std::to_string(Local->Port());
  // Plain spellings: the root uses "xsd/..." and the schemas in xsd/ refer to one another by bare
  // file name.
  WriteNestedService(*Files, "plain",
                     {"xsd/a.xsd", "xsd/b.xsd", "b.xsd", "b.xsd", "c.xsd", "c.xsd", "a.xsd"});
  // The spellings a server's documents may use for one document: "//",
  // percent-encoded letters, the host in capitals.
  const std::string Spelt = "/log/" + Key + "/spelt";
  // The same graph, spelt with "./", doubled slashes, "%62" and "%63" for the letters b and c, a
  // "../xsd/" round trip, and absolute URLs whose scheme and host are capitalised or whose path
  // has a "//". Every spelling must name one of the four plain documents.
  WriteNestedService(*Files, "spelt",
                     {"./xsd/a.xsd", ".//xsd//b.xsd", ".//b.xsd", "%62.xsd",
                      "HTTP://LOCALHOST:" + Port + Spelt + "/xsd/c.xsd", "../xsd/.//%63.xsd",
                      "http://localhost:" + Port + Spelt + "//xsd/a.xsd"});
  // The root itself is given with a capitalised scheme and host, and is read from Local's logging
  // route.
  const std::string Root = "HTTP://LOCALHOST:" + Port + Spelt + "/root.xsd";

  // The disk rendering serves as the reference. Files read over HTTP must produce the same unit
  // apart from the address line.
  const std::string FromDisk = ImportToText((Files->Path() / "plain/root.xsd").string());
  const std::string OverHttp = ImportToText(Root);
  EXPECT_EQ(WithoutAddressLine(OverHttp), WithoutAddressLine(FromDisk));
  // The address line keeps the root exactly as given, capitals included, and ends in "\r\n".
  EXPECT_NE(OverHttp.find("// WSDL Address     :" + Root + "\r\n"), std::string::npos);
  // Each of the four documents is requested exactly once, in its normalised path, even though a
  // imports b twice and every schema is reached along several paths.
  EXPECT_EQ(SortedLines(Fetch(Local->Url("/recorded/" + Key))),
            (std::vector<std::string>{Spelt + "/root.xsd", Spelt + "/xsd/a.xsd", Spelt + "/xsd/b.xsd",
                                      Spelt + "/xsd/c.xsd"}));
}

// A reference is an anyURI: blanks around it are dropped, blanks inside are
// percent-encoded in a URL and kept in a file path, and a "://" in its query
// does not make it absolute.
TEST_F(Retrieval, ReferencesWithBlanksAndQueriesAreRequestedAsMeant) {
  const std::string Key = "blanks" + std::to_string(::getpid());
  // A local Schema variant that declares no extra prefixes, since these schemas define no types.
  auto Schema = [](const std::string& ATns, const std::string& ABody) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + ATns +
           "\">" + ABody + "</xs:schema>";
  };
  // The first location has a newline and blanks around it and a blank inside. The second has "://"
  // inside a query, which must not make it absolute.
  Files->Write("blanks/root.xsd",
               Schema("urn:root", "<xs:import namespace=\"urn:a\" schemaLocation=\"\n  my types.xsd \"/>"
                                  "<xs:import namespace=\"urn:b\" schemaLocation=\"leaf.xsd?ns=http://tempuri.org/\"/>"));
  Files->Write("blanks/my types.xsd", Schema("urn:a", ""));
  Files->Write("blanks/leaf.xsd", Schema("urn:b", ""));
  // The same blank reference written in a file read from disk, where the blank stays as it is in
  // the path.
  Files->Write("blanks/local.xsd",
               Schema("urn:root", "<xs:import namespace=\"urn:a\" schemaLocation=\"\n  my types.xsd \"/>"));
  // The HTTP root reaches all three schemas. The disk root imports only the blank-named one.
  const std::pair<std::string, std::vector<std::string>> Cases[] = {
      {Local->Url("/log/" + Key + "/blanks/root.xsd"), {"urn:a", "urn:b", "urn:root"}},
      {(Files->Path() / "blanks/local.xsd").string(), {"urn:a", "urn:root"}},
  };
  for (const auto& [Root, Namespaces] : Cases) {
    TWSDLHelper H;
    H.Retrieval() = Quick();
    H.LoadWSDL(Root);
    H.Combine();
    EXPECT_EQ(CombinedNamespaces(H), Namespaces) << Root;
  }
  const std::string Logged = "/log/" + Key + "/blanks/";
  // The server saw the blank percent-encoded as "%20" and the query left verbatim. The surrounding
  // blanks were dropped.
  EXPECT_EQ(SortedLines(Fetch(Local->Url("/recorded/" + Key))),
            (std::vector<std::string>{Logged + "leaf.xsd?ns=http://tempuri.org/",
                                      Logged + "my%20types.xsd", Logged + "root.xsd"}));
}

TEST_F(Retrieval, CompressedResponsesAreDecodedWithinTheLimit) {
  const std::string Headers = Fetch(Local->Url("/headers"));
  const auto Accept = Headers.find("Accept-Encoding: ");
  ASSERT_NE(Accept, std::string::npos) << Headers;
  // The Accept-Encoding line up to, but not including, its newline.
  const std::string Encodings = Headers.substr(Accept, Headers.find('\n', Accept) - Accept);
  EXPECT_NE(Encodings.find("gzip"), std::string::npos) << Encodings;
  EXPECT_NE(Encodings.find("deflate"), std::string::npos) << Encodings;

  // Servers that compress whether asked or not.
  const std::string Expected = ReadFile(Files->Path() / "svc/root.wsdl");
  // These routes compress by their path prefix, whatever the request asked for, and the result
  // must still equal the file on disk.
  for (const std::string Encoding : {"gzip", "deflate", "rawdeflate"}) {
    EXPECT_EQ(Fetch(Local->Url("/" + Encoding + "/svc/root.wsdl")), Expected) << Encoding;
  }
  TWSDLHelper H;
  H.Retrieval() = Quick();
  H.LoadWSDL(Local->Url("/gzip/svc/root.wsdl"));
  // The imports of a compressed root resolve too: three documents in all.
  EXPECT_EQ(H.UriList().size(), 3u);

  // About 100 KB that would expand to 100 MB: the limit holds for the decoded bytes.
  TRetrievalSettings Small = Quick();
  // A limit of 1000000 bytes against a response said to expand to 100000000 bytes. The failure
  // must name the limit, so it is checked on the decoded bytes.
  Small.MaxResponseBytes = 1000000;
  const std::string Bomb = Local->Url("/gzipbomb?bytes=100000000");
  EXPECT_EQ(FailureOf(Bomb, Small), Bomb + ": the response is larger than the limit of 1000000 bytes");
}

TEST_F(Retrieval, AFailedImportNamesTheDocumentThatImportedIt) {
  struct Case {
    std::string Reference, Failure;
  };
  // An HTTP document may refer only to http or https. A file: URL and an unknown scheme are both
  // refused, before any file is read.
  const Case Cases[] = {
      {"missing.xsd", Local->Url("/importing/missing.xsd") + ": HTTP/1.1 404 Not Found"},
      {"/status/500", Local->Url("/status/500") + ": HTTP/1.1 500 Internal Server Error: <error/>"},
      // A web document names nothing but web documents.
      {"file:///etc/hostname",
       "file:///etc/hostname: a document fetched over HTTP may refer only to http and https "
       "locations"},
      {"x:/etc/hostname",
       "x:/etc/hostname: a document fetched over HTTP may refer only to http and https locations"},
  };
  for (const Case& C : Cases) {
    Files->Write("importing/orders.wsdl",
                 Wsdl(Schema("urn:o", "\n<xs:import schemaLocation=\"" + C.Reference + "\"/>")));
    const std::string Root = Local->Url("/importing/orders.wsdl");
    TWSDLHelper H;
    H.Retrieval() = Quick();
    try {
      H.LoadWSDL(Root);
      ADD_FAILURE() << C.Reference << " was read";
    } catch (const Exception& E) {
      // The message is the import's own failure followed by "(imported by <root>:4:1)".
      EXPECT_EQ(std::string(E.what()), C.Failure + " (imported by " + Root + ":4:1)");
    }
  }
}

TEST_F(Retrieval, TheWholeImportEndsWithinItsTimeout) {
  // Eight documents of 1.5 s each: every one within the limit, all together not.
  std::string Imports;
  for (int I = 0; I < 8; ++I) {
    const std::string Name = "late/s" + std::to_string(I) + ".xsd";
    Files->Write(Name, Schema("urn:s" + std::to_string(I), ""));
    // Each import goes through /slow/1500/, so every document takes longer than a second but stays
    // within the three-second limit.
    Imports += "\n<xs:import schemaLocation=\"/slow/1500/" + Name + "\"/>";
  }
  Files->Write("late/root.wsdl", Wsdl(Schema("urn:root", Imports)));
  TWSDLHelper H;
  H.Retrieval() = Quick();
  // A limit of 3 s per document passes each 1.5 s fetch. For the import as a whole, eight fetches
  // of 1.5 s, 12 s in all, must be cut short.
  H.Retrieval().TimeoutSeconds = 3;
  const auto Start = std::chrono::steady_clock::now();
  try {
    H.LoadWSDL(Local->Url("/late/root.wsdl"));
    ADD_FAILURE() << "the import did not end";
  } catch (const Exception& E) {
    EXPECT_NE(std::string(E.what()).find(": timed out: the import took longer than 3 seconds in all "
                                         "(imported by "),
              std::string::npos)
        << E.what();
  }
  // Less than 8 s shows the import stopped near its 3 s limit instead of running all eight
  // fetches.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(8));
}

// A fresh folder with the service's files and an empty certs/ folder, which
// is returned.
std::filesystem::path ServiceFolderWithCertificates(std::unique_ptr<TempDir>& AFiles) {
  // Replaces whatever AFiles held with a new folder, so each fixture that calls this owns its own
  // files.
  AFiles = std::make_unique<TempDir>();
  WriteServiceFiles(*AFiles);
  const std::filesystem::path Certs = AFiles->Path() / "certs";
  std::filesystem::create_directories(Certs);
  return Certs;
}

// Serves the same files over TLS with generated certificates, shared by all RetrievalTls tests.
class RetrievalTls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path Certs = ServiceFolderWithCertificates(Files);
    Good = MakeTestCertificate(Certs, "loopback", "IP:127.0.0.1,DNS:localhost");
    // Foreign names only other.example, so a server using it does not match 127.0.0.1.
    Foreign = MakeTestCertificate(Certs, "other.example", "DNS:other.example");
    // Both certificates in one PEM file: the chain of either server is trusted, so only a name
    // check can fail.
    Bundle = Files->Write("certs/both.pem", ReadFile(Good.CertFile) + ReadFile(Foreign.CertFile));
    const std::string Root = Files->Path().string();
    // Trusted and Misnamed bind the same address and folder and differ only in the certificate
    // they present.
    Trusted = std::make_unique<TestServer>(TestServer::Options{Root, "127.0.0.1", Good});
    Misnamed = std::make_unique<TestServer>(TestServer::Options{Root, "127.0.0.1", Foreign});
  }
  // The servers are reset before the folder that holds their certificate files is removed.
  static void TearDownTestSuite() {
    Misnamed.reset();
    Trusted.reset();
    Files.reset();
  }

  static std::unique_ptr<TempDir> Files;
  static TTestCertificate Good, Foreign;
  static std::string Bundle;
  static std::unique_ptr<TestServer> Trusted;   // certificate for 127.0.0.1 and localhost
  static std::unique_ptr<TestServer> Misnamed;  // certificate for other.example
};

std::unique_ptr<TempDir> RetrievalTls::Files;
TTestCertificate RetrievalTls::Good, RetrievalTls::Foreign;
std::string RetrievalTls::Bundle;
std::unique_ptr<TestServer> RetrievalTls::Trusted;
std::unique_ptr<TestServer> RetrievalTls::Misnamed;

TEST_F(RetrievalTls, CertificatesAreVerifiedUnlessSwitchedOff) {
  struct Case {
    std::string Url, CaFile;
    bool Insecure;
    std::string Failure;  // start of the cause; empty: fetched
    // Untrusted marks the failures expected to arrive as ECertificateNotTrusted. A name mismatch
    // is a TLS failure of another type.
    bool Untrusted = false;  // failed as a certificate of a CA not trusted
  };
  const std::string Path = "/svc/root.wsdl";
  const std::string Localhost = "https://localhost:" + std::to_string(Trusted->Port()) + Path;
  // The cases are no CA (self-signed), Good as CA by IP and by the name localhost, Insecure,
  // Foreign as the wrong CA, the bundle against the misnamed server (trusted but not matching),
  // and Insecure against the misnamed server.
  const Case Cases[] = {
      {Trusted->Url(Path), "", false, "TLS failure: SSL certificate problem: self-signed certificate", true},
      {Trusted->Url(Path), Good.CertFile, false, ""},
      {Localhost, Good.CertFile, false, ""},
      {Trusted->Url(Path), "", true, ""},
      {Trusted->Url(Path), Foreign.CertFile, false, "TLS failure: ", true},
      {Misnamed->Url(Path), Bundle, false,
       "TLS failure: SSL: no alternative certificate subject name matches target host name "
       "'127.0.0.1'"},
      {Misnamed->Url(Path), "", true, ""},
  };
  for (const Case& C : Cases) {
    TRetrievalSettings S = Quick();
    S.CaFile = C.CaFile;
    S.Insecure = C.Insecure;
    // Computed before SCOPED_TRACE, so the trace covers only the checks that follow.
    const std::string Message = FailureOf(C.Url, S);
    SCOPED_TRACE(C.Url + " " + C.CaFile + (C.Insecure ? " insecure" : ""));
    if (C.Failure.empty()) {
      EXPECT_EQ(Message, "no failure");
    } else {
      // Only the start of the message is compared, because TLS library texts may go on after the
      // cause.
      EXPECT_TRUE(Message.starts_with(C.Url + ": " + C.Failure)) << Message;
    }
    // A certificate of a CA not trusted is told by its type, a misnamed one not.
    EXPECT_EQ(Untrusted(C.Url, S), C.Untrusted) << Message;
  }
}

// A local description that imports a schema from a server whose CA is not
// trusted fails with that type too, saying who imported it.
TEST_F(RetrievalTls, AnUntrustedImportKeepsItsType) {
  TempDir D;
  const std::string Url = Trusted->Url("/svc/sub/a.xsd");
  // The root is a local file that imports over HTTPS from Trusted, with no CA file set.
  const std::string Root = D.Write(
      "root.wsdl", Wsdl(Schema("urn:root", R"(<xs:import namespace="urn:a" schemaLocation=")" + Url + R"("/>)")));
  TWSDLHelper H;
  H.Retrieval() = Quick();
  try {
    H.LoadWSDL(Root);
    ADD_FAILURE() << "loaded";
  } catch (const ECertificateNotTrusted& E) {
    const std::string Message = E.what();
    EXPECT_TRUE(Message.starts_with(Url + ": TLS failure: SSL certificate problem")) << Message;
    EXPECT_NE(Message.find("(imported by " + Root + ":"), std::string::npos) << Message;
  } catch (const Exception& E) {
    // An Exception of any other type is reported with its message.
    ADD_FAILURE() << "not typed: " << E.what();
  }
}

TEST_F(RetrievalTls, AnExtraCaFileAddsToTheSystemStore) {
  const std::string Url = Trusted->Url("/svc/root.wsdl");
  // The system's bundle stands in a file of the test's own.
  TRetrievalSettings S = Quick();
  // SystemCaFile replaces the default system store with Good alone, so the server verifies.
  S.SystemCaFile = Good.CertFile;
  EXPECT_EQ(FailureOf(Url, S), "no failure");
  // An extra CaFile of Foreign must not shut out the system store: verification still succeeds.
  S.CaFile = Foreign.CertFile;
  EXPECT_EQ(FailureOf(Url, S), "no failure");
  S.SystemCaFile = Foreign.CertFile;
  // Now only the extra file trusts the server, which succeeds because the extra file adds to the
  // store.
  S.CaFile = Good.CertFile;
  EXPECT_EQ(FailureOf(Url, S), "no failure");
  // A CA file that does not exist fails the download with its path named, before any connection is
  // made.
  S.CaFile = (Files->Path() / "certs/none.pem").string();
  EXPECT_EQ(FailureOf(Url, S), Url + ": the CA file cannot be used: " + S.CaFile + ": file not found");
}

TEST_F(RetrievalTls, ImportsAreFetchedWithTheSameSettings) {
  TWSDLHelper H;
  H.Retrieval() = Quick();
  // Only the settings on the helper are given. The imports must pass verification with the same CA
  // file.
  H.Retrieval().CaFile = Good.CertFile;
  H.LoadWSDL(Trusted->Url("/svc/root.wsdl"));
  EXPECT_EQ(LoadedUris(H), (std::vector<std::string>{Trusted->Url("/svc/root.wsdl"),
                                                     Trusted->Url("/svc/sub/a.xsd"),
                                                     Trusted->Url("/svc/common/b.xsd")}));
}

// Sets environment variables for as long as it lives (nullptr: unset).
class TEnvironment {
 public:
  // Records each name's previous value, with nullopt when it was unset, before setting or
  // unsetting it.
  explicit TEnvironment(std::initializer_list<std::pair<const char*, const char*>> AValues) {
    for (const auto& [Name, Value] : AValues) {
      const char* Old = std::getenv(Name);
      // std::optional tells a variable that was unset apart from one set to an empty string, so
      // each is restored to its own state.
      FSaved.emplace_back(Name, Old ? std::optional<std::string>(Old) : std::nullopt);
      if (Value) {
        ::setenv(Name, Value, 1);
      } else {
        ::unsetenv(Name);
      }
    }
  }
  // Puts back each saved value, or unsets names that had none, when the scope ends.
  ~TEnvironment() {
    for (const auto& [Name, Value] : FSaved) {
      if (Value) {
        ::setenv(Name.c_str(), Value->c_str(), 1);
      } else {
        ::unsetenv(Name.c_str());
      }
    }
  }

 private:
  // Names and previous values in the order they were given.
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

// The environment names the store as it does for curl: CURL_CA_BUNDLE, else
// SSL_CERT_FILE and SSL_CERT_DIR; an extra CA file adds to it.
TEST_F(RetrievalTls, TheEnvironmentNamesTheStoreAsForCurl) {
  const std::filesystem::path Folder = Files->Path() / "certs/hashed";
  std::filesystem::create_directories(Folder);
  // Good is copied into a folder of its own, to be found through SSL_CERT_DIR.
  std::filesystem::copy_file(Good.CertFile, Folder / "loopback.pem");
  // openssl rehash adds the hash-named links that OpenSSL needs to find a certificate in a folder.
  // The test stops here if that command fails.
  ASSERT_EQ(std::system(("openssl rehash " + Folder.string() + " 2>/dev/null").c_str()), 0);
  const std::string G = Good.CertFile, F = Foreign.CertFile, Dir = Folder.string();
  struct Case {
    const char *Bundle, *File, *Folder;
    std::string CaFile;
    bool Trusted;
  };
  // Each store variable alone with Good is trusted. SSL_CERT_FILE with Foreign is not.
  // CURL_CA_BUNDLE with Foreign overrides the other two. An extra CaFile of Good adds to a Foreign
  // store.
  const Case Cases[] = {
      {G.c_str(), nullptr, nullptr, "", true},
      {nullptr, G.c_str(), nullptr, "", true},
      {nullptr, nullptr, Dir.c_str(), "", true},
      {nullptr, F.c_str(), nullptr, "", false},
      {F.c_str(), G.c_str(), Dir.c_str(), "", false},  // CURL_CA_BUNDLE before the other two
      {nullptr, F.c_str(), nullptr, G, true},
      {F.c_str(), nullptr, nullptr, G, true},
  };
  const std::string Url = Trusted->Url("/svc/root.wsdl");
  for (const Case& C : Cases) {
    // Scoped to one case, so every case starts from the environment the test began with.
    const TEnvironment Environment{{"CURL_CA_BUNDLE", C.Bundle}, {"SSL_CERT_FILE", C.File}, {"SSL_CERT_DIR", C.Folder}};
    TRetrievalSettings S = Quick();
    S.CaFile = C.CaFile;
    const std::string Message = FailureOf(Url, S);
    SCOPED_TRACE(std::string(C.Bundle ? C.Bundle : "-") + " " + (C.File ? C.File : "-") + " " +
                 (C.Folder ? C.Folder : "-") + " " + C.CaFile);
    if (C.Trusted) {
      EXPECT_EQ(Message, "no failure");
    } else {
      // A failing case must fail in TLS, not for any other reason.
      EXPECT_TRUE(Message.starts_with(Url + ": TLS failure: ")) << Message;
    }
  }
}

// Starts a plain target, a TLS target, a TLS server acting as a proxy and a plain proxy that asks
// for credentials. All of them serve one folder.
class RetrievalProxy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path Certs = ServiceFolderWithCertificates(Files);
    // Each TLS server gets its own self-signed certificate, so trusting one never trusts the
    // other.
    TargetCert = MakeTestCertificate(Certs, "target", "IP:127.0.0.1");
    ProxyCert = MakeTestCertificate(Certs, "proxy", "IP:127.0.0.1");
    const std::string Root = Files->Path().string();
    Target = std::make_unique<TestServer>(TestServer::Options{Root, "127.0.0.1", {}});
    TlsTarget = std::make_unique<TestServer>(TestServer::Options{Root, "127.0.0.1", TargetCert});
    TlsProxy = std::make_unique<TestServer>(TestServer::Options{Root, "127.0.0.1", ProxyCert});
    // The fourth option makes this server require proxy credentials, as its member comment says.
    AuthProxy = std::make_unique<TestServer>(TestServer::Options{Root, "127.0.0.1", {}, true});
  }
  static void TearDownTestSuite() {
    AuthProxy.reset();
    TlsProxy.reset();
    TlsTarget.reset();
    Target.reset();
    Files.reset();
  }
  // What a proxy was asked for, one target a line.
  static std::string Proxied(const TestServer& AProxy) {
    // Reads the proxy's own log at /recorded/proxy, with ProxyCert as CA so that the TLS proxy can
    // be read directly.
    TRetrievalSettings S = Quick();
    S.CaFile = ProxyCert.CertFile;
    return Fetch(AProxy.Url("/recorded/proxy"), S);
  }

  static std::unique_ptr<TempDir> Files;
  static TTestCertificate TargetCert, ProxyCert;
  static std::unique_ptr<TestServer> Target, TlsTarget;
  static std::unique_ptr<TestServer> TlsProxy;   // https://, with a CA of its own
  static std::unique_ptr<TestServer> AuthProxy;  // http://, asks for alice's password
};

std::unique_ptr<TempDir> RetrievalProxy::Files;
TTestCertificate RetrievalProxy::TargetCert, RetrievalProxy::ProxyCert;
std::unique_ptr<TestServer> RetrievalProxy::Target, RetrievalProxy::TlsTarget;
std::unique_ptr<TestServer> RetrievalProxy::TlsProxy, RetrievalProxy::AuthProxy;

TEST_F(RetrievalProxy, AnHttpsProxyIsVerifiedWithItsOwnCa) {
  struct Case {
    std::string Url, ProxyCaFile;
    bool ProxyInsecure;
    std::string CaFile, Failure;  // start of the cause; empty: fetched
  };
  const std::string Path = "/svc/root.wsdl";
  // Every case goes through the TLS proxy. The proxy's certificate and the target's are checked by
  // separate settings.
  const std::string Proxy = TlsProxy->Url("");
  const std::string ProxyFailure =
      "TLS failure with the proxy " + Proxy + ": SSL certificate problem: self-signed certificate";
  // The cases show that ProxyCaFile and ProxyInsecure govern only the proxy and CaFile only the
  // target. A TLS target still fails when only the proxy is trusted.
  const Case Cases[] = {
      {Target->Url(Path), "", false, "", ProxyFailure},
      // The target's CA file is not the proxy's.
      {Target->Url(Path), "", false, ProxyCert.CertFile, ProxyFailure},
      {Target->Url(Path), ProxyCert.CertFile, false, "", ""},
      {Target->Url(Path), "", true, "", ""},
      {TlsTarget->Url(Path), ProxyCert.CertFile, false, TargetCert.CertFile, ""},
      {TlsTarget->Url(Path), "", false, TargetCert.CertFile, ProxyFailure},
      {TlsTarget->Url(Path), ProxyCert.CertFile, false, "",
       "TLS failure: the server's certificate did not verify"},
      {TlsTarget->Url(Path), "", true, "", "TLS failure: the server's certificate did not verify"},
  };
  for (const Case& C : Cases) {
    TRetrievalSettings S = Quick();
    // S.Proxy is set in every case, so the target is never reached directly.
    S.Proxy = Proxy;
    S.ProxyCaFile = C.ProxyCaFile;
    S.ProxyInsecure = C.ProxyInsecure;
    S.CaFile = C.CaFile;
    const std::string Message = FailureOf(C.Url, S);
    SCOPED_TRACE(C.Url + " proxy CA " + C.ProxyCaFile + (C.ProxyInsecure ? " insecure" : "") +
                 " CA " + C.CaFile);
    if (C.Failure.empty()) {
      EXPECT_EQ(Message, "no failure");
    } else {
      EXPECT_TRUE(Message.starts_with(C.Url + ": " + C.Failure)) << Message;
    }
    // Every failure here is a certificate that was not trusted, the proxy's or the server's.
    EXPECT_EQ(Untrusted(C.Url, S), !C.Failure.empty()) << Message;
  }
  const std::string Asked = Proxied(*TlsProxy);
  // For a plain target, the proxy logged the full URL.
  EXPECT_NE(Asked.find(Target->Url(Path) + "\n"), std::string::npos) << Asked;
  // For the TLS target, the proxy logged only host and port: the tunnel was asked for by address,
  // and the path went inside TLS.
  EXPECT_NE(Asked.find("127.0.0.1:" + std::to_string(TlsTarget->Port()) + "\n"), std::string::npos);
}

TEST_F(RetrievalProxy, TheProxysPasswordIsGivenApartFromItsAddress) {
  struct Case {
    std::string User, Password;
    bool Accepted;
  };
  // The proxy's host and port without the scheme, so each case can put its own user part in front.
  const std::string HostPort = AuthProxy->Url("").substr(std::string("http://").size());
  // The password comes from the address, or else from ProxyPassword. A password in the address
  // wins over ProxyPassword, even a wrong one.
  const Case Cases[] = {
      {"alice", Secret, true},
      {"alice:" + std::string(Secret), "", true},
      {"alice:" + std::string(Secret), "wrong", true},  // the address's own comes first
      {"alice", "", false},
      {"alice:wrong", Secret, false},
  };
  const std::string Url = Target->Url("/svc/root.wsdl");
  for (const Case& C : Cases) {
    TRetrievalSettings S = Quick();
    // C.User may already contain ":password", which makes it the address's own password.
    S.Proxy = "http://" + C.User + "@" + HostPort;
    S.ProxyPassword = C.Password;
    const std::string Message = FailureOf(Url, S);
    // A refused proxy login ends with the 407 status line, not the target's answer.
    EXPECT_EQ(Message, C.Accepted ? "no failure" : Url + ": HTTP/1.1 407 Proxy Authentication Required")
        << C.User << " " << C.Password;
    // Neither a wrong password nor any other password text may appear in the message.
    EXPECT_EQ(Message.find("wrong"), std::string::npos) << Message;
  }
}

// Each request of a redirect goes through the proxy its own address calls
// for (or none, as no_proxy says), with that proxy's credentials only.
TEST_F(RetrievalProxy, EveryRedirectGoesThroughTheProxyOfItsOwnAddress) {
  const std::string AuthProxyHost = AuthProxy->Url("").substr(std::string("http://").size());
  // The http proxy's address carries its credentials. It is the only place the proxy gets them in
  // this test.
  const std::string HttpProxy = "http://alice:" + std::string(Secret) + "@" + AuthProxyHost;
  // Target serves as the https proxy: a plain one, which asks for nothing.
  const std::string HttpsProxy = Target->Url("");
  const std::string Tls = TlsTarget->Url("/svc/root.wsdl");
  const std::string ToTls = Target->Url("/redirect?to=" + PercentEncode(Tls));
  // A localhost address, exempted by no_proxy below. The query "?local" makes it easy to find in
  // the logs.
  const std::string Local = "http://localhost:" + std::to_string(Target->Port()) + "/svc/root.wsdl?local";
  const std::string ToLocal = Target->Url("/redirect?to=" + PercentEncode(Local));
  {
    // The variables live until the closing brace, so the later Proxied reads go out directly.
    TEnvironment Environment({{"http_proxy", HttpProxy.c_str()},
                              {"https_proxy", HttpsProxy.c_str()},
                              {"no_proxy", "localhost"}});
    TRetrievalSettings S = Quick();
    S.CaFile = TargetCert.CertFile;
    // The start on Target goes through the http proxy. The redirect to the TLS target must go
    // through the https proxy as a tunnel.
    EXPECT_EQ(FailureOf(ToTls, S), "no failure");
    // The redirect to localhost must go out directly, as no_proxy says.
    EXPECT_EQ(FailureOf(ToLocal, S), "no failure");
  }
  const std::string ViaHttpProxy = Proxied(*AuthProxy);
  // The http proxy saw both starting URLs.
  EXPECT_NE(ViaHttpProxy.find(ToTls + "\n"), std::string::npos) << ViaHttpProxy;
  EXPECT_NE(ViaHttpProxy.find(ToLocal + "\n"), std::string::npos) << ViaHttpProxy;
  const std::string TlsHost = "127.0.0.1:" + std::to_string(TlsTarget->Port());
  // The TLS host was never asked of the http proxy.
  EXPECT_EQ(ViaHttpProxy.find("\n" + TlsHost), std::string::npos) << ViaHttpProxy;
  // The localhost address appears in that log only inside the encoded to= parameter, never as a
  // logged line of its own.
  EXPECT_EQ(ViaHttpProxy.find("\nhttp://localhost"), std::string::npos) << ViaHttpProxy;
  const std::string ViaHttpsProxy = Proxied(*Target);
  // The https proxy was asked for the TLS host.
  EXPECT_NE(ViaHttpsProxy.find(TlsHost + "\n"), std::string::npos) << ViaHttpsProxy;
  // The localhost request never went through the https proxy.
  EXPECT_EQ(ViaHttpsProxy.find("http://localhost"), std::string::npos) << ViaHttpsProxy;
}

TEST_F(RetrievalProxy, TheEnvironmentsProxyIsUsedAsCurlUsesIt) {
  const std::string HostPort = AuthProxy->Url("").substr(std::string("http://").size());
  const std::string WithPassword = "http://alice:" + std::string(Secret) + "@" + HostPort;
  const std::string WithoutPassword = "http://alice@" + HostPort;
  // A proxy address with no listener: any request sent through it fails.
  const std::string Closed = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  struct Case {
    std::string Query;
    std::initializer_list<std::pair<const char*, const char*>> Environment;
    std::string ProxyPassword;
    bool Proxied;
  };
  // Each case has its own query, so the proxy's log tells the cases apart. Proxied says whether
  // the URL must show up there.
  const Case Cases[] = {
      {"?1", {{"http_proxy", WithPassword.c_str()}}, "", true},
      {"?2", {{"http_proxy", WithoutPassword.c_str()}}, Secret, true},
      {"?3", {{"all_proxy", WithPassword.c_str()}}, "", true},
      {"?4", {{"http_proxy", WithPassword.c_str()}, {"no_proxy", "localhost,127.0.0.1"}}, "", false},
      {"?5", {{"ALL_PROXY", WithPassword.c_str()}, {"NO_PROXY", "*"}}, "", false},
      // Never HTTP_PROXY (a CGI program's request header could set it), and
      // https_proxy only for https.
      {"?6", {{"HTTP_PROXY", Closed.c_str()}, {"https_proxy", Closed.c_str()}}, "", false},
  };
  for (const Case& C : Cases) {
    // The query is part of the URL the proxy logs, and it keeps this case's line unique.
    const std::string Url = Target->Url("/svc/root.wsdl" + C.Query);
    {
      TEnvironment Environment(C.Environment);
      TRetrievalSettings S = Quick();
      S.ProxyPassword = C.ProxyPassword;
      // Every case must fetch, whether through the proxy or directly.
      EXPECT_EQ(FailureOf(Url, S), "no failure") << C.Query;
    }
    // Compares whether the proxy logged this URL with the expected route.
    EXPECT_EQ(Proxied(*AuthProxy).find(Url + "\n") != std::string::npos, C.Proxied) << C.Query;
  }
  // --proxy (here Proxy) names it, and no_proxy exempts hosts from it too.
  TEnvironment Environment({{"no_proxy", "127.0.0.1"}});
  TRetrievalSettings S = Quick();
  S.Proxy = Closed;
  EXPECT_EQ(FailureOf(Target->Url("/svc/root.wsdl"), S), "no failure");
}

}  // namespace
}  // namespace tessel
