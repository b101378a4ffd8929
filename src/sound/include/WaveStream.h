#pragma once

#include "SoundReaders.h"
#include "WaveFile.h"

#include <SDL_audio.h>

#include <atomic>
#include <memory>

struct SoundLibrary;

// The sound of a checked wave file as the sound output plays it:
//   the open file -> a reader thread of the stream's own (WaveSound: read,
//   decode, SDL's conversion) -> a bounded ring -> Fill on the audio thread,
//   which only copies, and plays silence when the reader is behind.
// Nothing the window or the audio thread does waits for a read: a stream
// that is let go leaves its reader behind to finish on its own, and the file
// is closed by whichever of the two ends last.
class WaveStream {
public:
    // Throws WaveFileError when SDL cannot convert the file's sound to
    // `output`, or no reader can be started. The reader's reads are counted
    // in `readers`.
    WaveStream(const SoundLibrary &sound, FileDescriptor file, const WaveLayout &layout, const SDL_AudioSpec &output,
               const SoundReaders &readers);
    // Tells the reader to stop, and returns at once.
    ~WaveStream();
    WaveStream(const WaveStream &) = delete;
    WaveStream &operator=(const WaveStream &) = delete;

    // The audio thread's work: `length` bytes of output, silence once the
    // sound has ended or its file can no longer be read.
    void Fill(Uint8 *output, int length) noexcept;
    // Whether all of the sound has been handed out.
    bool Finished() const noexcept { return m_finished; }

private:
    struct Shared;

    SoundReaders::Slot m_slot;        // the reader's place among those out; let go with the stream
    std::shared_ptr<Shared> m_shared; // also held by the reader while it runs
    Uint8 m_silence;
    bool m_started = false; // the audio thread's alone
    std::atomic<bool> m_finished = false;
};
