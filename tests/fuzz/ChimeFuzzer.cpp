// The chime's reader and the making of its sound on arbitrary bytes: a clean
// WaveFileError, or a sound pulled to its end as the stream's reader pulls it,
// through SDL's real conversion, into an output of the input's choosing,
// while the file shrinks, grows or fails under it. The sound must end, hold
// every frame the file holds at the output's rate, and stay within the
// range of the file's samples and within full scale; never a crash, a hang or
// a runaway allocation.
//
// An input is ChimeFuzzInput.h's choices, then the file's bytes.
#include "ChimeFuzzInput.h"
#include "SoundLibrary.h"
#include "SoundOutputRequest.h"
#include "WaveDecoder.h"
#include "WaveFile.h"
#include "WaveSound.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The player loads these at run time; here they are linked. No device is
// opened: the buffers are asked for here as a device would ask for them.
const SoundLibrary &linkedSoundLibrary()
{
    static const SoundLibrary library = [] {
        SoundLibrary sound;
        sound.GetError = &SDL_GetError;
        sound.NewAudioStream = &SDL_NewAudioStream;
        sound.AudioStreamPut = &SDL_AudioStreamPut;
        sound.AudioStreamGet = &SDL_AudioStreamGet;
        sound.FreeAudioStream = &SDL_FreeAudioStream;
        return sound;
    }();
    return library;
}

// What an output that was asked the player's request gives, as chosen.
SDL_AudioSpec obtainedOutput(const ChimeFuzzChoices &choices)
{
    SDL_AudioSpec output = SoundOutputRequest(nullptr, nullptr);
    output.format = choices.format;
    output.freq = choices.rate;
    output.channels = Uint8(choices.channels);
    output.samples = Uint16(choices.bufferFrames);
    output.silence = output.format == AUDIO_U8 ? 0x80 : output.format == AUDIO_U16SYS ? 0x80 : 0x00;
    output.size = Uint32(choices.bufferFrames) * output.channels * SDL_AUDIO_BITSIZE(output.format) / 8;
    return output;
}

