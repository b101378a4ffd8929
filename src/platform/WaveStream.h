#pragma once

#include "WaveFile.h"

#include <SDL_audio.h>

#include <atomic>
#include <vector>

struct SoundLibrary;

// The sound of a checked wave file in the sound output's format, made as the
// output asks for it: read from the open file a block at a time, written
// into one of SDL's sample formats, and converted by SDL's audio stream to
// the output's rate, format and channels. A long or slowly sampled sound
// costs no more memory than a short one.
class WaveStream {
public:
    // Throws WaveFileError when SDL cannot convert the file's sound to `output`.
    WaveStream(const SoundLibrary &sound, FileDescriptor file, const WaveLayout &layout, const SDL_AudioSpec &output);
    ~WaveStream();
    WaveStream(const WaveStream &) = delete;
    WaveStream &operator=(const WaveStream &) = delete;

    // The audio thread's work: `length` bytes of output, silence once the
    // sound has ended or its file can no longer be read.
    void Fill(Uint8 *output, int length) noexcept;
    // Whether all of the sound has been handed out.
    bool Finished() const noexcept { return m_finished; }

private:
    bool feed() noexcept;

    const SoundLibrary &m_sound;
    FileDescriptor m_file;
    WaveLayout m_layout;
    Uint8 m_silence;
    SDL_AudioStream *m_stream = nullptr;
    off_t m_played = 0; // bytes of the sound data read so far
    bool m_flushed = false;
    std::atomic<bool> m_finished = false;
    std::vector<unsigned char> m_read;
    std::vector<unsigned char> m_converted;
};
