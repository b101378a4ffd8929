#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The fields of a wave file's format chunk that a compressed format's decoder
// checks, read from the chunk's bytes as WaveFile's reader already holds them:
// the chunk (its body) goes to ReadCodecFormat, the result to the codec's own
// parser (ImaAdpcm.h, MsAdpcm.h, Gsm610.h), which makes the block decoder.
struct CodecFormat {
    unsigned tag = 0;
    unsigned channels = 0;
    unsigned blockAlign = 0;
    unsigned bitsPerSample = 0;
    std::span<const unsigned char> extension; // the bytes after the extension's length, as many as it says and were read
};

// The most of a format chunk that any of the three formats uses: the fields,
// the extension's length, and Microsoft ADPCM's count of samples a block and
// of coefficient pairs, and its 256 pairs at most. A reader need not read more.
constexpr std::size_t MaxCodecFormatBytes = 18 + 4 + 4 * 256;

// From a chunk of `chunkBytes`, of which `chunk` holds the first: all, or at
// least MaxCodecFormatBytes. Throws WaveFileError when the chunk is shorter
// than a format with an extension, or its extension is longer than the chunk.
CodecFormat ReadCodecFormat(std::span<const unsigned char> chunk, std::size_t chunkBytes);

// Throws WaveFileError: "it is <codec> wave audio <why>".
[[noreturn]] void RefuseCodec(const char *codec, const std::string &why);
// What both ADPCM formats require: 4 bits a sample, 1 to 8 channels.
void CheckAdpcmSamples(const char *codec, const CodecFormat &format);

inline unsigned LittleEndian16(const unsigned char *bytes)
{
    return unsigned{bytes[0]} | unsigned{bytes[1]} << 8;
}

inline std::uint32_t LittleEndian32(const unsigned char *bytes)
{
    return std::uint32_t{LittleEndian16(bytes)} | std::uint32_t{LittleEndian16(bytes + 2)} << 16;
}

inline std::int16_t SignedLittleEndian16(const unsigned char *bytes)
{
    return static_cast<std::int16_t>(LittleEndian16(bytes));
}

inline std::int16_t ClampToInt16(std::int64_t value)
{
    return static_cast<std::int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}
