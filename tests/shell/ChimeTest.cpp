// The chime of a query, against the real SDL2_mixer. Run with SDL's disk
// driver, which writes what is played to the file SDL_DISKAUDIOFILE.
#include "MessageBoxAnswerer.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "TMediaPlayer.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <SDL_mixer.h>

#include <memory>

class ChimeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queryPlaysTheChime();
    void newQueryCutsTheOldChimeOff();
    void badChimeFile_data();
    void badChimeFile();
    void chimeThatDoesNotPlayIsNoError();
    void manyQueriesKeepOneChime();
    void programEndStopsTheChime();
    void noSoundOutput();

private:
    QString chimePath() const { return m_chimeDirectory->filePath(QStringLiteral("notify.wav")); }
    void putGoodChime();
    void query(const QString &word);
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
    m_chimeDirectory.reset();
}

void ChimeTest::putGoodChime()
{
    QFile::remove(chimePath());
    QVERIFY(QFile::copy(QStringLiteral(LUMVARDA_CHIME_FILE), chimePath()));
}

void ChimeTest::query(const QString &word)
{
    QVERIFY(m_forms->widget<QLineEdit>("Edit1"));
    QVERIFY(m_forms->widget<QToolButton>("SpeedButton2"));
    m_forms->typeAndClickOk(word);
}

// Whether the disk driver's output holds a sample other than silence after byte `from`.
bool ChimeTest::outputHasSound(qint64 from)
{
    QFile output(qEnvironmentVariable("SDL_DISKAUDIOFILE"));
    if (!output.open(QIODevice::ReadOnly) || !output.seek(from))
        return false;
    const QByteArray samples = output.readAll();
    return samples.count('\0') != samples.size();
}

void ChimeTest::queryPlaysTheChime()
{
    if (qEnvironmentVariable("SDL_AUDIODRIVER") != QLatin1String("disk"))
        QSKIP("needs SDL's disk audio driver");
    putGoodChime();
    query(QStringLiteral("xavas"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("havas"));
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
    QCOMPARE(Mix_Playing(-1), 1);
    QTRY_VERIFY_WITH_TIMEOUT(outputHasSound(0), 5000);
}

void ChimeTest::newQueryCutsTheOldChimeOff()
{
    putGoodChime();
    query(QStringLiteral("xavas"));
    QCOMPARE(Mix_Playing(-1), 1);
    query(QStringLiteral("hol"));
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
    QCOMPARE(Mix_Playing(-1), 1);
}

void ChimeTest::badChimeFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("a folder named notify.wav") << "folder";
    QTest::newRow("random bytes") << "random";
    QTest::newRow("truncated wave") << "truncated";
    QTest::newRow("unreadable") << "unreadable";
}

void ChimeTest::badChimeFile()
{
    QFETCH(QString, kind);

    QFile good(QStringLiteral(LUMVARDA_CHIME_FILE));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray wave = good.readAll();
    QFile bad(chimePath());
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_chimeDirectory->path()).mkdir(QStringLiteral("notify.wav")));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(bad.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("random")) {
            QByteArray noise(4096, '\0');
            QRandomGenerator generator(7);
            generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            bad.write(noise);
        } else if (kind == QLatin1String("truncated")) {
            bad.write(wave.left(wave.size() / 2));
        } else if (kind == QLatin1String("unreadable")) {
            bad.write(wave);
        }
        bad.close();
        if (kind == QLatin1String("unreadable")) {
            QVERIFY(bad.setPermissions(QFileDevice::WriteOwner));
            if (QFileInfo(chimePath()).isReadable())
                QSKIP("every file is readable to this user (root)");
        }
    }

    // The first query fails: the window must stay as it was, with no answer yet.
    auto *result = m_forms->widget<TLabel>("Label4");
    auto *edit = m_forms->widget<QLineEdit>("Edit1");
    auto *ok = m_forms->widget<QToolButton>("SpeedButton2");
    auto *player = m_forms->widget<TMediaPlayer>("MediaPlayer1");
    QVERIFY(result);
    QVERIFY(edit);
    QVERIFY(ok);
    QVERIFY(player);

    MessageBoxAnswerer answerer;
    answerer.arm();
    query(QStringLiteral("havas"));
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(answerer.text.contains(QLatin1String("notify.wav")), qPrintable(answerer.text));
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

    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(chimePath()).removeRecursively());
    putGoodChime();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(result->text(), QStringLiteral("havas"));
    QVERIFY(edit->text().isEmpty());
    QVERIFY(player->DeviceOpen());
}

void ChimeTest::chimeThatDoesNotPlayIsNoError()
{
    putGoodChime();
    query(QStringLiteral("xavas")); // opens the sound output
    const int channels = Mix_AllocateChannels(0); // no channel to play on: the next play fails
    query(QStringLiteral("hol"));
    Mix_AllocateChannels(channels);

    auto *player = m_forms->widget<TMediaPlayer>("MediaPlayer1");
    QCOMPARE(m_forms->widget<TLabel>("Label4")->text(), QStringLiteral("xol"));
    QVERIFY(player->DeviceOpen());
    QVERIFY2(!player->LastError().isEmpty(), "the failed play is kept");
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(Mix_Playing(-1), 0);
}

void ChimeTest::manyQueriesKeepOneChime()
{
    putGoodChime();
    auto *result = m_forms->widget<TLabel>("Label4");
    QVERIFY(result);
    for (int i = 0; i < 300; ++i) {
        const bool hit = i % 2 == 0;
        query(hit ? QStringLiteral("xush") : QStringLiteral("salom"));
        QCOMPARE(result->text(), hit ? QStringLiteral("xush") : QStringLiteral("So`rov topilmadi!"));
        QVERIFY(Mix_Playing(-1) <= 1);
    }
    QVERIFY(m_forms->widget<TMediaPlayer>("MediaPlayer1")->DeviceOpen());
}

void ChimeTest::programEndStopsTheChime()
{
    putGoodChime();
    query(QStringLiteral("xavas"));
    QCOMPARE(Mix_Playing(-1), 1);
    cleanup();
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
    QVERIFY2(answerer.text.contains(QLatin1String("notify.wav")), qPrintable(answerer.text));
    QVERIFY2(answerer.text.contains(QLatin1String("sound output")), qPrintable(answerer.text));
    QCOMPARE(m_forms->widget<QLineEdit>("Edit1")->text(), QStringLiteral("havas"));
    QVERIFY(m_forms->widget<TLabel>("Label4")->text().isEmpty());
}

QTEST_MAIN(ChimeTest)
#include "ChimeTest.moc"
