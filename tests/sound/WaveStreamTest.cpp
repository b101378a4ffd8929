// The making of a chime's sound from its open file, against the real SDL2
// stream but no device: the buffers are asked for here as a device would ask.
// The file's reads go through this test's pread, which can make the file end
// early, as a file that shrinks while it plays does.
#include "SoundFiles.h"
#include "SoundLibrary.h"
#include "SoundRing.h"
#include "WaveFile.h"
#include "WaveSound.h"
#include "WaveStream.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Where the file seems to end to this process's reads, and the largest read asked for.
std::atomic<off_t> g_apparentEnd = -1; // -1: where it really ends
std::atomic<std::size_t> g_largestRead = 0;
// While set, a read on any thread but the audio thread's stand-in hangs until it is cleared.
std::atomic<bool> g_holdReads = false;
std::atomic<int> g_heldReads = 0;
std::atomic<int> g_reads = 0; // every read, held or not
std::atomic<int> g_audioThreadReads = 0;
std::thread::id g_audioThread; // the test's own thread, which calls Fill as the audio thread would

void holdRead()
{
    const bool audioThread = std::this_thread::get_id() == g_audioThread;
    g_audioThreadReads += audioThread ? 1 : 0;
    ++g_heldReads;
    g_heldReads.notify_all();
    if (!audioThread)
        g_holdReads.wait(true);
}

} // namespace

extern "C" ssize_t pread(int fd, void *buffer, std::size_t count, off_t offset)
{
    ++g_reads;
    if (g_holdReads.load())
        holdRead();
    std::size_t largest = g_largestRead.load();
    while (count > largest && !g_largestRead.compare_exchange_weak(largest, count)) {
    }
    const off_t end = g_apparentEnd.load();
    if (end >= 0)
        count = offset >= end ? 0 : std::min<std::size_t>(count, std::size_t(end - offset));
    return ssize_t(::syscall(SYS_pread64, fd, buffer, count, offset));
}

