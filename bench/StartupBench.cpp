// Start-up time and peak memory of a program, measured in an X server: the
// time from spawning it to the map of its window's frame by the window
// manager, and its peak resident memory by then. Runs two programs in
// alternation and prints their medians and the median of the per-run ratios.
//
// Usage: startup_bench RUNS PROGRAM YARDSTICK   (DISPLAY names an X server with a window manager)
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Sample {
    double milliseconds;
    long peakKilobytes;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class MapWatcher {
public:
    MapWatcher()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0) {
            std::fprintf(stderr, "cannot connect to the X server\n");
            std::exit(2);
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }

    // Waits for the next window mapped on the root: a frame the window manager made.
    void waitForMap()
    {
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(m_connection),
                                                                              &std::free);
            if (!event) {
                std::fprintf(stderr, "lost the X server\n");
                std::exit(2);
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                return;
        }
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

Sample runOnce(MapWatcher &watcher, const char *program)
{
    watcher.drain();
    char *argv[] = {const_cast<char *>(program), nullptr};
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) {
        std::perror(program);
        std::exit(2);
    }
    watcher.waitForMap();
    const auto mapped = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    usleep(100 * 1000); // let the window manager settle before the next run
    return {std::chrono::duration<double, std::milli>(mapped - start).count(), usage.ru_maxrss};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM YARDSTICK\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    MapWatcher watcher;
    std::vector<double> programTimes, yardstickTimes, timeRatios, programMemory, yardstickMemory, memoryRatios;
    runOnce(watcher, argv[2]); // warm the caches of both
    runOnce(watcher, argv[3]);
    for (int i = 0; i < runs; ++i) {
        const Sample program = runOnce(watcher, argv[2]);
        const Sample yardstick = runOnce(watcher, argv[3]);
        programTimes.push_back(program.milliseconds);
        yardstickTimes.push_back(yardstick.milliseconds);
        timeRatios.push_back(program.milliseconds / yardstick.milliseconds);
        programMemory.push_back(double(program.peakKilobytes) / 1024);
        yardstickMemory.push_back(double(yardstick.peakKilobytes) / 1024);
        memoryRatios.push_back(double(program.peakKilobytes) / double(yardstick.peakKilobytes));
    }
    std::printf("start-up to mapped window over %d alternating runs:\n", runs);
    std::printf("  %-28s median %6.1f ms, peak memory median %6.1f MiB\n", argv[2], median(programTimes),
                median(programMemory));
    std::printf("  %-28s median %6.1f ms, peak memory median %6.1f MiB\n", argv[3], median(yardstickTimes),
                median(yardstickMemory));
    std::printf("  median ratio: start-up %.3f, peak memory %.3f\n", median(timeRatios), median(memoryRatios));
    return 0;
}
