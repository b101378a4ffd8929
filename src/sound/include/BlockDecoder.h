#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// The decoder of a compressed wave's blocks, chosen by its format chunk's tag:
// WaveFile's reader hands over the format chunk's bytes, and the sound's
// stream hands each block of `blockBytes` (the last one perhaps shorter) to
// `decode`, in order, for at most `framesPerBlock` interleaved frames.
struct BlockDecoder {
    unsigned channels = 0;
    std::size_t blockBytes = 0;
    std::size_t framesPerBlock = 0;
    // Never reads or writes outside its spans; returns the frames written.
    std::function<std::size_t(std::span<const unsigned char> block, std::span<std::int16_t> samples)> decode;
    // The frames that a block of `bytes`, or the first `bytes` of one, decodes into.
    std::function<std::size_t(std::size_t bytes)> framesIn;
};

// From a format chunk of `chunkBytes`, of which `formatChunk` holds the
// first bytes: all of them, or at least as many as MaxCodecFormatBytes
// (CodecFormat.h). Throws WaveFileError naming what in the format chunk
// cannot be decoded.
BlockDecoder MakeBlockDecoder(std::span<const unsigned char> formatChunk, std::size_t chunkBytes);
inline BlockDecoder MakeBlockDecoder(std::span<const unsigned char> formatChunk)
{
    return MakeBlockDecoder(formatChunk, formatChunk.size());
}
