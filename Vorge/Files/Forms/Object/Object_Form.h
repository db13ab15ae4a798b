// Object_Form.h: the object editor's rules without its widgets: the object of a slot
// edited in place with the copy and name kept to put back, its properties and parent loop
// check, the sorted event list, and the action list both editors share (where a drop
// lands, moving and copying between lists, the one action clipboard, cut, copy, paste,
// delete).
// The window (Object_Form_Qt) shows the lists and passes every edit here.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Forms/Action/Action_Main.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

// The most lines an event list holds.
inline constexpr std::int32_t OBJECT_MAXEVENTLINES = 4001;
// Numbers looked at per event type; collisions go up to the number of objects.
inline constexpr std::int32_t OBJECT_MAXEVENTNUMBER = 1000;

inline constexpr const char* OBJECT_NOEVENTTEXT = "You need to select or add an event before you can add actions.";

// What the sprite, parent and mask boxes show where the object has none of its own.
inline constexpr const char* OBJECT_NOSPRITETEXT = "<no sprite>";
inline constexpr const char* OBJECT_NOPARENTTEXT = "<no parent>";
inline constexpr const char* OBJECT_SAMEASSPRITETEXT = "<same as sprite>";
// The boxes show a name whole up to this many characters, whatever the object holds.
inline constexpr int OBJECT_NAMECHARACTERS = 16;

// Every name an event line may show, each once: the events the event selector offers but
// collisions, whose lines show an object's name. The window takes the width of its events
// from these, so that it lays out alike whatever events the object has.
std::vector<std::string> OBJECT_EVENTLINENAMES();

// The action clipboard of every object and time-line editor, kept for the whole run.
CEvent& OBJECT_CLIPEVENT();

// Where a drop into an action list of COUNT lines puts the action: on LINE (-1 for none
// under the mouse) at Y pixels below the line's top, before it in its upper half and
// after it below its middle; the end below the last line.
std::int32_t ACTIONLIST_DROPPOSITION(std::int32_t line, int y, int lineHeight, std::int32_t count);

// The actions of an editor's selected event as its action list edits them. Every edit
// calls CHANGED; the operations give the line to select afterwards (-1 for none).
class CActionListRules {
public:
    explicit CActionListRules(std::string noEventText);
    CActionListRules(const CActionListRules&) = delete;
    CActionListRules& operator=(const CActionListRules&) = delete;

    // The selected event, none when no event is selected.
    CEvent* THEEVENT = nullptr;
    // The argument dialog of a new or double-clicked action: false when cancelled.
    std::function<bool(CAction&)> EDITACTION;
    // The edit reached the resource.
    std::function<void()> CHANGED;
    // The list must show the event's actions again (a drag took one of them away).
    std::function<void()> REFILL;

    std::int32_t COUNT() const { return THEEVENT ? THEEVENT->E_NUMBER() : 0; }
    int INDENT(std::int32_t line) const { return THEEVENT ? ACTION_INDENT(*THEEVENT, line) : 0; }

    // A palette action dropped at POSITION: a new action whose dialog, when cancelled,
    // takes it away again.
    std::int32_t DROPACTION(std::int32_t position, std::int32_t libraryId, std::int32_t actionId);
    // Action ITEM of SOURCE's event (this list's or another's) dragged to POSITION: moved,
    // or copied when Alt was held as the drag started.
    std::int32_t DROPDRAGGED(std::int32_t position, CActionListRules& source, std::int32_t item, bool copy);
    // A palette action added at the end (a button released over the palette).
    std::int32_t APPENDACTION(std::int32_t libraryId, std::int32_t actionId);
    // The argument dialog of the action on LINE; true when it changed something.
    bool EDITVALUES(std::int32_t line);
    // LINES are the selected ones, in any order.
    void COPY(std::vector<std::int32_t> lines);
    std::int32_t CUT(const std::vector<std::int32_t>& lines);
    std::int32_t DELETE(std::vector<std::int32_t> lines);
    // The clipboard's actions in front of LINE (-1: at the end).
    std::int32_t PASTE(std::int32_t line);
    void CLEAR();

private:
    void change();
    // A new action from the palette at POSITION, kept only when its dialog is confirmed.
    std::int32_t placeNew(std::int32_t position, std::int32_t libraryId, std::int32_t actionId);

    const std::string noEventText;
};

// One line of the event list.
struct REventLine {
    std::int32_t type = 0;
    std::int32_t number = 0;
    bool operator==(const REventLine&) const = default;
};

class CObjectProperties {
public:
    // The object of slot INDEX, with its copy and name kept, its event list built and
    // its first event selected.
    explicit CObjectProperties(std::int32_t index);

    CObject* THEOBJECT;
    const std::int32_t INDEX;
    // The event list, sorted by type and then number, and the selected line (-1: none).
    std::vector<REventLine> ELIST;
    std::int32_t SELECTED = -1;
    std::int32_t ETYPE = -1, EKIND = 0;
    CActionListRules ACTIONS{OBJECT_NOEVENTTEXT};
    // True while one of the window's menus is open; the window then stays open.
    bool DONTCLOSE = false;

    bool ISCHANGED() const { return keeper.ISCHANGED; }

    // What the properties show.
    std::string SPRITETEXT() const;
    bool HASSPRITE() const;
    std::string PARENTTEXT() const;
    std::string MASKTEXT() const;

    // Each handler stores only what differs from the object and returns whether it did.
    bool NAMECHANGED(std::string_view text);
    bool VISIBLE(bool on);
    bool SOLID(bool on);
    bool PERSISTENT(bool on);
    bool DEPTH(std::int32_t depth);
    // The menus of sprites, parents and masks; a dismissed menu changes nothing.
    bool SPRITEMENU();
    bool PARENTMENU();
    bool MASKMENU();
    // A new sprite for the object, its window opened.
    void NEWSPRITE();
    void EDITSPRITE();

    void CREATEEVENTLIST();
    // Adds the line at its sorted place and keeps the selection on its event; the new
    // line's position, or -1 for a negative type, a line already there or a full list.
    std::int32_t ADDEVENT(std::int32_t type, std::int32_t number);
    // Empties the event and removes its line; the line at the same position, or the last,
    // is selected.
    bool DELETEEVENT(std::int32_t line);
    // Makes LINE's event the current one (-1: none).
    void SELECTEVENT(std::int32_t line);

    // The event commands after the event selector chose TYPE and NUMBER; true when they
    // changed the list.
    bool ADDCHOSENEVENT(std::int32_t type, std::int32_t number);
    bool CHANGECHOSENEVENT(std::int32_t type, std::int32_t number);
    bool DUPLICATECHOSENEVENT(std::int32_t type, std::int32_t number);
    // Asks first when the event has actions.
    bool DELETESELECTEDEVENT();
    // Collisions with objects that went lose their lines; the selection stays on its
    // event where it can.
    void CORRECTEVENTLIST();

    // Asked before the window closes; false keeps it open.
    bool CLOSEQUERY(bool closedWithOk);

private:
    void change();
    // Stores VALUE when it differs and marks the change.
    template <class T> bool setField(T CObject::*field, T value);
    // A resource menu of KIND headed by HEADING, the window held open meanwhile.
    std::int32_t menuChoice(std::int32_t kind, const char* heading);
    // The current event's actions copied to the chosen event; KEEPOLD leaves the old line.
    bool moveOrCopyEvent(std::int32_t type, std::int32_t number, bool keepOld);
    CPropertiesKeeper<RObjectKind> keeper;
};

}  // namespace vorge
