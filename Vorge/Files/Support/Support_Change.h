// Support_Change.h: the change notice. The editor's model says what changed in the open game
// (which kind, which resource, what about it) and every window that shows it listens, so no
// window has to poll or re-read when it comes to the front.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vorge {

// What happened to a resource, or to the game as a whole.
enum class TChange {
    Name,         // the resource was renamed
    Properties,   // its properties window closed; its thumbnail may differ
    Contents,     // what it holds changed (an edit, an undo, a merge into its list)
    Added,
    Deleted,
    Project,      // the whole game was replaced: new, opened or merged
    Libraries,    // the action libraries were loaded again
    Shown,        // only how the tree shows the game changed (expanded or collapsed)
};

// Whether a change of that kind leaves the game to be saved: a window closing, a library
// reload or the tree folding leaves the game as it was.
constexpr bool CHANGE_MARKS(TChange what)
{
    return what != TChange::Properties && what != TChange::Libraries && what != TChange::Shown;
}

// Kind is a resource tree kind code, or 0 for the game as a whole (the tree's order, the
// settings, included files, information and packages, with Project and Libraries); index
// is -1 when the change is not about one resource.
struct RChange {
    std::int32_t kind = 0;
    std::int32_t index = -1;
    TChange what = TChange::Contents;
    bool operator==(const RChange&) const = default;
};

class CChangeNotice {
public:
    using TListener = std::function<void(const RChange&)>;

    // Listening lasts as long as this lives. The notice must outlive it.
    class CListening {
    public:
        CListening() = default;
        CListening(CListening&& other) noexcept
            : notice(std::exchange(other.notice, nullptr)), id(other.id) {}
        CListening& operator=(CListening&& other) noexcept;
        CListening(const CListening&) = delete;
        CListening& operator=(const CListening&) = delete;
        ~CListening() { stop(); }
        void stop();

    private:
        friend class CChangeNotice;
        CListening(CChangeNotice* notice, std::uint64_t id) : notice(notice), id(id) {}
        CChangeNotice* notice = nullptr;
        std::uint64_t id = 0;
    };

    [[nodiscard]] CListening LISTEN(TListener listener);
    // Tells every listener present when it starts. A listener may stop listening, its own or
    // another's, while it is told; one that stopped is not told any more.
    void TELL(const RChange& change);
    void TELL(std::int32_t kind, std::int32_t index, TChange what) { TELL(RChange{kind, index, what}); }

    // The game's one changed state, which the title and the question before closing read:
    // whether anything that marks the game was told since it was last saved, opened or
    // made new, which set it back to false.
    bool CHANGED = false;
    // The game was saved, opened or made new: nothing to save.
    void CLEAN()
    {
        CHANGED = false;
        cleanAt = marks;
    }
    // How many changes that marked the game were told since it was last clean: an edit
    // taken back (a window's No) makes the game clean again only when it alone marked it.
    std::uint64_t MARKSSINCECLEAN() const { return marks - cleanAt; }

private:
    struct RListener {
        std::uint64_t id;
        TListener call;
    };
    void forget(std::uint64_t id);

    std::vector<RListener> listeners;
    std::uint64_t nextId = 1;
    std::uint64_t marks = 0;
    std::uint64_t cleanAt = 0;
    int telling = 0;
};

// The open game's notice, beside its resource lists.
CChangeNotice& CHANGES();

}  // namespace vorge
