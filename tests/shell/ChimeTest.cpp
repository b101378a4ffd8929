// The chime of a query, against the real SDL2_mixer. Run with SDL's disk
// driver, which writes what is played to the file SDL_DISKAUDIOFILE.
#include "MessageBoxAnswerer.h"
#include "ResidentMemory.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "TMediaPlayer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WaveFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The program's chime; run_unprivileged.sh names a copy that its user can read.
QString goodChimeFile()
{
    return qEnvironmentVariable("LUMVARDA_CHIME_FILE", QStringLiteral(LUMVARDA_CHIME_FILE));
}

// A PCM wave of `seconds` of 16-bit mono at 8 kHz: a loud square tone for its
// first `toneSeconds`, silence after. The silence is left as a hole in the
// file, so that even hours of it cost nothing to write.
bool writeToneThenSilence(const QString &path, double toneSeconds, double seconds)
{
    constexpr int Rate = 8000;
    const auto dataBytes = quint32(seconds * Rate * 2);
    QByteArray tone;
    for (int i = 0; i < int(toneSeconds * Rate); ++i) {
        const qint16 sample = (i / 8) % 2 == 0 ? 12000 : -12000;
        tone.append(reinterpret_cast<const char *>(&sample), 2);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(WaveHeader(Rate, 16, 1, dataBytes) + tone) > 0
        && file.resize(44 + qint64(dataBytes));
}

// Bytes written as a literal, zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// How many descriptors of this process refer to a file named notify.wav.
int openChimeDescriptors()
{
    int count = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += fd.symLinkTarget().endsWith(QLatin1String("/notify.wav")) ? 1 : 0;
    return count;
}

} // namespace

class ChimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void queryPlaysTheChime();
    void chimePlaysOnAfterTheAnswer();
    void newQueryStartsTheChimeAfresh();
    void refusedChimeFile_data();
    void refusedChimeFile();
    void waveThatPlays_data();
    void waveThatPlays();
    void pipeRenamedOverTheFileNeverHangs();
    void manyQueriesLeakNothing();
    void programEndStopsTheChime();
    void noSoundOutput();
    void queriesReadOnlyTheChimeFromTheWorkingDirectory();

private:
    QString chimePath() const { return m_chimeDirectory->filePath(QStringLiteral("notify.wav")); }
    void putGoodChime() const;
    void query(const QString &word);
    static qint64 outputSize();
    static bool outputHasSound(qint64 from);

    std::unique_ptr<QTemporaryDir> m_chimeDirectory;
    std::unique_ptr<StartedForms> m_forms;
};

void ChimeTest::init()
{
    m_chimeDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(m_chimeDirectory->isValid());
    m_forms = std::make_unique<StartedForms>(m_chimeDirectory->path());
    QVERIFY(m_forms->active());
}

void ChimeTest::cleanup()
{
    m_forms.reset();
    if (m_chimeDirectory) {
        // Give back what a test took away, so that the folder can be removed.
        QFile::setPermissions(m_chimeDirectory->filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    m_chimeDirectory.reset();
}

void ChimeTest::putGoodChime() const
{
    QFile::remove(chimePath());
    QVERIFY(QFile::copy(goodChimeFile(), chimePath()));
}

void ChimeTest::query(const QString &word)
{
    QVERIFY(m_forms->widget<QLineEdit>("Edit1"));
    QVERIFY(m_forms->widget<QToolButton>("SpeedButton2"));
    m_forms->typeAndClickOk(word);
}

qint64 ChimeTest::outputSize() { return QFileInfo(qEnvironmentVariable("SDL_DISKAUDIOFILE")).size(); }

// Whether the disk driver's output holds a sample other than silence after byte `from`.
bool ChimeTest::outputHasSound(qint64 from)
{
    QFile output(qEnvironmentVariable("SDL_DISKAUDIOFILE"));
    if (!output.open(QIODevice::ReadOnly) || !output.seek(from))
        return false;
    const QByteArray samples = output.readAll();
    return samples.count('\0') != samples.size();
}

#define REQUIRE_DISK_DRIVER()                                                                                          \
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QLatin1String("disk"))                                             \
    QSKIP("needs SDL's disk audio driver")

void ChimeTest::queryPlaysTheChime()
{
    REQUIRE_DISK_DRIVER();
    putGoodChime();
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
    QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(0), 5000);
}

