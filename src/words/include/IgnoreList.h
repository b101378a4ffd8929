#pragma once

// The shared file of ignored words (IgnoredWords, one a line) that the
// terminal check, the editors' server and the typists' helper all read and
// add to: read bounded, read again when it changed, added to under a lock so
// that two tools adding at once lose no word.

#include "IgnoredWords.h"

#include <cstddef>
#include <string>
#include <string_view>

class IgnoreList {
public:
    // The file is read up to this size; the rest is not.
    static constexpr std::size_t MaxBytes = 1 << 20;
    static constexpr std::size_t MaxWords = IgnoredWords::MaxWords;

    // $XDG_CONFIG_HOME/lumvarda/ignore, or ~/.config/lumvarda/ignore when
    // that is unset or not absolute; empty when neither can be named.
    static std::string DefaultPath();

    // The list in the file at `path`. A missing file is an empty list; one
    // that cannot be read, is no regular file or is too large is one too,
    // and problem() says why.
    static IgnoreList Load(const std::string &path);

    // Reads the file again when it is another file or changed since it was
    // last read (or added to); returns whether it did.
    bool refresh();

    const IgnoredWords &words() const { return m_words; }
    bool contains(std::string_view word) const { return m_words.contains(word); }
    std::size_t size() const { return m_words.size(); }
    const std::string &problem() const { return m_problem; }

    // Adds `word` to this list and to the file at `path` (made, with its
    // folder, when missing): under a lock on the file's folder the file is
    // read again, the word merged in, and a new file renamed over it. Returns
    // an error text, empty on success; a word that is already there leaves
    // the file as it is.
    std::string add(const std::string &path, std::string_view word);

private:
    void takeFile(const std::string &path);

    std::string m_path;
    std::string m_version; // of the file last read: device, inode, size, change time
    IgnoredWords m_words;
    std::string m_problem;
};
