#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Bytes handed from one producer thread to one consumer thread without a
// lock: each index is written by one side only and read by the other.
class SoundRing {
public:
    explicit SoundRing(std::size_t capacity) : m_bytes(capacity) {}

    // The producer's side: copies in what fits, and returns how much that was.
    std::size_t Push(const unsigned char *data, std::size_t length) noexcept
    {
        const std::uint64_t written = m_written.load(std::memory_order_relaxed);
        const std::uint64_t read = m_read.load(std::memory_order_acquire);
        const std::size_t count = std::min<std::size_t>(length, m_bytes.size() - std::size_t(written - read));
        copyIn(data, count, written);
        m_written.store(written + count, std::memory_order_release);
        return count;
    }

    // The consumer's side: copies out what is there, up to `length`.
    std::size_t Pop(unsigned char *data, std::size_t length) noexcept
    {
        const std::uint64_t read = m_read.load(std::memory_order_relaxed);
        const std::uint64_t written = m_written.load(std::memory_order_acquire);
        const std::size_t count = std::min<std::size_t>(length, std::size_t(written - read));
        copyOut(data, count, read);
        m_read.store(read + count, std::memory_order_release);
        return count;
    }

    // The consumer's side: how much there is to pop.
    std::size_t Available() const noexcept
    {
        return std::size_t(m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_relaxed));
    }

private:
    std::size_t offset(std::uint64_t position) const noexcept { return std::size_t(position % m_bytes.size()); }
    // What of `count` bytes from `at` on lies before the ring's end; the rest is at its start.
    std::size_t firstPiece(std::size_t at, std::size_t count) const noexcept
    {
        return std::min(count, m_bytes.size() - at);
    }

    void copyIn(const unsigned char *data, std::size_t count, std::uint64_t position) noexcept
    {
        const std::size_t at = offset(position);
        const std::size_t first = firstPiece(at, count);
        std::memcpy(m_bytes.data() + at, data, first);
        std::memcpy(m_bytes.data(), data + first, count - first);
    }

    void copyOut(unsigned char *data, std::size_t count, std::uint64_t position) const noexcept
    {
        const std::size_t at = offset(position);
        const std::size_t first = firstPiece(at, count);
        std::memcpy(data, m_bytes.data() + at, first);
        std::memcpy(data + first, m_bytes.data(), count - first);
    }

    std::vector<unsigned char> m_bytes;
    std::atomic<std::uint64_t> m_written = 0; // bytes pushed so far, by the producer
    std::atomic<std::uint64_t> m_read = 0;    // bytes popped so far, by the consumer
};
