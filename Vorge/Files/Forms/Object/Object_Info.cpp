// Object_Info.cpp: the object information report.
#include "Forms/Object/Object_Info.h"

#include <algorithm>

#include "Forms/Action/Action_Main.h"
#include "Library/Library_Actions.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_File.h"

namespace vorge {

namespace {

// Events of numbers above this are left out of the report.
constexpr std::int32_t kLastReportedNumber = 5000;
// Spaces for one block level, so an action two blocks deep starts after 12 spaces.
constexpr std::size_t kIndentStep = 6;

std::string indent(std::int32_t steps)
{
    // STEPS falls below zero when an event holds more block ends than begins. The clamp must come
    // before the cast: -1 turned into std::size_t would ask for a huge string, while here it gives
    // no indent.
    return std::string(std::size_t(std::max(steps, 0)) * kIndentStep, ' ');
}

}  // namespace

std::string BOOLTOSTR(bool value)
{
    return value ? "true" : "false";
}

void CObjectInfo::SHOWINFORMATION(std::int32_t index)
{
    LINES.clear();
    CREATEINFORMATION(index);
    // CREATEINFORMATION leaves THEINDEX alone when the slot holds no object, so it is set here as
    // well; REFRESH then asks for the same slot again.
    THEINDEX = index;
    caption = "Information about: " + OBJECT_NAME(index);
}

void CObjectInfo::SHOWALLINFORMATION()
{
    LINES.clear();
    for (std::int32_t i = 0; i < OBJECT_NUMBER(); ++i) {
        if (!OBJECT_EXISTS(i)) continue;
        CREATEINFORMATION(i);
        LINES.push_back(std::string(54, '_'));
        LINES.emplace_back();
    }
    // Each CREATEINFORMATION call in the loop left its own index here. Without this reset REFRESH
    // would narrow the report to the last object listed.
    THEINDEX = -1;
    caption = "Information about all Objects";
}

void CObjectInfo::REFRESH()
{
    if (THEINDEX < 0)
        SHOWALLINFORMATION();
    else
        SHOWINFORMATION(THEINDEX);
}

// Appends without clearing LINES, which lets SHOWALLINFORMATION join many reports; a caller that
// wants a fresh report clears first.
void CObjectInfo::CREATEINFORMATION(std::int32_t index)
{
    CObject* object = OBJECT_DATA(index);
    if (!object) return;
    LINES.emplace_back();
    LINES.push_back(object->O_SPRITEINDEX < 0 ? "Sprite: <no sprite>" : "Sprite: " + SPRITE_NAME(object->O_SPRITEINDEX));
    LINES.push_back("Solid: " + BOOLTOSTR(object->O_SOLID));
    LINES.push_back("Visible: " + BOOLTOSTR(object->O_VISIBLE));
    LINES.push_back("Depth: " + std::to_string(object->O_DEPTH));
    LINES.push_back("Persistent: " + BOOLTOSTR(object->O_PERSISTENT));
    LINES.push_back(object->O_PARENT < 0 ? "Parent: <no parent>" : "Parent: " + OBJECT_NAME(object->O_PARENT));
    LINES.push_back(object->O_MASK < 0 ? "Mask: <same as sprite>" : "Mask: " + SPRITE_NAME(object->O_MASK));
    for (std::int32_t type = 0; type < common::EV_TYPE_COUNT; ++type) {
        // Only the events held can have actions; they come in number order.
        for (const auto& [number, event] : object->O_EVENTS[std::size_t(type)]) {
            // Number 5000 is still reported; 5001 ends this type's events only, and the outer loop
            // goes on with the next type.
            if (number > kLastReportedNumber) break;
            if (!object->EVENTEXISTSDIRECT(type, number)) continue;
            LINES.emplace_back();
            LINES.push_back(common::GET_EVENT_NAME(type, number, OBJECT_NAME) + ":");
            ADDEVENTINFORMATION(*object, type, number);
        }
    }
    THEINDEX = index;
}

// Walks the actions once, LEVEL counting the open blocks. Begin and end print no line of their
// own, they only move the indent.
void CObjectInfo::ADDEVENTINFORMATION(const CObject& object, std::int32_t type, std::int32_t number)
{
    if (type < 0 || type >= common::EV_TYPE_COUNT) return;
    const auto& events = object.O_EVENTS[std::size_t(type)];
    const auto found = events.find(number);
    if (found == events.end()) return;
    const CEvent& event = *found->second;
    std::int32_t level = 0;
    // The one action after an else, a repeat or a question without a block goes one step in.
    bool extra = false;
    for (std::int32_t i = 0; i < event.E_NUMBER(); ++i) {
        const CAction& action = *event.GETACTION(i);
        if (action.ACT_KIND == ACT_BEGIN)
            ++level;
        else if (action.ACT_KIND == ACT_END)
            --level;
        else
            LINES.push_back(indent(level + (extra ? 1 : 0)) + ACTION_HINTTEXT(action));
        // Set anew by every action, so the extra step lasts for one action. After a question at
        // indent 0, a plain action stands at 6 and the one after it at 0 again. If a block begins
        // instead, the begin raises LEVEL and clears the flag, so the block's actions stand at 6
        // and not at 12.
        extra = action.ACT_KIND == ACT_ELSE || action.ACT_KIND == ACT_REPEAT || action.ACT_ISQUESTION;
    }
}

// Turns CR and CR LF alike into one line feed: a line "a\r\nb" comes out as "a\nb\n". A line feed
// standing alone passes through unchanged.
std::string CObjectInfo::TEXT() const
{
    std::string text;
    for (const std::string& line : LINES) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\r') {
                text += line[i];
                continue;
            }
            text += '\n';
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (i + 1 < line.size() && line[i + 1] == '\n') ++i;
        }
        text += '\n';
    }
    return text;
}

common::RFileWrite CObjectInfo::SAVE(const std::string& path) const
{
    return common::FILE_REPLACE(path, TEXT());
}

}  // namespace vorge
