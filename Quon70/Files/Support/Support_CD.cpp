// Support_CD.cpp: the command sequences of every CD operation. Each operation that
// switches to milliseconds switches back to tracks, minutes, seconds and frames, which is
// the format the device rests in.
#include "Support/Support_CD.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quon {

namespace {

// The slot is built on first use and is never left null, because CD_SET_SENDER replaces a null
// sender; SENDMCISTRING relies on that and calls through it unchecked.
std::unique_ptr<ICDSender>& senderSlot()
{
    static std::unique_ptr<ICDSender> sender = std::make_unique<CSilentCDSender>();
    return sender;
}

// For commands whose reply does not matter; it is dropped.
void send(const std::string& command) { SENDMCISTRING(command); }

// Opens the device before asking, so callers need no open of their own for this. Only the exact
// reply "true" counts, so an empty reply means no disc.
bool presenceCheck()
{
    send("open cdaudio");
    return SENDMCISTRING("status cdaudio media present") == "true";
}

// Takes 64 bits so that CD_PLAY can pass last + 1 without overflow.
std::string number(std::int64_t n) { return std::to_string(n); }

// Characters FROM to FROM + COUNT - 1 of the reply, counted from 1; missing ones are
// left out.
std::string characters(const std::string& reply, std::size_t from, std::size_t count)
{
    // The size test comes first because substr throws when its start lies past the end. From the
    // reply "03:01:25:10", from 4 and count 2 give "01".
    return from - 1 < reply.size() ? reply.substr(from - 1, count) : std::string();
}

}  // namespace

std::unique_ptr<ICDSender> CD_SET_SENDER(std::unique_ptr<ICDSender> next)
{
    if (!next) next = std::make_unique<CSilentCDSender>();
    // The caller becomes the owner of the old sender and can install it again later.
    return std::exchange(senderSlot(), std::move(next));
}

std::string SENDMCISTRING(const std::string& command) { return senderSlot()->send(command); }

std::int32_t MYSTRTOINT(std::string_view reply)
{
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : reply) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        // Stopping here keeps the 64-bit value from overflowing on a long run of digits.
        if (value > most) return static_cast<std::int32_t>(most);
    }
    return static_cast<std::int32_t>(value);
}

void CD_INIT()
{
    // Closing first means the open that follows starts from a closed device.
    send("close cdaudio");
    send("open cdaudio");
}

bool CD_PRESENT() { return presenceCheck(); }

std::int32_t CD_NUMBEROFTRACKS()
{
    send("open cdaudio");
    if (!presenceCheck()) return 0;
    return MYSTRTOINT(SENDMCISTRING("status cdaudio number of tracks"));
}

bool CD_PLAYING()
{
    send("open cdaudio");
    if (!presenceCheck()) return false;
    return SENDMCISTRING("status cdaudio mode") == "playing";
}

bool CD_PAUSED()
{
    send("open cdaudio");
    if (!presenceCheck()) return false;
    // A stopped disc counts as paused too. The mode is asked for again for the second comparison,
    // so two status commands go out when the first does not match.
    if (SENDMCISTRING("status cdaudio mode") == "paused") return true;
    return SENDMCISTRING("status cdaudio mode") == "stopped";
}

std::int32_t CD_TRACK()
{
    send("open cdaudio");
    send("set cdaudio time format tmsf wait");
    if (!presenceCheck()) return 0;
    // In the tmsf format set above, the position starts with a two-digit track: "03:01:25:10"
    // gives 3.
    return MYSTRTOINT(characters(SENDMCISTRING("status cdaudio position"), 1, 2));
}

std::int32_t CD_LENGTH()
{
    send("open cdaudio");
    send("set cdaudio time format ms wait");
    std::int32_t length = 0;
    if (presenceCheck()) length = MYSTRTOINT(SENDMCISTRING("status cdaudio length wait"));
    // Sent with or without a disc, because the switch to milliseconds above was made before the
    // disc check.
    send("set cdaudio time format tmsf wait");
    return length;
}

