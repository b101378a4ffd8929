#pragma once

#include "CodecFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Microsoft ADPCM (format 0x0002): blocks of 4 bits a sample, predicted from
// the two samples before by a pair of coefficients that the format chunk lists
// and each block's header picks; each block decodes on its own.
class MsAdpcmDecoder {
public:
    // Checks the format and its coefficients against its block size and
    // channels; throws WaveFileError naming the disagreement.
    explicit MsAdpcmDecoder(const CodecFormat &format);

    unsigned channels() const noexcept { return m_channels; }
    std::size_t blockBytes() const noexcept { return m_blockBytes; }
    std::size_t framesPerBlock() const noexcept { return m_framesPerBlock; }
    // The whole frames that the first `bytes` of a block hold.
    std::size_t framesIn(std::size_t bytes) const noexcept;

    // One block into interleaved samples: the whole frames that `block` holds
    // (a block cut short by the end of the file plays what it holds), at most
    // as many as `samples` has room for. Returns the frames written.
    std::size_t decode(std::span<const unsigned char> block, std::span<std::int16_t> samples) const noexcept;

private:
    struct Coefficients {
        int first;
        int second;
    };

    unsigned m_channels;
    std::size_t m_blockBytes;
    std::size_t m_framesPerBlock;
    std::vector<Coefficients> m_coefficients;
};
