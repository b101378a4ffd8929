#pragma once

#include <SDL.h>

#include <stdexcept>

// The functions of SDL2 that the player uses, loaded when the first chime is
// opened rather than when the program starts: SDL2 brings in some thirty
// further libraries that the first frame does not need. Every one of them is
// a function in every SDL2 from 2.0.7 on, not a macro.
// Each function once: the struct's members and their look-up both come from this list.
#define LUMVARDA_SOUND_FUNCTIONS(Function)                                                                          \
    Function(InitSubSystem) Function(QuitSubSystem) Function(GetError) Function(SetHint)                          \
    Function(OpenAudioDevice) Function(CloseAudioDevice) Function(PauseAudioDevice)                               \
    Function(GetAudioDeviceStatus) Function(NewAudioStream) Function(AudioStreamPut) Function(AudioStreamGet)     \
    Function(FreeAudioStream) Function(GetNumAudioDrivers) Function(GetAudioDriver) Function(GetCurrentAudioDriver)

struct SoundLibrary {
#define LUMVARDA_SOUND_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    LUMVARDA_SOUND_FUNCTIONS(LUMVARDA_SOUND_MEMBER)
#undef LUMVARDA_SOUND_MEMBER
};

class SoundLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the library (once; it stays loaded) and looks the functions up.
// Throws SoundLibraryError, with the loader's text, when that fails.
SoundLibrary LoadSoundLibrary();
