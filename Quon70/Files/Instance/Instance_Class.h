// Instance_Class.h: CInstance, one instance of a running room: the fields that built-in
// variables read and write, its own variable store, and its identity and destroy mark.
#pragma once
#include <cstdint>

#include "Variable/Variable_List.h"

namespace quon {

class CInstance {
public:
    CInstance() = default;
    CInstance(std::int32_t id, std::int32_t objectIndex) : I_ID(id), I_OBJECTINDEX(objectIndex) {}
    virtual ~CInstance() = default;

    std::int32_t I_ID = 0;
    std::int32_t I_OBJECTINDEX = 0;
    bool I_MARKED = false;

    double I_X = 0, I_Y = 0;
    double I_XPREVIOUS = 0, I_YPREVIOUS = 0;
    double I_XSTART = 0, I_YSTART = 0;
    double I_HSPEED = 0, I_VSPEED = 0, I_DIRECTION = 0, I_SPEED = 0;
    double I_FRICTION = 0, I_GRAVITY = 0, I_GRAVITYDIR = 270;
    bool I_SOLID = false, I_VISIBLE = true, I_PERSISTENT = false;
    double I_DEPTH = 0;
    std::int32_t I_SPRITEINDEX = -1, I_MASKINDEX = -1;
    double I_IMAGEINDEX = 0, I_IMAGESPEED = 1;
    double I_IMAGESCALEX = 1, I_IMAGESCALEY = 1, I_IMAGEANGLE = 0, I_IMAGEALPHA = 1;
    std::uint32_t I_IMAGEBLEND = 0xffffff;
    std::int32_t I_PATHINDEX = -1, I_PATHEND = 0;
    double I_PATHPOSITION = 0, I_PATHPOSITIONPREVIOUS = 0, I_PATHSPEED = 0;
    double I_PATHSCALE = 1, I_PATHORIENTATION = 0;
    std::int32_t I_TIMELINEINDEX = -1;
    double I_TIMELINEPOSITION = 0, I_TIMELINESPEED = 1;
    std::int32_t I_ALARM[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    CVariableList I_VARS;
};

}  // namespace quon
