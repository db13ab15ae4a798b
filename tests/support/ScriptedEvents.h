// ScriptedEvents.h: window events for the main loop from a list, in order, so that tests
// play a game with scripted input.
#pragma once
#include <cstddef>
#include <vector>

#include "Run/Run_Main.h"

namespace testing_support {

class CScriptedEvents final : public quon::IEventSource {
public:
    std::vector<quon::RWindowEvent> queue;

    bool poll(quon::RWindowEvent& e) override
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

}  // namespace testing_support
