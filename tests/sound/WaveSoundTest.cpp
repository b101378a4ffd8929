// The sound that the chime hands to the sound output, made from its file
// through SDL's real stream: a cut compressed wave as far as sox decodes it,
// every sample within full scale, and silence as silence.
#include "SoundFiles.h"
#include "WaveFile.h"
#include "WaveSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// All of a sound's output, pulled as the stream's reader pulls it.
std::vector<unsigned char> madeSound(const std::string &wave, const SDL_AudioSpec &output)
{
    FileDescriptor file = MemoryFile(wave);
    const WaveLayout layout = ReadWaveLayout(file.get());
    WaveSound sound(LinkedSoundLibrary(), std::move(file), layout, output);
    std::vector<unsigned char> made;
    std::vector<Uint8> buffer(16384);
    for (int bytes = 1; bytes > 0 && made.size() < (64u << 20);) {
        bytes = sound.Produce(buffer.data(), int(buffer.size()));
        made.insert(made.end(), buffer.begin(), buffer.begin() + std::max(bytes, 0));
    }
    return made;
}

class CutCompressedWave : public testing::TestWithParam<const char *> {};

// At the file's own rate, format and channels SDL's stream changes nothing:
// what plays is what the decoders made, sample for sample.
TEST_P(CutCompressedWave, PlaysItsShortBlockAsSoxDecodesIt)
{
    const std::string name = GetParam();
    const std::string wave = CodecData(name + ".wav");
    const std::string expected = CodecData(name + ".s16");
    ASSERT_FALSE(wave.empty());
    ASSERT_FALSE(expected.empty());
    const FileDescriptor file = MemoryFile(wave);
    const WaveFormat format = ReadWaveLayout(file.get()).format;
    SDL_AudioSpec output{};
    output.freq = format.rate;
    output.format = AUDIO_S16SYS;
    output.channels = Uint8(format.channels);
    output.samples = 1024;
    const std::vector<unsigned char> made = madeSound(wave, output);
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(std::equal(made.begin(), made.begin() + long(std::min(made.size(), expected.size())),
                           expected.begin(), [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
}

INSTANTIATE_TEST_SUITE_P(Chime, CutCompressedWave,
                         testing::Values("ima-adpcm-mono-cut", "ima-adpcm-mono-short", "ms-adpcm-stereo-cut",
                                         "ms-adpcm-mono-short"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

struct Loudness {
    const char *name;
    std::string wave;
    bool silent; // every sample of the file is silence
};

void PrintTo(const Loudness &loudness, std::ostream *out) { *out << loudness.name; }

std::string pcmWave(int tag, int bits, int rate, const std::string &samples)
{
    return RiffWave(Chunk("fmt ", FormatBody(tag, rate, bits, 1)) + Chunk("data", samples));
}

// Full scale, up and down every `period` samples.
std::string fullScale16(int frames, int period)
{
    std::string samples;
    for (int frame = 0; frame < frames; ++frame)
        samples += Le16((frame / period) % 2 == 0 ? 0x7fff : 0x8000);
    return samples;
}

std::string fullScaleFloat(int frames)
{
    std::string samples;
    for (int frame = 0; frame < frames; ++frame) {
        const float value = frame % 2 == 0 ? 1.0f : -1.0f;
        samples.append(reinterpret_cast<const char *>(&value), 4);
    }
    return samples;
}

// sox's Microsoft ADPCM format (mono, blocks of 256 bytes), with blocks
// that start at the largest step and swing from one end to the other.
std::string msAdpcmLargestSteps()
{
    const std::string format = CodecData("ms-adpcm-mono.wav").substr(12, 8 + 50);
    std::string block = std::string(1, '\0') + Le16(32767) + Le16(0) + Le16(0);
    while (block.size() < 256)
        block += block.size() % 2 == 0 ? "\x77" : "\x99";
    std::string blocks;
    for (int count = 0; count < 8; ++count)
        blocks += block;
    return RiffWave(format + Chunk("data", blocks));
}

// sox's GSM 6.10 format, with blocks of nothing but 0xff.
std::string gsmOfOnes()
{
    return RiffWave(CodecData("gsm-mono.wav").substr(12, 8 + 20) + Chunk("data", std::string(65 * 20, '\xff')));
}

class OutputLoudness : public testing::TestWithParam<Loudness> {};

// What the player asks of the output: 32-bit float, which SDL does not clip.
TEST_P(OutputLoudness, StaysWithinFullScaleAndSilenceIsSilence)
{
    const Loudness &loudness = GetParam();
    SDL_AudioSpec output{};
    output.freq = 48000;
    output.format = AUDIO_F32SYS;
    output.channels = 2;
    output.samples = 1024;
    const std::vector<unsigned char> made = madeSound(loudness.wave, output);
    ASSERT_FALSE(made.empty());
    float loudest = 0;
    for (std::size_t at = 0; at + 4 <= made.size(); at += 4) {
        float sample;
        std::memcpy(&sample, made.data() + at, 4);
        loudest = std::isnan(sample) ? INFINITY : std::max(loudest, std::fabs(sample));
    }
    EXPECT_LE(loudest, loudness.silent ? 0.0f : 1.0f);
}

const Loudness Loudnesses[] = {
    {"Pcm16FullScaleAt44100", pcmWave(1, 16, 44100, fullScale16(4000, 1)), false},
    {"Pcm16FullScaleSquareAt8000", pcmWave(1, 16, 8000, fullScale16(4000, 4)), false},
    {"FloatFullScaleAt22050", pcmWave(3, 32, 22050, fullScaleFloat(4000)), false},
    {"MsAdpcmLargestSteps", msAdpcmLargestSteps(), false},
    {"GsmBlocksOfOnes", gsmOfOnes(), false},
    {"OneFrameOf8BitSilenceAt8000", pcmWave(1, 8, 8000, "\x80"), true},
    {"OneFrameOf8BitSilenceAt22050", pcmWave(1, 8, 22050, "\x80"), true},
    {"Silence8BitAt44100", pcmWave(1, 8, 44100, std::string(4096, '\x80')), true},
    {"Silence16BitAt11025", pcmWave(1, 16, 11025, std::string(4096, '\0')), true},
};

INSTANTIATE_TEST_SUITE_P(Chime, OutputLoudness, testing::ValuesIn(Loudnesses),
                         [](const testing::TestParamInfo<Loudness> &info) { return std::string(info.param.name); });

} // namespace
