#pragma once

// Keys in, edits out: the IBus engine (Engine.cpp) turns each key press
// into a Key, asks Typist::press, and applies the Reply to the client in
// order: erase, commit, hand the key on, show the preedit. Typist follows
// the word under way from these keys alone and corrects it where it ends.

#include "WordJudge.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Key {
    enum class Kind {
        Character, // types `text`
        Backspace,
        LineEnd,  // Return, Enter, Tab: ends the word, the client acts on it
        Modifier, // Shift, Control, AltGr, ... alone
        Other,    // arrows, Delete, Escape, function keys: the cursor may move
    };
    Kind kind = Kind::Other;
    std::string text; // one character, UTF-8
    bool command = false; // Ctrl or Alt held: a shortcut, never text of ours
};

// Applied in this order: erase, commit, then the key goes to the client
// (returned, or forwarded), then the preedit is shown.
struct Reply {
    bool consumed = false; // false: returned, the client then acts on the key itself
    std::size_t erase = 0; // characters before the cursor to remove first
    std::string commit;    // then the text to put there
    bool forward = false;  // consumed, then the key handed on to the client as a new event
    std::string preedit;   // the word under way, shown as preedit afterwards (preedit mode)
};

class Typist {
public:
    // Surrounding: the client can delete text before the cursor, so each
    // character is committed at once. Preedit: the word under way is
    // shown as preedit and committed where it ends.
    enum class Mode { Surrounding, Preedit };

    // `ignored` and `more` (a second source of words), when given, must
    // outlive the typist; `ignored` may change.
    explicit Typist(const IgnoredWords *ignored = nullptr, const WordSource *more = nullptr);

    // `beforeCursor`: the end of the client's text before the cursor, when
    // the client tells it. Whether a word goes on from it is asked only
    // where the engine's own keys leave it unknown; an edit of text already
    // handed over is made only where the client holds that text there (a
    // client that tells it wrong, as Writer leaves out the blanks that end
    // a paragraph, would apply the edit elsewhere).
    Reply press(const Key &key, std::optional<std::string_view> beforeCursor = std::nullopt);

    // Focus came or went, the cursor moved or the client reset its input:
    // what is under way stays as typed and is forgotten.
    void reset();
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // A password or PIN: every key goes to the client untouched.
    void setPrivate(bool isPrivate);

private:
    // What lies before the word under way (or before the cursor).
    enum class Before {
        Boundary, // an end that this engine saw
        Fresh,    // nothing seen since focus: a boundary unless the client says otherwise
        Unknown,  // the client's own text: part of a word unless the client says otherwise
    };
    struct Ended {
        std::string typed;
        std::string shown; // as corrected, or as typed
        std::string end;   // the character that ended it
        bool leaveAlone = false;
        bool alone = false; // nothing stood before it since the last blank
    };

    Reply keyReply(const Key &key, bool undoable, std::optional<std::string_view> beforeCursor);
    Reply backspaceOverHeld(bool undoable);
    void takeBack(Ended &ended);
    void reopenPrevious();
    Reply character(const std::string &text, std::optional<std::string_view> beforeCursor);
    Reply endWord(const std::string &end, bool handOn, std::optional<std::string_view> beforeCursor);
    std::string harBefore() const;
    Reply handedOn(Reply reply) const;
    Reply backspace(std::optional<std::string_view> beforeCursor);
    Reply flush();
    void forget(Before before);
    void replaceLeadTail(const std::string &tail, const std::string &by);

    WordJudge m_judge;
    Mode m_mode = Mode::Preedit;
    bool m_private = false;
    std::string m_word;
    std::string m_lead; // what stands before m_word since the last blank, as the client holds it
    std::optional<std::size_t> m_waitingFrom; // where in m_lead the first word that waits for its run starts
    bool m_leaveAlone = false;
    Before m_before = Before::Fresh;
    std::optional<Ended> m_previous; // the word just before the cursor, with its end
    bool m_undoable = false;         // the last key ended m_previous with a correction
    bool m_held = false;             // preedit mode: m_previous is still in the preedit, not committed
    // Preedit mode: a "xar" and its blank, still in the preedit until the
    // next word shows whether it is "har".
    std::optional<Ended> m_xar;
    bool m_xarJustHeld = false; // the key being answered held it
};