void ChimeTest::chimePlaysOnAfterTheAnswer()
{
    // Ten minutes of sound: whatever the driver's pace, it is still playing
    // when the answer is there, since the query does not wait for it.
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QCOMPARE(Mix_PlayingMusic(), 1);
}

void ChimeTest::newQueryStartsTheChimeAfresh()
{
    REQUIRE_DISK_DRIVER();
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    // The tone has been heard and the long silence after it has begun.
    QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(0), 5000);
    const auto silentFromNowOn = [] {
        const qint64 from = outputSize();
        QTest::qWait(100);
        return !outputHasSound(from);
    };
    QTRY_VERIFY_WITH_TIMEOUT(silentFromNowOn(), 5000);
    QCOMPARE(Mix_PlayingMusic(), 1);

    const qint64 secondQueryAt = outputSize();
    query(QStringLiteral("hol"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
    // Only the start of the file has the tone: the old chime was cut off and
    // the new one plays from its beginning.
    QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(secondQueryAt), 5000);
    QCOMPARE(Mix_PlayingMusic(), 1);
}

void ChimeTest::refusedChimeFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing") << "missing" << "there is no such file";
    QTest::newRow("empty") << "empty" << "it is empty";
    QTest::newRow("random bytes") << "random" << "not wave audio";
    QTest::newRow("truncated wave") << "truncated" << "cut off";
    QTest::newRow("wave without sound data") << "no data" << "no sound data";
    QTest::newRow("wave with empty sound data") << "empty data" << "no sound data";
    QTest::newRow("wave of 100,000 empty chunks") << "many chunks" << "more than 1024 chunks";
    QTest::newRow("wave with a huge metadata chunk") << "huge list" << "too large";
    QTest::newRow("wave with a damaged sampler chunk") << "bad sampler" << "damaged";
    QTest::newRow("wave with unterminated text in its metadata") << "bad list" << "damaged";
    QTest::newRow("wave in a format no decoder has") << "bad format" << "cannot be played";
    QTest::newRow("RIFF that is not wave") << "riff midi" << "not wave audio";
    QTest::newRow("AIFF") << "aiff" << "not wave audio";
    QTest::newRow("VOC") << "voc" << "not wave audio";
    QTest::newRow("MIDI") << "midi" << "not wave audio";
    QTest::newRow("tracker module that loops") << "module" << "not wave audio";
    QTest::newRow("Ogg signature") << "ogg" << "not wave audio";
    QTest::newRow("FLAC signature") << "flac" << "not wave audio";
    QTest::newRow("a folder named notify.wav") << "folder" << "folder";
    QTest::newRow("a pipe named notify.wav") << "fifo" << "not a regular file";
    QTest::newRow("a device named notify.wav") << "device" << "not a regular file";
    QTest::newRow("dangling link") << "dangling" << "leads nowhere";
    QTest::newRow("link loop") << "loop" << "circle";
    QTest::newRow("unreadable") << "unreadable" << "permission";
    QTest::newRow("folder that cannot be entered") << "locked folder" << "cannot be entered";
}

