// Response time of one whole query: the OK button's handler, from closing the
// previous chime to the answer in the result label, with SDL's silent driver.
// Prints the median and the 90th percentile over many queries.
#include "Forms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);

    Forms forms({QStringLiteral(LUMVARDA_RESOURCES_DIR)});
    TForm1 &form1 = forms.form1;
    form1.show();
    QApplication::processEvents();

    auto *edit = form1.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *result = form1.findChild<QLabel *>(QStringLiteral("Label4"));
    const QStringList words{QStringLiteral("xavas"), QStringLiteral("salom"), QStringLiteral("hayrihox"),
                            QStringLiteral("xar")};

    constexpr int warmUp = 20;
    constexpr int queries = 1000;
    std::vector<double> microseconds;
    microseconds.reserve(queries);
    for (int i = 0; i < warmUp + queries; ++i) {
        edit->setText(words[i % words.size()]);
        QElapsedTimer timer;
        timer.start();
        form1.SpeedButton2Click(nullptr);
        const double elapsed = double(timer.nsecsElapsed()) / 1000.0;
        if (result->text().isEmpty())
            return 1;
        if (i >= warmUp)
            microseconds.push_back(elapsed);
        QApplication::processEvents();
    }
    std::sort(microseconds.begin(), microseconds.end());
    std::printf("query response over %d queries: median %.1f us, 90th percentile %.1f us, max %.1f us\n", queries,
                microseconds[microseconds.size() / 2], microseconds[microseconds.size() * 9 / 10], microseconds.back());
    return 0;
}
