#include "WaveStream.h"

#include "SoundRing.h"
#include "WaveSound.h"

#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Read ahead: 16,384 frames, a third of a second at 48 kHz; handed on in
// blocks of 1,024.
constexpr std::size_t RingFrames = 16384;
constexpr std::size_t BlockFrames = 1024;

} // namespace

struct WaveStream::Shared {
    Shared(const SoundLibrary &library, FileDescriptor file, const WaveLayout &layout, const SDL_AudioSpec &output,
           SoundReaders::Gate gate)
        : m_sound(library, std::move(file), layout, output, std::move(gate))
        , m_frameBytes(std::size_t(SDL_AUDIO_BITSIZE(output.format) / 8 * output.channels))
        , m_ring(RingFrames * m_frameBytes)
        , m_block(BlockFrames * m_frameBytes)
    {
    }

    // Wakes the reader when it waits for room or has been told to stop.
    void wake() noexcept
    {
        m_changes.fetch_add(1, std::memory_order_release);
        m_changes.notify_one();
    }

    void readAhead() noexcept;

    WaveSound m_sound; // the reader's alone
    const std::size_t m_frameBytes;
    SoundRing m_ring;
    std::vector<Uint8> m_block; // the reader's alone
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_done = false; // the reader has pushed all it will
    std::atomic<unsigned> m_changes = 0;
};

// On the reader thread: makes the sound and pushes it into the ring, waiting
// while the ring is full.
void WaveStream::Shared::readAhead() noexcept
{
    while (!m_stop.load(std::memory_order_acquire)) {
        const int made = m_sound.Produce(m_block.data(), int(m_block.size()));
        if (made == 0)
            break;
        std::size_t pushed = 0;
        for (;;) {
            const unsigned seen = m_changes.load(std::memory_order_acquire);
            pushed += m_ring.Push(m_block.data() + pushed, std::size_t(made) - pushed);
            if (pushed == std::size_t(made))
                break;
            if (m_stop.load(std::memory_order_acquire))
                return;
            m_changes.wait(seen, std::memory_order_acquire);
        }
    }
    m_done.store(true, std::memory_order_release);
}

WaveStream::WaveStream(const SoundLibrary &sound, FileDescriptor file, const WaveLayout &layout,
                       const SDL_AudioSpec &output, const SoundReaders &readers)
    : m_slot(readers.TakeSlot())
    , m_shared(std::make_shared<Shared>(sound, std::move(file), layout, output, m_slot.ReaderGate()))
    , m_silence(output.silence)
{
    try {
        std::thread([shared = m_shared] { shared->readAhead(); }).detach();
    } catch (const std::system_error &error) {
        throw WaveFileError(std::string("its sound cannot be read ahead: ") + error.what());
    }
}

WaveStream::~WaveStream()
{
    m_shared->m_stop.store(true, std::memory_order_release);
    m_shared->wake();
}

void WaveStream::Fill(Uint8 *output, int length) noexcept
{
    // Seen before the copy: all the reader pushed is in the ring then.
    const bool done = m_shared->m_done.load(std::memory_order_acquire);
    // The sound begins with a whole buffer of it, not a piece and a gap.
    if (!m_started && !done && m_shared->m_ring.Available() < std::size_t(length)) {
        std::memset(output, m_silence, std::size_t(length));
        return;
    }
    m_started = true;
    const std::size_t copied = m_shared->m_ring.Pop(output, std::size_t(length));
    if (copied > 0)
        m_shared->wake();
    if (done && copied < std::size_t(length))
        m_finished = true;
    std::memset(output + copied, m_silence, std::size_t(length) - copied);
}
