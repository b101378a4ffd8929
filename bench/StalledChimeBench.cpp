// What the chime costs while its file's reads stall, as on a network share
// that went away: a long tone on a FUSE file system (StallFs, in this
// process) whose reads of the sound data are held, and QUERIES queries
// (default 1,000) on it, each answered or reported as a user would see it.
// Prints the program's threads (those of the file system taken away),
// descriptors and resident memory before, after the queries and 1 s after
// the reads were let go, with the time each query took.
//
// Usage: stalled_chime_bench [QUERIES]   (offscreen, SDL's silent driver)
#include "ResidentMemory.h"
#include "StallFs.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "WaveFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr quint32 HeaderBytes = 44;

// One query of `word`, from an empty entry; a report is closed as soon as
// it is up. Returns its time in ms, and whether there was a report.
double query(const StartedForms &forms, const QString &word, bool &reported)
{
    forms.widget<QLineEdit>("Edit1")->clear();
    reported = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&reported] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            reported = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(0);
    QElapsedTimer timer;
    timer.start();
    forms.typeAndClickOk(word);
    return double(timer.nsecsElapsed()) / 1e6;
}

void printState(const char *when, const StallFs &share)
{
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    std::printf("  %-34s %8d threads %8ld descriptors %10ld KiB resident\n", when, share.otherThreads(),
                long(std::distance(std::filesystem::begin(descriptors), std::filesystem::end(descriptors))),
                ResidentKilobytes());
}

} // namespace

int main(int argc, char **argv)
{
    const int queries = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    if (!StallFs::Available()) {
        std::fprintf(stderr, "/dev/fuse cannot be opened here\n");
        return 1;
    }
    StallFs share("notify.wav", LongToneWave().toStdString(), std::chrono::minutes(10));
    if (!share.mounted()) {
        std::fprintf(stderr, "%s\n", share.error().c_str());
        return 1;
    }
    std::printf("%d queries while the reads of the chime's sound data are held:\n", queries);
    {
        const StartedForms forms(QString::fromStdString(share.directory()));
        auto *answer = forms.widget<TLabel>("Label4");
        forms.typeAndClickOk(QStringLiteral("hol"));
        printState("playing, before the hold:", share);

        share.holdReadsFrom(HeaderBytes);
        std::vector<double> took;
        int answered = 0;
        int reported = 0;
        for (int count = 0; count < queries; ++count) {
            answer->setCaption(QString());
            bool report = false;
            took.push_back(query(forms, QStringLiteral("xavas"), report));
            answered += answer->text() == QLatin1String("havas") ? 1 : 0;
            reported += report ? 1 : 0;
        }
        printState("after the queries:", share);
        std::sort(took.begin(), took.end());
        std::printf("  %d answered, %d reported; a query took %.1f ms (median), %.1f ms (slowest)\n", answered,
                    reported, took[took.size() / 2], took.back());
        std::printf("  held reads of the file: %d\n", share.heldReads());

        share.release();
        if (!QTest::qWaitFor([&share] { return share.heldReads() == 0; }, 60000))
            std::printf("  the held reads did not go on\n");
        QTest::qWait(1000);
        printState("1 s after the reads went on:", share);
        bool report = false;
        const double ms = query(forms, QStringLiteral("xavas"), report);
        std::printf("  a query then: %s in %.1f ms\n", report ? "reported" : qPrintable(answer->text()), ms);
    }
    return 0;
}