// Each is answered by the report, and the window stays as it was: also when
// a good copy lies in a later folder of the search.
void ChimeTest::refusedChimeFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);

    QFile good(goodChimeFile());
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray wave = good.readAll();
    const QDir directory(m_chimeDirectory->path());
    QString chime = chimePath();

    QTemporaryDir later;
    QVERIFY(later.isValid());
    if (kind != QLatin1String("missing"))
        QVERIFY(QFile::copy(goodChimeFile(), later.filePath(QStringLiteral("notify.wav"))));

    auto write = [&chime](const QByteArray &bytes) {
        QFile file(chime);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QByteArray badFormat = wave;
    badFormat[20] = char(0x55); // MPEG layer 3 inside a wave
    QByteArray noise(4096, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);

    if (kind == QLatin1String("empty")) QVERIFY(write({}));
    else if (kind == QLatin1String("random")) QVERIFY(write(noise));
    else if (kind == QLatin1String("truncated")) QVERIFY(write(wave.left(wave.size() / 2)));
    else if (kind == QLatin1String("no data")) QVERIFY(write(wave.left(36).replace(4, 4, QByteArray("\x1c\0\0\0", 4))));
    else if (kind == QLatin1String("empty data")) QVERIFY(write(wave.left(44).replace(40, 4, QByteArray(4, '\0'))));
    else if (kind == QLatin1String("many chunks"))
        QVERIFY(write(wave + QByteArray(800000, '\0').replace(QByteArray(8, '\0'), QByteArray("JUNK\0\0\0\0", 8))));
    else if (kind == QLatin1String("huge list"))
        QVERIFY(write(wave.left(36) + bytes("LIST\0\0\x10\0INFO") + QByteArray(0x100000 - 4, 'x') + wave.mid(36)));
    else if (kind == QLatin1String("bad sampler"))
        QVERIFY(write(wave + bytes("smpl\x24\0\0\0") + QByteArray(28, '\0') + bytes("\xff\xff\xff\xff\0\0\0\0")));
    else if (kind == QLatin1String("bad list"))
        QVERIFY(write(wave.left(36) + bytes("LIST\x0e\0\0\0INFOINAM\x02\0\0\0ab") + wave.mid(36)));
    else if (kind == QLatin1String("bad format")) QVERIFY(write(badFormat));
    else if (kind == QLatin1String("riff midi")) QVERIFY(write(bytes("RIFF\x1e\0\0\0RMIDdata\x12\0\0\0") + midiSound().left(18)));
    else if (kind == QLatin1String("aiff")) QVERIFY(write(aiffSound()));
    else if (kind == QLatin1String("voc")) QVERIFY(write(vocSound()));
    else if (kind == QLatin1String("midi")) QVERIFY(write(midiSound()));
    else if (kind == QLatin1String("module")) QVERIFY(write(loopingModule()));
    else if (kind == QLatin1String("ogg")) QVERIFY(write(QByteArray("OggS\0\x02", 6) + QByteArray(52, '\0')));
    else if (kind == QLatin1String("flac")) QVERIFY(write(QByteArray("fLaC\x80\0\0\x22", 8) + QByteArray(34, '\0')));
    else if (kind == QLatin1String("folder")) QVERIFY(directory.mkdir(QStringLiteral("notify.wav")));
    else if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(chime).constData(), 0644), 0);
    else if (kind == QLatin1String("device")) QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chime));
    else if (kind == QLatin1String("dangling")) QVERIFY(QFile::link(directory.filePath(QStringLiteral("gone.wav")), chime));
    else if (kind == QLatin1String("loop")) {
        QVERIFY(QFile::link(directory.filePath(QStringLiteral("other.wav")), chime));
        QVERIFY(QFile::link(chime, directory.filePath(QStringLiteral("other.wav"))));
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(write(wave));
        QVERIFY(QFile::setPermissions(chime, QFileDevice::WriteOwner));
        if (QFileInfo(chime).isReadable())
            QSKIP("every file is readable to this user (root); the suite runs this case as an unprivileged user too");
    } else if (kind == QLatin1String("locked folder")) {
        QVERIFY(directory.mkdir(QStringLiteral("locked")));
        chime = directory.filePath(QStringLiteral("locked/notify.wav"));
        QVERIFY(write(wave));
        QVERIFY(QFile::setPermissions(directory.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner));
        if (QFileInfo(chime).isReadable())
            QSKIP("every folder can be entered by this user (root); the suite runs this case as an unprivileged user too");
    }
    auto *player = m_forms->widget<TMediaPlayer>("MediaPlayer1");
    QVERIFY(player);
    const QString searched = QFileInfo(chime).absolutePath();
    player->setSearchDirectories({searched, later.path()});

    auto *result = m_forms->widget<TLabel>("Label4");
    auto *edit = m_forms->widget<QLineEdit>("Edit1");
    auto *ok = m_forms->widget<QToolButton>("SpeedButton2");
    QVERIFY(result);
    QVERIFY(edit);
    QVERIFY(ok);

    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("havas"));
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(answerer.text.contains(QLatin1String("notify.wav")), qPrintable(answerer.text));
    QVERIFY2(answerer.text.contains(cause), qPrintable(answerer.text));
    QVERIFY2(answerer.text.endsWith(u'.'), qPrintable(answerer.text));
    QCOMPARE(answerer.title, QApplication::applicationName());
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QCOMPARE(answerer.buttonCount, 1);

    // The window is as it was, and no chime is left open.
    QCOMPARE(edit->text(), QStringLiteral("havas"));
    QVERIFY(ok->isVisible());
    QVERIFY(!m_forms->widget<TLabel>("Label3")->isVisible());
    QVERIFY(result->text().isEmpty());
    QVERIFY(!player->DeviceOpen());
    QCOMPARE(player->FileName(), QStringLiteral("notify.wav"));

    // Each click brings the report again, until the file is good.
    answerer.arm();
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(answerer.answered());
    QCOMPARE(edit->text(), QStringLiteral("havas"));

    player->setSearchDirectories({m_chimeDirectory->path()});
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(chimePath()).removeRecursively());
    putGoodChime();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("havas"));
    QVERIFY(edit->text().isEmpty());
    QVERIFY(player->DeviceOpen());
}

