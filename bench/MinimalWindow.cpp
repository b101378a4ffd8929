// The least Qt Widgets program that maps a window of the main window's size:
// the yardstick of the start-up benchmark. Built a second time with one line
// of text (MINIMAL_WINDOW_WITH_TEXT), to show what loading fonts costs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(552, 402);
#ifdef MINIMAL_WINDOW_WITH_TEXT
    QLabel text(QStringLiteral("So'z kiriting:"), &window);
#endif
    window.show();
    return QApplication::exec();
}
