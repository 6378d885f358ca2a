// Resources a module carries inside itself.
#pragma once

#include <cstddef>

namespace ToolsAPI {

// An icon group as it is stored in a module: the bytes of an icon file.
struct TIconResource {
  const char* Name;
  const unsigned char* Data;
  std::size_t Size;
};

// A loaded icon. It lives inside the module that carries it: copy the picture
// before that module is unloaded.
using HICON = const TIconResource*;

}  // namespace ToolsAPI