void ChimeTest::waveThatPlays_data()
{
    QTest::addColumn<QString>("kind");
    // Hours of 8-bit mono at 1 kHz: converting it all to the output format
    // up front would take gigabytes.
    QTest::newRow("slowly sampled, 8 MB") << "slow";
    QTest::newRow("very long: 34 hours, 2 GB") << "long";
    QTest::newRow("one sample") << "one sample";
}

// Each opens and plays (or plays nothing) without a report, and costs no more
// than a short chime while it plays.
void ChimeTest::waveThatPlays()
{
    QFETCH(QString, kind);
    QFile file(chimePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == QLatin1String("slow")) {
        constexpr quint32 Bytes = 8 * 1024 * 1024;
        QVERIFY(file.write(WaveHeader(1000, 8, 1, Bytes) + QByteArray(Bytes, '\x70')) > 0);
    } else if (kind == QLatin1String("long")) {
        constexpr quint32 Bytes = 2000u * 1000 * 1000;
        QVERIFY(file.write(WaveHeader(8000, 16, 1, Bytes)) > 0);
        QVERIFY(file.resize(44 + qint64(Bytes)));
    } else {
        QVERIFY(file.write(WaveHeader(8000, 16, 1, 2) + QByteArray(2, '\0')) > 0);
    }
    file.close();

    const long residentBefore = ResidentKilobytes();
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
    const long growth = ResidentKilobytes() - residentBefore;
    QVERIFY2(growth < 32 * 1024, qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(growth)));
}

void ChimeTest::pipeRenamedOverTheFileNeverHangs()
{
    // Between a check of the name and an open of the name, a pipe can take
    // the file's place; an open that blocked on it would hang the window.
    putGoodChime();
    const QByteArray chime = QFile::encodeName(chimePath());
    const QByteArray spareFile = QFile::encodeName(m_chimeDirectory->filePath(QStringLiteral("spare.wav")));
    const QByteArray sparePipe = QFile::encodeName(m_chimeDirectory->filePath(QStringLiteral("spare.fifo")));
    const QByteArray master = QFile::encodeName(m_chimeDirectory->filePath(QStringLiteral("master.wav")));
    QVERIFY(QFile::copy(goodChimeFile(), QString::fromLocal8Bit(master)));

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            // Failures only mean that this round of the race is lost.
            (void)::mkfifo(sparePipe.constData(), 0644);
            (void)::rename(sparePipe.constData(), chime.constData());
            (void)!::link(master.constData(), spareFile.constData());
            (void)::rename(spareFile.constData(), chime.constData());
        }
    });
    auto *edit = m_forms->widget<QLineEdit>("Edit1");
    auto *ok = m_forms->widget<QToolButton>("SpeedButton2");
    int answers = 0;
    int reports = 0;
    MessageBoxAnswerer answerer;
    for (int i = 0; i < 200; ++i) {
        if (edit->text().isEmpty())
            QTest::keyClicks(edit, QStringLiteral("xush"));
        answerer.arm();
        QTest::mouseClick(ok, Qt::LeftButton);
        if (answerer.answered())
            ++reports;
        else if (edit->text().isEmpty())
            ++answers;
    }
    stop = true;
    swapper.join();
    qInfo("%d answers, %d reports", answers, reports);
    QCOMPARE(answers + reports, 200);
}

