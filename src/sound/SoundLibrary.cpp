#include "SoundLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

// The run-time name of the library, as Debian ships it.
constexpr const char *SdlName = "libSDL2-2.0.so.0";

void *openLibrary(const char *name)
{
    void *handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *why = dlerror();
        throw SoundLibraryError(std::string("the sound library cannot be loaded: ") + (why != nullptr ? why : name));
    }
    return handle;
}

template <typename Function>
void lookUp(void *library, const char *symbol, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, symbol));
    if (function == nullptr)
        throw SoundLibraryError(std::string("the sound library lacks ") + symbol);
}

} // namespace

SoundLibrary LoadSoundLibrary()
{
    // Never closed: SDL keeps threads and handlers of its own while loaded.
    void *sdl = openLibrary(SdlName);

    SoundLibrary library;
#define LUMVARDA_LOOK_UP(name) lookUp(sdl, "SDL_" #name, library.name);
    LUMVARDA_SOUND_FUNCTIONS(LUMVARDA_LOOK_UP)
#undef LUMVARDA_LOOK_UP
    return library;
}
