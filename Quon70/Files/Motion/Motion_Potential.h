// Motion_Potential.h: stepping an instance toward a goal while avoiding other instances,
// straight on or turning away from obstacles, and recording such walks as paths.
#pragma once
#include <cstdint>

#include "Motion/Motion_World.h"
#include "Path/Path_Class.h"

namespace quon {

class CInstance;

// The potential-field settings; they last for the whole game.
extern double POT_MAXROT;
extern double POT_STEP;
extern double POT_AHEAD;
extern bool POT_ONSPOT;

// The direction from the first point to the second, in [0, 360).
double COMPUTEDIR(double x1, double y1, double x2, double y2);
// The angle between two directions, 0 to 180.
double DIFFDIR(double dir1, double dir2);

// objind -3 selects every instance (checkall: all of them, else only solid ones); any other
// value the instances the meeting test accepts for it. The steps return true when the goal
// lay within the step, the paths when the walk reached the goal.
bool MOTION_LINEAR_STEP(IMotionWorld& world, CInstance& inst, double x, double y, double speed,
                        std::int32_t objind, bool checkall);
bool MOTION_LINEAR_PATH(IMotionWorld& world, CInstance& inst, common::CPath* path, double xg, double yg,
                        double stepsize, std::int32_t objind, bool checkall);
void MOTION_POTENTIAL_SETTINGS(double maxrot, double stepsize, double ahead, bool onspot);
bool MOTION_POTENTIAL_STEP(IMotionWorld& world, CInstance& inst, double x, double y, double speed,
                           std::int32_t objind, bool checkall);
bool MOTION_POTENTIAL_PATH(IMotionWorld& world, CInstance& inst, common::CPath* path, double xg, double yg,
                           double stepsize, double lenfact, std::int32_t objind, bool checkall);

}  // namespace quon
