// Support_Change.cpp: the change notice.
#include "Support/Support_Change.h"

#include <algorithm>

namespace vorge {

CChangeNotice::CListening& CChangeNotice::CListening::operator=(CListening&& other) noexcept
{
    if (this != &other) {
        stop();
        notice = std::exchange(other.notice, nullptr);
        id = other.id;
    }
    return *this;
}

void CChangeNotice::CListening::stop()
{
    if (notice) notice->forget(id);
    notice = nullptr;
}

CChangeNotice::CListening CChangeNotice::LISTEN(TListener listener)
{
    const std::uint64_t id = nextId++;
    listeners.push_back({id, std::move(listener)});
    return CListening(this, id);
}

void CChangeNotice::TELL(const RChange& change)
{
    if (CHANGE_MARKS(change.what)) {
        CHANGED = true;
        ++marks;
    }
    ++telling;
    // Listeners that come while telling wait for the next change; the vector may grow, so
    // each call is taken by index and copied, since a listener may stop itself.
    const std::size_t present = listeners.size();
    for (std::size_t i = 0; i < present && i < listeners.size(); ++i) {
        if (!listeners[i].call) continue;
        const TListener call = listeners[i].call;
        call(change);
    }
    if (--telling == 0)
        std::erase_if(listeners, [](const RListener& l) { return !l.call; });
}

void CChangeNotice::forget(std::uint64_t id)
{
    const auto found = std::ranges::find(listeners, id, &RListener::id);
    if (found == listeners.end()) return;
    if (telling > 0)
        found->call = nullptr;  // erased once telling ends, so indices stay put
    else
        listeners.erase(found);
}

CChangeNotice& CHANGES()
{
    // Never destroyed: the resource lists are, at exit, and the windows they still hold stop
    // listening then.
    static auto* notice = new CChangeNotice;
    return *notice;
}

}  // namespace vorge
