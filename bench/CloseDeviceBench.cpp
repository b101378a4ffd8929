// What closing the sound output costs, the reason the player keeps its device
// open from one chime to the next: for each SDL audio driver named, the device
// is opened as the player opens it (SoundOutputRequest, through the same
// loader of SDL), plays silence for 0.3 s or a little more, and is closed as
// the player closes it (CloseAudioDevice, then QuitSubSystem). Prints the
// median and range of the close over the runs.
//
// Usage: close_device_bench [RUNS [DRIVER...]]   (25 runs of "dummy" and "disk"
//        unless told; "pulseaudio" needs a running PulseAudio or PipeWire server)
#include "SoundLibrary.h"
#include "SoundOutputRequest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void silence(void *, Uint8 *output, int length)
{
    std::memset(output, 0, std::size_t(length));
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One open, play and close; the close's time in ms, or a negative number
// when the driver cannot open an output here. The close waits for the audio
// thread's next buffers, so its time depends on where in a buffer's period it
// falls: each run plays a millisecond longer than the one before, through
// more than a period (1024 frames at 48 kHz are 21 ms).
double timedClose(const SoundLibrary &sound, int run)
{
    if (sound.InitSubSystem(SDL_INIT_AUDIO) != 0)
        return -1;
    const SDL_AudioSpec wanted = SoundOutputRequest(&silence, nullptr);
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = sound.OpenAudioDevice(nullptr, 0, &wanted, &obtained, SoundOutputChanges);
    if (device == 0) {
        sound.QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    sound.PauseAudioDevice(device, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + run % 25));
    const auto start = Clock::now();
    sound.CloseAudioDevice(device);
    sound.QuitSubSystem(SDL_INIT_AUDIO);
    return milliseconds(Clock::now() - start);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    std::vector<std::string> drivers(argv + std::min(argc, 2), argv + argc);
    if (drivers.empty())
        drivers = {"dummy", "disk"};
    // The disk driver writes what it plays into a file; nothing is kept.
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    try {
        const SoundLibrary sound = LoadSoundLibrary();
        sound.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        for (const std::string &driver : drivers) {
            ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
            std::vector<double> closes;
            for (int run = 0; run < runs; ++run) {
                const double close = timedClose(sound, run);
                if (close < 0)
                    break;
                closes.push_back(close);
            }
            if (closes.empty()) {
                std::printf("%-12s no sound output opened: %s\n", driver.c_str(), sound.GetError());
                continue;
            }
            std::sort(closes.begin(), closes.end());
            std::printf("%-12s closing the device: median %.1f ms, %.1f-%.1f ms over %zu runs\n", driver.c_str(),
                        closes[closes.size() / 2], closes.front(), closes.back(), closes.size());
        }
    } catch (const SoundLibraryError &error) {
        std::fprintf(stderr, "close_device_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
