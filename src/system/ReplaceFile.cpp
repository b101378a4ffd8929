#include "ReplaceFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <utility>
#include <unistd.h>

namespace {

// A signal that ends the program while the new copy exists removes it
// first; the handler can only reach it through static storage.
constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};
char copyPath[PATH_MAX + 32];
volatile std::sig_atomic_t copyExists = 0;

extern "C" void removeCopyAndEnd(int signal)
{
    if (copyExists != 0)
        ::unlink(copyPath);
    // The handler was reset to the default action on entry; the signal is
    // delivered again, and ends the program, once this returns.
    ::raise(signal);
}

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : EndingSignals)
        sigaddset(&set, signal);
    return set;
}

void catchEndingSignals()
{
    static bool caught = false;
    if (std::exchange(caught, true))
        return;
    for (const int signal : EndingSignals) {
        struct sigaction action {};
        // A signal ignored by whoever started the program (nohup) stays so.
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action = {};
        action.sa_handler = removeCopyAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

// The new copy, made and removed (or renamed) with the ending signals
// blocked, so that none comes between the file and what the handler knows.
class NewCopy {
public:
    explicit NewCopy(std::string path)
        : m_path(std::move(path))
    {
        catchEndingSignals();
        const Blocked blocked;
        if (m_path.size() >= sizeof copyPath)
            errno = ENAMETOOLONG;
        else
            m_fd.reset(::mkostemp(m_path.data(), O_CLOEXEC));
        if (m_fd.get() >= 0) {
            std::memcpy(copyPath, m_path.c_str(), m_path.size() + 1);
            copyExists = 1;
        }
    }
    NewCopy(const NewCopy &) = delete;
    NewCopy &operator=(const NewCopy &) = delete;
    ~NewCopy()
    {
        if (copyExists != 0) {
            const Blocked blocked;
            ::unlink(m_path.c_str());
            copyExists = 0;
        }
    }

    FileDescriptor &file() { return m_fd; }

    // Renames the copy to `target`; false on a failure, with errno set.
    bool renameTo(const std::string &target)
    {
        const Blocked blocked;
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        copyExists = 0;
        return true;
    }

private:
    class Blocked {
    public:
        Blocked()
        {
            const sigset_t set = endingSignals();
            ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
        }
        Blocked(const Blocked &) = delete;
        Blocked &operator=(const Blocked &) = delete;
        ~Blocked()
        {
            const int error = errno;
            ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
            errno = error;
        }

    private:
        sigset_t m_previous;
    };

    std::string m_path;
    FileDescriptor m_fd;
};

} // namespace

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string WhyNotReplace(int fd, const std::string &path, const struct stat &status)
{
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    const bool proc = ::access("/proc/self/fd", F_OK) == 0;
    if (::faccessat(AT_FDCWD, proc ? opened.c_str() : path.c_str(), W_OK, AT_EACCESS) != 0)
        return std::string(std::strerror(errno)) + "; only a file that you may write is rewritten";
    // Root may write any file, but one that grants nobody write is meant to
    // stay as it is.
    if ((status.st_mode & 0222) == 0)
        return std::string(std::strerror(EACCES)) + "; only a file that you may write is rewritten";
    if (status.st_nlink > 1)
        return "it has " + std::to_string(status.st_nlink)
               + " names; rewriting it would break the others, so it is left as it is";
    return {};
}

std::string ReplaceFile(const std::string &path, const struct stat &original, const std::function<bool(int)> &write)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    NewCopy copy(folder + "/.lumvarda-lookup-XXXXXX");
    FileDescriptor &out = copy.file();
    if (out.get() < 0)
        return "cannot write a new copy in " + folder + ": " + std::strerror(errno);
    auto fail = [&](const std::string &what) { return what + ": " + std::strerror(errno); };
    if (!write(out.get()))
        return fail("cannot write the new copy");
    // Another owner can be kept by root only; the mode, by anyone.
    if (::fchown(out.get(), original.st_uid, original.st_gid) != 0 && errno != EPERM)
        return fail("cannot keep the owner");
    if (::fchmod(out.get(), original.st_mode & 07777) != 0)
        return fail("cannot keep the permissions");
    if (::fsync(out.get()) != 0)
        return fail("cannot flush the new copy");
    if (::close(out.release()) != 0)
        return fail("cannot write the new copy");
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0 || now.st_dev != original.st_dev || now.st_ino != original.st_ino
        || now.st_size != original.st_size || now.st_mtim.tv_sec != original.st_mtim.tv_sec
        || now.st_mtim.tv_nsec != original.st_mtim.tv_nsec)
        return "changed while it was being checked; left as it is";
    if (!copy.renameTo(path))
        return fail("cannot replace it");
    // Until the folder is flushed, the rename itself may be lost.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0)
        return fail("corrected, but cannot flush the folder " + folder);
    return {};
}
