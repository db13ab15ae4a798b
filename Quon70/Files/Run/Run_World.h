// Run_World.h: the running game's world for the main loop: entering and leaving rooms
// with persistent instances and rooms, and the step phases over the running room.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Instance/Instance_Class.h"
#include "Room/Room_Class.h"
#include "Run/Run_Main.h"

namespace quon {

// Per room index the running copy of a persistent room that was left, else none.
inline std::vector<std::unique_ptr<CRoom>> RUN_ROOM_LIST;
// Instances carried into the next room.
inline std::vector<std::unique_ptr<CInstance>> PERSINST;

class CRunWorld final : public IRunWorld {
public:
    void prepareGame() override;
    void resetRooms() override;
    std::int32_t firstRoom() override;
    void STARTROOM(std::int32_t room, bool starting) override;
    void ENDROOM(bool ending) override;
    void freeRooms() override;
    void performAll(std::int32_t type, std::int32_t number) override;
    std::int32_t* roomSpeed() override;
    void PHASE(TStepPhase phase) override;
    void SAVEGAME(const std::string& fileName) override;
    void LOADGAME(const std::string& fileName) override;
    void SCREENSHOT() override;

private:
    // The room whose previous positions are still to be saved. The phase that saves them
    // leaves them due (unless a request is pending, which ends the step before motion);
    // the first later phase that may run an event saves them, and if none does, the motion
    // walk, which reads each instance's position anyway, saves it just before moving it,
    // and a walk over every instance is spared. None when they are saved.
    CRoom* previousDue = nullptr;
    // The room whose images are still to be advanced, left by the last phase of a step when
    // no object has an animation end event, in the same way: the next step's motion walk
    // advances each instance's image, unless a phase that may run an event comes first.
    CRoom* animationDue = nullptr;

    // Advances the images and saves the previous positions now if they are still due.
    void settleDue();
};

}  // namespace quon
