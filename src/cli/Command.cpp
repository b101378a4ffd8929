#include "Command.h"

#include "LookUpWord.h"
#include "ReplaceFile.h"
#include "TextCheck.h"
#include "WritersWord.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef LUMVARDA_VERSION
#define LUMVARDA_VERSION "unknown"
#endif

namespace {

constexpr std::string_view Program = "lumvarda-lookup";
constexpr std::string_view NotFound = "So`rov topilmadi!";
constexpr int StatusFine = 0;
constexpr int StatusFound = 1; // a word not found, or a wrong letter found
constexpr int StatusTrouble = 2;

constexpr std::string_view Usage = "\
Usage: lumvarda-lookup [--exact] [WORD...]\n\
       lumvarda-lookup --check [--fix] [FILE...]\n\
Tells whether an Uzbek word (Latin alphabet) is written with \"x\" or with \"h\".\n\
\n\
With WORDs, or one word per line of standard input, prints the correct\n\
spelling of each, or \"So`rov topilmadi!\" when the list does not hold it.\n\
Case does not matter, and ' ` \xE2\x80\x98 \xE2\x80\x99 \xCA\xBB \xCA\xBC all stand for the list's backquote;\n\
the answer keeps the word's capitals and apostrophe signs.\n\
\n\
  --exact    answer byte for byte as the Lumvarda window does\n\
  --check    find words with a wrong \"x\" or \"h\" in each FILE (or standard\n\
             input, also for -) and print FILE:LINE:COLUMN: WRONG ==> RIGHT\n\
  --fix      with --check: correct the files in place; standard input is\n\
             written to standard output corrected, and nothing else is printed\n\
  --help     print this help and exit\n\
  --version  print the version and exit\n\
\n\
Exit status: 0 when every word was found (--check: nothing was wrong),\n\
1 when some word was not found (--check: something was wrong), 2 on trouble.\n\
See lumvarda-lookup(1) for the suffixes that a check takes off.\n";

void print(std::FILE *stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

void complain(const CommandStreams &streams, std::string_view name, std::string_view problem)
{
    print(streams.err, Program);
    print(streams.err, ": ");
    if (!name.empty()) {
        print(streams.err, name);
        print(streams.err, ": ");
    }
    print(streams.err, problem);
    print(streams.err, "\n");
}

// --- Words ---

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Prints the answer to one word; returns whether the list holds it.
bool answerWord(std::string_view word, bool exact, std::FILE *out)
{
    const std::string answer = exact ? std::string(LookUpWord(word)) : WritersAnswer(trimmed(word));
    print(out, answer.empty() ? NotFound : std::string_view(answer));
    print(out, "\n");
    return !answer.empty();
}

ssize_t readSome(int fd, char *buffer, std::size_t size)
{
    ssize_t got = 0;
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

// Reads `fd` to its end and hands each line, without its line end, to
// `line`. Lines longer than any word are cut at the limit and marked so.
// `beforeReading` is called before each read, which may wait; when it
// returns false, reading stops.
template <typename LineFunction, typename BeforeReading>
bool forEachLine(int fd, LineFunction line, BeforeReading beforeReading)
{
    constexpr std::size_t Longest = 4096;
    std::string current;
    bool tooLong = false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        if (!beforeReading())
            return true;
        const ssize_t got = readSome(fd, buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                line(current, tooLong);
                current.clear();
                tooLong = false;
            } else if (current.size() < Longest) {
                current += buffer[i];
            } else {
                tooLong = true;
            }
        }
    }
    if (!current.empty() || tooLong)
        line(current, tooLong);
    return true;
}

int runWords(std::span<const std::string_view> words, bool exact, const CommandStreams &streams)
{
    bool allFound = true;
    if (!words.empty()) {
        for (std::string_view word : words)
            allFound = answerWord(word, exact, streams.out) && allFound;
        return allFound ? StatusFine : StatusFound;
    }
    const bool read = forEachLine(streams.in, [&](std::string_view line, bool tooLong) {
        if (tooLong) {
            print(streams.out, NotFound);
            print(streams.out, "\n");
            allFound = false;
        } else {
            allFound = answerWord(line, exact, streams.out) && allFound;
        }
    }, [&] {
        // The answers so far go out before the next read may wait, so that a
        // program that talks to this one a word at a time gets each answer.
        return std::fflush(streams.out) == 0;
    });
    if (!read) {
        complain(streams, "-", std::strerror(errno));
        return StatusTrouble;
    }
    return allFound ? StatusFine : StatusFound;
}

// --- Texts ---

// Reads `fd` to its end in pieces that end at a line end (or, for a line
// longer than the buffer, inside it) and hands each to `piece`. Reading
// stops early, and successfully, when `goOn` returns false.
template <typename PieceFunction, typename GoOn>
bool forEachPiece(int fd, PieceFunction piece, GoOn goOn)
{
    constexpr std::size_t Size = 1 << 18;
    std::vector<char> buffer(Size);
    std::size_t filled = 0;
    for (;;) {
        if (!goOn())
            return true;
        const ssize_t got = readSome(fd, buffer.data() + filled, Size - filled);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        std::size_t cut = filled;
        while (cut > 0 && buffer[cut - 1] != '\n')
            --cut;
        bool insideALine = false;
        if (cut == 0) {
            if (filled < Size)
                continue;
            cut = SafeCutPoint(std::span<const char>(buffer.data(), filled));
            insideALine = true;
        }
        piece(std::span<char>(buffer.data(), cut), insideALine);
        std::memmove(buffer.data(), buffer.data() + cut, filled - cut);
        filled -= cut;
    }
    if (filled > 0)
        piece(std::span<char>(buffer.data(), filled), false);
    return true;
}

class Reporter final : public CheckReceiver {
public:
    Reporter(const CommandStreams &streams, std::string_view name, bool quiet)
        : streams_(streams)
        , name_(name)
        , quiet_(quiet)
    {}

