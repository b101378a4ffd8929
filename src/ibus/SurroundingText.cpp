#include "SurroundingText.h"

#include "TypedCharacters.h"

#include <string_view>

namespace {

guint referencesOf(IBusText *text)
{
    return g_atomic_int_get(&G_OBJECT(text)->ref_count);
}

} // namespace

void SurroundingText::Require(IBusEngine *engine)
{
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

std::optional<bool> SurroundingText::wordBeforeCursor(IBusEngine *engine)
{
    if (!(engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT))
        return std::nullopt;
    IBusText *text = nullptr;
    guint cursor = 0;
    guint anchor = 0;
    ibus_engine_get_surrounding_text(engine, &text, &cursor, &anchor);
    if (text == nullptr)
        return false;
    if (m_transfer == Transfer::Unknown) {
        // Two calls in a row hand over the same text: a count that grew is a reference per call.
        const guint before = referencesOf(text);
        IBusText *again = nullptr;
        ibus_engine_get_surrounding_text(engine, &again, &cursor, &anchor);
        m_transfer = again == text && referencesOf(text) > before ? Transfer::Full : Transfer::None;
        if (m_transfer == Transfer::Full)
            g_object_unref(again);
    }
    const gchar *all = ibus_text_get_text(text);
    std::optional<bool> word = false;
    if (all != nullptr && cursor > 0 && cursor <= static_cast<guint>(g_utf8_strlen(all, -1))) {
        const gchar *before = g_utf8_offset_to_pointer(all, cursor - 1);
        word = IsWordCharacter(std::string_view(before, static_cast<std::size_t>(g_utf8_next_char(before) - before)));
    }
    // The engine still holds the text of its own until the client tells it anew.
    if (m_transfer == Transfer::Full)
        g_object_unref(text);
    return word;
}
