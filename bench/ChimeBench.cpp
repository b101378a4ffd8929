// What a chime file costs a query: for each kind of file, the time of the
// player's open and play (to the sound starting, or to the refusal that the
// report shows) and the growth of peak resident memory it causes by 0.3 s
// into its playing. Each kind
// runs in a process of its own, so that one's peak does not hide another's.
//
// First, the first chime of a program, which loads the sound library and
// opens the sound output: its time, memory, and the shared libraries that it
// adds to the process (counted in /proc/self/maps; CHIME_BENCH_LIST_LIBRARIES
// names them).
//
// Usage: chime_bench            (runs every kind; SDL's silent driver unless
//                                SDL_AUDIODRIVER says otherwise)
#include "TMediaPlayer.h"
#include "WaveFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

struct Kind {
    const char *name;
    const char *label;
};

constexpr Kind Kinds[] = {
    {"first", "the first chime of the program: sound libraries loaded, sound output opened"},
    {"chime", "the chime itself (0.42 s, 37 KB)"},
    {"slow", "8 MB of 8-bit mono at 1 kHz (2.3 hours)"},
    {"big", "200 MB of 16-bit mono at 44.1 kHz (40 minutes)"},
    {"long", "2 GB of 16-bit mono at 8 kHz (35 hours, sparse)"},
    {"truncated", "the chime cut in half (what is there plays)"},
    {"midi", "a 37-byte MIDI file holding one note for hours"},
    {"module", "a 10 KB tracker module whose last row jumps back to its start"},
    {"aiff", "16 KB of AIFF"},
    {"voc", "8 KB of Creative Voice"},
    {"chunks", "a wave with 100,000 empty chunks before its sound data"},
    {"fifo", "a pipe named notify.wav"},
    {"dangling", "a link to nothing"},
};

void writeKind(const QString &name, const QString &path)
{
    if (name == QLatin1String("fifo")) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
            qFatal("cannot make a pipe at %s", qPrintable(path));
        return;
    }
    if (name == QLatin1String("dangling")) {
        if (!QFile::link(path + QStringLiteral(".gone"), path))
            qFatal("cannot link %s", qPrintable(path));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QFile chime(QStringLiteral(LUMVARDA_CHIME_FILE));
    if (!chime.open(QIODevice::ReadOnly))
        qFatal("cannot read the chime");
    const QByteArray wave = chime.readAll();
    if (name == QLatin1String("chime")) {
        file.write(wave);
    } else if (name == QLatin1String("slow")) {
        file.write(WaveHeader(1000, 8, 1, 8u << 20) + QByteArray(8 << 20, '\x70'));
    } else if (name == QLatin1String("big")) {
        file.write(WaveHeader(44100, 16, 1, 200u << 20) + QByteArray(200 << 20, '\x10'));
    } else if (name == QLatin1String("long")) {
        file.write(WaveHeader(8000, 16, 1, 2000000000u));
        file.resize(44 + 2000000000LL);
    } else if (name == QLatin1String("truncated")) {
        file.write(wave.left(wave.size() / 2));
    } else if (name == QLatin1String("midi")) {
        file.write(midiSound());
    } else if (name == QLatin1String("module")) {
        file.write(loopingModule());
    } else if (name == QLatin1String("aiff")) {
        file.write(aiffSound());
    } else if (name == QLatin1String("voc")) {
        file.write(vocSound());
    } else if (name == QLatin1String("chunks")) {
        file.write(wave.left(36));
        file.write(QByteArray(100000 * 8, '\0').replace(QByteArray(8, '\0'), QByteArray("JUNK\0\0\0\0", 8)));
        file.write(wave.mid(36));
    }
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The shared libraries mapped into this process.
std::set<std::string> loadedLibraries()
{
    std::set<std::string> libraries;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    return libraries;
}

int measureFirst()
{
    QTemporaryDir directory;
    writeKind(QStringLiteral("chime"), directory.filePath(QStringLiteral("notify.wav")));
    TMediaPlayer player;
    player.setSearchDirectories({directory.path()});
    player.setFileName(QStringLiteral("notify.wav"));
    const std::set<std::string> before = loadedLibraries();
    const long peakBefore = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    player.Open();
    player.Play();
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    const std::set<std::string> after = loadedLibraries();
    int added = 0;
    for (const std::string &library : after)
        added += before.count(library) == 0 ? 1 : 0;
    QThread::msleep(300);
    std::printf("%8.2f ms %7ld KiB  %d libraries loaded (%zu mapped before)\n", milliseconds,
                peakKilobytes() - peakBefore, added, before.size());
    if (qEnvironmentVariableIsSet("CHIME_BENCH_LIST_LIBRARIES")) {
        for (const std::string &library : after)
            if (before.count(library) == 0)
                std::printf("    %s\n", library.c_str());
    }
    return 0;
}

int measureOne(const QString &name)
{
    if (name == QLatin1String("first"))
        return measureFirst();
    QTemporaryDir directory;
    writeKind(name, directory.filePath(QStringLiteral("notify.wav")));
    TMediaPlayer player;
    player.setSearchDirectories({directory.path()});
    player.setFileName(QStringLiteral("notify.wav"));
    // Sound output first, so that only the file's own cost is measured.
    QTemporaryDir warmDirectory;
    writeKind(QStringLiteral("chime"), warmDirectory.filePath(QStringLiteral("notify.wav")));
    player.setSearchDirectories({warmDirectory.path()});
    player.Open();
    player.Close();
    player.setSearchDirectories({directory.path()});

    const long peakBefore = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    QString outcome = QStringLiteral("plays");
    try {
        player.Open();
        player.Play();
    } catch (const EMCIDeviceError &error) {
        outcome = QStringLiteral("refused: ") + QString::fromUtf8(error.what()).section(QStringLiteral(": "), 1);
    }
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    QThread::msleep(300); // the sound plays meanwhile, decoded as it goes
    std::printf("%8.2f ms %7ld KiB  %s\n", milliseconds, peakKilobytes() - peakBefore, qPrintable(outcome));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    if (argc == 2)
        return measureOne(QString::fromLocal8Bit(argv[1]));

    std::printf("open and play of one query's chime, and the growth of peak resident memory:\n");
    for (const Kind &kind : Kinds) {
        std::printf("%s\n", kind.label);
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kind.name)});
        child.waitForFinished(-1);
    }
    return 0;
}
