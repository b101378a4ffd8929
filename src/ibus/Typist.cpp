#include "Typist.h"

#include "TextCheck.h"
#include "TypedCharacters.h"

#include <utility>

namespace {

constexpr std::size_t MaxLead = 256;
// Past this many characters a run is no word to correct.
constexpr std::size_t MaxWord = 64;

Reply taken(std::size_t erase, std::string commit, bool forward = false, std::string preedit = {})
{
    Reply reply;
    reply.consumed = true;
    reply.erase = erase;
    reply.commit = std::move(commit);
    reply.forward = forward;
    reply.preedit = std::move(preedit);
    return reply;
}

// Whether the client holds `text` just before its cursor, as far as it
// tells; a blank of the client's kind (a page's no-break space) stands for
// the one typed.
bool holds(std::optional<std::string_view> beforeCursor, std::string_view text)
{
    if (!beforeCursor)
        return true;
    std::string_view told = *beforeCursor;
    for (; !text.empty(); text.remove_suffix(LastCharacterLength(text))) {
        if (told.empty())
            return false;
        const std::string_view a = told.substr(told.size() - LastCharacterLength(told));
        const std::string_view b = text.substr(text.size() - LastCharacterLength(text));
        if (a != b && !(IsBlank(a) && IsBlank(b)))
            return false;
        told.remove_suffix(a.size());
    }
    return true;
}

// Whether the client holds the word under way before its cursor. It may
// tell its text a key late (GTK 3 under load): the letters that the engine
// committed and the text lacks are still on their way, before any erase.
bool holdsWord(std::optional<std::string_view> beforeCursor, std::string_view word)
{
    for (; !word.empty(); word.remove_suffix(LastCharacterLength(word)))
        if (holds(beforeCursor, word))
            return true;
    return !beforeCursor;
}

} // namespace

Typist::Typist(const IgnoredWords *ignored, const WordSource *more)
    : m_judge(ignored, more)
{}

void Typist::reset()
{
    forget(Before::Fresh);
    m_xar.reset();
}

void Typist::setMode(Mode mode)
{
    m_mode = mode;
    reset();
}

void Typist::setPrivate(bool isPrivate)
{
    m_private = isPrivate;
    reset();
}

void Typist::forget(Before before)
{
    m_word.clear();
    m_lead.clear();
    m_waitingFrom.reset();
    m_leaveAlone = false;
    m_before = before;
    m_previous.reset();
    m_undoable = false;
    m_held = false;
}

// The lead ends with `tail` (the word just ended and its end): it is now `by`.
void Typist::replaceLeadTail(const std::string &tail, const std::string &by)
{
    if (m_lead.ends_with(tail))
        m_lead = m_lead.substr(0, m_lead.size() - tail.size()) + by;
}

Reply Typist::press(const Key &key, std::optional<std::string_view> beforeCursor)
{
    if (m_private || key.kind == Key::Kind::Modifier)
        return {};
    const bool undoable = std::exchange(m_undoable, false);
    if (m_held && key.kind == Key::Kind::Backspace)
        return backspaceOverHeld(undoable);
    std::string held;
    if (std::exchange(m_held, false))
        held = m_previous->shown + m_previous->end;
    // A held "xar" waits for the word under way; any other key commits it.
    if (m_xar && !(key.kind == Key::Kind::Character && !key.command)
        && !(key.kind == Key::Kind::Backspace && !m_word.empty())) {
        held = m_xar->shown + m_xar->end;
        m_xar.reset();
    }
    Reply reply = keyReply(key, undoable, beforeCursor);
    if (m_xar && !std::exchange(m_xarJustHeld, false)) {
        if (reply.commit.empty()) {
            reply.preedit = m_xar->shown + m_xar->end + reply.preedit;
        } else {
            // The word under way was committed as typed (too long for one).
            reply.commit = m_xar->shown + m_xar->end + reply.commit;
            m_xar.reset();
        }
    }
    if (!held.empty()) {
        // The held word goes first, and the key after it.
        reply.commit = held + reply.commit;
        if (!reply.consumed)
            reply = handedOn(reply);
        reply.consumed = true;
    }
    return reply;
}

