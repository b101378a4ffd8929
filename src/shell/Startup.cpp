#include "Startup.h"

#include "ErrorReport.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <memory>

int RunLumvarda(int argc, char *argv[])
{
    QApplication application(argc, argv);

    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> helpWindow;
    try {
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        helpWindow = std::make_unique<TForm2>(Form1);
        Form2 = helpWindow.get();
    } catch (const std::exception &error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
        return 1;
    }

    Form1->show();
    const int exitCode = QApplication::exec();

    Form2 = nullptr;
    helpWindow.reset();
    Form1 = nullptr;
    mainWindow.reset();
    return exitCode;
}
