// The test file system itself: it serves its file, holds exactly the reads
// it was told to and tells of each, and lets them all go again.
#include "StallFs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string Content = [] {
    std::string content;
    for (int i = 0; i < 300000; ++i)
        content += char('a' + i % 26);
    return content;
}();

class StallFsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!StallFs::Available())
            GTEST_SKIP() << "/dev/fuse cannot be opened here, so no FUSE file system can be mounted";
        m_fs = std::make_unique<StallFs>("notify.wav", Content, std::chrono::seconds(60));
        ASSERT_TRUE(m_fs->mounted()) << m_fs->error();
    }

    int openFile() const { return ::open(m_fs->filePath().c_str(), O_RDONLY | O_CLOEXEC); }

    // Whether the file system told of a held read; the bound only keeps a
    // broken file system from hanging the test.
    bool toldOfHeldRead() const
    {
        pollfd told{m_fs->heldReadsNotifier(), POLLIN, 0};
        return poll(&told, 1, 30000) == 1;
    }

    std::unique_ptr<StallFs> m_fs;
};

std::string readAt(int fd, off_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    const ssize_t count = pread(fd, bytes.data(), size, offset);
    bytes.resize(count < 0 ? 0 : std::size_t(count));
    return bytes;
}

TEST_F(StallFsTest, ServesItsFileWhole)
{
    const int fd = openFile();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readAt(fd, 0, Content.size() + 100), Content);
    EXPECT_EQ(readAt(fd, 299990, 100), Content.substr(299990));
    EXPECT_EQ(readAt(fd, off_t(Content.size()), 100), "");
    ::close(fd);
    EXPECT_LT(::open((m_fs->directory() + "/other.wav").c_str(), O_RDONLY), 0);
    EXPECT_LT(::open(m_fs->filePath().c_str(), O_RDWR), 0);
    EXPECT_EQ(m_fs->readsEverHeld(), 0);
}

TEST_F(StallFsTest, HoldsTheReadsOfEarlierOpensUntilReleased)
{
    const int earlier = openFile();
    ASSERT_GE(earlier, 0);
    EXPECT_EQ(readAt(earlier, 0, 4), "abcd");
    m_fs->holdReads();
    auto held = std::async(std::launch::async, [&] { return readAt(earlier, 26, 4); });
    ASSERT_TRUE(toldOfHeldRead());
    EXPECT_EQ(m_fs->heldReads(), 1);

    // An open made after the hold reads freely, while the other read waits.
    const int later = openFile();
    ASSERT_GE(later, 0);
    EXPECT_EQ(readAt(later, 1, 3), "bcd");
    EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(m_fs->heldReads(), 1);

    m_fs->release();
    EXPECT_EQ(held.get(), "abcd");
    EXPECT_EQ(m_fs->heldReads(), 0);
    EXPECT_EQ(m_fs->readsEverHeld(), 1);
    EXPECT_FALSE(m_fs->holdTimedOut());
    EXPECT_EQ(readAt(earlier, 2, 2), "cd");
    ::close(earlier);
    ::close(later);
}

// Held from a place on: through every open, later ones too, as many reads
// at once as there are, each served by a thread of its own; a read before
// that place goes on.
TEST_F(StallFsTest, HoldsEveryReadFromAPlaceOn)
{
    m_fs->holdReadsFrom(100);
    constexpr int Opens = 30;
    std::vector<int> files;
    std::vector<std::future<std::string>> held;
    for (int open = 0; open < Opens; ++open) {
        files.push_back(openFile());
        ASSERT_GE(files.back(), 0);
        EXPECT_EQ(readAt(files.back(), 26, 4), "abcd");
        held.push_back(std::async(std::launch::async, [fd = files.back()] { return readAt(fd, 104, 4); }));
        ASSERT_TRUE(toldOfHeldRead());
    }
    while (m_fs->heldReads() < Opens)
        std::this_thread::yield();
    EXPECT_EQ(readAt(files.front(), 0, 3), "abc");

    m_fs->release();
    for (auto &read : held)
        EXPECT_EQ(read.get(), "abcd");
    EXPECT_EQ(m_fs->readsEverHeld(), Opens);
    for (const int fd : files)
        ::close(fd);
}

TEST(StallFsBoundTest, AHeldReadGoesOnByItselfAfterItsBound)
{
    if (!StallFs::Available())
        GTEST_SKIP() << "/dev/fuse cannot be opened here, so no FUSE file system can be mounted";
    StallFs fs("notify.wav", Content, std::chrono::milliseconds(100));
    ASSERT_TRUE(fs.mounted()) << fs.error();
    const int fd = ::open(fs.filePath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    fs.holdReads();
    EXPECT_EQ(readAt(fd, 0, 3), "abc");
    EXPECT_TRUE(fs.holdTimedOut());
    EXPECT_EQ(fs.readsEverHeld(), 1);
    ::close(fd);
}

// Unmounted also while a file on it is open, as a program that abandoned a
// read leaves it.
TEST(StallFsBoundTest, UnmountsWithAFileStillOpen)
{
    if (!StallFs::Available())
        GTEST_SKIP() << "/dev/fuse cannot be opened here, so no FUSE file system can be mounted";
    std::string directory;
    int fd = -1;
    {
        StallFs fs("notify.wav", Content);
        ASSERT_TRUE(fs.mounted()) << fs.error();
        directory = fs.directory();
        fd = ::open(fs.filePath().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
    }
    EXPECT_LT(readAt(fd, 0, 3).size(), 3u);
    ::close(fd);
    EXPECT_NE(::access(directory.c_str(), F_OK), 0);
}

} // namespace
