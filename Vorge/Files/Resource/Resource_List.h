// Resource_List.h: the list every resource kind keeps its resources in: slots whose number
// is the resource's id for the life of the project, holes left by deletions, names, tree
// icons, open properties windows and a changed flag; its file section; and the protocol
// every properties window follows (a kept copy, the kept name, the question on closing).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Resource/Resource_Icon.h"
#include "Resource/Resource_Tree.h"
#include "Support/Support_Change.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_PackGroups.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t RESOURCELIST_VERSION = 400;
inline constexpr const char* RESOURCE_UNDEFINED = "<undefined>";

// An open properties window as the list sees it; the window itself is widget code. The
// list owns it: going away closes the window, also when its own closing asked for that.
class IResourceForm {
public:
    virtual ~IResourceForm() = default;
    virtual void showName(std::string_view name) = 0;
    virtual void toFront() = 0;
};

// A record writer takes the flavour unless the record is the same in both (sounds); a
// font builds its sheet while it writes, so the item may change.
template <class T> bool resourceSaveItem(T& item, common::CStream& out, bool forGame)
{
    if constexpr (requires { item.SAVETOSTREAM(out, forGame); })
        return item.SAVETOSTREAM(out, forGame);
    else
        return item.SAVETOSTREAM(out);
}

// A copy from a reference, or from a pointer for the shared classes that take one.
template <class T> void resourceAssignItem(T& item, const T& source)
{
    if constexpr (requires { item.ASSIGN(source); })
        item.ASSIGN(source);
    else
        item.ASSIGN(&source);
}

// What a kind does like most: nothing behind the slots, no names of its own, nothing to
// do after a deletion.
struct RKindDefaults {
    // After the list is emptied for a new game or a load.
    static void reset() {}
    // What follows the slots: read by a load (LOADING) or a merge, written by a save.
    static void readTail(common::CStream&, bool) {}
    static void writeTail(common::CStream&) {}
    static void deleted() {}
    // Names that stand for no slot, and what they stand for; none by default.
    static const char* specialName(std::int32_t) { return nullptr; }
    static bool specialId(std::string_view, std::int32_t&) { return false; }
};

