/*
 * Turns stored wave samples into the layout that DecodedFormat names, so its switch and the one in
 * DecodeBlocks must agree: SDL's stream is opened by the first and filled by the second. PCM is
 * copied or widened, floats are bounded, mu-law and A-law bytes go through tables built at compile
 * time, and block-compressed encodings go to the decoder carried in the format. No state is kept
 * here between calls.
 */
#include "WaveDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

// The G.711 expansions of a mu-law and an A-law byte to 16-bit PCM.
constexpr std::int16_t expandMuLaw(unsigned char byte)
{
    const unsigned code = ~byte & 0xffu;
    // The bias 0x84 is added before the shift and taken off after it: byte 0x00 gives code 0xff,
    // (120 + 132) << 7 = 32256, and so -32124.
    const int magnitude = ((int(code & 0x0f) << 3) + 0x84) << ((code >> 4) & 7);
    return std::int16_t((code & 0x80) != 0 ? 0x84 - magnitude : magnitude - 0x84);
}

constexpr std::int16_t expandALaw(unsigned char byte)
{
    const unsigned code = byte ^ 0x55u;
    const unsigned exponent = (code >> 4) & 7;
    const int mantissa = int(code & 0x0f) << 4;
    // Exponent 0 has no implied leading bit; the others add it as 0x100, with 8 for the middle of
    // the step. Byte 0xaa gives code 0xff and (240 + 264) << 6 = 32256.
    const int magnitude = exponent == 0 ? mantissa + 8 : (mantissa + 0x108) << (exponent - 1);
    return std::int16_t((code & 0x80) != 0 ? magnitude : -magnitude);
}

template <std::int16_t (*Expand)(unsigned char)>
constexpr std::array<std::int16_t, 256> expansionTable()
{
    std::array<std::int16_t, 256> table{};
    // The counter is wider than a byte, which would wrap before reaching 256.
    for (unsigned byte = 0; byte < 256; ++byte)
        table[byte] = Expand(static_cast<unsigned char>(byte));
    return table;
}

constexpr auto MuLawTable = expansionTable<expandMuLaw>();
constexpr auto ALawTable = expansionTable<expandALaw>();
static_assert(MuLawTable[0x00] == -32124 && MuLawTable[0x80] == 32124 && MuLawTable[0xff] == 0);
static_assert(ALawTable[0xd5] == 8 && ALawTable[0x55] == -8 && ALawTable[0xaa] == 32256);

} // namespace

SDL_AudioFormat DecodedFormat(const WaveFormat &format)
{
    switch (format.encoding) {
    case SampleEncoding::Pcm:
        // 24-bit samples share the 32-bit format, as DecodeBlocks widens them.
        return format.bitsPerSample == 8 ? AUDIO_U8 : format.bitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_S32SYS;
    case SampleEncoding::Float:
        return AUDIO_F32SYS;
    case SampleEncoding::MuLaw:
    case SampleEncoding::ALaw:
    case SampleEncoding::ImaAdpcm:
    case SampleEncoding::MsAdpcm:
    case SampleEncoding::Gsm610:
        return AUDIO_S16SYS;
    }
    return AUDIO_U8;
}

namespace {

// A sample of a float wave for the output: in its range, and silence where it is not a number.
float boundedSample(double sample)
{
    // Tested first, because clamp returns NaN unchanged. Clamping as a double keeps large values
    // from overflowing the float.
    return std::isnan(sample) ? 0.0f : float(std::clamp(sample, -1.0, 1.0));
}

} // namespace

int FramesPerBlock(const WaveFormat &format)
{
    return format.decoder.decode ? int(format.decoder.framesPerBlock) : 1;
}

std::size_t DecodeBlocks(const WaveFormat &format, const unsigned char *in, std::size_t bytes, unsigned char *out)
{
    std::size_t written = 0;
    // The type of the value sets how far the output advances, so each caller must pass exactly the
    // decoded sample type.
    const auto put = [&out, &written](const auto value) {
        std::memcpy(out + written, &value, sizeof value);
        written += sizeof value;
    };
    switch (format.encoding) {
    case SampleEncoding::Pcm:
        if (format.bitsPerSample != 24) {
            std::memcpy(out, in, bytes);
            return bytes;
        }
        // The three bytes become the top of the 32-bit sample, which puts the sign bit in place:
        // 00 00 80 becomes -2147483648, and 01 00 00 becomes 256.
        for (std::size_t at = 0; at + 3 <= bytes; at += 3)
            put(std::int32_t(std::uint32_t{in[at]} << 8 | std::uint32_t{in[at + 1]} << 16
                             | std::uint32_t{in[at + 2]} << 24));
        return written;
    case SampleEncoding::Float:
        if (format.bitsPerSample == 32) {
            for (std::size_t at = 0; at + 4 <= bytes; at += 4) {
                float sample;
                std::memcpy(&sample, in + at, 4);
                put(boundedSample(sample));
            }
        } else {
            for (std::size_t at = 0; at + 8 <= bytes; at += 8) {
                double sample;
                std::memcpy(&sample, in + at, 8);
                put(boundedSample(sample));
            }
        }
        return written;
    case SampleEncoding::ImaAdpcm:
    case SampleEncoding::MsAdpcm:
    case SampleEncoding::Gsm610: {
        // `out` is the storage of a vector of bytes, aligned for any sample.
        const BlockDecoder &decoder = format.decoder;
        const std::size_t blockBytes = std::size_t(format.blockAlign);
        // Rounded up to count a last block cut short: 2500 bytes in blocks of 1024 make 3, the
        // last of 452 bytes.
        const std::size_t blocks = (bytes + blockBytes - 1) / blockBytes;
        const std::size_t room = blocks * decoder.framesPerBlock * decoder.channels;
        const std::span<std::int16_t> samples(reinterpret_cast<std::int16_t *>(out), room);
        std::size_t decoded = 0;
        for (std::size_t at = 0; at < bytes; at += blockBytes) {
            const auto block = std::span(in + at, std::min(blockBytes, bytes - at));
            // The decoder counts frames, the span samples; each block follows directly on what was
            // really decoded.
            decoded += decoder.decode(block, samples.subspan(decoded)) * decoder.channels;
        }
        return decoded * sizeof(std::int16_t);
    }
    case SampleEncoding::MuLaw:
    case SampleEncoding::ALaw: {
        const auto &table = format.encoding == SampleEncoding::MuLaw ? MuLawTable : ALawTable;
        for (std::size_t at = 0; at < bytes; ++at)
            put(table[in[at]]);
        return written;
    }
    }
    return written;
}

