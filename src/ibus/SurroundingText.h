#pragma once

// The client's text before the cursor, as the client last told the engine
// (IBus's SetSurroundingText, which a client sends before each key once the
// engine asked for it).

#include <ibus.h>

#include <optional>
#include <string>

class SurroundingText {
public:
    // Asks the client to keep the engine told of its text.
    static void Require(IBusEngine *engine);

    // What the client tells: read at once, not kept (libibus keeps its own
    // reference; 1.5.27's ibus_engine_get_surrounding_text() would add one
    // with each call, although its header says it keeps it).
    void told(IBusText *text, guint cursor);

    // The end of the text before the cursor (enough for any edit of the
    // engine's); nothing when the client does not tell its text.
    std::optional<std::string> beforeCursor(IBusEngine *engine) const;

private:
    std::string m_before;
};
