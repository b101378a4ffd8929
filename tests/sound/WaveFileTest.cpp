// Where the one reader of a chime file finds its sound: the chunks as they
// were written, padded or not; a format extension longer than the reader
// takes; a compressed wave cut off inside a block.
#include "SoundFiles.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Layout {
    const char *name;
    std::string wave;
    off_t dataOffset; // where the sound data begins
    off_t dataBytes;
    long long frames;
};

void PrintTo(const Layout &layout, std::ostream *out) { *out << layout.name; }

const std::string PcmFormat = Chunk("fmt ", FormatBody(1, 8000, 16, 1));

std::string sound(int frames)
{
    return std::string(std::size_t(frames) * 2, '\x10');
}

// An IMA ADPCM format of mono blocks of 256 bytes, with an extension of
// `extensionBytes` that says they hold 505 frames.
std::string imaAdpcmFormat(std::uint16_t extensionBytes)
{
    return Chunk("fmt ", Le16(0x11) + Le16(1) + Le32(8000) + Le32(4055) + Le16(256) + Le16(4) + Le16(extensionBytes)
                             + Le16(505) + std::string(extensionBytes - 2u, '\0'));
}

class WaveLayouts : public testing::TestWithParam<Layout> {};

TEST_P(WaveLayouts, FindTheSoundWhereItWasWritten)
{
    const Layout &expected = GetParam();
    const FileDescriptor file = MemoryFile(expected.wave);
    ASSERT_TRUE(file.valid());
    try {
        const WaveLayout layout = ReadWaveLayout(file.get());
        EXPECT_EQ(layout.dataOffset, expected.dataOffset);
        EXPECT_EQ(layout.dataBytes, expected.dataBytes);
        EXPECT_EQ(layout.frames, expected.frames);
    } catch (const WaveFileError &error) {
        ADD_FAILURE() << "refused: " << error.what();
    }
}

// After the RIFF header (12 bytes), the format chunk (24) and an odd chunk
// of 3 bytes (11), with or without its pad byte, the data chunk's header:
// its size's low byte is printable (3,176 bytes: "h") or not (3,200: 0x80).
// Read one byte too far on, a printable one makes the place look like a
// chunk name too.
const Layout Layouts[] = {
    {"OddChunkPaddedSizePrintable", RiffWave(PcmFormat + Chunk("junk", "abc") + Chunk("data", sound(1588))), 56, 3176,
     1588},
    {"OddChunkPaddedSizeNotPrintable", RiffWave(PcmFormat + Chunk("junk", "abc") + Chunk("data", sound(1600))), 56,
     3200, 1600},
    {"OddChunkUnpaddedSizePrintable", RiffWave(PcmFormat + Chunk("junk", "abc", false) + Chunk("data", sound(1588))),
     55, 3176, 1588},
    {"OddChunkUnpaddedSizeNotPrintable",
     RiffWave(PcmFormat + Chunk("junk", "abc", false) + Chunk("data", sound(1600))), 55, 3200, 1600},
    {"OddListUnpaddedBeforeAFact",
     RiffWave(PcmFormat + Chunk("LIST", std::string("INFOISFT\x01\0\0\0a", 13), false) + Chunk("fact", Le32(99))
              + Chunk("data", sound(100))),
     12 + 24 + 21 + 12 + 8, 200, 100},
    // The format chunk holds all of its extension; the reader takes what it needs.
    {"FormatExtensionOf1100Bytes", RiffWave(imaAdpcmFormat(1100) + Chunk("data", std::string(256, '\x21'))),
     12 + 8 + 18 + 1100 + 8, 256, 505},
    // Cut off by a copy inside a block: the short block plays as far as it goes.
    {"ImaAdpcmCutAfterTwoBlocks", CodecData("ima-adpcm-mono-cut.wav"), 60, 2 * 256 + 100, 2 * 505 + 193},
    {"ImaAdpcmCutInsideItsFirstBlock", CodecData("ima-adpcm-mono-short.wav"), 60, 100, 193},
    {"MsAdpcmStereoCutAfterABlock", CodecData("ms-adpcm-stereo-cut.wav"), 90, 1024 + 301, 1012 + 289},
    {"MsAdpcmCutInsideItsFirstBlock", CodecData("ms-adpcm-mono-short.wav"), 90, 100, 188},
};

INSTANTIATE_TEST_SUITE_P(Chime, WaveLayouts, testing::ValuesIn(Layouts),
                         [](const testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

struct Refusal {
    const char *name;
    std::string wave;
    const char *cause;
};

void PrintTo(const Refusal &refusal, std::ostream *out) { *out << refusal.name; }

class WaveRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(WaveRefusals, NameTheTrueCause)
{
    const Refusal &refusal = GetParam();
    const FileDescriptor file = MemoryFile(refusal.wave);
    ASSERT_TRUE(file.valid());
    try {
        ReadWaveLayout(file.get());
        ADD_FAILURE() << "accepted";
    } catch (const WaveFileError &error) {
        EXPECT_EQ(std::string(error.what()), refusal.cause);
    }
}

const Refusal Refusals[] = {
    {"ExtensionLongerThanItsChunk",
     RiffWave(imaAdpcmFormat(1100).replace(4, 4, Le32(20)).substr(0, 28) + Chunk("data", std::string(256, '\x21'))),
     "its format chunk is damaged: its extension of 1100 bytes is longer than the chunk"},
    // Neither place after the odd chunk holds a chunk that fits: the padded one is read.
    {"OddChunkThenAChunkPastTheEnd", RiffWave(PcmFormat + Chunk("junk", "abc") + "LIST" + Le32(1000) + "INFO"),
     "the file is cut off: it ends inside its \"LIST\" chunk, before any sound data"},
    {"OddChunkUnpaddedThenAChunkPastTheEnd",
     RiffWave(PcmFormat + Chunk("junk", "abc", false) + "LIST" + Le32(1000) + "INFO"),
     "the file is cut off: it ends inside its \"LIST\" chunk, before any sound data"},
};

INSTANTIATE_TEST_SUITE_P(Chime, WaveRefusals, testing::ValuesIn(Refusals),
                         [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace
