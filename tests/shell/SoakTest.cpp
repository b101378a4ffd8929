// Thousands of queries through the real widgets, with the chime (SDL's
// silent driver): hits, misses, a chime file that goes bad and comes back,
// and showings of the help window. Every answer must be right, and the
// resident memory must stay flat once warmed up.
#include "MessageBoxAnswerer.h"
#include "ResidentMemory.h"
#include "StartedForms.h"
#include "TLabel.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WordList.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LUMVARDA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMVARDA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

struct Query {
    QString typed;
    QString answer;
};

// Every accepted spelling with its row's answer, and a miss after each.
std::vector<Query> queries()
{
    std::vector<Query> all;
    for (const WordListRow &row : WordList) {
        for (std::string_view spelling : row.AcceptedSpellings) {
            const QString typed = QString::fromUtf8(spelling.data(), qsizetype(spelling.size()));
            all.push_back({typed, QString::fromUtf8(row.ResultText.data(), qsizetype(row.ResultText.size()))});
            all.push_back({typed.toUpper(), QStringLiteral("So`rov topilmadi!")});
        }
    }
    return all;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void manyQueriesStayRightAndFlat();
};

void SoakTest::manyQueriesStayRightAndFlat()
{
    QTemporaryDir chimeDirectory;
    QVERIFY(chimeDirectory.isValid());
    const QString chime = chimeDirectory.filePath(QStringLiteral("notify.wav"));
    QVERIFY(QFile::copy(QStringLiteral(LUMVARDA_CHIME_FILE), chime));

    const StartedForms forms(chimeDirectory.path());
    QVERIFY(forms.active());
    auto *edit = forms.widget<QLineEdit>("Edit1");
    auto *ok = forms.widget<QToolButton>("SpeedButton2");
    auto *help = forms.widget<QToolButton>("SpeedButton3");
    auto *result = forms.widget<TLabel>("Label4");
    QVERIFY(edit);
    QVERIFY(ok);
    QVERIFY(help);
    QVERIFY(result);

    // Closes the help window as soon as it is up.
    QTimer helpCloser;
    helpCloser.setInterval(2);
    connect(&helpCloser, &QTimer::timeout, this, [&] {
        if (Form2->isVisible())
            Form2->windowHandle()->close();
    });
    helpCloser.start();

    const std::vector<Query> all = queries();
    constexpr int WarmUp = 500;
    long warmedUp = 0;
    int reports = 0;
    int helpShowings = 0;
    MessageBoxAnswerer answerer;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Query &query = all[i];
        QTest::keyClicks(edit, query.typed);
        if (i % 20 == 7) {
            // The chime goes missing: the report, and the window as it was.
            QVERIFY(QFile::rename(chime, chime + QStringLiteral(".away")));
            answerer.arm();
            QTest::mouseClick(ok, Qt::LeftButton);
            QTRY_VERIFY(answerer.answered());
            QCOMPARE(edit->text(), query.typed);
            QVERIFY(QFile::rename(chime + QStringLiteral(".away"), chime));
            ++reports;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(result->text(), query.answer);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!ok->isVisible());
        if (i % 100 == 50) {
            QTest::mouseClick(help, Qt::LeftButton); // returns once the help window is closed
            QVERIFY(Form2->isHidden());
            ++helpShowings;
        }
        if (i == WarmUp)
            warmedUp = ResidentKilobytes();
    }
    const long growth = ResidentKilobytes() - warmedUp;
    qInfo("%zu queries, %d error reports, %d help showings; resident memory grew by %ld KiB after warm-up",
          all.size(), reports, helpShowings, growth);
    QVERIFY(all.size() > 4000);
#ifndef LUMVARDA_ADDRESS_SANITIZER
    // The sanitizer's own quarantine grows; it checks for leaks itself.
    QVERIFY2(growth < 4 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
#endif
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
