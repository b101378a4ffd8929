#include "LexiconFile.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string InstalledLexiconPath()
{
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return {};
    // The folder above the program's: /usr of /usr/bin/lumvarda-lookup.
    std::string prefix(program, static_cast<std::size_t>(length));
    for (int i = 0; i < 2 && prefix.rfind('/') != std::string::npos; ++i)
        prefix.erase(prefix.rfind('/'));
    return prefix + "/share/lumvarda/lexicon";
}

LoadedLexicon LoadLexicon(const std::string &path)
{
    LoadedLexicon loaded;
    loaded.path = path;
    // Not blocking on a FIFO put in its place; a link is followed, as an
    // install may make one.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno != ENOENT)
            loaded.problem = std::strerror(errno);
        return loaded;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        loaded.problem = std::strerror(errno);
        return loaded;
    }
    if (!S_ISREG(status.st_mode)) {
        loaded.problem = "not a regular file";
        return loaded;
    }
    const std::string tooLarge = "larger than " + std::to_string(Lexicon::MaxBytes) + " bytes";
    if (status.st_size > static_cast<off_t>(Lexicon::MaxBytes)) {
        loaded.problem = tooLarge;
        return loaded;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            loaded.problem = std::strerror(errno);
            return loaded;
        }
        if (got == 0)
            break;
        // It may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > Lexicon::MaxBytes) {
            loaded.problem = tooLarge;
            return loaded;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    loaded.lexicon = Lexicon::Parse(std::move(bytes), loaded.problem);
    return loaded;
}

std::string Describe(const LoadedLexicon &loaded)
{
    if (loaded.lexicon)
        return "lexicon: " + loaded.path + " (" + std::to_string(loaded.lexicon->size()) + " words)";
    if (!loaded.problem.empty())
        return "lexicon: none, the list's rows alone (" + loaded.path + ": " + loaded.problem + ")";
    return "lexicon: none, the list's rows alone (" + (loaded.path.empty() ? std::string("no path") : loaded.path)
           + " is not installed)";
}