// KIND derives from RKindDefaults and gives: TItem (with LOADFROMSTREAM, SAVETOSTREAM and
// ASSIGN), version (of its list section), word (the start of a new resource's name),
// notFound (what FIND gives on a miss), hasIcons and icon(item) for kinds that show their
// own thumbnail, and question (the close question with "\1" for the name).
template <class Kind> class CResourceList {
public:
    using TItem = typename Kind::TItem;
    // Makes the window of a resource; the editor's front sets it, without it none opens.
    using TFormMaker = std::unique_ptr<IResourceForm> (*)(std::int32_t id);

    bool CHANGED = false;
    // KIND is the tree's kind code, which the changes of the list carry.
    explicit CResourceList(std::int32_t kind) : kind(kind) {}
    std::int32_t KIND() const { return kind; }

    void INIT()
    {
        slotList.clear();
        count = 0;
        CHANGED = false;
        Kind::reset();
    }

    bool LOAD(common::CStream& in)
    {
        INIT();
        if (in.READINTEGER() != Kind::version) return false;
        const std::int32_t c = in.readCount(kMinSlotBytes);
        slotList.resize(c);
        count = c;
        if (!readSlots(in, 0, c)) return false;
        Kind::readTail(in, true);
        if (in.failed()) return false;
        CHANGED = false;
        return true;
    }

    bool MERGE(common::CStream& in, std::int32_t& offset)
    {
        offset = count;
        if (in.READINTEGER() != Kind::version) return false;
        const std::int32_t c = in.readCount(kMinSlotBytes);
        if (slotList.size() < static_cast<std::size_t>(count) + c) slotList.resize(count + c);
        if (!readSlots(in, count, count + c)) {
            dropSpare();
            return false;
        }
        Kind::readTail(in, false);
        if (in.failed()) {
            dropSpare();
            return false;
        }
        count += c;
        if (c > 0) CHANGED = true;
        if (c > 0) CHANGES().TELL(kind, -1, TChange::Added);
        return true;
    }

    bool SAVE(common::CStream& out, bool forGame) const
    {
        out.WRITEINTEGER(Kind::version);
        out.WRITEINTEGER(count);
        // A file written as it is made goes out between records.
        const auto record = [&](std::int32_t i, const auto& save) {
            out.spill();
            out.WRITEBOOLEAN(slotList[i].item != nullptr);
            if (!slotList[i].item) return true;
            out.WRITESTRING(slotList[i].name);
            return save(*slotList[i].item);
        };
        if constexpr (requires(const TItem& t, RPackScratch& scratch) { t.packImage(0, forGame, scratch); }) {
            const auto itemAt = [&](std::int32_t i) { return slotList[i].item.get(); };
            if (!SAVE_PACKEDGROUPS(count, forGame, itemAt, [&](std::int32_t i, const RPackedImage* packed) {
                    return record(i, [&](const TItem& item) { return item.savePacked(out, forGame, packed); });
                }))
                return false;
        } else {
            for (std::int32_t i = 0; i < count; ++i)
                if (!record(i, [&](TItem& item) { return resourceSaveItem(item, out, forGame); })) return false;
        }
        Kind::writeTail(out);
        return true;
    }

    std::int32_t ADD()
    {
        if (slotList.size() == static_cast<std::size_t>(count)) slotList.resize(count + kGrowth);
        const std::int32_t id = count++;
        RSlot& slot = slotList[id];
        slot = RSlot{};
        slot.item = std::make_unique<TItem>();
        slot.name = std::string(Kind::word) + std::to_string(id);
        slot.icon = addIcon(*slot.item);
        CHANGED = true;
        CHANGES().TELL(kind, id, TChange::Added);
        return id;
    }

    std::int32_t DUPLICATE(std::int32_t id)
    {
        const std::int32_t copy = ADD();
        // ADD may have moved the slots; look the original up again.
        if (const TItem* original = DATA(id)) {
            resourceAssignItem(*slotList[copy].item, *original);
            if constexpr (Kind::hasIcons) RESOURCE_ICON_REPLACE(slotList[copy].icon, Kind::icon(*slotList[copy].item));
        }
        return copy;
    }

    bool DELETE(std::int32_t id)
    {
        if (!EXISTS(id)) return false;
        RSlot& slot = slotList[id];
        slot.form.reset();
        slot.item.reset();
        slot.name.clear();
        CHANGED = true;
        Kind::deleted();
        CHANGES().TELL(kind, id, TChange::Deleted);
        return true;
    }

    std::int32_t NUMBER() const { return count; }
    // Slots made so far, used or spare.
    std::int32_t capacity() const { return static_cast<std::int32_t>(slotList.size()); }
    bool EXISTS(std::int32_t id) const { return id >= 0 && id < count && slotList[id].item != nullptr; }
    std::string NAME(std::int32_t id) const
    {
        if (const char* special = Kind::specialName(id)) return special;
        return EXISTS(id) ? slotList[id].name : RESOURCE_UNDEFINED;
    }

    void SETNAME(std::int32_t id, std::string_view name)
    {
        if (!EXISTS(id)) return;
        slotList[id].name = std::string(name);
        if (slotList[id].form) slotList[id].form->showName(name);
        CHANGED = true;
        CHANGES().TELL(kind, id, TChange::Name);
    }

    std::int32_t FIND(std::string_view name) const
    {
        if (std::int32_t special = 0; Kind::specialId(name, special)) return special;
        for (std::int32_t i = 0; i < count; ++i)
            if (slotList[i].item && slotList[i].name == name) return i;
        return Kind::notFound;
    }

    TItem* DATA(std::int32_t id) { return EXISTS(id) ? slotList[id].item.get() : nullptr; }
    const TItem* DATA(std::int32_t id) const { return EXISTS(id) ? slotList[id].item.get() : nullptr; }
    // The thumbnail's place in the resource icons of a kind with thumbnails.
    std::int32_t ICON(std::int32_t id) const { return EXISTS(id) ? slotList[id].icon : 0; }

    void EDITPROPERTIES(std::int32_t id)
    {
        if (!EXISTS(id)) return;
        RSlot& slot = slotList[id];
        if (slot.form)
            slot.form->toFront();
        else if (formMaker)
            slot.form = formMaker(id);
    }

    void ICON_CHANGED(std::int32_t id)
    {
        if constexpr (Kind::hasIcons)
            if (EXISTS(id)) RESOURCE_ICON_REPLACE(slotList[id].icon, Kind::icon(*slotList[id].item));
    }

    // The window has gone: forget it and show what it changed in the icon.
    void PROPERTIES_CLOSED(std::int32_t id)
    {
        if (!EXISTS(id)) return;
        slotList[id].form.reset();
        ICON_CHANGED(id);
        CHANGES().TELL(kind, id, TChange::Properties);
    }

    IResourceForm* FORM(std::int32_t id) const { return EXISTS(id) ? slotList[id].form.get() : nullptr; }
    void setFormMaker(TFormMaker maker) { formMaker = maker; }

private:
    struct RSlot {
        std::unique_ptr<TItem> item;
        std::unique_ptr<IResourceForm> form;
        std::string name;
        std::int32_t icon = -1;
    };

    // The exists flag is all a hole takes.
    static constexpr std::int64_t kMinSlotBytes = 4;
    static constexpr std::int32_t kGrowth = 5;

    static std::int32_t addIcon(const TItem& item)
    {
        if constexpr (Kind::hasIcons)
            return RESOURCE_ICON_ADD(Kind::icon(item));
        else
            return -1;
    }

    // Slots past NUMBER hold nothing, so a failed merge leaves no half-read resources.
    void dropSpare()
    {
        for (std::size_t i = count; i < slotList.size(); ++i) slotList[i] = RSlot{};
    }

    // Fills the slots FIRST to END - 1; spare slots past them stay as they are. A record
    // that fails stops at once.
    bool readSlots(common::CStream& in, std::int32_t first, std::int32_t end)
    {
        for (std::int32_t i = first; i < end; ++i) {
            RSlot& slot = slotList[i];
            slot = RSlot{};
            if (!in.READBOOLEAN()) continue;
            slot.name = in.READSTRING();
            auto item = std::make_unique<TItem>();
            if (!item->LOADFROMSTREAM(in) || in.failed()) {
                slot.name.clear();
                return false;
            }
            slot.icon = addIcon(*item);
            slot.item = std::move(item);
        }
        return true;
    }

    std::vector<RSlot> slotList;
    std::int32_t count = 0;
    TFormMaker formMaker = nullptr;
    std::int32_t kind;
};