Reply Typist::keyReply(const Key &key, bool undoable, std::optional<std::string_view> beforeCursor)
{
    if (key.command || key.kind == Key::Kind::Other)
        return flush();
    switch (key.kind) {
    case Key::Kind::Character:
        // In the preedit, a sign that may join the word to a link keeps it
        // under way: the word is judged with its whole run, as the check
        // reads it (surrounding mode sets it right afterwards instead).
        if (IsWordCharacter(key.text)
            || (m_mode == Mode::Preedit && !m_word.empty() && !m_leaveAlone && WordWaitsForItsRun(key.text)))
            return character(key.text, beforeCursor);
        return endWord(key.text, false, beforeCursor);
    case Key::Kind::LineEnd: {
        Reply reply = endWord({}, true, beforeCursor);
        m_previous.reset(); // the client may have acted on it: nothing to take back
        return reply;
    }
    case Key::Kind::Backspace:
        if (undoable && m_word.empty() && m_previous && holds(beforeCursor, m_previous->shown + m_previous->end)) {
            Ended &ended = *m_previous;
            Reply reply = taken(CharacterCount(ended.shown) + CharacterCount(ended.end), ended.typed + ended.end);
            takeBack(ended);
            return reply;
        }
        return backspace(beforeCursor);
    default:
        return {};
    }
}

// A correction taken back: the word as typed, and not corrected again there.
void Typist::takeBack(Ended &ended)
{
    replaceLeadTail(ended.shown + ended.end, ended.typed + ended.end);
    ended.shown = ended.typed;
    ended.leaveAlone = true;
}

// Back over the last word's end: that word, as it stands, is under way again.
void Typist::reopenPrevious()
{
    Ended &ended = *m_previous;
    replaceLeadTail(ended.shown + ended.end, {});
    m_word = ended.shown;
    m_leaveAlone = ended.leaveAlone;
    m_before = Before::Unknown;
    m_previous.reset();
}

// The preedit still holds the corrected word with its end: Backspace
// changes the preedit alone, so that no key need be forwarded before a
// commit (over XIM a commit overtakes forwarded keys).
Reply Typist::backspaceOverHeld(bool undoable)
{
    Ended &ended = *m_previous;
    if (undoable) {
        takeBack(ended);
        return taken(0, {}, false, ended.typed + ended.end);
    }
    reopenPrevious();
    m_held = false;
    return taken(0, {}, false, m_word);
}

Reply Typist::character(const std::string &text, std::optional<std::string_view> beforeCursor)
{
    if (m_word.empty()) {
        std::optional<bool> wordBeforeCursor;
        if (beforeCursor)
            wordBeforeCursor = !beforeCursor->empty()
                               && IsWordCharacter(beforeCursor->substr(beforeCursor->size() - LastCharacterLength(*beforeCursor)));
        if (m_before == Before::Fresh)
            m_leaveAlone = wordBeforeCursor.value_or(false);
        else if (m_before == Before::Unknown)
            m_leaveAlone = wordBeforeCursor.value_or(true);
        else
            m_leaveAlone = false;
    }
    m_word += text;
    if (CharacterCount(m_word) > MaxWord) {
        // Committed as typed; what follows goes on from text that the engine leaves alone.
        Reply reply = taken(0, m_mode == Mode::Surrounding ? text : m_word);
        forget(Before::Unknown);
        return reply;
    }
    if (m_mode == Mode::Surrounding)
        return taken(0, text);
    return taken(0, {}, false, m_word);
}

// A key that the client acts on after the engine's edits. A client that
// offers its surrounding text takes the edits in order before the key it
// gets back (GTK 4 drops keys forwarded to it); over XIM a returned key can
// overtake them, a forwarded one cannot.
Reply Typist::handedOn(Reply reply) const
{
    if (m_mode == Mode::Surrounding)
        reply.consumed = false;
    else
        reply.forward = true;
    return reply;
}

