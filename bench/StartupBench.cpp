// Start-up time and peak memory of a program, measured from outside in an X
// server: the time from spawning it to the map of its window's frame by the
// window manager, the time to its first painted frame (the window's pixels in
// the server are those of its settled look), and its peak resident memory by
// then. Runs two programs in alternation and prints their medians and the
// medians of the per-run ratios.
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
    double mappedMilliseconds;
    double paintedMilliseconds;
    long peakKilobytes;
};

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The client area's pixels as the X server holds them.
using Pixels = std::vector<std::uint32_t>;

// A reply of the X server, which the caller frees.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply *reply)
{
    return {reply, &std::free};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Watcher {
public:
    Watcher()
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
    ~Watcher() { xcb_disconnect(m_connection); }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    // Waits for the next window mapped on the root: a frame the window manager
    // made. Returns the program's own window inside it.
    xcb_window_t waitForMap()
    {
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(m_connection),
                                                                              &std::free);
            if (!event) {
                std::fprintf(stderr, "lost the X server\n");
                std::exit(2);
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                return largestDescendant(reinterpret_cast<xcb_map_notify_event_t *>(event.get())->window);
        }
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    Pixels pixels(xcb_window_t window)
    {
        Pixels result;
        const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        if (!geometry)
            return result;
        const auto image = owned(xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0U),
            nullptr));
        if (!image || image->depth != 24)
            return result;
        const auto *data = reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(image.get()));
        result.assign(data, data + std::size_t(xcb_get_image_data_length(image.get())) / 4);
        for (std::uint32_t &pixel : result)
            pixel &= 0xffffffU;
        return result;
    }

private:
    // The program's window: the deepest of the largest windows in the frame,
    // since the frame's own windows are its border and title bar.
    xcb_window_t largestDescendant(xcb_window_t window)
    {
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return window;
        xcb_window_t best = window;
        std::uint32_t bestArea = 0;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr));
            const std::uint32_t area = geometry ? std::uint32_t(geometry->width) * geometry->height : 0;
            if (area > bestArea) {
                bestArea = area;
                best = children[i];
            }
        }
        return best == window ? window : largestDescendant(best);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};


// Whether `now` is the settled look: the same size, and no more pixels apart
// than the text cursor of an entry field, which blinks.
bool isSettled(const Pixels &now, const Pixels &settled)
{
    if (now.size() != settled.size() || now.empty())
        return false;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        differing += now[i] != settled[i] ? 1 : 0;
    return differing <= 64;
}

pid_t spawn(const char *program)
{
    char *argv[] = {const_cast<char *>(program), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) {
        std::perror(program);
        std::exit(2);
    }
    return child;
}

long stop(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    usleep(100 * 1000); // let the window manager settle before the next run
    return usage.ru_maxrss;
}

// The look of the program's window once it has settled.
Pixels settledLook(Watcher &watcher, const char *program)
{
    watcher.drain();
    const pid_t child = spawn(program);
    const xcb_window_t window = watcher.waitForMap();
    usleep(1500 * 1000);
    Pixels look = watcher.pixels(window);
    stop(child);
    if (look.empty()) {
        std::fprintf(stderr, "cannot read the window of %s\n", program);
        std::exit(2);
    }
    return look;
}

Sample runOnce(Watcher &watcher, const char *program, const Pixels &settled)
{
    watcher.drain();
    const auto start = Clock::now();
    const pid_t child = spawn(program);
    const xcb_window_t window = watcher.waitForMap();
    const auto mapped = Clock::now();
    auto painted = mapped;
    while (!isSettled(watcher.pixels(window), settled)) {
        painted = Clock::now();
        if (millisecondsBetween(start, painted) > 10000) {
            std::fprintf(stderr, "%s never showed its settled look\n", program);
            std::exit(2);
        }
        usleep(500);
    }
    painted = Clock::now();
    const long peak = stop(child);
    return {millisecondsBetween(start, mapped), millisecondsBetween(start, painted), peak};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM YARDSTICK\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Watcher watcher;
    // Also warms the caches of both.
    const Pixels programLook = settledLook(watcher, argv[2]);
    const Pixels yardstickLook = settledLook(watcher, argv[3]);
    std::vector<double> programMapped, yardstickMapped, mappedRatios;
    std::vector<double> programPainted, yardstickPainted, paintedRatios;
    std::vector<double> programMemory, yardstickMemory, memoryRatios;
    for (int i = 0; i < runs; ++i) {
        const Sample program = runOnce(watcher, argv[2], programLook);
        const Sample yardstick = runOnce(watcher, argv[3], yardstickLook);
        programMapped.push_back(program.mappedMilliseconds);
        yardstickMapped.push_back(yardstick.mappedMilliseconds);
        mappedRatios.push_back(program.mappedMilliseconds / yardstick.mappedMilliseconds);
        programPainted.push_back(program.paintedMilliseconds);
        yardstickPainted.push_back(yardstick.paintedMilliseconds);
        paintedRatios.push_back(program.paintedMilliseconds / yardstick.paintedMilliseconds);
        programMemory.push_back(double(program.peakKilobytes) / 1024);
        yardstickMemory.push_back(double(yardstick.peakKilobytes) / 1024);
        memoryRatios.push_back(double(program.peakKilobytes) / double(yardstick.peakKilobytes));
    }
    std::printf("start-up over %d alternating runs (medians):\n", runs);
    std::printf("  %-28s mapped %6.1f ms, first frame %6.1f ms, peak memory %6.1f MiB\n", argv[2],
                median(programMapped), median(programPainted), median(programMemory));
    std::printf("  %-28s mapped %6.1f ms, first frame %6.1f ms, peak memory %6.1f MiB\n", argv[3],
                median(yardstickMapped), median(yardstickPainted), median(yardstickMemory));
    std::printf("  ratio: to mapped window %.3f, to first frame %.3f, peak memory %.3f\n", median(mappedRatios),
                median(paintedRatios), median(memoryRatios));
    return 0;
}