namespace {

// What the player asks a sound output for, at the rate of the waves here:
// no resampling, so that every frame in is a frame out.
constexpr int Rate = 48000;
SDL_AudioSpec outputSpec()
{
    SDL_AudioSpec output{};
    output.freq = Rate;
    output.format = AUDIO_F32SYS;
    output.channels = 2;
    output.samples = 1024;
    return output;
}

constexpr off_t HeaderBytes = 44;
constexpr std::int16_t Level = 16384; // 0.5 at the output

// A 16-bit mono wave of `frames` at a level of one half, in a file of memory.
FileDescriptor levelWave(int frames)
{
    const auto le32 = [](std::uint32_t value) { return std::string(reinterpret_cast<const char *>(&value), 4); };
    const auto le16 = [](std::uint16_t value) { return std::string(reinterpret_cast<const char *>(&value), 2); };
    const std::uint32_t dataBytes = std::uint32_t(frames) * 2;
    std::string wave = "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(Rate)
                     + le32(Rate * 2) + le16(2) + le16(16) + "data" + le32(dataBytes);
    for (int frame = 0; frame < frames; ++frame)
        wave += le16(std::uint16_t(Level));
    FileDescriptor file(memfd_create("notify.wav", MFD_CLOEXEC));
    if (!file.valid() || ::write(file.get(), wave.data(), wave.size()) != ssize_t(wave.size()))
        return {};
    return file;
}

// Pulls the sound to its end as the audio thread does; returns the frames
// of the level that were handed out, or -1 when it does not end.
long playedFrames(WaveStream &stream)
{
    std::vector<float> buffer(1024 * 2);
    long frames = 0;
    for (int call = 0; call < 1000000 && !stream.Finished(); ++call) {
        stream.Fill(reinterpret_cast<Uint8 *>(buffer.data()), int(buffer.size() * sizeof(float)));
        for (std::size_t at = 0; at < buffer.size(); at += 2)
            frames += buffer[at] == 0.5f ? 1 : 0;
    }
    return stream.Finished() ? frames : -1;
}

struct EarlyEnd {
    const char *name;
    int frames;     // in the file when it is opened
    off_t end;      // of the file as the reads then find it, -1 for where it is
    off_t grownBy;  // bytes appended to the file once it is open
    long played;    // frames of it that play
};

void PrintTo(const EarlyEnd &change, std::ostream *out) { *out << change.name; }

class FileChangesWhilePlaying : public testing::TestWithParam<EarlyEnd> {
protected:
    void TearDown() override
    {
        g_apparentEnd = -1;
        g_largestRead = 0;
    }
};

// The end of the file, wherever it comes, ends the sound; no read asks for
// more than a block.
TEST_P(FileChangesWhilePlaying, EndsTheSoundWhereTheFileEnds)
{
    const EarlyEnd &change = GetParam();
    FileDescriptor file = levelWave(change.frames);
    ASSERT_TRUE(file.valid());
    const WaveLayout layout = ReadWaveLayout(file.get());
    if (change.grownBy > 0) {
        const std::vector<char> more(std::size_t(change.grownBy), '\x40');
        ASSERT_EQ(::pwrite(file.get(), more.data(), more.size(), HeaderBytes + off_t(change.frames) * 2),
                  ssize_t(more.size()));
    }
    g_apparentEnd = change.end;
    g_largestRead = 0;
    const SoundReaders readers;
    WaveStream stream(LinkedSoundLibrary(), std::move(file), layout, outputSpec(), readers);
    EXPECT_EQ(playedFrames(stream), change.played);
    EXPECT_LE(g_largestRead.load(), std::size_t(16 * 1024));
}

INSTANTIATE_TEST_SUITE_P(
    Chime, FileChangesWhilePlaying,
    testing::Values(EarlyEnd{"ShrunkInsideABlock", 20000, HeaderBytes + 2 * 700 + 1, 0, 700},
                    EarlyEnd{"ShrunkAtTheEndOfABlock", 20000, HeaderBytes + 2 * 512, 0, 512},
                    EarlyEnd{"ShrunkInsideALaterBlock", 20000, HeaderBytes + 2 * 5000, 0, 5000},
                    EarlyEnd{"ShrunkToItsHeader", 20000, HeaderBytes, 0, 0},
                    EarlyEnd{"ShrunkInsideItsFirstFrame", 20000, HeaderBytes + 1, 0, 0},
                    EarlyEnd{"GrownByAMegabyte", 20000, -1, 1 << 20, 20000},
                    EarlyEnd{"AsItWas", 20000, -1, 0, 20000}),
    [](const testing::TestParamInfo<EarlyEnd> &info) { return std::string(info.param.name); });

struct Length {
    int frames;
    int rate; // of the output; the file's is Rate
};

void PrintTo(const Length &length, std::ostream *out) { *out << length.frames << " frames to " << length.rate << " Hz"; }

class EveryFrameAndNoMore : public testing::TestWithParam<Length> {};

// The sound's output ends where the sound does at the output's rate: no
// frame lost, and no silence of its own after it, whatever SDL's stream
// holds back until the end.
TEST_P(EveryFrameAndNoMore, EndsWhereTheSoundEnds)
{
    const Length &length = GetParam();
    FileDescriptor file = levelWave(length.frames);
    ASSERT_TRUE(file.valid());
    const WaveLayout layout = ReadWaveLayout(file.get());
    SDL_AudioSpec output = outputSpec();
    output.freq = length.rate;
    WaveSound sound(LinkedSoundLibrary(), std::move(file), layout, output);
    std::vector<float> buffer(1024 * 2);
    long frames = 0;
    for (int bytes = 1; bytes > 0 && frames < 10L * length.frames * length.rate / Rate + 4096;) {
        bytes = sound.Produce(reinterpret_cast<Uint8 *>(buffer.data()), int(buffer.size() * sizeof(float)));
        frames += bytes / long(2 * sizeof(float));
    }
    const double expected = double(length.frames) * length.rate / Rate;
    EXPECT_NEAR(double(frames), expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Chime, EveryFrameAndNoMore,
                         testing::Values(Length{1, Rate}, Length{512, Rate}, Length{1024, Rate}, Length{4097, Rate},
                                         Length{20000, Rate}, Length{512, 44100}, Length{4096, 22050},
                                         Length{20000, 96000}, Length{1023, 8000}));

// How many descriptors of this process refer to a file of memory named notify.wav.
int openWaveFiles()
{
    int count = 0;
    DIR *fds = ::opendir("/proc/self/fd");
    if (fds == nullptr)
        return -1;
    while (const dirent *entry = ::readdir(fds)) {
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (::readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target).find("notify.wav") != std::string::npos)
            ++count;
    }
    ::closedir(fds);
    return count;
}

// While the file's read hangs (a share gone away), the audio thread only
// copies: it gets silence at once and never reads the file itself; letting
// the stream go returns at once too, and the reader left behind closes the
// file when its read comes back.
TEST(ReadAhead, NeitherTheAudioThreadNorTheOwnerWaitsForAHungRead)
{
    g_audioThread = std::this_thread::get_id();
    FileDescriptor file = levelWave(20000);
    ASSERT_TRUE(file.valid());
    const WaveLayout layout = ReadWaveLayout(file.get());
    g_audioThreadReads = 0;
    g_heldReads = 0;
    g_holdReads = true;
    const SoundReaders readers;
    auto stream = std::make_unique<WaveStream>(LinkedSoundLibrary(), std::move(file), layout, outputSpec(), readers);
    std::vector<float> buffer(1024 * 2, 1.0f);
    for (int call = 0; call < 4; ++call)
        stream->Fill(reinterpret_cast<Uint8 *>(buffer.data()), int(buffer.size() * sizeof(float)));
    for (int held = g_heldReads.load(); held == 0; held = g_heldReads.load())
        g_heldReads.wait(held);
    EXPECT_EQ(g_audioThreadReads.load(), 0);
    EXPECT_TRUE(std::all_of(buffer.cbegin(), buffer.cend(), [](float sample) { return sample == 0.0f; }));
    EXPECT_FALSE(stream->Finished());
    EXPECT_EQ(readers.Held(), 1);
    stream.reset();
    EXPECT_EQ(openWaveFiles(), 1); // the reader's, still in its read
    EXPECT_EQ(readers.Held(), 1);

    // Let go, the reader begins no read after the one held.
    const int readsBefore = g_reads.load();
    g_holdReads = false;
    g_holdReads.notify_all();
    while (openWaveFiles() != 0)
        std::this_thread::yield();
    EXPECT_EQ(readers.Held(), 0);
    EXPECT_EQ(g_reads.load(), readsBefore);
}

// Bytes come out of the ring in the order they went in, wherever its end
// falls: each round first moves where the ring begins by `shift`, then fills
// it from there, so that the filling push and the emptying pops cross its end
// at every place in it. It takes what fits and no more.
TEST(SoundRing, KeepsTheOrderAcrossItsEnd)
{
    constexpr std::size_t Capacity = 10;
    SoundRing ring(Capacity);
    unsigned char next = 0;
    const auto bytesFromNext = [&next](std::size_t count) {
        std::vector<unsigned char> bytes(count);
        for (unsigned char &byte : bytes)
            byte = next++;
        return bytes;
    };
    for (const std::size_t shift : {3, 7, 1, 9, 4, 6, 2, 5, 8}) {
        const std::vector<unsigned char> moved = bytesFromNext(shift);
        ASSERT_EQ(ring.Push(moved.data(), shift), shift);
        std::vector<unsigned char> out(Capacity + 2);
        ASSERT_EQ(ring.Pop(out.data(), out.size()), shift);
        EXPECT_TRUE(std::equal(moved.begin(), moved.end(), out.begin()));

        const std::vector<unsigned char> in = bytesFromNext(Capacity + 2);
        EXPECT_EQ(ring.Push(in.data(), in.size()), Capacity);
        EXPECT_EQ(ring.Available(), Capacity);
        // Popped in two pieces, the first ending at another place than the push began.
        ASSERT_EQ(ring.Pop(out.data(), shift), shift);
        ASSERT_EQ(ring.Pop(out.data() + shift, out.size() - shift), Capacity - shift);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + Capacity, in.begin()));
        EXPECT_EQ(ring.Available(), 0u);
        next = static_cast<unsigned char>(in[0] + Capacity);
    }
}

} // namespace
