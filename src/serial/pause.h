// How the serial code waits. The editor's and the command line's sleep (the editor's on the card
// channel's thread), the tests' advances a virtual clock and lets a fake card answer.
#pragma once

#include <functional>

namespace ledsmith {

class Pause {
public:
    virtual ~Pause() = default;
    // Waits ms milliseconds.
    virtual void pause(int ms) = 0;
    // Lets pending user-interface events run (the "UI events" points of the exchanges).
    virtual void processEvents() {}
    // Waits up to ms milliseconds in slices of at most sliceMs, asking done() before each slice;
    // returns true as soon as it answers true, false when the whole time went by.
    virtual bool pauseUntil(int ms, int sliceMs, const std::function<bool()>& done);
};

// Sleeps; no events run. The card channel, the command line and the emulator use it.
class SleepPause : public Pause {
public:
    void pause(int ms) override;
};

} // namespace ledsmith
