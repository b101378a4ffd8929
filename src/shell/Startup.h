#pragma once

// Creates the application, the main window and the hidden help window, and
// runs the event loop until the main window is closed. Returns the exit code.
int RunLumvarda(int argc, char *argv[]);
