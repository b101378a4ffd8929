#pragma once

#include "Forms.h"

#include <QString>
#include <QStringList>

// Both windows as start-up creates them, with the program-wide references
// set; the main window shown and active, and its chime looked for in the
// given folders only. The references are cleared again on destruction.
class StartedForms {
public:
    explicit StartedForms(const QString &chimeDirectory);
    explicit StartedForms(const QStringList &chimeDirectories);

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
    Forms m_forms;
    bool m_active = false;
};

// Types `text` into `target` as key events; QTest::keyClicks knows only ASCII,
// so other characters arrive as text events.
void TypeText(QWidget *target, const QString &text);
