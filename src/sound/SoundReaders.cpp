#include "SoundReaders.h"

#include <mutex>

// One lock for the count and each reader's state, so that a read either
// begins before its stream is let go, and is counted until it returns, or
// never begins.
struct SoundReaders::Count {
    mutable std::mutex mutex;
    int held = 0;
};

struct SoundReaders::Gate::State {
    std::shared_ptr<Count> count;
    bool letGo = false;  // under count->mutex
    bool reading = false; // likewise
};

SoundReaders::SoundReaders()
    : m_count(std::make_shared<Count>())
{
}

int SoundReaders::Held() const
{
    const std::lock_guard lock(m_count->mutex);
    return m_count->held;
}

SoundReaders::Slot SoundReaders::TakeSlot() const
{
    const std::lock_guard lock(m_count->mutex);
    ++m_count->held;
    return Slot(Gate(std::make_shared<Gate::State>(Gate::State{m_count})));
}

SoundReaders::Gate::Gate(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

bool SoundReaders::Gate::BeginRead() const
{
    const std::lock_guard lock(m_state->count->mutex);
    m_state->reading = !m_state->letGo;
    return m_state->reading;
}

void SoundReaders::Gate::EndRead() const
{
    const std::lock_guard lock(m_state->count->mutex);
    m_state->reading = false;
    if (m_state->letGo)
        --m_state->count->held;
}

SoundReaders::Slot::Slot(Gate gate)
    : m_gate(std::move(gate))
{
}

SoundReaders::Slot::~Slot()
{
    SoundReaders::Gate::State &state = *m_gate.m_state;
    const std::lock_guard lock(state.count->mutex);
    state.letGo = true;
    if (!state.reading)
        --state.count->held;
}
