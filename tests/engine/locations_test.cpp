#include "TestSupport.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <optional>

namespace tessel {
namespace {

TEST(Locations, IsUrlTakesOnlyHttpAndHttps) {
  const std::pair<const char*, bool> Cases[] = {
      {"http://host/a.wsdl", true}, {"HTTPS://host/a.wsdl", true}, {"Http://x", true},
      {"./local.wsdl", false},      {"/abs/a.wsdl", false},        {"../a.wsdl", false},
      {"ftp://host/a.wsdl", false}, {"C:\\a.wsdl", false},          {"", false},
      {"http:/x", false},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(IsUrl(In), Out) << In;
}

TEST(Locations, ExtractUrlName) {
  const std::pair<const char*, const char*> Cases[] = {
      {"http://host/svc/Service1.svc?wsdl", "Service1"},
      {"http://host/StockQuote.asmx?WSDL", "StockQuote"},
      {"http://host/dir/", ""},
      {"http://host/a.b.wsdl", "a.b"},
      {"noslash", "noslash"},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(ExtractUrlName(In), Out) << In;
}

TEST(Locations, BaseAndExtension) {
  EXPECT_EQ(BaseLocation("http://host/svc/a.wsdl"), "http://host/svc/");
  EXPECT_EQ(BaseLocation("wsdl/svc.wsdl"), "wsdl/");
  EXPECT_EQ(BaseLocation("svc.wsdl"), "");
  EXPECT_EQ(BaseLocation("C:\\ws\\a.wsdl"), "");
  EXPECT_EQ(LocationExtension("a/B.XSD"), ".XSD");
  EXPECT_EQ(LocationExtension("a.d/svc"), "");
  EXPECT_EQ(LocationExtension("http://h/x.asmx?wsdl"), ".asmx?wsdl");
}

TEST(Locations, ReferencesResolveAgainstTheReferringDocument) {
  const std::string Cwd = std::filesystem::current_path().string();
  const std::pair<std::pair<const char*, const char*>, std::string> Cases[] = {
      // URLs: RFC 3986 against the referring document.
      {{"http://h/svc/root.wsdl", "sub/a.xsd"}, "http://h/svc/sub/a.xsd"},
      {{"http://h/svc/sub/a.xsd", "../common/b.xsd"}, "http://h/svc/common/b.xsd"},
      {{"http://h/svc/sub/a.xsd", "/top.xsd"}, "http://h/top.xsd"},
      {{"http://h/svc/a.xsd", "./b.xsd#frag"}, "http://h/svc/b.xsd"},
      {{"http://h/svc/a.xsd?wsdl", "b.xsd?x=1"}, "http://h/svc/b.xsd?x=1"},
      {{"http://h/svc/a.xsd", "//other/c.xsd"}, "http://other/c.xsd"},
      {{"http://h/svc/a.xsd", ""}, "http://h/svc/"},
      // Absolute references stay as written, also inside local documents.
      {{"/ws/a.xsd", "http://h/x.xsd"}, "http://h/x.xsd"},
      {{"http://h/a.xsd", "https://o/y.xsd"}, "https://o/y.xsd"},
      // Files: joined to the referring document's folder and normalised.
      {{"/ws/sub/a.xsd", "xsd/types.xsd"}, "/ws/sub/xsd/types.xsd"},
      {{"/ws/sub/a.xsd", "..\\common\\b.xsd"}, "/ws/common/b.xsd"},
      {{"/ws/sub/a.xsd", "/abs//x/./y.xsd"}, "/abs/x/y.xsd"},
      {{"/ws/sub/a.xsd", ""}, "/ws/sub/"},
      {{"rel/a.xsd", "b.xsd"}, Cwd + "/rel/b.xsd"},
      // A "://" in a query makes no absolute reference.
      {{"http://h/svc/a.xsd", "leaf.xsd?ns=http://tempuri.org/"}, "http://h/svc/leaf.xsd?ns=http://tempuri.org/"},
      {{"/ws/a.xsd", "x/leaf.xsd#http://tempuri.org/"}, "/ws/x/leaf.xsd#http:/tempuri.org/"},
      {{"/ws/a.xsd", "urn:x://y"}, "/ws/urn:x:/y"},
      {{"/ws/a.xsd", "Https://h/b.xsd"}, "Https://h/b.xsd"},
      // Blanks around a reference are no part of it; in a URL, those inside
      // are percent-encoded, in a file path kept.
      {{"http://h/svc/a.xsd", "\n  my types.xsd \t"}, "http://h/svc/my%20types.xsd"},
      {{"/ws/a.xsd", " my types.xsd\r\n"}, "/ws/my types.xsd"},
      {{"/ws/a.xsd", "http://h/my types.xsd"}, "http://h/my%20types.xsd"},
  };
  for (const auto& [In, Out] : Cases) {
    EXPECT_EQ(ResolveReference(In.first, In.second), Out) << In.first << " + " << In.second;
  }
}

// Keys are lowered eight bytes at a time: every byte value, at every place
// in a word and in the tail after the last whole word.
TEST(Locations, SameTextKeyLowersAsciiLettersOnly) {
  for (std::size_t Length = 0; Length <= 19; ++Length) {
    for (int B = 0; B < 256; ++B) {
      std::string Text(Length, 'Q');
      for (std::size_t I = 0; I < Length; I += 3) Text[I] = static_cast<char>(B);
      std::string Expected = Text;
      for (char& C : Expected) {
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
      }
      ASSERT_EQ(SameTextKey(Text), Expected) << "byte " << B << ", length " << Length;
    }
  }
  EXPECT_EQ(SameTextKey("@AZ[`az{\xC3\x84Stra\xC3\x9F""E"), "@az[`az{\xC3\x84stra\xC3\x9F""e");
}

TEST(Locations, RootLocation) {
  const std::string Cwd = std::filesystem::current_path().string();
  EXPECT_EQ(ResolveRootLocation("http://h/svc.wsdl"), "http://h/svc.wsdl");
  EXPECT_EQ(ResolveRootLocation("http://h/my svc.wsdl"), "http://h/my%20svc.wsdl");
  EXPECT_EQ(ResolveRootLocation("wsdl/svc.wsdl"), Cwd + "/wsdl/svc.wsdl");
  EXPECT_EQ(ResolveRootLocation("wsdl\\svc.wsdl"), Cwd + "/wsdl/svc.wsdl");
  EXPECT_EQ(ResolveRootLocation("/a/../b/./c.wsdl"), "/b/c.wsdl");
}

// A file: URL of this machine names a path, its percent-encoded characters
// decoded; one of another host is refused, naming it.
TEST(Locations, FileUrlsNameFiles) {
  const std::pair<const char*, const char*> Roots[] = {
      {"file:///srv/svc.wsdl", "/srv/svc.wsdl"},
      {"file://localhost/srv/svc.wsdl", "/srv/svc.wsdl"},
      {"FILE://LocalHost/srv/svc.wsdl", "/srv/svc.wsdl"},
      {"file:/srv/svc.wsdl", "/srv/svc.wsdl"},
      {"file:///srv/My%20Services/a%C3%A9.wsdl", "/srv/My Services/a\xC3\xA9.wsdl"},
      {"file:///srv/a/../b//svc.wsdl#part", "/srv/b/svc.wsdl"},
  };
  for (const auto& [Url, Path] : Roots) EXPECT_EQ(ResolveRootLocation(Url), Path) << Url;

  const std::pair<std::pair<const char*, const char*>, const char*> Refs[] = {
      {{"file:///ws/sub/a.wsdl", "xsd/b%20c.xsd"}, "/ws/sub/xsd/b%20c.xsd"},
      {{"file://localhost/ws/sub/a.wsdl", "../b.xsd"}, "/ws/b.xsd"},
      {{"/ws/sub/a.wsdl", "file:///ws/x%20y.xsd"}, "/ws/x y.xsd"},
      {{"/ws/sub/a.wsdl", "file://localhost/ws/x.xsd"}, "/ws/x.xsd"},
      {{"/ws/sub/a.wsdl", "file:../x%20y.xsd"}, "/ws/x y.xsd"},
      // Left as written: it is refused when read.
      {{"/ws/sub/a.wsdl", "file://otherhost/ws/x.xsd"}, "file://otherhost/ws/x.xsd"},
      {{"http://h/a.wsdl", "file:///etc/x.xsd"}, "file:///etc/x.xsd"},
  };
  for (const auto& [In, Out] : Refs) {
    EXPECT_EQ(ResolveReference(In.first, In.second), Out) << In.first << " + " << In.second;
  }

  for (const char* Url : {"file://otherhost/srv/svc.wsdl", "file://", "file:///a%00b.wsdl"}) {
    try {
      ResolveRootLocation(Url);
      ADD_FAILURE() << Url << " taken";
    } catch (const Exception& E) {
      EXPECT_EQ(std::string(E.what()), std::string(Url) +
                                           ": only a file: URL of this machine can be read "
                                           "(file:///path or file://localhost/path)");
    }
  }
}

TEST(Locations, OneDocumentHasOneIdentityHoweverItIsSpelt) {
  const std::pair<const char*, const char*> Cases[] = {
      {"http://h/svc/xsd//platform.core.xsd", "http://h/svc/xsd/platform.core.xsd"},
      {"http://h/svc/xsd/////a.xsd", "http://h/svc/xsd/a.xsd"},
      {"http://h//a//b/../c.xsd", "http://h/a/c.xsd"},
      {"HTTP://Host.Example:8080/A.xsd", "http://host.example:8080/A.xsd"},
      {"http://h/xsd/%61.xsd", "http://h/xsd/a.xsd"},
      {"http://h/xsd/%2e%2E/a%2Fb%2fc%7e.xsd?q=%7E%3a", "http://h/a%2Fb%2Fc~.xsd?q=~%3A"},
      {"http://h/a.xsd?x=//y", "http://h/a.xsd?x=//y"},
      {"http://h/a.xsd#part", "http://h/a.xsd"},
      {"http://h", "http://h/"},
      // The user information is not the host: it keeps its case.
      {"http://Joe:PassWord@HOST/a.xsd", "http://Joe:PassWord@host/a.xsd"},
      {"/ws//a.xsd", "/ws//a.xsd"},  // files are made normal where they are resolved
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(DocumentIdentity(In), Out) << In;
}

TEST(Locations, CredentialsNeverShown) {
  EXPECT_EQ(RedactLocation("http://joe:s3cret@h/a.wsdl"), "http://joe@h/a.wsdl");
  EXPECT_EQ(RedactLocation("https://joe@h/a.wsdl"), "https://joe@h/a.wsdl");
  EXPECT_EQ(RedactLocation("http://h/a@b.wsdl"), "http://h/a@b.wsdl");
  EXPECT_EQ(RedactLocation("/files/a:b@c.wsdl"), "/files/a:b@c.wsdl");
  // A password typed as it is may hold '/', '?', '#' and '@': such an address
  // is refused before it is requested, and not shown with its password.
  const std::pair<const char*, const char*> Typed[] = {
      {"http://joe:pa/ss@h/a.wsdl", "http://joe@h/a.wsdl"},
      {"http://joe:pa?ss@h:8080/a.wsdl", "http://joe@h:8080/a.wsdl"},
      {"http://joe:p#a/s?s@h", "http://joe@h"},
      {"http://joe:p@ss@h/a.wsdl", "http://joe@h/a.wsdl"},
      {"http://joe:pa/ss@h/dir/a@b.wsdl?mail=x@y.z", "http://joe@h/dir/a@b.wsdl?mail=x@y.z"},
      {"http://joe:s3cret@h/svc?mail=x@y.z", "http://joe@h/svc?mail=x@y.z"},
  };
  for (const auto& [In, Out] : Typed) EXPECT_EQ(RedactLocation(In), Out) << In;
  EXPECT_EQ(UrlSyntaxError("http://joe:pa/ss@h:8080/a.wsdl"), "the address's port is not a number from 0 to 65535 (a '/', '?', '#' or '@' in "
                    "a user name or password is written %2F, %3F, %23 or %40)");
  EXPECT_FALSE(SplitUrlCredentials("http://joe:pa/ss@h:8080/a.wsdl").HasUserInfo);

  const TUrlCredentials C = SplitUrlCredentials("http://jo%40e:p%3Aw@h:8080/a.wsdl");
  EXPECT_TRUE(C.HasUserInfo);
  EXPECT_EQ(C.User, "jo@e");
  EXPECT_EQ(C.Password, "p:w");
  EXPECT_EQ(C.Url, "http://h:8080/a.wsdl");
  EXPECT_FALSE(SplitUrlCredentials("http://h/a").HasUserInfo);

  EXPECT_EQ(UrlOrigin("HTTP://u:p@Host/a"), "http://host:80");
  EXPECT_EQ(UrlOrigin("https://h:8443/a"), "https://h:8443");
  EXPECT_EQ(UrlOrigin("/file"), "");
}

// What curl makes of a URL: the parts it requests with, or nothing when it
// refuses it.
struct TCurlView {
  std::string User, Password, Host, Port, Path, Query;
};

std::optional<TCurlView> CurlView(const std::string& AUrl) {
  CURLU* U = curl_url();
  std::optional<TCurlView> R;
  if (curl_url_set(U, CURLUPART_URL, AUrl.c_str(), 0) == CURLUE_OK) {
    auto Part = [&](CURLUPart APart, unsigned AFlags = 0) {
      char* V = nullptr;
      std::string Text = curl_url_get(U, APart, &V, AFlags) == CURLUE_OK ? V : "-";
      curl_free(V);
      return Text;
    };
    R = TCurlView{Part(CURLUPART_USER, CURLU_URLDECODE), Part(CURLUPART_PASSWORD, CURLU_URLDECODE),
                  Part(CURLUPART_HOST), Part(CURLUPART_PORT, CURLU_DEFAULT_PORT),
                  Part(CURLUPART_PATH), Part(CURLUPART_QUERY)};
  }
  curl_url_cleanup(U);
  return R;
}

// The authority ends at the first '/', '?' or '#': an '@' after it belongs
// to the path, the query or the fragment. Whatever the spelling, the URL
// requested (credentials given apart) goes to the host and port curl reads
// in the URL as written, with the user name and password curl reads there;
// where curl refuses the URL, it is refused before it is requested.
TEST(Locations, UrlsAreReadAsCurlReadsThem) {
  const char* const Urls[] = {
      "http://127.0.0.1:18390/x@127.0.0.1:18392/auth/a.xsd",
      "http://example.com:8080/api@v2/x.xsd",
      "http://h/a?b@c",
      "http://h/a#b@c",
      "http://h?x@y/z",
      "http://h#x@y/z",
      "http://u:p@h:81/a@b?c@d#e@f",
      "http://h\\a@b/c",
      "http://u\\@h/",
      "http://h:8080\\@x/",
      "http://[::1]:8080/a",
      "http://u:p@[::1]/a@[::2]/",
      "http://[::1%25eth0]/",
      "http://h%2F@x/a",
      "http://u%40x:p%3A@h/",
      "http://u%3Ap:q@h/",
      "http://h%2Ex/",
      "http://h:/a",
      "http://u:@h/",
      "http://:p@h/",
      "http://@h/",
      "HTTPS://U:P@H.example/A",
      "http://h:0/",
      "http://h:65535/",
      // refused by both
      "http://joe:zz/zz@h/a.wsdl",
      "http://joe:zz?zz@h/a.wsdl",
      "http://joe:zz#zz@h/a.wsdl",
      "http://joe:zz@zz@h/a.wsdl",
      "http://u@h\\x",
      "http://h\\x/",
      "http://h%20x/",
      "http://h$x/",
      "http://h:1:2/",
      "http://h:99999/",
      "http://h:+1/",
      "http://[::1]x/",
      "http://[::1/",
      "http://[v1.x]/",
      "http://[1.2.3.4]/",
  };
  for (const std::string Url : Urls) {
    SCOPED_TRACE(Url);
    const std::optional<TCurlView> Curl = CurlView(Url);
    const std::string Error = UrlSyntaxError(Url);
    ASSERT_EQ(Error.empty(), Curl.has_value()) << Error;
    if (!Curl) {
      EXPECT_EQ(Error.find("zz"), std::string::npos) << Error;
      continue;
    }
    const TUrlCredentials Own = SplitUrlCredentials(Url);
    EXPECT_EQ(Own.HasUserInfo, Curl->User != "-");
    EXPECT_EQ(Own.User, Curl->User == "-" ? "" : Curl->User);
    EXPECT_EQ(Own.Password, Curl->Password == "-" ? "" : Curl->Password);
    const std::optional<TCurlView> Requested = CurlView(Own.Url);
    ASSERT_TRUE(Requested.has_value()) << Own.Url;
    EXPECT_EQ(Requested->User, "-");
    EXPECT_EQ(SameTextKey(Requested->Host), SameTextKey(Curl->Host));
    EXPECT_EQ(Requested->Port, Curl->Port);
    EXPECT_EQ(Requested->Path, Curl->Path);
    EXPECT_EQ(Requested->Query, Curl->Query);
    const std::string Origin = UrlOrigin(Url);
    EXPECT_TRUE(Origin.ends_with(":" + Curl->Port)) << Origin;
  }
}

TEST(Locations, UnitFileName) {
  TWSDLHelper H;
  const std::pair<const char*, const char*> Cases[] = {
      {"C:\\ws\\Weather.Service.wsdl", "WeatherService"},
      {"/ws/Weather.Service.wsdl", "WeatherService"},
      {"C:\\ws\\orders", "orders"},
      {"http://host/", ""},
      {"http://host/svc/Orders.svc?singleWsdl", "Orders"},
      {"urn:shop:orders", "orders"},
      {"http://schemas.example.com/2004/types", "types"},
      {"my-service v2.wsdl", "my-service v2"},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(H.GetUnitFileName(In), Out) << In;
}

}  // namespace
}  // namespace tessel
