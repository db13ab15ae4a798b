// CD operations: the exact commands each sends to a device that answers like a drive
// holding a disc, and the numbers read from replies.
#include "Support/Support_CD.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace quon;

// A drive that answers each command from a table (unknown commands get "") and keeps
// every command it was sent.
class CRecordingDrive final : public ICDSender {
public:
    // The vector comes in by reference so that the caller can still read the commands once the
    // drive has been handed over.
    CRecordingDrive(std::map<std::string, std::string> replies, std::vector<std::string>& sent)
        : replies(std::move(replies)), sent(sent)
    {
    }
    std::string send(const std::string& command) override
    {
        // Recorded before the lookup, so a command without a reply is listed as well.
        sent.push_back(command);
        auto it = replies.find(command);
        return it == replies.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> replies;
    // Belongs to the fixture and must outlive the drive. It carries on across drives, so a case
    // that installs a second one clears the list when it wants only the new commands.
    std::vector<std::string>& sent;
};

class CDTest : public ::testing::Test {
protected:
    // Takes the drive out before the fixture is destroyed, because the drive refers to the
    // fixture's list.
    void TearDown() override { CD_SET_SENDER(nullptr); }
    // A disc of TRACKS tracks, in MODE, at POSITION (tt:mm:ss:ff).
    void disc(int tracks, const std::string& mode = "stopped", const std::string& position = "03:02:15:40")
    {
        CD_SET_SENDER(std::make_unique<CRecordingDrive>(
            std::map<std::string, std::string>{{"status cdaudio media present", "true"},
                                               {"status cdaudio number of tracks", std::to_string(tracks)},
                                               {"status cdaudio mode", mode},
                                               {"status cdaudio position", position},
                                               {"status cdaudio length wait", "3600000"},
                                               {"status cdaudio length track 2", "185000"}},
            sent));
    }
    // With an empty table even the presence question gets "", which counts as no disc.
    void noDisc() { CD_SET_SENDER(std::make_unique<CRecordingDrive>(std::map<std::string, std::string>{}, sent)); }
    std::vector<std::string> sent;
};

const std::string kOpen = "open cdaudio";
const std::string kPresent = "status cdaudio media present";
const std::string kTmsf = "set cdaudio time format tmsf wait";
const std::string kTracks = "status cdaudio number of tracks";

TEST_F(CDTest, PlaySendsTheRangeOrPlaysToTheEnd)
{
    struct Case {
        int tracks, first, last;
        std::vector<std::string> expected;
    };
    // The end sent is the track after the last one wanted, so 2..3 goes out as "from 2 to 4". A
    // last track at or beyond the disc's count gets no "to" at all: 2..5 of 5 plays from 2 to the
    // end. 0..99 of 12 is first brought into range and starts at 1. The reversed range 3..2 stops
    // before the track count is asked for.
    const Case cases[] = {
        {5, 2, 3, {kOpen, kPresent, kTmsf, kOpen, kOpen, kPresent, kTracks, "play cdaudio from 2 to 4"}},
        {12, 0, 99, {kOpen, kPresent, kTmsf, kOpen, kOpen, kPresent, kTracks, "play cdaudio from 1"}},
        {5, 3, 2, {kOpen, kPresent, kTmsf}},
        {5, 2, 5, {kOpen, kPresent, kTmsf, kOpen, kOpen, kPresent, kTracks, "play cdaudio from 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " of " << c.tracks);
        sent.clear();
        disc(c.tracks);
        CD_PLAY(c.first, c.last);
        // Compares the whole list, so an extra, absent or reordered command fails, repeated opens
        // included.
        EXPECT_EQ(sent, c.expected);
    }
}

TEST_F(CDTest, QueriesReadTheDrivesReplies)
{
    disc(12, "playing");
    EXPECT_TRUE(CD_PRESENT());
    EXPECT_EQ(CD_NUMBEROFTRACKS(), 12);
    EXPECT_TRUE(CD_PLAYING());
    EXPECT_FALSE(CD_PAUSED());
    // The track is the first field of the position "03:02:15:40"; the next two are its minutes and
    // seconds, 2 * 60 + 15 = 135 s or 135000 ms. The 40 frames are not counted.
    EXPECT_EQ(CD_TRACK(), 3);
    EXPECT_EQ(CD_TRACKPOSITION(), (2 * 60 + 15) * 1000);
    EXPECT_EQ(CD_LENGTH(), 3600000);
    EXPECT_EQ(CD_TRACKLENGTH(2), 185000);
    EXPECT_EQ(CD_TRACKLENGTH(13), 0);
    disc(12, "stopped");
    // Paused is read from the mode "stopped", the same reply that makes playing false.
    EXPECT_TRUE(CD_PAUSED());

    // Every query that switches to milliseconds switches back.
    sent.clear();
    CD_LENGTH();
    // Track numbers and track positions are read in tmsf, so a query that left milliseconds set
    // would upset the calls after it.
    EXPECT_EQ(sent.back(), kTmsf);
    sent.clear();
    CD_POSITION();
    EXPECT_EQ(sent.back(), kTmsf);

    sent.clear();
    // Track 0 is turned down right after the open, with no status question sent.
    EXPECT_EQ(CD_TRACKLENGTH(0), 0);
    EXPECT_EQ(sent, std::vector<std::string>{kOpen});
}

TEST_F(CDTest, SeekingInTheTrackDuringPlayback)
{
    disc(12, "playing");
    // 135500 ms becomes 2:15 in the current track, 3, and the half second is dropped.
    CD_SETTRACKPOSITION((2 * 60 + 15) * 1000 + 500);
    // The next line indexes from the end, which needs at least two commands.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "play cdaudio from 3:2:15");
    // Sent without the trailing "wait", so kTmsf does not match here.
    EXPECT_EQ(sent.back(), "set cdaudio time format tmsf");
    sent.clear();
    disc(12, "stopped");
    // A stopped drive gets a seek instead of a play, with the milliseconds passed on unchanged.
    CD_SETPOSITION(4200);
    EXPECT_EQ(sent[sent.size() - 2], "seek cdaudio to 4200");
}

TEST_F(CDTest, WithoutADiscOnlyThePresenceCheckGoesOut)
{
    noDisc();
    // The list deduces one function pointer type, so the three operations must keep the same
    // signature.
    for (auto operation : {CD_STOP, CD_PAUSE, CD_RESUME}) {
        sent.clear();
        operation();
        EXPECT_EQ(sent, (std::vector<std::string>{kOpen, kPresent}));
    }
    sent.clear();
    CD_SETPOSITION(1000);
    EXPECT_EQ(sent, (std::vector<std::string>{kOpen, kPresent}));
    EXPECT_EQ(CD_NUMBEROFTRACKS(), 0);
    EXPECT_EQ(CD_TRACK(), 0);
    EXPECT_FALSE(CD_PLAYING());

    sent.clear();
    // Starting up and moving the door go out without a presence check, so they work on an empty
    // drive.
    CD_INIT();
    CD_OPENDOOR();
    CD_CLOSEDOOR();
    EXPECT_EQ(sent, (std::vector<std::string>{"close cdaudio", kOpen, kOpen, "set cdaudio door open", kOpen,
                                              "set cdaudio door closed"}));
}

TEST_F(CDTest, ThisPlatformsSenderAnswersNothing)
{
    // A null sender selects the platform's own. Here it replies "", which the queries turn into
    // false and 0.
    CD_SET_SENDER(nullptr);
    EXPECT_EQ(SENDMCISTRING("status cdaudio media present"), "");
    EXPECT_FALSE(CD_PRESENT());
    EXPECT_EQ(CD_LENGTH(), 0);
}

TEST_F(CDTest, NumbersInReplies)
{
    struct Case {
        const char* reply;
        std::int32_t value;
    };
    // Digits are gathered and everything else is skipped, so "01:05" gives 105 and "a1b2c3" gives
    // 123. No digits give 0, and a value too large stops at 2147483647.
    const Case cases[] = {
        {"12 tracks", 12}, {"01:05", 105}, {"none", 0}, {"", 0}, {"a1b2c3", 123},
        {"2147483647", 2147483647}, {"99999999999999999999", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(MYSTRTOINT(c.reply), c.value);
    }
}

}  // namespace
