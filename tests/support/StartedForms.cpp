#include "StartedForms.h"

#include "TMediaPlayer.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

StartedForms::StartedForms(const QString &chimeDirectory)
    : m_form1(std::make_unique<TForm1>())
{
    Form1 = m_form1.get();
    m_form2 = std::make_unique<TForm2>(Form1);
    Form2 = m_form2.get();
    if (auto *player = widget<TMediaPlayer>("MediaPlayer1"))
        player->setSearchDirectories({chimeDirectory});
    Form1->show();
    m_active = QTest::qWaitForWindowActive(Form1);
}

StartedForms::~StartedForms()
{
    Form2 = nullptr;
    m_form2.reset();
    Form1 = nullptr;
    m_form1.reset();
}

void StartedForms::typeAndClickOk(const QString &text) const
{
    TypeText(widget<QLineEdit>("Edit1"), text);
    QTest::mouseClick(widget<QToolButton>("SpeedButton2"), Qt::LeftButton);
}

void TypeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
