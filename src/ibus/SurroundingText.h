#pragma once

// The client's text around the cursor, as IBus last told the engine of it.

#include <ibus.h>

#include <optional>
#include <string>

// How ibus_engine_get_surrounding_text() hands the text over. Its header
// says it keeps the reference, yet libibus 1.5.27 adds one with each call
// that the caller must drop; the library is asked once which it does.
class SurroundingText {
public:
    // Asks the client to keep the engine told of its text.
    static void Require(IBusEngine *engine);

    // The end of the text before the cursor (enough for any edit of the
    // engine's); nothing when the client does not tell its text.
    std::optional<std::string> beforeCursor(IBusEngine *engine);

private:
    enum class Transfer { Unknown, None, Full };
    Transfer m_transfer = Transfer::Unknown;
};
