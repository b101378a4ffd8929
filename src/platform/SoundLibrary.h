#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

// The functions of SDL2 and SDL2_mixer that the player uses, loaded when the
// first chime is opened rather than when the program starts: the two bring in
// some forty further libraries that the first frame does not need. Every one
// of them is a function in every SDL2_mixer 2.x, not a macro.
struct SoundLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_ClearError) ClearError = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_RWFromFP) RWFromFP = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_LoadMUSType_RW) LoadMUSType_RW = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
};

class SoundLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the libraries (once; they stay loaded) and looks the functions up.
// Throws SoundLibraryError, with the loader's text, when that fails.
SoundLibrary LoadSoundLibrary();