void ChimeTest::manyQueriesLeakNothing()
{
    putGoodChime();
    auto *result = m_forms->widget<TLabel>("Label4");
    QVERIFY(result);
    for (int i = 0; i < 300; ++i) {
        const bool hit = i % 2 == 0;
        query(hit ? QStringLiteral("xush") : QStringLiteral("salom"));
        QCOMPARE(result->text(), hit ? QStringLiteral("xush") : QStringLiteral("So`rov topilmadi!"));
    }
    QCOMPARE(openChimeDescriptors(), 1); // the one the chime plays from
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
}

void ChimeTest::programEndStopsTheChime()
{
    QVERIFY(writeToneThenSilence(chimePath(), 0.2, 600));
    query(QStringLiteral("xavas"));
    QCOMPARE(Mix_PlayingMusic(), 1);
    cleanup();
    QCOMPARE(Mix_PlayingMusic(), 0);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    QCOMPARE(Mix_QuerySpec(&frequency, &format, &channels), 0); // the sound output is closed
}

void ChimeTest::noSoundOutput()
{
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QLatin1String("no-such-driver"))
        QSKIP("run with SDL_AUDIODRIVER=no-such-driver");
    putGoodChime();
    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("havas"));
    QTRY_VERIFY(answerer.answered());
    // The file is fine: the text names the missing device and SDL's own words.
    QVERIFY2(answerer.text.startsWith(QLatin1String("No sound output is available (")), qPrintable(answerer.text));
    QVERIFY2(answerer.text.contains(QLatin1String("no-such-driver")), qPrintable(answerer.text));
    QVERIFY2(answerer.text.endsWith(u')'), qPrintable(answerer.text));
    QCOMPARE(m_forms->widget<QLineEdit>("Edit1")->text(), QStringLiteral("havas"));
    QVERIFY(m_forms->widget<TLabel>("Label4")->text().isEmpty());
}

// Run by trace_chime.sh under strace, in a folder of its own: queries with a
// good chime and with MIDI content there, which SDL_mixer's MIDI decoder
// would take with a configuration file from the same folder.
void ChimeTest::queriesReadOnlyTheChimeFromTheWorkingDirectory()
{
    if (qEnvironmentVariableIsEmpty("LUMVARDA_TRACED_WORKING_DIRECTORY"))
        QSKIP("run by trace_chime.sh");
    auto *player = m_forms->widget<TMediaPlayer>("MediaPlayer1");
    QVERIFY(player);
    player->setSearchDirectories({QStringLiteral(".")});
    QVERIFY(QFile::copy(goodChimeFile(), QStringLiteral("notify.wav")));
    // Marks in the trace: what the test framework looks at is not the program's.
    QVERIFY(!QFileInfo::exists(QStringLiteral("queries-begin")));
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));

    QFile midi(QStringLiteral("notify.wav"));
    QVERIFY(midi.open(QIODevice::WriteOnly | QIODevice::Truncate));
    midi.write(midiSound());
    midi.close();
    // Refused or played: what matters here is what was read.
    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("hol"));
    QTRY_VERIFY(answerer.answered() || m_forms->widget<QLineEdit>("Edit1")->text().isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("queries-end")));
}

QTEST_MAIN(ChimeTest)
#include "ChimeTest.moc"
