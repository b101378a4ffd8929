#include "IgnoreList.h"

#include "FileDescriptor.h"
#include "ReplaceFile.h"
#include "SmallFile.h"
#include "WritersWord.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string versionOf(const struct stat &status)
{
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" + std::to_string(status.st_size)
           + ":" + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

// Makes the folders above `path` that are missing.
bool makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Held while the list is read, merged and renamed: on the folder, which a
// rename leaves in place (the file itself is replaced).
class FolderLock {
public:
    explicit FolderLock(const std::string &folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (m_fd.valid() && !(m_locked = ::flock(m_fd.get(), LOCK_EX) == 0) && errno == EINTR) {
        }
    }
    bool locked() const { return m_locked; }

private:
    FileDescriptor m_fd; // closing it releases the lock
    bool m_locked = false;
};

} // namespace

std::string IgnoreList::DefaultPath()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/lumvarda/ignore";
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/lumvarda/ignore";
    return {};
}

IgnoreList IgnoreList::Load(const std::string &path)
{
    IgnoreList list;
    list.m_path = path;
    list.takeFile(path);
    return list;
}

void IgnoreList::takeFile(const std::string &path)
{
    SmallFile file = ReadSmallFile(path, IgnoreList::MaxBytes);
    m_words = {};
    m_problem = std::move(file.problem);
    m_version = file.missing ? std::string() : versionOf(file.status);
    if (m_problem.empty())
        m_words.insertLines(file.bytes);
}

bool IgnoreList::refresh()
{
    if (m_path.empty())
        return false;
    struct stat status {};
    const std::string version = ::stat(m_path.c_str(), &status) == 0 ? versionOf(status) : std::string();
    if (version == m_version)
        return false;
    takeFile(m_path);
    return true;
}

std::string IgnoreList::add(const std::string &given, std::string_view broken)
{
    const std::string unbroken = IgnoredWords::Unbroken(broken);
    const std::string_view word = unbroken;
    if (IgnoredWords::WordOfLine(word).empty())
        return "not a word: " + std::string(WordOfALine(word));
    if (given.empty() || given[0] != '/')
        return "no folder for the list of ignored words";
    if (!makeFolders(given))
        return given + ": " + std::strerror(errno);
    // An empty file first, so that the new one replaces it as any other.
    if (FileDescriptor made(::open(given.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        !made.valid() && errno != EEXIST)
        return given + ": " + std::strerror(errno);
    // The new file goes beside the file itself, after any links (a list kept
    // with the writer's other settings elsewhere).
    char *real = ::realpath(given.c_str(), nullptr);
    if (real == nullptr)
        return given + ": " + std::strerror(errno);
    const std::string path = real;
    std::free(real);
    const FolderLock lock(path.substr(0, std::max<std::size_t>(path.rfind('/'), 1)));
    if (!lock.locked())
        return path + ": cannot lock its folder: " + std::strerror(errno);
    SmallFile file = ReadSmallFile(path, IgnoreList::MaxBytes);
    if (file.missing)
        file.problem = std::strerror(ENOENT);
    if (!file.problem.empty())
        return path + ": " + file.problem;
    // What --fix refuses: a file that the writer may not write, or one name
    // of several, whose others would keep the old words.
    if (const std::string why = WhyNotReplace(file.fd.get(), path, file.status); !why.empty())
        return path + ": " + why + "; the list is left as it is";
    IgnoredWords onDisk;
    onDisk.insertLines(file.bytes);
    if (onDisk.contains(WordOfALine(word))) {
        m_words = std::move(onDisk);
        m_problem.clear();
        m_version = versionOf(file.status);
        return {};
    }
    const std::string bytes = IgnoredWords::WithWord(std::move(file.bytes), word);
    if (bytes.size() > MaxBytes)
        return path + ": larger than " + std::to_string(MaxBytes) + " bytes";
    if (const std::string problem = ReplaceFile(path, file.status, [&](int out) { return WriteAll(out, bytes); });
        !problem.empty())
        return path + ": " + problem;
    m_words = {};
    m_words.insertLines(bytes);
    m_problem.clear();
    struct stat now {};
    m_version = ::stat(m_path.empty() ? given.c_str() : m_path.c_str(), &now) == 0 ? versionOf(now) : std::string();
    return {};
}