// What a properties window keeps while it is open: the resource it edits in place, a copy
// to put back, the name it had, and whether the user changed anything.
template <class Kind> class CPropertiesKeeper {
public:
    using TItem = typename Kind::TItem;

    CPropertiesKeeper(CResourceList<Kind>& list, std::int32_t id) : list(list), INDEX(id)
    {
        if (TItem* item = list.DATA(id)) {
            resourceAssignItem(saved, *item);
            SAVENAME = list.NAME(id);
        }
    }

    // Every editing handler calls it after changing the resource.
    void CHANGE()
    {
        ISCHANGED = true;
        list.CHANGED = true;
        CHANGES().TELL(list.KIND(), INDEX, TChange::Contents);
    }

    // The name field's edit: the list takes a name that differs. True when it did.
    bool RENAME(std::string_view text)
    {
        if (text == list.NAME(INDEX)) return false;
        list.SETNAME(INDEX, text);
        CHANGE();
        return true;
    }

    // A setting of the resource takes VALUE when it differs. True when it did.
    template <class T> bool STORE(T& field, T value)
    {
        if (field == value) return false;
        field = value;
        CHANGE();
        return true;
    }

    // Whether the window may close; OK asks nothing. No puts the copy and the name back,
    // Cancel keeps the window open.
    bool CLOSEQUERY(bool closedWithOk)
    {
        if (!ISCHANGED || !list.CHANGED || closedWithOk) return true;
        std::string question = Kind::question;
        const std::size_t at = question.find("\\1");
        if (at != std::string::npos) question.replace(at, 2, list.NAME(INDEX));
        const common::TDialogButton answer =
            common::SHOWMESSAGE(question, common::TDialogKind::Warning, common::DB_YES | common::DB_NO | common::DB_CANCEL);
        if (answer == common::TDialogButton::Cancel) return false;
        if (answer == common::TDialogButton::No) {
            if (TItem* item = list.DATA(INDEX)) resourceAssignItem(*item, saved);
            list.SETNAME(INDEX, SAVENAME);
        }
        return true;
    }

    std::string SAVENAME;
    bool ISCHANGED = false;

private:
    CResourceList<Kind>& list;
    std::int32_t INDEX;
    TItem saved;
};

}  // namespace vorge
