#pragma once

#include "Accessibility.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QStringList>

// Both windows of the program, created as start-up creates them: the main
// window first, then the hidden help window over it. They live as long as
// this object, which sets the program-wide references Form1 and Form2 and
// clears them again. The help window is destroyed first (members go in reverse
// order), so its Qt parent never has to.
struct Forms {
    // `chimeDirectories`: where the chime "notify.wav" is looked for, in order.
    explicit Forms(const QStringList &chimeDirectories);
    ~Forms();
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;

    // First, as the windows' interfaces may be asked for while they are built.
    struct AccessibleInterfaces {
        AccessibleInterfaces() { InstallAccessibleInterfaces(); }
    } accessibleInterfaces;
    TForm1 form1;
    TForm2 form2{&form1};
};
