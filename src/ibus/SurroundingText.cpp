#include "SurroundingText.h"

namespace {

// Characters: more than the longest word that the engine corrects, with its end.
constexpr guint Tail = 128;

guint referencesOf(IBusText *text)
{
    return g_atomic_int_get(&G_OBJECT(text)->ref_count);
}

} // namespace

void SurroundingText::Require(IBusEngine *engine)
{
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

std::optional<std::string> SurroundingText::beforeCursor(IBusEngine *engine)
{
    if (!(engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT))
        return std::nullopt;
    IBusText *text = nullptr;
    guint cursor = 0;
    guint anchor = 0;
    ibus_engine_get_surrounding_text(engine, &text, &cursor, &anchor);
    if (text == nullptr)
        return std::string();
    if (m_transfer == Transfer::Unknown) {
        // Two calls in a row hand over the same text: a count that grew is a reference per call.
        const guint before = referencesOf(text);
        IBusText *again = nullptr;
        ibus_engine_get_surrounding_text(engine, &again, &cursor, &anchor);
        m_transfer = again == text && referencesOf(text) > before ? Transfer::Full : Transfer::None;
        if (m_transfer == Transfer::Full)
            g_object_unref(again);
    }
    std::string before;
    const gchar *all = ibus_text_get_text(text);
    if (all != nullptr && cursor <= static_cast<guint>(g_utf8_strlen(all, -1))) {
        const gchar *end = g_utf8_offset_to_pointer(all, cursor);
        const gchar *start = g_utf8_offset_to_pointer(all, cursor > Tail ? cursor - Tail : 0);
        before.assign(start, static_cast<std::size_t>(end - start));
    }
    // The engine still holds the text of its own until the client tells it anew.
    if (m_transfer == Transfer::Full)
        g_object_unref(text);
    return before;
}
