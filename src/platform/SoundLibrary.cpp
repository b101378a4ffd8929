#include "SoundLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

// The run-time names of the libraries, as Debian ships them.
constexpr const char *SdlName = "libSDL2-2.0.so.0";
constexpr const char *MixerName = "libSDL2_mixer-2.0.so.0";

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
    void *mixer = openLibrary(MixerName);

    SoundLibrary library;
    lookUp(sdl, "SDL_InitSubSystem", library.InitSubSystem);
    lookUp(sdl, "SDL_QuitSubSystem", library.QuitSubSystem);
    lookUp(sdl, "SDL_GetError", library.GetError);
    lookUp(sdl, "SDL_ClearError", library.ClearError);
    lookUp(sdl, "SDL_SetHint", library.SetHint);
    lookUp(sdl, "SDL_RWFromFP", library.RWFromFP);
    lookUp(mixer, "Mix_OpenAudio", library.OpenAudio);
    lookUp(mixer, "Mix_CloseAudio", library.CloseAudio);
    lookUp(mixer, "Mix_LoadMUSType_RW", library.LoadMUSType_RW);
    lookUp(mixer, "Mix_FreeMusic", library.FreeMusic);
    lookUp(mixer, "Mix_PlayMusic", library.PlayMusic);
    lookUp(mixer, "Mix_HaltMusic", library.HaltMusic);
    return library;
}