// An output sample as a value from -1 to 1.
double outputValue(SDL_AudioFormat format, const Uint8 *at)
{
    switch (format) {
    case AUDIO_U8:
        return (double(*at) - 128) / 128;
    case AUDIO_S8:
        return double(std::int8_t(*at)) / 128;
    case AUDIO_S16SYS: {
        std::int16_t value;
        std::memcpy(&value, at, 2);
        return value / 32768.0;
    }
    case AUDIO_U16SYS: {
        std::uint16_t value;
        std::memcpy(&value, at, 2);
        return (double(value) - 32768) / 32768;
    }
    case AUDIO_S32SYS: {
        std::int32_t value;
        std::memcpy(&value, at, 4);
        return value / 2147483648.0;
    }
    default: {
        float value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

// The largest magnitude among the first `frames` frames of the file's sound,
// from -1 to 1, a sample that is not a number counting as silence; 1 for an
// encoding whose exact values are the decoder's alone, and for blocks of
// compressed sound.
double filePeak(const WaveLayout &layout, const std::uint8_t *data, long long frames)
{
    const WaveFormat &format = layout.format;
    if (FramesPerBlock(format) != 1)
        return 1;
    const std::uint8_t *samples = data + layout.dataOffset;
    const long long count = frames * format.channels;
    double peak = 0;
    for (long long i = 0; i < count; ++i) {
        double value = 1;
        switch (format.encoding) {
        case SampleEncoding::Pcm:
            if (format.bitsPerSample == 8) {
                value = (double(samples[i]) - 128) / 128;
            } else {
                const int bytes = format.bitsPerSample / 8;
                std::uint32_t bits = 0;
                for (int b = 0; b < bytes; ++b)
                    bits |= std::uint32_t{samples[i * bytes + b]} << (8 * (4 - bytes + b));
                value = double(std::int32_t(bits)) / 2147483648.0;
            }
            break;
        case SampleEncoding::Float:
            if (format.bitsPerSample == 32) {
                float sample;
                std::memcpy(&sample, samples + i * 4, 4);
                value = sample;
            } else {
                std::memcpy(&value, samples + i * 8, 8);
            }
            value = std::isnan(value) ? 0.0 : value;
            break;
        case SampleEncoding::MuLaw:
            // Both codes of silence; every other code is sound.
            value = samples[i] == 0xff || samples[i] == 0x7f ? 0.0 : 1.0;
            break;
        default:
            break;
        }
        peak = std::max(peak, std::min(std::fabs(value), 1.0));
    }
    return peak;
}

[[noreturn]] void finding(const char *what, double a, double b)
{
    std::fprintf(stderr, "chime fuzzer: %s (%g, %g)\n", what, a, b);
    std::abort();
}

// The output frames that `frames` of the file's frames make at the output's rate.
double outputFrames(long long frames, int fileRate, int outputRate)
{
    return double(frames) * outputRate / fileRate;
}

// Does to the open file what the input chose, before the pull numbered
// `pull`; returns the frames of the sound that must still be played then, at
// least (of `framesAtLeast` so far). `data` is the file as it was opened.
long long injectFault(const ChimeFuzzChoices &choices, long long pull, const std::uint8_t *data, std::size_t size,
                      int fd, const WaveLayout &layout, long long framesAtLeast)
{
    if (choices.fault == ChimeFault::ShortRead && pull == choices.faultAtPull + 1) {
        if (pwrite(fd, data, size, 0) != off_t(size))
            std::abort();
    }
    if (choices.fault == ChimeFault::None || pull != choices.faultAtPull)
        return framesAtLeast;
    const off_t cut = off_t(layout.dataOffset + std::uint64_t(layout.dataBytes) * choices.faultWhere / 65536);
    const long long framesBeforeCut = std::min<long long>(
        layout.frames, (cut - layout.dataOffset) / layout.format.blockAlign * FramesPerBlock(layout.format));
    switch (choices.fault) {
    case ChimeFault::Shrink:
    case ChimeFault::ShortRead: // cut for one pull, then whole again: a read comes back short
        if (ftruncate(fd, cut) != 0)
            std::abort();
        return std::min(framesAtLeast, framesBeforeCut);
    case ChimeFault::Grow: {
        // More of the loudest samples after the end: none of them may be played.
        std::vector<std::uint8_t> loud(4096);
        for (std::size_t at = 0; at < loud.size(); at += 4)
            std::memcpy(loud.data() + at, "\0\0\x80\x3f", 4); // 1.0f; loud in every format of integers too
        if (pwrite(fd, loud.data(), loud.size(), off_t(size)) != off_t(loud.size()))
            std::abort();
        return framesAtLeast;
    }
    case ChimeFault::Fail: {
        // Reads fail from now on: the descriptor becomes a folder's.
        const int folder = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || dup2(folder, fd) != fd)
            std::abort();
        close(folder);
        return 0;
    }
    case ChimeFault::None:
        break;
    }
    return framesAtLeast;
}

// Pulls the sound to its end, a buffer of the output at a time, and checks it.
void play(const ChimeFuzzChoices &choices, const std::uint8_t *data, std::size_t size, int fd, const WaveLayout &layout,
          WaveSound &sound, const SDL_AudioSpec &output)
{
    const long long framesHeld = layout.frames;
    // The frames that must be played: all of them, unless the file shrinks
    // or fails as it plays; at most those that the file holds, even if it grows.
    long long framesAtLeast = framesHeld;
    const double peak = filePeak(layout, data, framesHeld);
    // SDL's resampler, a windowed sinc of five zero crossings, can make a
    // sample between two of the file's up to the sum of its weights' sizes
    // (about 2.3) times their peak; an 8-bit output rounds to steps of 1/128.
    const double gain = output.freq != layout.format.rate ? 2.5 : 1.0;
    // Whatever the resampler makes, the output never leaves full scale.
    const double bound = std::min(peak * gain + 1.0 / 64, 1.0);

    const int sampleBytes = int(SDL_AUDIO_BITSIZE(output.format) / 8);
    const int outputFrameBytes = sampleBytes * output.channels;
    std::vector<Uint8> buffer(output.size);
    const double expected = outputFrames(framesHeld, layout.format.rate, output.freq);
    // Long sounds at a high output rate are pulled only so far.
    constexpr long long MaxOutputFrames = 1 << 20;
    constexpr long long MaxPulls = 100000;
    const long long maxPulls = std::min(MaxOutputFrames / choices.bufferFrames, MaxPulls) + 64;
    long long played = 0; // output frames
    for (long long pull = 0;; ++pull) {
        framesAtLeast = injectFault(choices, pull, data, size, fd, layout, framesAtLeast);
        if (pull == maxPulls)
            return;
        const int bytes = sound.Produce(buffer.data(), int(buffer.size()));
        if (bytes < 0 || bytes > int(buffer.size()) || bytes % outputFrameBytes != 0)
            finding("a pull of a part of a frame (bytes, frame)", bytes, outputFrameBytes);
        if (bytes == 0)
            break;
        for (int at = 0; at < bytes; at += sampleBytes) {
            const double value = outputValue(output.format, buffer.data() + at);
            if (!(std::fabs(value) <= bound))
                finding("a sample beyond the file's range (sample, bound)", value, bound);
        }
        played += bytes / outputFrameBytes;
        if (double(played) > expected + 1)
            finding("more output than the file holds (frames, expected)", double(played), expected);
    }
    const double least = outputFrames(framesAtLeast, layout.format.rate, output.freq);
    if (double(played) < least - 1)
        finding("frames lost (played, at least)", double(played), least);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < ChimeFuzzChoices::Bytes)
        return 0;
    const ChimeFuzzChoices choices = ChimeFuzzChoices::Read(data);
    data += ChimeFuzzChoices::Bytes;
    size -= ChimeFuzzChoices::Bytes;

    const SoundLibrary &sound = linkedSoundLibrary();
    FileDescriptor file(memfd_create("notify.wav", MFD_CLOEXEC));
    if (!file.valid() || write(file.get(), data, size) != static_cast<ssize_t>(size))
        std::abort();
    const int fd = file.get();
    try {
        const WaveLayout layout = ReadWaveLayout(fd);
        const SDL_AudioSpec output = obtainedOutput(choices);
        WaveSound made(sound, std::move(file), layout, output);
        play(choices, data, size, fd, layout, made, output);
    } catch (const WaveFileError &) {
        // A clean refusal.
    }
    return 0;
}
