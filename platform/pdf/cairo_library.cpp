#include "platform/pdf/cairo_library.h"

#include <dlfcn.h>

namespace fiscora::platform {

namespace {

// The libraries by their sonames, as the dynamic loader finds them.
constexpr const char* kCairo = "libcairo.so.2";
constexpr const char* kFontconfig = "libfontconfig.so.1";

struct Loaded {
  CairoLibrary functions;
  std::string error;  // empty when every function was found
};

// Finds `name` in `library` into `slot`; false with `error` set.
template <typename Function>
bool find(void* library, const char* soname, const char* name, Function& slot, std::string& error) {
  slot = reinterpret_cast<Function>(::dlsym(library, name));
  if (slot != nullptr) return true;
  error = std::string(soname) + " has no " + name + " (the PDF printouts need cairo 1.16 or later)";
  return false;
}

Loaded load() {
  Loaded loaded;
  // Local: the names stay out of the program's own lookups. The handles
  // are kept until the process ends, as the writer's objects may be.
  void* fontconfig = ::dlopen(kFontconfig, RTLD_NOW | RTLD_LOCAL);
  void* cairo = fontconfig != nullptr ? ::dlopen(kCairo, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (cairo == nullptr) {
    const char* why = ::dlerror();
    loaded.error = std::string("cannot load the PDF library: ") + (why != nullptr ? why : "unknown reason") +
                   " (Debian: libcairo2)";
    return loaded;
  }
  CairoLibrary& f = loaded.functions;
  bool all = true;
#define FISCORA_FIND(name) all = all && find(cairo, kCairo, #name, f.name, loaded.error);
  FISCORA_CAIRO_FUNCTIONS(FISCORA_FIND)
#undef FISCORA_FIND
#define FISCORA_FIND(name) all = all && find(fontconfig, kFontconfig, #name, f.name, loaded.error);
  FISCORA_FONTCONFIG_FUNCTIONS(FISCORA_FIND)
#undef FISCORA_FIND
  if (!all) loaded.functions = CairoLibrary{};
  return loaded;
}

}  // namespace

const CairoLibrary* cairo_library(std::string& error) {
  static const Loaded loaded = load();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace fiscora::platform
