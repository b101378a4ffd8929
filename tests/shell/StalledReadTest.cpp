// The chime read from a file system whose reads stall, as a network share's
// do when it goes away: the window answers every query all the same.
#include "MessageBoxAnswerer.h"
#include "SoundReaders.h"
#include "StallFs.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "TMediaPlayer.h"
#include "WaveFiles.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <sys/resource.h>

#include <filesystem>
#include <limits>
#include <string>

namespace {

// As many as there can be where none is left to list them with.
long openDescriptors()
{
    std::error_code error;
    const std::filesystem::directory_iterator listing("/proc/self/fd", error);
    if (error)
        return std::numeric_limits<long>::max();
    return long(std::distance(std::filesystem::begin(listing), std::filesystem::end(listing)));
}

// A lower limit of open descriptors while it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t most)
    {
        getrlimit(RLIMIT_NOFILE, &m_before);
        const rlimit lower{most, m_before.rlim_max};
        m_set = setrlimit(RLIMIT_NOFILE, &lower) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_before); }
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

} // namespace

class StalledReadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void queryAnswersWhileTheChimeReadIsHeld();
    void queriesOnAHungShareStayWithinTheBound();
};

void StalledReadTest::queryAnswersWhileTheChimeReadIsHeld()
{
    if (!StallFs::Available())
        QSKIP("/dev/fuse cannot be opened here, so no FUSE file system can be mounted");
    // A held read goes on by itself after 15 s, so that a program that waits
    // for it answers late and fails here rather than hanging.
    StallFs share("notify.wav", LongToneWave().toStdString(), std::chrono::seconds(15));
    QVERIFY2(share.mounted(), share.error().c_str());
    {
        const StartedForms forms(QString::fromStdString(share.directory()));
        QVERIFY(forms.active());
        auto *answer = forms.widget<TLabel>("Label4");
        auto *player = forms.widget<TMediaPlayer>("MediaPlayer1");
        QVERIFY(answer && player);

        forms.typeAndClickOk(QStringLiteral("xavas"));
        QCOMPARE(answer->text(), QStringLiteral("havas"));
        QVERIFY(player->Playing());

        // The chime, as it plays on, reads its file and that read is held.
        share.holdReads();
        QTRY_VERIFY_WITH_TIMEOUT(share.heldReads() > 0, 10000);

        QElapsedTimer took;
        took.start();
        forms.typeAndClickOk(QStringLiteral("hol"));
        const qint64 milliseconds = took.elapsed();
        qInfo("The query while the chime's read was held took %lld ms.", milliseconds);
        QCOMPARE(answer->text(), QStringLiteral("xol"));
        QVERIFY2(!share.holdTimedOut() && share.heldReads() > 0, "the answer came only once the held read had gone on");

        share.release();
        QTRY_COMPARE_WITH_TIMEOUT(share.heldReads(), 0, 10000);
        forms.typeAndClickOk(QStringLiteral("xavas"));
        QCOMPARE(answer->text(), QStringLiteral("havas"));
        QVERIFY(player->Playing());
    }
    // The windows are gone and nothing of theirs waits on the file any more.
    QCOMPARE(share.heldReads(), 0);
}

// A share that stopped answering for the sound data of every open: each
// query lets a reader go that waits in its read. With few descriptors to
// spare, 1,100 queries all get their answer or their report, no more than
// the bound of readers stays out, and once the share answers again the
// chime plays again. Closing the windows then does not wait for a read.
void StalledReadTest::queriesOnAHungShareStayWithinTheBound()
{
    if (!StallFs::Available())
        QSKIP("/dev/fuse cannot be opened here, so no FUSE file system can be mounted");
    StallFs share("notify.wav", LongToneWave().toStdString(), std::chrono::seconds(50));
    QVERIFY2(share.mounted(), share.error().c_str());
    constexpr int Queries = 1100;
    constexpr std::int64_t HeaderBytes = 44;
    auto forms = std::make_unique<StartedForms>(QString::fromStdString(share.directory()));
    QVERIFY(forms->active());
    auto *answer = forms->widget<TLabel>("Label4");
    auto *entry = forms->widget<QLineEdit>("Edit1");
    auto *player = forms->widget<TMediaPlayer>("MediaPlayer1");
    QVERIFY(answer && entry && player);
    forms->typeAndClickOk(QStringLiteral("xavas"));
    QVERIFY(player->Playing());
    const long threadsBefore = share.otherThreads();
    const long descriptorsBefore = openDescriptors();
    // Room for the windows, and for the bound of readers, not for a reader a query.
    const DescriptorLimit limit(rlim_t(descriptorsBefore + 40));
    QVERIFY(limit.set());

    share.holdReadsFrom(HeaderBytes);
    int answered = 0;
    QString report;
    MessageBoxAnswerer answerer;
    for (int query = 0; query < Queries; ++query) {
        entry->clear();
        answer->setCaption(QString());
        answerer.arm();
        forms->typeAndClickOk(QStringLiteral("hol"));
        if (answer->text() == QLatin1String("xol")) {
            ++answered;
            continue;
        }
        QTRY_VERIFY2(answerer.answered(), qPrintable(QStringLiteral("query %1 got no answer").arg(query)));
        if (report.isEmpty())
            report = answerer.text;
        QCOMPARE(answerer.text, report);
    }
    QTRY_VERIFY2(share.otherThreads() <= threadsBefore + SoundReaders::MostHeld,
                 qPrintable(QStringLiteral("%1 threads").arg(share.otherThreads())));
    QTRY_VERIFY2(openDescriptors() <= descriptorsBefore + SoundReaders::MostHeld,
                 qPrintable(QStringLiteral("%1 descriptors").arg(openDescriptors())));
    QVERIFY(share.heldReads() >= 1 && share.heldReads() <= SoundReaders::MostHeld);
    // A reader let go before it began to read reads nothing and ends: how
    // many queries open a stream before the bound is reached depends on how
    // soon their readers start.
    QVERIFY2(answered >= 1 && answered < Queries, qPrintable(QStringLiteral("%1 answered").arg(answered)));
    QCOMPARE(report, QStringLiteral("Cannot open the sound \"%1\": its earlier reads have not returned, as on a share "
                                    "that no longer answers; it is opened again once they have.")
                         .arg(QString::fromStdString(share.filePath())));

    share.release();
    QTRY_COMPARE_WITH_TIMEOUT(share.heldReads(), 0, 10000);
    QTRY_VERIFY(share.otherThreads() <= threadsBefore);
    entry->clear();
    forms->typeAndClickOk(QStringLiteral("xavas"));
    QCOMPARE(answer->text(), QStringLiteral("havas"));
    QVERIFY(player->Playing());

    // Held again, and the windows closed meanwhile: they end at once.
    share.holdReadsFrom(HeaderBytes);
    QTRY_VERIFY_WITH_TIMEOUT(share.heldReads() > 0, 10000);
    forms.reset();
    QVERIFY2(share.heldReads() > 0 && !share.holdTimedOut(), "the windows ended only once the held read had gone on");
}

QTEST_MAIN(StalledReadTest)
#include "StalledReadTest.moc"
