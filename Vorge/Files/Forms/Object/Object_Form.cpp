// Object_Form.cpp: the object editor's handlers, its event list and the shared action list.
#include "Forms/Object/Object_Form.h"

#include <algorithm>

#include "Event/Event_Name.h"
#include "Forms/Event/Event_Form.h"
#include "Library/Library_Actions.h"
#include "Support/Support_Dialog.h"

namespace vorge {

namespace {

// Keeps the state behind an object editor: its properties, its sorted event list and the actions
// of the selected event. CREATEEVENTLIST fills ELIST from the object, SELECTEVENT points
// ACTIONS.THEEVENT at the chosen event, and CActionListRules edits the actions there. Its edits
// reach keeper through the CHANGED callback, and CLOSEQUERY asks keeper when the window is to
// close. Adding or removing a line shifts the positions in ELIST, so SELECTED has to be corrected
// or set again each time.
constexpr const char* kNoSprite = OBJECT_NOSPRITETEXT;
constexpr const char* kNoParent = OBJECT_NOPARENTTEXT;
constexpr const char* kSameAsSprite = OBJECT_SAMEASSPRITETEXT;

// The numbers of the menu's items, those of its submenus included.
void menuNumbers(const std::vector<RMenuItem>& menu, std::vector<std::int32_t>& out)
{
    for (const RMenuItem& item : menu) {
        // An item with children only opens a submenu, so its own tag is skipped and the children
        // are visited next.
        if (item.tag >= 0 && item.clickable && item.children.empty()) out.push_back(item.tag);
        menuNumbers(item.children, out);
    }
}

// Holds the window open while one of its menus is.
class CMenuOpen {
public:
    explicit CMenuOpen(bool& flag) : flag(flag) { flag = true; }
    ~CMenuOpen() { flag = false; }
    // A copy would clear the flag when destroyed, while the menu is still open.
    CMenuOpen(const CMenuOpen&) = delete;
    CMenuOpen& operator=(const CMenuOpen&) = delete;

private:
    bool& flag;
};

// Orders by type, then by number: {1, 5} comes before {2, 0}. ADDEVENT's binary search needs ELIST
// in this order, which is also the one CREATEEVENTLIST produces.
bool lessLine(const REventLine& a, const REventLine& b)
{
    return a.type < b.type || (a.type == b.type && a.number < b.number);
}

}  // namespace

// One event serves as the clipboard for all action lists, so actions can be copied from one
// object's event to another's. It is made at the first call.
CEvent& OBJECT_CLIPEVENT()
{
    static CEvent clipboard;
    return clipboard;
}

std::vector<std::string> OBJECT_EVENTLINENAMES()
{
    std::vector<std::string> names;
    for (const REventButton& button : EVENTFORM_BUTTONS) {
        // A collision's number is an object's index, so its names have no fixed list.
        if (button.type == common::EV_COLLISION) continue;
        std::vector<std::int32_t> numbers;
        menuNumbers(EVENTFORM_MENU(button.type), numbers);
        // A type without a menu has the one event of number 0.
        if (numbers.empty()) numbers.push_back(0);
        for (const std::int32_t number : numbers) {
            std::string name = common::GET_EVENT_NAME_SHORT(button.type, number, nullptr);
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
    }
    return names;
}

std::int32_t ACTIONLIST_DROPPOSITION(std::int32_t line, int y, int lineHeight, std::int32_t count)
{
    if (line < 0 || line >= count) return count;
    return y > lineHeight / 2 ? line + 1 : line;
}

CActionListRules::CActionListRules(std::string noEventText) : noEventText(std::move(noEventText))
{
}

void CActionListRules::change()
{
    if (CHANGED) CHANGED();
}

// The action is inserted before it is edited, because EDITACTION works on it in place. If the edit
// is refused or no editor is set, it is taken out again, no change is reported and the result is
// -1.
std::int32_t CActionListRules::placeNew(std::int32_t position, std::int32_t libraryId, std::int32_t actionId)
{
    if (!THEEVENT) {
        common::SHOWMESSAGE(noEventText);
        return -1;
    }
    if (position < 0 || position > COUNT()) position = COUNT();
    CAction* action = THEEVENT->INSERT(position, libraryId, actionId);
    if (!EDITACTION || !EDITACTION(*action)) {
        THEEVENT->DELETE(position);
        return -1;
    }
    change();
    return position;
}

std::int32_t CActionListRules::DROPACTION(std::int32_t position, std::int32_t libraryId, std::int32_t actionId)
{
    return placeNew(position, libraryId, actionId);
}

std::int32_t CActionListRules::APPENDACTION(std::int32_t libraryId, std::int32_t actionId)
{
    return placeNew(COUNT(), libraryId, actionId);
}

std::int32_t CActionListRules::DROPDRAGGED(std::int32_t position, CActionListRules& source, std::int32_t item,
                                           bool copy)
{
    if (!THEEVENT) {
        common::SHOWMESSAGE(noEventText);
        return -1;
    }
    // The source may have changed its event since the drag began.
    if (!source.THEEVENT || item < 0 || item >= source.COUNT()) return -1;
    if (position < 0 || position > COUNT()) position = COUNT();
    // Compares events rather than lists, since two lists may show the same event.
    const bool sameEvent = source.THEEVENT == THEEVENT;
    std::int32_t from = item;
    CAction* placed = THEEVENT->INSERT(position, 0, 0);
    // The insertion pushed the dragged action down by one if it stood at or after POSITION. In A B
    // C D, moving D (3) to 1 gives A _ B C D, so D is now read and deleted at 4.
    if (sameEvent && from >= position) ++from;
    placed->ASSIGN(*source.THEEVENT->GETACTION(from));
    std::int32_t landed = position;
    if (!copy) {
        // Deleted only after its contents were copied. Moving B (1) to 3 in A B C D gives A B C B
        // D, then A C B D, so B lands at 2.
        source.THEEVENT->DELETE(from);
        // The moved action is selected where it ended up.
        if (sameEvent && from < position) --landed;
        // This list reports its own change below; only a different source has to be told and
        // refilled here.
        if (&source != this) {
            source.change();
            if (source.REFILL) source.REFILL();
        }
    }
    change();
    return landed;
}

bool CActionListRules::EDITVALUES(std::int32_t line)
{
    CAction* action = THEEVENT ? THEEVENT->GETACTION(line) : nullptr;
    if (!action || !EDITACTION || !EDITACTION(*action)) return false;
    change();
    return true;
}

void CActionListRules::COPY(std::vector<std::int32_t> lines)
{
    if (!THEEVENT) return;
    std::sort(lines.begin(), lines.end());
    CEvent& clipboard = OBJECT_CLIPEVENT();
    clipboard.CLEAR();
    for (const std::int32_t line : lines)
        if (const CAction* action = THEEVENT->GETACTION(line)) clipboard.ADD(0, 0)->ASSIGN(*action);
}

std::int32_t CActionListRules::CUT(const std::vector<std::int32_t>& lines)
{
    // Returns before COPY, so cutting nothing leaves the clipboard as it was.
    if (!THEEVENT || lines.empty()) return -1;
    COPY(lines);
    return DELETE(lines);
}

std::int32_t CActionListRules::DELETE(std::vector<std::int32_t> lines)
{
    if (!THEEVENT || lines.empty()) return -1;
    std::sort(lines.begin(), lines.end());
    // A line given twice would otherwise also delete the action that moved up into its place.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // Goes from the last line to the first, so the lines still to be deleted keep their positions.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) THEEVENT->DELETE(*line);
    change();
    // The line to select next. Deleting {1, 3} of five gives 1, deleting {4} gives 3, and deleting
    // everything gives -1.
    return std::min(lines.front(), COUNT() - 1);
}

std::int32_t CActionListRules::PASTE(std::int32_t line)
{
    const CEvent& clipboard = OBJECT_CLIPEVENT();
    if (!THEEVENT || clipboard.E_NUMBER() == 0) return -1;
    // Pastes before LINE, or at the end when no valid line is given; adding i below keeps the
    // clipboard's order.
    const std::int32_t position = line >= 0 && line < COUNT() ? line : COUNT();
    for (std::int32_t i = 0; i < clipboard.E_NUMBER(); ++i)
        THEEVENT->INSERT(position + i, 0, 0)->ASSIGN(*clipboard.GETACTION(i));
    change();
    return position;
}

void CActionListRules::CLEAR()
{
    if (!THEEVENT) return;
    THEEVENT->CLEAR();
    change();
}

CObjectProperties::CObjectProperties(std::int32_t index)
    : THEOBJECT(OBJECT_DATA(index)), INDEX(index), keeper(OBJECTS, index)
{
    // The callback holds this, so the object must stay at its address while ACTIONS may call it.
    ACTIONS.CHANGED = [this] { change(); };
    CREATEEVENTLIST();
}

void CObjectProperties::change()
{
    keeper.CHANGE();
}

bool CObjectProperties::CLOSEQUERY(bool closedWithOk)
{
    // A menu is still running inside menuChoice, so closing is refused before keeper is asked.
    if (DONTCLOSE) return false;
    return keeper.CLOSEQUERY(closedWithOk);
}

bool CObjectProperties::HASSPRITE() const
{
    // An index alone is not enough; the sprite it names must also exist.
    return THEOBJECT && THEOBJECT->O_SPRITEINDEX >= 0 && SPRITE_EXISTS(THEOBJECT->O_SPRITEINDEX);
}

std::string CObjectProperties::SPRITETEXT() const
{
    return HASSPRITE() ? SPRITE_NAME(THEOBJECT->O_SPRITEINDEX) : kNoSprite;
}

std::string CObjectProperties::PARENTTEXT() const
{
    if (!THEOBJECT || THEOBJECT->O_PARENT < 0) return kNoParent;
    return OBJECT_NAME(THEOBJECT->O_PARENT);
}

std::string CObjectProperties::MASKTEXT() const
{
    if (!THEOBJECT || THEOBJECT->O_MASK < 0) return kSameAsSprite;
    return SPRITE_NAME(THEOBJECT->O_MASK);
}

bool CObjectProperties::NAMECHANGED(std::string_view text)
{
    if (!THEOBJECT || text == OBJECT_NAME(INDEX)) return false;
    OBJECT_SETNAME(INDEX, text);
    change();
    return true;
}

namespace {

template <class T> bool store(T& field, T value)
{
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

// Stores and reports only a value that differs, so setting a field to what it already holds is not
// a change and returns false.
template <class T> bool CObjectProperties::setField(T CObject::*field, T value)
{
    if (!THEOBJECT || !store(THEOBJECT->*field, value)) return false;
    change();
    return true;
}

bool CObjectProperties::VISIBLE(bool on)
{
    return setField(&CObject::O_VISIBLE, on);
}

bool CObjectProperties::SOLID(bool on)
{
    return setField(&CObject::O_SOLID, on);
}

bool CObjectProperties::PERSISTENT(bool on)
{
    return setField(&CObject::O_PERSISTENT, on);
}

bool CObjectProperties::DEPTH(std::int32_t depth)
{
    return setField(&CObject::O_DEPTH, depth);
}

// The guard holds DONTCLOSE until the menu has returned. MENU_NOCHOICE means nothing was picked;
// callers treat any other negative number as the heading.
std::int32_t CObjectProperties::menuChoice(std::int32_t kind, const char* heading)
{
    if (!THEOBJECT) return MENU_NOCHOICE;
    const CMenuOpen open(DONTCLOSE);
    return RESOURCETREE_SHOWPOPUPMENU(kind, heading);
}

bool CObjectProperties::SPRITEMENU()
{
    const std::int32_t choice = menuChoice(KIND_SPRITE, kNoSprite);
    if (choice == MENU_NOCHOICE || !setField(&CObject::O_SPRITEINDEX, choice < 0 ? -1 : choice)) return false;
    // The object's tree icon is its sprite's.
    CHANGES().TELL(KIND_OBJECT, INDEX, TChange::Contents);
    return true;
}

bool CObjectProperties::PARENTMENU()
{
    const std::int32_t choice = menuChoice(KIND_OBJECT, kNoParent);
    if (choice == MENU_NOCHOICE) return false;
    const std::int32_t old = THEOBJECT->O_PARENT;
    // The heading, like every negative parent, means none.
    if (!setField(&CObject::O_PARENT, choice < 0 ? OBJECT_NO_PARENT : choice)) return false;
    // CHECKPARENTLOOP takes no candidate, so the new parent must already be stored when it is
    // asked; a loop puts the old one back.
    if (THEOBJECT->CHECKPARENTLOOP()) {
        common::SHOWMESSAGE("This will create a loop in parents.");
        THEOBJECT->O_PARENT = old;
    }
    return true;
}

bool CObjectProperties::MASKMENU()
{
    const std::int32_t choice = menuChoice(KIND_SPRITE, kSameAsSprite);
    return choice != MENU_NOCHOICE && setField(&CObject::O_MASK, choice < 0 ? -1 : choice);
}

void CObjectProperties::NEWSPRITE()
{
    if (!THEOBJECT || !RESOURCETREE_ADD(SPRITEROOT, RTYPE_ITEM, KIND_SPRITE)) return;
    // Takes the sprite just added to be the last one.
    THEOBJECT->O_SPRITEINDEX = SPRITE_NUMBER() - 1;
    SPRITE_EDITPROPERTIES(THEOBJECT->O_SPRITEINDEX);
}

void CObjectProperties::EDITSPRITE()
{
    if (HASSPRITE()) SPRITE_EDITPROPERTIES(THEOBJECT->O_SPRITEINDEX);
}

// An invalid line deselects, and the null THEEVENT then makes the methods of ACTIONS do nothing or
// show their no-event message.
void CObjectProperties::SELECTEVENT(std::int32_t line)
{
    if (!THEOBJECT || line < 0 || line >= std::int32_t(ELIST.size())) {
        SELECTED = -1;
        ETYPE = -1;
        EKIND = 0;
        ACTIONS.THEEVENT = nullptr;
        return;
    }
    SELECTED = line;
    ETYPE = ELIST[std::size_t(line)].type;
    EKIND = ELIST[std::size_t(line)].number;
    ACTIONS.THEEVENT = THEOBJECT->GETEVENTDIRECT(ETYPE, EKIND);
}

void CObjectProperties::CREATEEVENTLIST()
{
    ELIST.clear();
    SELECTEVENT(-1);
    if (!THEOBJECT) return;
    for (std::int32_t type = 0; type < common::EV_TYPE_COUNT; ++type) {
        // Collision numbers are object indexes, so their limit is the number of objects.
        const std::int32_t last = type == common::EV_COLLISION ? OBJECT_NUMBER() - 1 : OBJECT_MAXEVENTNUMBER;
        for (const auto& [number, event] : THEOBJECT->O_EVENTS[std::size_t(type)]) {
            // Stopping here relies on the events of a type being stored in rising order of number.
            if (number > last) break;
            // An event without actions gets no line, so one added but left empty is gone after the
            // next rebuild.
            if (event->E_NUMBER() == 0) continue;
            // Leaves only the inner loop; later types stop here too, as the list stays full.
            if (std::int32_t(ELIST.size()) == OBJECT_MAXEVENTLINES) break;
            ELIST.push_back({type, number});
        }
    }
    if (!ELIST.empty()) SELECTEVENT(0);
}

// Adds a line to the list only and leaves the selection on the same event. Returns -1 for a
// negative type, an event already listed or a full list.
std::int32_t CObjectProperties::ADDEVENT(std::int32_t type, std::int32_t number)
{
    const REventLine line{type, number};
    if (type < 0 || std::find(ELIST.begin(), ELIST.end(), line) != ELIST.end()) return -1;
    if (std::int32_t(ELIST.size()) >= OBJECT_MAXEVENTLINES) return -1;
    const auto at = std::lower_bound(ELIST.begin(), ELIST.end(), line, lessLine);
    const std::int32_t position = std::int32_t(at - ELIST.begin());
    ELIST.insert(at, line);
    if (SELECTED >= position) ++SELECTED;
    return position;
}

bool CObjectProperties::DELETEEVENT(std::int32_t line)
{
    if (!THEOBJECT || line < 0 || line >= std::int32_t(ELIST.size())) return false;
    const REventLine gone = ELIST[std::size_t(line)];
    if (CEvent* event = THEOBJECT->GETEVENTDIRECT(gone.type, gone.number)) event->CLEAR();
    ELIST.erase(ELIST.begin() + line);
    // Selects the line that moved up into the gap, the last one if there is none, or -1 for an
    // empty list.
    SELECTEVENT(std::min(line, std::int32_t(ELIST.size()) - 1));
    change();
    return true;
}

bool CObjectProperties::ADDCHOSENEVENT(std::int32_t type, std::int32_t number)
{
    if (!THEOBJECT) return false;
    const std::int32_t position = ADDEVENT(type, number);
    if (position < 0) return false;
    SELECTEVENT(position);
    return true;
}

bool CObjectProperties::DELETESELECTEDEVENT()
{
    if (!ACTIONS.THEEVENT) return false;
    // An event without actions is removed without asking.
    if (ACTIONS.THEEVENT->E_NUMBER() > 0 &&
        common::SHOWMESSAGE("Are you sure you want to remove the event with all its actions?",
                            common::TDialogKind::Confirmation,
                            common::DB_YES | common::DB_NO) != common::TDialogButton::Yes)
        return false;
    return DELETEEVENT(SELECTED);
}

bool CObjectProperties::moveOrCopyEvent(std::int32_t type, std::int32_t number, bool keepOld)
{
    if (!ACTIONS.THEEVENT) return false;
    CEvent saved;
    // Copied first, because SELECTEVENT below points THEEVENT at the new event.
    saved.ASSIGN(*ACTIONS.THEEVENT);
    std::int32_t old = SELECTED;
    const std::int32_t position = ADDEVENT(type, number);
    // An event that is already listed is refused, so its actions are not overwritten.
    if (position < 0) return false;
    // The new line may have pushed the old one down: with old 2 and the new line at 1, the old one
    // is now at 3.
    if (position <= old) ++old;
    SELECTEVENT(position);
    ACTIONS.THEEVENT->ASSIGN(saved);
    if (!keepOld) {
        const REventLine gone = ELIST[std::size_t(old)];
        if (CEvent* event = THEOBJECT->GETEVENTDIRECT(gone.type, gone.number)) event->CLEAR();
        ELIST.erase(ELIST.begin() + old);
        // The moved event stays selected.
        SELECTEVENT(old < position ? position - 1 : position);
    }
    change();
    return true;
}

bool CObjectProperties::CHANGECHOSENEVENT(std::int32_t type, std::int32_t number)
{
    return moveOrCopyEvent(type, number, false);
}

bool CObjectProperties::DUPLICATECHOSENEVENT(std::int32_t type, std::int32_t number)
{
    return moveOrCopyEvent(type, number, true);
}

void CObjectProperties::CORRECTEVENTLIST()
{
    // Remembered by type and number because erasing shifts positions. ADDEVENT refuses negative
    // types, so {-1, 0} matches no line.
    const REventLine selected = SELECTED >= 0 ? ELIST[std::size_t(SELECTED)] : REventLine{-1, 0};
    std::erase_if(ELIST, [](const REventLine& line) {
        return line.type == common::EV_COLLISION && !OBJECT_EXISTS(line.number);
    });
    const auto kept = std::find(ELIST.begin(), ELIST.end(), selected);
    // If the selected line was erased, the first one is selected, or none when the list is empty.
    SELECTEVENT(kept != ELIST.end() ? std::int32_t(kept - ELIST.begin()) : ELIST.empty() ? -1 : 0);
}

}  // namespace vorge
