// The chime loader on arbitrary bytes: a clean WaveFileError, or a sound that
// starts playing; never a crash, a hang or a runaway allocation. Runs the
// loader against the real SDL2_mixer, with SDL's silent driver.
#include "SoundLibrary.h"
#include "WaveFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The player loads these at run time; here they are linked.
const SoundLibrary &linkedSoundLibrary()
{
    static const SoundLibrary library = [] {
        SoundLibrary sound;
        sound.InitSubSystem = &SDL_InitSubSystem;
        sound.QuitSubSystem = &SDL_QuitSubSystem;
        sound.GetError = &SDL_GetError;
        sound.ClearError = &SDL_ClearError;
        sound.SetHint = &SDL_SetHint;
        sound.RWFromFP = &SDL_RWFromFP;
        sound.OpenAudio = &Mix_OpenAudio;
        sound.CloseAudio = &Mix_CloseAudio;
        sound.LoadMUSType_RW = &Mix_LoadMUSType_RW;
        sound.FreeMusic = &Mix_FreeMusic;
        sound.PlayMusic = &Mix_PlayMusic;
        sound.HaltMusic = &Mix_HaltMusic;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sound.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sound.InitSubSystem(SDL_INIT_AUDIO) != 0
            || sound.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "no sound output: %s\n", sound.GetError());
            std::abort();
        }
        return sound;
    }();
    return library;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const SoundLibrary &sound = linkedSoundLibrary();
    FileDescriptor file(memfd_create("notify.wav", MFD_CLOEXEC));
    if (!file.valid() || write(file.get(), data, size) != static_cast<ssize_t>(size) || lseek(file.get(), 0, SEEK_SET) != 0)
        std::abort();
    try {
        CheckWaveLayout(file.get());
        Mix_Music *music = LoadWaveStream(sound, std::move(file));
        sound.PlayMusic(music, 1);
        sound.HaltMusic();
        sound.FreeMusic(music);
    } catch (const WaveFileError &) {
        // A clean refusal.
    }
    return 0;
}
