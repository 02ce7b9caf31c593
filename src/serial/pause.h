// How the serial code waits. The editor's pause keeps the interface alive, the command line's sleeps,
// the tests' advances a virtual clock and lets a fake card answer.
#pragma once

namespace ledsmith {

class Pause {
public:
    virtual ~Pause() = default;
    // Waits ms milliseconds.
    virtual void pause(int ms) = 0;
    // Lets pending user-interface events run (the "UI events" points of the exchanges).
    virtual void processEvents() {}
};

// Sleeps; no events run. The command line and the emulator use it.
class SleepPause : public Pause {
public:
    void pause(int ms) override;
};

// Runs the event loop for the duration, so windows repaint and buttons work during an exchange.
class EventLoopPause : public Pause {
public:
    void pause(int ms) override;
    void processEvents() override;
};

} // namespace ledsmith
