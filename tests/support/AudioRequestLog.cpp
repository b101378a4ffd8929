// Loaded with LD_PRELOAD: prints on standard error what the program asks of
// SDL_OpenAudioDevice, then passes the call on to SDL.
#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>

extern "C" SDL_AudioDeviceID SDLCALL SDL_OpenAudioDevice(const char *device, int iscapture,
                                                         const SDL_AudioSpec *desired, SDL_AudioSpec *obtained,
                                                         int allowed_changes)
{
    using Open = SDL_AudioDeviceID(SDLCALL *)(const char *, int, const SDL_AudioSpec *, SDL_AudioSpec *, int);
    static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    std::fprintf(stderr, "SDL_OpenAudioDevice(%s, %d Hz, format 0x%x, %d channels, %d frames, %s, changes 0x%x)\n",
                 device ? device : "default", desired->freq, desired->format, desired->channels, desired->samples,
                 desired->callback ? "callback" : "queue", static_cast<unsigned>(allowed_changes));
    return open(device, iscapture, desired, obtained, allowed_changes);
}
