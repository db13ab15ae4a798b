// Run_Command.h: the commands through which the runner queries and changes the world of
// the running room (RUN_ROOM) and takes screenshots. Failures are reported through the
// action error reporter; no command raises.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Motion/Motion_World.h"
#include "Support/Support_Bitmap.h"

namespace quon {

class CInstance;

// Selectors: -3 every active instance in room order, 100000 and up one instance by id,
// anything else the instances of that object and its descendants.
inline constexpr std::int32_t SELECT_ALL = -3;

CInstance* COMMAND_COLLISIONPOINT(const CInstance* inst, double x, double y, std::int32_t selector, bool prec,
                                  bool notme);
CInstance* COMMAND_COLLISIONRECTANGLE(const CInstance* inst, double x1, double y1, double x2, double y2,
                                      std::int32_t selector, bool prec, bool notme);
CInstance* COMMAND_COLLISIONELLIPSE(const CInstance* inst, double x1, double y1, double x2, double y2,
                                    std::int32_t selector, bool prec, bool notme);
CInstance* COMMAND_COLLISIONLINE(const CInstance* inst, double x1, double y1, double x2, double y2,
                                 std::int32_t selector, bool prec, bool notme);
std::int32_t COMMAND_INSTANCENUMBER(std::int32_t selector);
CInstance* COMMAND_INSTANCEPOSITION(double x, double y, std::int32_t selector);
CInstance* COMMAND_INSTANCENEAREST(double x, double y, std::int32_t selector);
CInstance* COMMAND_INSTANCEFURTHEST(double x, double y, std::int32_t selector);
CInstance* COMMAND_INSTANCEPLACE(CInstance& inst, double x, double y, std::int32_t selector);
bool COMMAND_ISEMPTY(CInstance& inst, double x, double y);
bool COMMAND_ISFREE(CInstance& inst, double x, double y);
bool COMMAND_ISMEETING(CInstance& inst, std::int32_t selector, double x, double y);
bool COMMAND_OBJECTAT(double x, double y, std::int32_t selector);

void COMMAND_SNAP(CInstance& inst, double hsnap, double vsnap);
void COMMAND_WRAP(CInstance& inst, bool hor, bool vert);
void COMMAND_MOVETOWARDS(CInstance& inst, double x, double y, double speed);
void COMMAND_MOVECONTACT(CInstance& inst, double dir, double maxdist, bool useall);
void COMMAND_MOVEOUTSIDE(CInstance& inst, double dir, double maxdist, bool useall);
void COMMAND_BOUNCE(CInstance& inst, bool advanced, bool useall);

CInstance* COMMAND_CREATE(std::int32_t object, double x, double y);
void COMMAND_DESTROY(CInstance& inst);
void COMMAND_CHANGE(CInstance& inst, std::int32_t object, bool performevents);
void COMMAND_DESTROYAT(double x, double y);
void COMMAND_CHANGEAT(double x, double y, std::int32_t object, bool performevents);
void COMMAND_SETSPRITE(CInstance& inst, std::int32_t sprite);

// Writes the picture TAKE makes to FILENAME as a bitmap file whatever the extension. An
// empty name reports EMPTYMESSAGE and a name secure mode refuses is reported too; neither
// takes a picture. A picture that cannot be written is not reported.
void GRAPHICS_SAVE_PICTURE(const std::string& filename, std::string_view emptyMessage,
                           const std::function<std::unique_ptr<common::CBitmap>()>& take);
// Writes a picture of the whole window to the file as a BMP, whatever the extension.
void COMMAND_SCREENSHOT(const std::string& filename);
// "screenshot" + n + ".bmp" with n the first number from 100 up whose file does not exist,
// in the folder the editor named for screenshots (FILE_SCREENSHOTFOLDER) when it is there,
// else in the current one.
std::string SCREENSHOT_FILENAME();
// The screenshot key: a picture of the whole window under SCREENSHOT_FILENAME, with the
// place it went to in the log.
void COMMAND_SCREENSHOTKEY();

// The running room as motion planning sees it.
IMotionWorld& COMMAND_MOTION_WORLD();


}  // namespace quon
