// The decoders of compressed waves on arbitrary bytes: the first byte is the
// length of a format chunk, which follows, and the rest is the sound data, cut
// into blocks as the player cuts it. A clean WaveFileError from the format
// chunk, or blocks decoded within their spans; never a crash, a frame more
// than a block holds, or another count of frames than the reader of the
// file's layout counts for a block of that length.
#include "BlockDecoder.h"
#include "WaveFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size - 1 < data[0])
        return 0;
    const std::span<const unsigned char> input(data, size);
    const auto formatChunk = input.subspan(1, data[0]);
    const auto sound = input.subspan(1 + std::size_t{data[0]});
    try {
        BlockDecoder decoder = MakeBlockDecoder(formatChunk);
        // A heap allocation of its exact size, so that the sanitizer sees a write past it.
        std::vector<std::int16_t> samples(decoder.framesPerBlock * decoder.channels);
        for (std::size_t offset = 0; offset < sound.size(); offset += decoder.blockBytes) {
            const auto block = sound.subspan(offset, std::min(decoder.blockBytes, sound.size() - offset));
            const std::size_t frames = decoder.decode(block, samples);
            if (frames > decoder.framesPerBlock || frames != decoder.framesIn(block.size()))
                std::abort();
        }
    } catch (const WaveFileError &) {
        // A clean refusal.
    }
    return 0;
}
