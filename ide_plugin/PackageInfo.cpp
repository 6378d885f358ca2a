// The package information of one build: compiled once per IDE version with
// TESSEL_IDE_NAME, TESSEL_IDE_PACKAGE_VERSION and, for the builds that carry
// a version resource, TESSEL_FILE_VERSION.
#include "ToolsAPI/PackageInfo.h"

#define TESSEL_STR2(X) #X
#define TESSEL_STR(X) TESSEL_STR2(X)
#define TESSEL_PACKAGE(Name) Name TESSEL_STR(TESSEL_IDE_PACKAGE_VERSION)

namespace {

constexpr const char* RequiredPackages[] = {
    TESSEL_PACKAGE("rtl"),    TESSEL_PACKAGE("vcl"),       TESSEL_PACKAGE("vclactnband"),
    TESSEL_PACKAGE("xmlrtl"), TESSEL_PACKAGE("designide"), nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ToolsAPI::TPackageInfo PACKAGEINFO{
    sizeof(ToolsAPI::TPackageInfo),
    TESSEL_IDE_NAME,
    TESSEL_IDE_PACKAGE_VERSION,
    RequiredPackages,
#ifdef TESSEL_FILE_VERSION
    TESSEL_FILE_VERSION,
#else
    nullptr,
#endif
};
