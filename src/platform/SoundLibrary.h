#pragma once

#include <SDL.h>

#include <stdexcept>

// The functions of SDL2 that the player uses, loaded when the first chime is
// opened rather than when the program starts: SDL2 brings in some thirty
// further libraries that the first frame does not need. Every one of them is
// a function in every SDL2 from 2.0.7 on, not a macro.
struct SoundLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
    decltype(&SDL_NewAudioStream) NewAudioStream = nullptr;
    decltype(&SDL_AudioStreamPut) AudioStreamPut = nullptr;
    decltype(&SDL_AudioStreamGet) AudioStreamGet = nullptr;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush = nullptr;
    decltype(&SDL_FreeAudioStream) FreeAudioStream = nullptr;
};

class SoundLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the library (once; it stays loaded) and looks the functions up.
// Throws SoundLibraryError, with the loader's text, when that fails.
SoundLibrary LoadSoundLibrary();
