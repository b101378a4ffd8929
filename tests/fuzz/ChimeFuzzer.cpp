// The chime's reader and the making of its sound on arbitrary bytes: a clean
// WaveFileError, or a sound of which a few buffers are made as the audio
// thread makes them, through SDL's real conversion; never a crash, a hang or
// a runaway allocation.
#include "SoundLibrary.h"
#include "WaveFile.h"
#include "WaveStream.h"

#include <SDL.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The player loads these at run time; here they are linked. No device is
// opened: the buffers are asked for here as a device would ask for them.
const SoundLibrary &linkedSoundLibrary()
{
    static const SoundLibrary library = [] {
        SoundLibrary sound;
        sound.GetError = &SDL_GetError;
        sound.NewAudioStream = &SDL_NewAudioStream;
        sound.AudioStreamPut = &SDL_AudioStreamPut;
        sound.AudioStreamGet = &SDL_AudioStreamGet;
        sound.AudioStreamFlush = &SDL_AudioStreamFlush;
        sound.FreeAudioStream = &SDL_FreeAudioStream;
        return sound;
    }();
    return library;
}

// What the player asks a sound output for; 1024 frames a buffer.
SDL_AudioSpec outputSpec()
{
    SDL_AudioSpec output{};
    output.freq = 48000;
    output.format = AUDIO_F32SYS;
    output.channels = 2;
    output.samples = 1024;
    output.size = 1024 * 2 * 4;
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const SoundLibrary &sound = linkedSoundLibrary();
    FileDescriptor file(memfd_create("notify.wav", MFD_CLOEXEC));
    if (!file.valid() || write(file.get(), data, size) != static_cast<ssize_t>(size))
        std::abort();
    try {
        const WaveLayout layout = ReadWaveLayout(file.get());
        const SDL_AudioSpec output = outputSpec();
        WaveStream stream(sound, std::move(file), layout, output);
        static std::array<Uint8, 1024 * 2 * 4> buffer;
        for (int i = 0; i < 4 && !stream.Finished(); ++i)
            stream.Fill(buffer.data(), int(buffer.size()));
    } catch (const WaveFileError &) {
        // A clean refusal.
    }
    return 0;
}
