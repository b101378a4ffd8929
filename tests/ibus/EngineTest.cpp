// The engine object of lumvarda-ibus as libibus drives it, without a bus:
// the client's text told through the engine's signals, keys pressed.
#include "Engine.h"

#include <gtest/gtest.h>

namespace {

class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a bus libibus cannot send the engine's signals to a client and says so.
        m_handler = g_log_set_handler("IBUS", G_LOG_LEVEL_CRITICAL, [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
        m_engine = IBUS_ENGINE(g_object_new(LUMVARDA_TYPE_ENGINE, "engine-name", "lumvarda", "object-path",
                                            "/org/freedesktop/IBus/Engine/1", nullptr));
        g_signal_emit_by_name(m_engine, "set-capabilities", guint(IBUS_CAP_SURROUNDING_TEXT | IBUS_CAP_PREEDIT_TEXT));
    }
    void TearDown() override
    {
        g_object_unref(m_engine);
        g_log_remove_handler("IBUS", m_handler);
    }

    void tell(IBusText *text, guint cursor)
    {
        g_signal_emit_by_name(m_engine, "set-surrounding-text", text, cursor, cursor);
    }
    bool press(guint keyval)
    {
        gboolean handled = FALSE;
        g_signal_emit_by_name(m_engine, "process-key-event", keyval, 0u, 0u, &handled);
        return handled;
    }

    IBusEngine *m_engine = nullptr;
    guint m_handler = 0;
};

TEST_F(EngineTest, KeepsNoReferenceToTheClientsText)
{
    g_signal_emit_by_name(m_engine, "focus-in");
    press(IBUS_KEY_a); // before the client told its text
    IBusText *text = IBUS_TEXT(g_object_ref_sink(ibus_text_new_from_string("salom")));
    tell(text, 5);
    const guint before = G_OBJECT(text)->ref_count;
    for (int i = 0; i < 100; ++i) {
        press(IBUS_KEY_space);
        press(IBUS_KEY_a);
    }
    EXPECT_EQ(G_OBJECT(text)->ref_count, before);
    g_object_unref(text);
}

} // namespace
