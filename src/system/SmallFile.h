#pragma once

// A small file from outside, read whole from the one descriptor that was
// opened and checked: a regular file of at most a given size, also when it
// grows while it is read. The ignore list and the lexicon are read this way.

#include "FileDescriptor.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>

struct SmallFile {
    FileDescriptor fd; // open when the file was there, for a caller that goes on with it
    struct stat status {};
    std::string bytes;
    bool missing = false; // no file at the path
    std::string problem;  // why it was not read; empty when it was, or is missing
};

// Opens `path` without blocking on a FIFO put in its place; a link is
// followed, as an install or a user may make one.
SmallFile ReadSmallFile(const std::string &path, std::size_t maxBytes);
