#pragma once

#include <string>
#include <vector>

// What a run of a program left: its outputs and exit status.
struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1; // the exit status, or -1 when it did not exit normally
};

// Runs `program` with `arguments`, `input` as its standard input, in the
// working directory `directory` (the current one when empty).
ProgramRun RunProgram(const std::string &program, const std::vector<std::string> &arguments,
                      const std::string &input = {}, const std::string &directory = {});