std::int32_t CD_TRACKLENGTH(std::int32_t track)
{
    send("open cdaudio");
    // This return comes before the format is switched, so there is nothing to switch back. Without
    // a disc the track count is 0, which also ends here.
    if (track <= 0 || CD_NUMBEROFTRACKS() < track) return 0;
    send("set cdaudio time format milliseconds wait");
    std::int32_t length = 0;
    if (presenceCheck()) length = MYSTRTOINT(SENDMCISTRING("status cdaudio length track " + number(track)));
    send("set cdaudio time format tmsf wait");
    return length;
}

std::int32_t CD_POSITION()
{
    send("open cdaudio");
    send("set cdaudio time format milliseconds wait");
    std::int32_t position = 0;
    if (presenceCheck()) position = MYSTRTOINT(SENDMCISTRING("status cdaudio position"));
    send("set cdaudio time format tmsf wait");
    return position;
}

std::int32_t CD_TRACKPOSITION()
{
    send("open cdaudio");
    send("set cdaudio time format tmsf wait");
    if (!presenceCheck()) return 0;
    // Minutes sit at characters 4 and 5, seconds at 7 and 8: "03:01:25:10" gives 1 * 60000 + 25 *
    // 1000 = 85000 ms.
    const std::string r = SENDMCISTRING("status cdaudio position");
    // Seconds precision: the frames are left out.
    const std::int64_t ms =
        static_cast<std::int64_t>(MYSTRTOINT(characters(r, 4, 2))) * 60000 + MYSTRTOINT(characters(r, 7, 2)) * 1000LL;
    return static_cast<std::int32_t>(std::min<std::int64_t>(ms, std::numeric_limits<std::int32_t>::max()));
}

void CD_PLAY(std::int32_t first, std::int32_t last)
{
    if (!presenceCheck()) return;
    send("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    // In tmsf format the "to" position is where playing ends, so it names the start of the track
    // after last. On a disc of 10 tracks, 2 to 4 sends "from 2 to 5", while 2 to 10 has no
    // following track and plays to the end of the disc.
    if (CD_NUMBEROFTRACKS() > last)
        send("play cdaudio from " + number(first) + " to " + number(static_cast<std::int64_t>(last) + 1));
    else
        send("play cdaudio from " + number(first));
}

void CD_STOP()
{
    if (presenceCheck()) send("stop cdaudio");
}

void CD_PAUSE()
{
    if (presenceCheck()) send("pause cdaudio");
}

void CD_RESUME()
{
    // A play command without "from" goes on from the current position.
    if (presenceCheck()) send("play cdaudio");
}

void CD_SETPOSITION(std::int32_t ms)
{
    if (!presenceCheck()) return;
    send("set cdaudio time format milliseconds wait");
    // CD_PLAYING leaves the time format alone, so ms is still read as milliseconds below. A
    // playing disc keeps playing from the new place; otherwise only the position moves.
    if (CD_PLAYING())
        send("play cdaudio from " + number(ms));
    else
        send("seek cdaudio to " + number(ms));
    send("set cdaudio time format tmsf");
}

void CD_SETTRACKPOSITION(std::int32_t ms)
{
    if (!presenceCheck() || CD_TRACK() <= 0) return;
    // Built as track:minutes:seconds, with the part below a second dropped: 85000 ms on track 3
    // gives "3:1:25".
    const std::string s = number(CD_TRACK()) + ":" + number(ms / 60000) + ":" + number((ms % 60000) / 1000);
    send("set cdaudio time format tmsf wait");
    if (CD_PLAYING())
        send("play cdaudio from " + s);
    else
        send("seek cdaudio to " + s);
    send("set cdaudio time format tmsf");
}

// No disc check here, since the door must also open on an empty drive.
void CD_OPENDOOR()
{
    send("open cdaudio");
    send("set cdaudio door open");
}

void CD_CLOSEDOOR()
{
    send("open cdaudio");
    send("set cdaudio door closed");
}

}  // namespace quon
