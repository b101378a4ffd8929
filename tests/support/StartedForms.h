#pragma once

#include "Unit1.h"
#include "Unit2.h"

#include <QString>

#include <memory>

// Both windows as start-up creates them, with the program-wide references
// set; the main window shown and active, and its chime looked for in one
// folder only. The references are cleared again on destruction.
class StartedForms {
public:
    explicit StartedForms(const QString &chimeDirectory);
    ~StartedForms();
    StartedForms(const StartedForms &) = delete;
    StartedForms &operator=(const StartedForms &) = delete;

    // Whether the main window became active; check it before going on.
    bool active() const { return m_active; }

    template <typename T>
    T *widget(const char *name) const
    {
        return Form1->findChild<T *>(QLatin1String(name));
    }

    // Types `text` into the entry field as key events and clicks OK.
    void typeAndClickOk(const QString &text) const;

private:
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    bool m_active = false;
};

// Types `text` into `target` as key events; QTest::keyClicks knows only ASCII,
// so other characters arrive as text events.
void TypeText(QWidget *target, const QString &text);
