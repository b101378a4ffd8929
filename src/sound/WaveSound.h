#pragma once

#include "WaveFile.h"

#include <SDL_audio.h>

#include <memory>
#include <optional>
#include <vector>

#include "SoundLibrary.h"
#include "SoundReaders.h"

// The sound of a checked wave file in the sound output's format: read from
// the open file in whole blocks, decoded into one of SDL's sample formats
// (WaveDecoder), and converted by SDL's audio stream to the output's rate, format and
// channels. A long or slowly sampled sound costs no more memory than a short
// one. Used by one thread at a time.
class WaveSound {
public:
    // Throws WaveFileError when SDL cannot convert the file's sound to `output`.
    // Each read of the file passes `gate`, where there is one: the sound ends
    // where it lets no read begin.
    WaveSound(const SoundLibrary &sound, FileDescriptor file, const WaveLayout &layout, const SDL_AudioSpec &output,
              std::optional<SoundReaders::Gate> gate = std::nullopt);

    // Up to `length` bytes (whole output frames) of the sound's output; 0
    // once all of it has been made, or its file can no longer be read.
    int Produce(Uint8 *output, int length) noexcept;

private:
    bool feed() noexcept;
    ssize_t read(std::size_t at, std::size_t count) noexcept;
    void keepWithinFullScale(Uint8 *output, int length) const noexcept;
    bool feedSilence() noexcept;

    const SoundLibrary m_sound; // a copy: a reader left behind may outlive the player
    FileDescriptor m_file;
    std::optional<SoundReaders::Gate> m_gate;
    WaveLayout m_layout;
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> m_stream;
    off_t m_played = 0;             // bytes of the sound data read so far, at most dataBytes
    bool m_fileEnded = false;       // before dataBytes: it shrank or fails
    long long m_framesPut = 0;      // frames of the sound put into SDL's stream
    bool m_ended = false;           // all of the sound is in SDL's stream, silence follows
    long long m_silencePut = 0;     // frames of that silence
    long long m_handedOut = 0;      // bytes of output handed out before the end
    long long m_outputLeft = 0;     // once ended: bytes of the sound's output still to hand out
    int m_outputFrameBytes = 0;
    int m_outputRate = 0;
    bool m_floatOutput = false;
    Uint8 m_streamSilence = 0;      // a silent byte of the format put into SDL's stream
    std::vector<unsigned char> m_read;
    std::vector<unsigned char> m_decoded;
};
