#pragma once

#include <QString>
#include <QStringList>

// Creates the application, the main window and the hidden help window, and
// runs the event loop until the main window is closed. Returns the exit code.
// The program takes no command-line arguments: Qt sees only the program's name.
int RunLumvarda(int argc, char *argv[]);

// Where the program looks for its chime, in order: the working directory, the
// program's directory, and the data directory found relative to the program,
// so that a copy installed under any prefix, or packaged, finds its own.
QStringList ChimeDirectories(const QString &programDirectory);
