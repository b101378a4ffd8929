#pragma once

// A FUSE file system of one read-only file, served from memory by threads of
// this process and mounted on a temporary folder while the object lives.
// When the test says so, reads through the opens made until then are held,
// as on a network share that went away, until the test releases them; opens
// made later read freely. Or every read from some place in the file on is
// held, through any open, as on a share that answers for what it has cached. Each read that is held makes heldReadsNotifier()
// readable, so the test waits on the event, never on the clock.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct fuse;

class StallFs {
public:
    // Whether this process can open /dev/fuse: where it cannot, no FUSE file
    // system can be mounted, and a test of one is skipped.
    static bool Available();

    // Mounts a file system holding `name` with `content`. A held read goes on
    // by itself after `holdAtMost`, so that a program that waits for it ends
    // (and its test fails) instead of hanging. Check mounted().
    StallFs(std::string name, std::string content, std::chrono::milliseconds holdAtMost = std::chrono::seconds(20));
    ~StallFs();
    StallFs(const StallFs &) = delete;
    StallFs &operator=(const StallFs &) = delete;

    bool mounted() const { return m_thread.joinable(); }
    // Why the mount failed, if it did.
    const std::string &error() const { return m_error; }
    // The mounted folder, and the path of the file in it.
    const std::string &directory() const { return m_directory; }
    std::string filePath() const { return m_directory + '/' + m_name; }

    // From now on, every read through an open made so far is held.
    void holdReads();
    // From now on, every read that begins at `offset` or later is held,
    // through the opens made so far and later ones.
    void holdReadsFrom(std::int64_t offset);
    // Lets the held reads go on, and every later one.
    void release();
    // The reads being held at this moment, and the number held since the mount.
    int heldReads() const;
    int readsEverHeld() const;
    // Whether a held read went on by itself after `holdAtMost`.
    bool holdTimedOut() const;
    // An eventfd that counts the reads held: readable once one was held.
    int heldReadsNotifier() const { return m_notifier; }
    // The threads of this process now but those that serve the file system.
    int otherThreads() const;

private:
    struct Operations;

    bool holds(std::uint64_t open, std::int64_t offset) const;
    void waitWhileHeld(std::uint64_t open, std::int64_t offset);
    void noteServerThread();

    std::string m_name;
    std::string m_content;
    std::chrono::milliseconds m_holdAtMost;
    std::string m_directory;
    std::string m_error;
    int m_notifier = -1;
    struct fuse *m_fuse = nullptr;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::uint64_t m_opens = 0;     // the opens so far; each open's handle is its number
    std::uint64_t m_heldBelow = 0; // reads through an open numbered below this are held
    std::int64_t m_heldFrom = -1;  // reads from this offset on are held, through any open; -1 for none
    std::set<int> m_serverThreads; // each thread that ever served a request
    int m_heldReads = 0;
    int m_readsEverHeld = 0;
    bool m_holdTimedOut = false;
};
