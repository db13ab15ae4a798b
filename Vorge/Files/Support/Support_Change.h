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
};

// Kind is a resource tree kind code, or 0 with Project and Libraries; index is -1 when the
// change is not about one resource.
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

    // Whether anything has been told since the game was last saved, opened or made new.
    bool CHANGED = false;

private:
    struct RListener {
        std::uint64_t id;
        TListener call;
    };
    void forget(std::uint64_t id);

    std::vector<RListener> listeners;
    std::uint64_t nextId = 1;
    int telling = 0;
};

// The open game's notice, beside its resource lists.
CChangeNotice& CHANGES();

}  // namespace vorge
