// ScriptedEvents.h: window events for the main loop from a list, in order, so that tests
// play a game with scripted input.
#pragma once
#include <cstddef>
#include <vector>

#include "Run/Run_Main.h"

namespace quon::test_support {

class CScriptedEvents final : public IEventSource {
public:
    std::vector<RWindowEvent> queue;

    bool poll(RWindowEvent& e) override
    {
        if (next >= queue.size()) {
            queue.clear();
            next = 0;
            return false;
        }
        e = queue[next++];
        return true;
    }

private:
    std::size_t next = 0;
};

}  // namespace quon::test_support
