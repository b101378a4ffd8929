#pragma once

#include <memory>

// The readers of a player's chime files that have not returned, counted
// against a small fixed bound. A stream that is let go while its reader
// waits in a read (a share that went away) leaves that reader behind, with
// its thread, its open file and its buffers, until the read returns; so the
// player starts no stream while MostHeld readers are out, and a hung share
// costs the program no more than that.
class SoundReaders {
public:
    static constexpr int MostHeld = 4;

    SoundReaders();

    // The readers out: those of streams not let go, and those let go inside a read.
    int Held() const;
    // Whether MostHeld are out: no stream may start then.
    bool Full() const { return Held() >= MostHeld; }

    // One reader's way to its file, as its thread sees it: each read begins
    // only while its stream wants it.
    class Gate {
    public:
        // False once the stream was let go: the reader reads no more then.
        bool BeginRead() const;
        void EndRead() const;

    private:
        friend class SoundReaders;
        friend class Slot;
        struct State;
        explicit Gate(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state;
    };

    // A stream's place among the readers, from its start: destroying it
    // lets the reader go, and the place is given back once the reader is
    // in no read.
    class Slot {
    public:
        ~Slot();
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;

        Gate ReaderGate() const { return m_gate; }

    private:
        friend class SoundReaders;
        explicit Slot(Gate gate);
        Gate m_gate;
    };
    Slot TakeSlot() const;

private:
    struct Count;
    std::shared_ptr<Count> m_count; // also held by each gate, which may outlive the player
};