Reply Typist::endWord(const std::string &end, bool handOn, std::optional<std::string_view> beforeCursor)
{
    const std::optional<Ended> xar = std::exchange(m_xar, std::nullopt);
    Ended ended{.typed = m_word, .shown = m_word, .end = end, .leaveAlone = m_leaveAlone, .alone = m_lead.empty()};
    // Where the engine may set right what it committed, a word ended by a
    // sign that may join it to a link waits for the end of its run.
    const bool waits = m_mode == Mode::Surrounding && !m_word.empty() && !m_leaveAlone && WordWaitsForItsRun(end);
    if (!m_word.empty() && !m_leaveAlone && !waits) {
        // The check reads the word in its token: "@hato" is a handle, "a.hato" a host name.
        ended.shown = CorrectedInRun(m_judge, m_lead + m_word + end, m_lead.size(), m_word.size());
    }
    if (m_mode == Mode::Surrounding && !holdsWord(beforeCursor, m_word))
        ended.shown = m_word; // an erase would not land on the word
    const bool corrected = ended.shown != ended.typed;
    Reply reply = taken(0, {});
    m_held = m_mode == Mode::Preedit && corrected && !end.empty();
    const bool runEnds = end.empty() || IsBlank(end);
    std::string waited; // the words that waited, as the whole run shows them
    if (runEnds && m_waitingFrom && *m_waitingFrom < m_lead.size()) {
        waited = CorrectedInRun(m_judge, m_lead + m_word + end, *m_waitingFrom, m_lead.size() - *m_waitingFrom);
        if (waited == std::string_view(m_lead).substr(*m_waitingFrom))
            waited.clear();
    }
    if (!waited.empty()) {
        reply.erase = CharacterCount(std::string_view(m_lead).substr(*m_waitingFrom)) + CharacterCount(m_word);
        reply.commit = waited + ended.shown + end;
    } else if (const std::string har = harBefore(); !har.empty()) {
        // "xar kuni": the word before is set right with this one.
        reply.erase = CharacterCount(m_previous->shown + m_previous->end) + CharacterCount(m_word);
        reply.commit = har + m_previous->end + ended.shown + end;
    } else if (m_held) {
        reply.preedit = ended.shown + end; // until the next key: Backspace may take it back
    } else if (m_mode == Mode::Preedit) {
        reply.commit = ended.shown + end;
    } else if (corrected) {
        reply.erase = CharacterCount(m_word);
        reply.commit = ended.shown + end;
    } else {
        reply.commit = end;
    }
    if (m_mode == Mode::Preedit && !m_held && !corrected && ended.alone && !ended.leaveAlone
        && (end == " " || end == "\t") && m_judge.mayBeHar(ended.shown)) {
        // Held in the preedit until the next word shows what it is.
        reply.commit.resize(reply.commit.size() - ended.shown.size() - end.size());
        reply.preedit = ended.shown + end;
        m_xar = ended;
        m_xarJustHeld = true;
    }
    if (xar) {
        // "xar kuni": the held word goes first, set right by this one.
        const std::string har
            = m_word.empty() || m_leaveAlone || !m_lead.empty() ? std::string() : m_judge.harBefore(xar->shown, m_word);
        reply.commit = (har.empty() ? xar->shown : har) + xar->end + reply.commit;
    }
    if (handOn)
        reply = handedOn(reply);
    m_undoable = corrected && !end.empty();
    if (waits && !m_waitingFrom)
        m_waitingFrom = m_lead.size();
    if (runEnds) {
        m_lead.clear();
        m_waitingFrom.reset();
    } else {
        m_lead += ended.shown + end;
        if (m_lead.size() > MaxLead) {
            m_lead.clear(); // so long a token is no prose: its next word is judged alone
            m_waitingFrom.reset();
        }
    }
    m_word.clear();
    m_leaveAlone = false;
    m_before = Before::Boundary;
    m_previous = std::move(ended);
    return reply;
}

// The word before, ended by a blank, as "har" when this one shows it to be
// (as the check reads the two); empty when not. The client must let the
// engine erase it: surrounding mode only.
std::string Typist::harBefore() const
{
    if (m_mode != Mode::Surrounding || !m_previous || m_previous->leaveAlone || !m_previous->alone || m_word.empty()
        || m_leaveAlone || !m_lead.empty() || (m_previous->end != " " && m_previous->end != "\t"))
        return {};
    return m_judge.harBefore(m_previous->shown, m_word);
}

Reply Typist::backspace(std::optional<std::string_view> beforeCursor)
{
    // Erased by the engine, since a client resets its input method when it
    // deletes (GTK does); handed to the client where the erase would not land.
    if (!m_word.empty()) {
        const std::string last = m_word.substr(m_word.size() - LastCharacterLength(m_word));
        m_word.resize(m_word.size() - last.size());
        if (m_mode == Mode::Preedit)
            return taken(0, {}, false, m_word);
        return holds(beforeCursor, last) ? taken(1, {}) : handedOn(taken(0, {}));
    }
    if (m_mode == Mode::Surrounding && m_previous && !m_previous->end.empty()) {
        // Back over the end, into the word before it, which stays as it is now.
        const bool lands = holds(beforeCursor, m_previous->end);
        reopenPrevious();
        return lands ? taken(1, {}) : handedOn(taken(0, {}));
    }
    forget(Before::Unknown);
    return handedOn(taken(0, {}));
}

Reply Typist::flush()
{
    Reply reply;
    if (m_mode == Mode::Preedit && !m_word.empty())
        reply = handedOn(taken(0, m_word));
    forget(Before::Unknown);
    return reply;
}
