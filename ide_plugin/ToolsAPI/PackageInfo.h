// Which IDE a library is bound to. Every IDE version ships its own run-time
// packages; a library built against one version's packages cannot be loaded
// into another version, so each wizard library exports its package
// information and the IDE checks it before calling anything in the library.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ToolsAPI {

struct TIDEVersion {
  const char* Name;         // as in the library names: "XE2" … "XE10", "10_2"
  const char* DisplayName;  // "XE2" … "10 Seattle", "10.2 Tokyo"
  int PackageVersion;       // suffix of the run-time packages: 160 … 250
};

inline constexpr std::array<TIDEVersion, 9> IDEVersions{{
    {"XE2", "XE2", 160},
    {"XE3", "XE3", 170},
    {"XE4", "XE4", 180},
    {"XE5", "XE5", 190},
    {"XE6", "XE6", 200},
    {"XE7", "XE7", 210},
    {"XE8", "XE8", 220},
    {"XE10", "10 Seattle", 230},
    {"10_2", "10.2 Tokyo", 250},
}};

// The run-time packages a wizard library is built with, without the version
// suffix.
inline constexpr std::array<const char*, 5> WizardRuntimePackages{
    "rtl", "vcl", "vclactnband", "xmlrtl", "designide"};

inline std::string RuntimePackageName(std::string_view APackage, int APackageVersion) {
  return std::string(APackage) + std::to_string(APackageVersion);
}

// Exported by every wizard library under the name PackageInfoSymbol.
struct TPackageInfo {
  int RecordSize;                       // sizeof(TPackageInfo) of the library
  const char* IDEName;                  // TIDEVersion::Name it is built for
  int PackageVersion;                   // TIDEVersion::PackageVersion it is built for
  const char* const* RequiredPackages;  // ends with nullptr
  const char* FileVersion;              // version resource, or nullptr when it has none
};

inline constexpr const char* PackageInfoSymbol = "PACKAGEINFO";

}  // namespace ToolsAPI