    void found(const Finding &f) override
    {
        any = true;
        if (quiet_)
            return;
        std::fprintf(streams_.out, "%.*s:%zu:%zu: %.*s ==> %.*s\n", int(name_.size()), name_.data(), f.line, f.column,
                     int(f.wrong.size()), f.wrong.data(), int(f.right.size()), f.right.data());
    }

    void invalidText(std::size_t line) override
    {
        if (quiet_)
            return;
        std::fprintf(streams_.err, "%.*s: %.*s:%zu: not valid UTF-8; those bytes are left as they are\n",
                     int(Program.size()), Program.data(), int(name_.size()), name_.data(), line);
    }

    bool any = false;

private:
    const CommandStreams &streams_;
    std::string_view name_;
    bool quiet_;
};

std::string errorText(int error)
{
    return std::strerror(error);
}

// A FIFO opened without blocking reads as empty until a writer opens it.
// Waits, as a blocking open would, until a writer has written or has come
// and gone (poll reports a hang-up only after a writer has been there).
bool waitForAWriter(int fd)
{
    pollfd wanted{fd, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&wanted, 1, -1);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

struct CheckOptions {
    bool fix = false;
    bool quiet = false; // standard input is being corrected onto standard output
};

// Checks (and with --fix corrects) one input; returns its status.
int checkInput(std::string_view name, const CheckOptions &options, const CommandStreams &streams)
{
    const bool standardInput = name == "-";
    const std::string shownName = standardInput ? "-" : std::string(name);
    Reporter reporter(streams, shownName, options.quiet);
    TextChecker checker(reporter);

    FileDescriptor opened;
    int fd = streams.in;
    std::string path; // the file itself, after any links, for --fix
    struct stat status {};
    if (!standardInput) {
        path = std::string(name);
        // Without blocking, so that --fix can refuse a FIFO without waiting
        // for its writer.
        opened.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        fd = opened.get();
        if (fd < 0) {
            complain(streams, name, errorText(errno));
            return StatusTrouble;
        }
        if (::fstat(fd, &status) != 0) {
            complain(streams, name, errorText(errno));
            return StatusTrouble;
        }
        if (S_ISDIR(status.st_mode)) {
            complain(streams, name, errorText(EISDIR));
            return StatusTrouble;
        }
        if (options.fix && !S_ISREG(status.st_mode)) {
            complain(streams, name, "not a regular file; --fix corrects regular files only");
            return StatusTrouble;
        }
        if (options.fix) {
            // The new copy goes beside the file itself, after any links; the
            // replace checks again that the path still names what was read.
            char *real = ::realpath(path.c_str(), nullptr);
            if (real == nullptr) {
                complain(streams, name, errorText(errno));
                return StatusTrouble;
            }
            path = real;
            std::free(real);
        }
        if (const std::string refusal = options.fix ? WhyNotReplace(fd, path, status) : std::string();
            !refusal.empty()) {
            complain(streams, name, refusal);
            return StatusTrouble;
        }
        if (S_ISFIFO(status.st_mode) && !waitForAWriter(fd)) {
            complain(streams, name, errorText(errno));
            return StatusTrouble;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }

    bool changed = false;
    const bool read = forEachPiece(fd, [&](std::span<char> piece, bool insideALine) {
        changed = checker.check(piece, insideALine) || changed;
        if (options.fix && standardInput)
            std::fwrite(piece.data(), 1, piece.size(), streams.out);
    }, [&] { return !std::ferror(streams.out); });
    if (!read) {
        complain(streams, name, errorText(errno));
        return StatusTrouble;
    }
    if (std::ferror(streams.out))
        return StatusTrouble; // reported once, at the end

    if (options.fix && !standardInput && changed) {
        // Once more from the start, into the new copy: memory stays that of
        // one piece, however large the file.
        const std::string problem = ReplaceFile(path, status, [&](int out) {
            Reporter silent(streams, shownName, true);
            TextChecker corrector(silent);
            if (::lseek(fd, 0, SEEK_SET) != 0)
                return false;
            bool written = true;
            const bool again = forEachPiece(fd, [&](std::span<char> piece, bool insideALine) {
                corrector.check(piece, insideALine);
                written = written && WriteAll(out, std::string_view(piece.data(), piece.size()));
            }, [&] { return written; });
            return again && written;
        });
        if (!problem.empty()) {
            complain(streams, name, problem);
            return StatusTrouble;
        }
    }
    return reporter.any ? StatusFound : StatusFine;
}

int runCheck(std::span<const std::string_view> files, bool fix, const CommandStreams &streams)
{
    static constexpr std::string_view StandardInput[] = {"-"};
    if (files.empty())
        files = StandardInput;
    CheckOptions options;
    options.fix = fix;
    options.quiet = fix && std::ranges::find(files, "-") != files.end();
    int status = StatusFine;
    for (std::string_view file : files) {
        status = std::max(status, checkInput(file, options, streams));
        if (std::ferror(streams.out))
            break;
    }
    return status;
}

int usageError(const CommandStreams &streams, std::string_view problem)
{
    complain(streams, {}, problem);
    print(streams.err, "Try 'lumvarda-lookup --help' for more information.\n");
    return StatusTrouble;
}

} // namespace

int RunLookupCommand(std::span<const std::string_view> arguments, const CommandStreams &streams)
{
    bool exact = false;
    bool check = false;
    bool fix = false;
    std::vector<std::string_view> operands;
    bool optionsEnd = false;
    for (std::string_view argument : arguments) {
        if (optionsEnd || argument == "-" || !argument.starts_with('-')) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help") {
            print(streams.out, Usage);
            return std::fflush(streams.out) == 0 ? StatusFine : StatusTrouble;
        } else if (argument == "--version") {
            print(streams.out, "lumvarda-lookup " LUMVARDA_VERSION "\n");
            return std::fflush(streams.out) == 0 ? StatusFine : StatusTrouble;
        } else if (argument == "--exact") {
            exact = true;
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--fix") {
            fix = true;
        } else {
            return usageError(streams, "unknown option '" + std::string(argument) + "'");
        }
    }
    if (fix && !check)
        return usageError(streams, "--fix goes with --check");
    if (exact && check)
        return usageError(streams, "--exact answers words; it does not go with --check");

    int status = check ? runCheck(operands, fix, streams) : runWords(operands, exact, streams);
    if (std::fflush(streams.out) != 0 || std::ferror(streams.out)) {
        complain(streams, {}, "cannot write the output: " + errorText(errno));
        status = StatusTrouble;
    }
    return status;
}
