#pragma once

#include "CodecFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

struct gsm_state;

// GSM 6.10 (format 0x0031) as a Windows sound layer writes it: blocks of 65
// bytes, two frames of 160 samples each, mono at 8 kHz, decoded by libgsm.
// The decoder's filters run on from one block to the next, so the blocks go
// through it in order.
class Gsm610Decoder {
public:
    // Checks the format against its block size and channels; throws WaveFileError naming the disagreement.
    explicit Gsm610Decoder(const CodecFormat &format);
    ~Gsm610Decoder();

    static constexpr unsigned Channels = 1;
    static constexpr std::size_t BlockBytes = 65;
    static constexpr std::size_t FramesPerBlock = 320;

    unsigned channels() const noexcept { return Channels; }
    std::size_t blockBytes() const noexcept { return BlockBytes; }
    std::size_t framesPerBlock() const noexcept { return FramesPerBlock; }
    // A block cut short holds none.
    std::size_t framesIn(std::size_t bytes) const noexcept { return bytes < BlockBytes ? 0 : FramesPerBlock; }

    // One block into samples: none for a block cut short or when `samples`
    // has no room for all of them. Returns the frames written.
    std::size_t decode(std::span<const unsigned char> block, std::span<std::int16_t> samples) noexcept;

private:
    struct Release {
        void operator()(gsm_state *state) const noexcept;
    };
    std::unique_ptr<gsm_state, Release> m_state;
};
