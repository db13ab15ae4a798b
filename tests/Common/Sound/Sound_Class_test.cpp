// Tests of CSound: its two record versions, file loading, preparing into effects and
// music, playing, volume and pan, and damaged input, on the dummy audio device.
#include "Sound/Sound_Class.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "Support/Support_File.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/SoundFiles.h"

using namespace common;
using testing_support::makeWav;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A tenth of a second in the format the device is opened with elsewhere in these tests: 2205
// frames at 22050 Hz, stereo, 16 bits. The value sets the loudness, so a captured peak can tell
// one sound from another.
Bytes wav(int value = 8000) { return makeWav(22050, 2, 16, 2205, value); }

// The fields of a record as the test writes them, in file order.
struct RRecord {
    std::int32_t version = 600;
    std::int32_t kind = 0;
    std::string extension = ".wav";
    std::string origName = "boom.wav";
    // Counts for version 600 only. A 440 record has no such flag, and its kind decides whether
    // data follows.
    bool hasData = true;
    Bytes data = {1, 2, 3, 4, 5};
    std::int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    bool preload = true;
    bool old440Unused = false;
};

// Builds a record field by field without using CSound's own writer, so that a mistake shared by
// its reader and writer would still show. Both versions begin with version, kind and extension and
// differ from there on. The stream comes back rewound, ready to be read.
CStream recordBytes(const RRecord& r)
{
    CStream s;
    s.WRITEINTEGER(r.version);
    s.WRITEINTEGER(r.kind);
    s.WRITESTRING(r.extension);
    CStream data(r.data);
    if (r.version == 440) {
        // In version 440 a negative kind means that no data block was written.
        if (r.kind >= 0) s.WRITESTREAMC(data);
        s.WRITEBOOLEAN(r.old440Unused);
        // A number the loader has to pass over: the 440 cases below expect S_EFFECTS to be 0, not
        // 77.
        s.WRITEINTEGER(77);
        // Version 440 stores the opposite of preload, so a set flag loads as S_PRELOAD false.
        s.WRITEBOOLEAN(!r.preload);
    } else {
        s.WRITESTRING(r.origName);
        s.WRITEBOOLEAN(r.hasData);
        if (r.hasData) s.WRITESTREAMC(data);
        s.WRITEINTEGER(r.effects);
        s.WRITEREAL(r.volume);
        s.WRITEREAL(r.pan);
        s.WRITEBOOLEAN(r.preload);
    }
    // Without the rewind a reader would start at the end and find nothing.
    s.setPosition(0);
    return s;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use
        // G_AUDIOMANAGER unchecked.
        ASSERT_TRUE(SOUND_START());
    }
    // Runs before the fixture's members are destroyed, so the mixer lets go of its music while the
    // run's folder still exists.
    void TearDown() override { SOUND_END(); }

    std::string wavFile(const std::string& name, int value = 8000)
    {
        const std::string path = folder / name;
        // An EXPECT is used because the fatal ASSERT forms only work in functions that return
        // nothing.
        EXPECT_TRUE(testing_support::writeFile(path, wav(value)));
        return path;
    }
    // S_SOUNDID is an index into the effect list or the music list, depending on the kind, and the
    // number does not say which. The caller therefore has to pick the helper that fits the sound.
    // An unprepared sound has -1, which GETITEM would answer with an exception, hence the test.
    // The list keeps ownership of the result.
    TSDLSoundEffect* effectOf(const CSound& s)
    {
        return s.S_SOUNDID < 0 ? nullptr : G_AUDIOMANAGER->FSOUNDEFFECTMANAGER.GETITEM(s.S_SOUNDID);
    }
    TSDLMusic* musicOf(const CSound& s)
    {
        return s.S_SOUNDID < 0 ? nullptr : G_AUDIOMANAGER->FMUSICMANAGER.GETITEM(s.S_SOUNDID);
    }

    // Music sounds write their bytes into the run's temporary folder.
    CTempFolderScope runFolder;
    testing_support::CScratchFolder folder;
};

}  // namespace

TEST(CSoundRecord, ReadsBothVersions)
{
    struct Case {
        const char* name;
        RRecord record;
        std::int32_t kind;
        std::string origName;
        bool hasData;
        std::int32_t effects;
        double volume, pan;
        bool preload;
    };
    // The values set here differ from the ones a new record starts with, so a field that the
    // loader left out would show.
    RRecord full;
    full.effects = 5;
    full.volume = 0.25;
    full.pan = -0.5;
    full.preload = false;
    RRecord noData;
    noData.hasData = false;
    // The data flag is set but the block is empty: this has to load as an empty stream, which is
    // not the same as no stream.
    RRecord emptyData;
    emptyData.data = {};
    RRecord old;
    old.version = 440;
    RRecord oldNoSound;
    oldNoSound.version = 440;
    // The negative kind leaves the data block out. On loading, the kind becomes 3, since it is
    // taken from the empty extension and not from this number.
    oldNoSound.kind = -1;
    oldNoSound.extension = "";
    oldNoSound.preload = false;
    RRecord oldMidi;
    oldMidi.version = 440;
    oldMidi.kind = 3;
    oldMidi.extension = ".MID";
    const Case cases[] = {
        {"600 full", full, 0, "boom.wav", true, 5, 0.25, -0.5, false},
        {"600 without data", noData, 0, "boom.wav", false, 0, 1.0, 0.0, true},
        {"600 with empty data", emptyData, 0, "boom.wav", true, 0, 1.0, 0.0, true},
        {"440", old, 0, "", true, 0, 1.0, 0.0, true},
        {"440 no sound, final flag set", oldNoSound, 3, "", false, 0, 1.0, 0.0, false},
        {"440 midi", oldMidi, 1, "", true, 0, 1.0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStream in = recordBytes(c.record);
        CSound s;
        ASSERT_TRUE(s.LOADFROMSTREAM(in));
        // The reader must stop exactly at the record's end, because whatever follows it in a game
        // file is read from there.
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(s.S_KIND, c.kind);
        EXPECT_EQ(s.S_EXTENSION, c.record.extension);
        EXPECT_EQ(s.S_ORIGNAME, c.origName);
        // Fatal on a mismatch, since the stream is used right below.
        ASSERT_EQ(s.S_SOUND != nullptr, c.hasData);
        if (c.hasData) {
            EXPECT_EQ(s.S_SOUND->bytes(), c.record.data);
        }
        EXPECT_EQ(s.S_EFFECTS, c.effects);
        EXPECT_EQ(s.S_VOLUME, c.volume);
        EXPECT_EQ(s.S_PAN, c.pan);
        EXPECT_EQ(s.S_PRELOAD, c.preload);
        // Loading a record only fills the fields and makes no mixer object, which is why this
        // suite needs no audio device.
        EXPECT_EQ(s.S_SOUNDID, -1);
    }
}

TEST(CSoundRecord, WritesTheNewestVersionByteExact)
{
    CSound s;
    s.S_KIND = 3;
    s.S_EXTENSION = ".ogg";
    s.S_ORIGNAME = "tune.ogg";
    s.S_EFFECTS = 18;
    s.S_VOLUME = 0.5;
    s.S_PAN = 1.0;
    s.S_PRELOAD = false;

    CStream data(Bytes{9, 8, 7, 6});
    // One expected field each, in file order. Every entry writes its field into a stream of its
    // own, which is compared with the next bytes of the saved record, so a failure names the field
    // at fault instead of a position. Flags are expected as whole integers, and the data flag
    // looks at S_SOUND when it is called, so it follows the loop below.
    struct Field {
        const char* name;
        std::function<void(CStream&)> write;
        bool onlyWithData = false;
    };
    const Field fields[] = {
        {"version", [](CStream& o) { o.WRITEINTEGER(600); }},
        {"kind", [](CStream& o) { o.WRITEINTEGER(3); }},
        {"extension", [](CStream& o) { o.WRITESTRING(".ogg"); }},
        {"source file name", [](CStream& o) { o.WRITESTRING("tune.ogg"); }},
        {"data flag", [&](CStream& o) { o.WRITEINTEGER(s.S_SOUND ? 1 : 0); }},
        {"data", [&](CStream& o) { o.WRITESTREAMC(data); }, true},
        {"effects", [](CStream& o) { o.WRITEINTEGER(18); }},
        {"volume", [](CStream& o) { o.WRITEREAL(0.5); }},
        {"pan", [](CStream& o) { o.WRITEREAL(1.0); }},
        {"preload", [](CStream& o) { o.WRITEINTEGER(0); }},
    };
    for (bool withData : {true, false}) {
        SCOPED_TRACE(withData ? "with data" : "without data");
        s.S_SOUND = withData ? std::make_unique<CStream>(data.bytes()) : nullptr;
        CStream out;
        EXPECT_TRUE(s.SAVETOSTREAM(out));
        out.setPosition(0);
        for (const Field& f : fields) {
            if (f.onlyWithData && !withData) continue;
            SCOPED_TRACE(f.name);
            CStream want;
            f.write(want);
            Bytes got(static_cast<std::size_t>(want.size()));
            // Fatal when too few bytes are left, since the fields after it could not be lined up
            // any more.
            ASSERT_EQ(out.read(got.data(), want.size()), want.size());
            EXPECT_EQ(got, want.bytes());
        }
        EXPECT_EQ(out.remaining(), 0);
    }

    // A record read and written again gives the same bytes.
    RRecord r;
    r.volume = 0.75;
    r.pan = -0.25;
    CStream in = recordBytes(r);
    CSound again;
    ASSERT_TRUE(again.LOADFROMSTREAM(in));
    CStream rewritten;
    again.SAVETOSTREAM(rewritten);
    EXPECT_EQ(rewritten.bytes(), in.bytes());
}

TEST(CSoundRecord, KindComesFromTheExtension)
{
    struct Case {
        const char* extension;
        std::int32_t storedKind, kind;
    };
    // In each row the stored kind differs from the expected one, which shows that the stored
    // number is not used. Case does not matter, but the whole extension with its dot must match:
    // ".midi", ".wa" and "wav" all fall through to 3.
    const Case cases[] = {
        {".wav", 3, 0}, {".WAV", 3, 0}, {".Wav", 1, 0}, {".mid", 0, 1}, {".MID", 3, 1},
        {".ogg", 0, 3}, {".midi", 1, 3}, {"", 0, 3}, {".wa", 0, 3}, {"wav", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(soundKindOfExtension(c.extension), c.kind);
        for (std::int32_t version : {600, 440}) {
            RRecord r;
            r.version = version;
            r.kind = c.storedKind;
            r.extension = c.extension;
            CStream in = recordBytes(r);
            CSound s;
            ASSERT_TRUE(s.LOADFROMSTREAM(in));
            EXPECT_EQ(s.S_KIND, c.kind);
        }
    }
}

TEST(CSoundRecord, DamagedRecordsFailAndLeaveTheSoundEmpty)
{
    struct Case {
        const char* name;
        std::function<void(CStream&)> write;
    };
    // Writes the three fields that both versions share, so each case below can go wrong at the
    // point after them.
    auto head = [](CStream& o, std::int32_t version) {
        o.WRITEINTEGER(version);
        o.WRITEINTEGER(0);
        o.WRITESTRING(".wav");
    };
    const Case cases[] = {
        {"empty", [](CStream&) {}},
        {"version 0", [&](CStream& o) { head(o, 0); }},
        {"version 439", [&](CStream& o) { head(o, 439); }},
        {"version 601", [&](CStream& o) { head(o, 601); }},
        {"version -600", [&](CStream& o) { head(o, -600); }},
        {"negative data length",
         [&](CStream& o) {
             // From here the record is valid up to the block's length, so the negative number is
             // what the reader has to catch.
             head(o, 600);
             o.WRITESTRING("a.wav");
             o.WRITEBOOLEAN(true);
             o.WRITEINTEGER(-5);
         }},
        {"data length past the end",
         [&](CStream& o) {
             head(o, 600);
             o.WRITESTRING("a.wav");
             o.WRITEBOOLEAN(true);
             // Announces almost 2 GB with a single integer behind it. The length has to be held
             // against the bytes that remain before it is relied on.
             o.WRITEINTEGER(0x7FFFFFF0);
             o.WRITEINTEGER(0);
         }},
        {"data that does not inflate",
         [&](CStream& o) {
             // In version 440 the block follows the extension directly. The eight bytes it
             // announces are there, so the length is fine and the failure has to come from
             // inflating them.
             head(o, 440);
             o.WRITEINTEGER(8);
             for (int i = 0; i < 8; ++i) o.WRITEINTEGER(0x55555555);
         }},
        {"huge name length",
         [&](CStream& o) {
             head(o, 600);
             o.WRITEINTEGER(0x7FFFFFFF);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStream in;
        c.write(in);
        in.setPosition(0);
        CSound s;
        // Gives the sound old contents, so the checks below show that a failed load clears them
        // and puts the volume back to 1.0 instead of leaving them as they were.
        s.S_SOUND = std::make_unique<CStream>(Bytes{1});
        s.S_VOLUME = 0.3;
        EXPECT_FALSE(s.LOADFROMSTREAM(in));
        EXPECT_EQ(s.S_KIND, -1);
        EXPECT_EQ(s.S_SOUND, nullptr);
        EXPECT_EQ(s.S_VOLUME, 1.0);
    }

    // Every shortened record fails.
    for (std::int32_t version : {600, 440}) {
        RRecord r;
        r.version = version;
        const Bytes whole = recordBytes(r).bytes();
        // Runs from the empty record up to the one that lacks just its last byte, so a cut inside
        // the closing flag must fail as well.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(testing::Message() << version << " cut at " << n);
            CStream in(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
            CSound s;
            EXPECT_FALSE(s.LOADFROMSTREAM(in));
            EXPECT_EQ(s.S_SOUND, nullptr);
        }
    }
}

TEST(CSoundFuzz, RecordReaderSurvivesDamagedBytes)
{
    RRecord r;
    r.data = wav();
    // The first seed is a 600 record with real sound data, the second a short 440 record made by a
    // lambda that is called on the spot. Rounds alternate between the two.
    const Bytes seeds[] = {recordBytes(r).bytes(), [] {
                               RRecord o;
                               o.version = 440;
                               return recordBytes(o).bytes();
                           }()};
    // The fixed seed gives the same rounds in each run, so a failure can be repeated.
    std::mt19937 rng(2604);
    for (int round = 0; round < 2000; ++round) {
        Bytes b = seeds[round % 2];
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits && !b.empty(); ++e) {
            // About one edit in six shortens the record, the others overwrite one byte. A cut may
            // leave nothing, and the loop's condition then ends the edits before a remainder by
            // zero.
            if (rng() % 6 == 0) b.resize(rng() % b.size());
            else if (!b.empty()) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
        }
        // Every fiftieth round drops the seed for 0 to 63 bytes of pure noise.
        if (round % 50 == 0) {
            b.resize(rng() % 64);
            for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        }
        CStream in(b);
        CSound s;
        // Damage may leave a readable record, so both outcomes are accepted. One that loads must
        // also save, and one that is refused must leave the kind at -1.
        if (s.LOADFROMSTREAM(in)) {
            CStream out;
            EXPECT_TRUE(s.SAVETOSTREAM(out));
        } else {
            EXPECT_EQ(s.S_KIND, -1);
        }
    }
}

TEST_F(SoundTest, ARealWavPlaysAndStops)
{
    CSound s;
    ASSERT_TRUE(s.LOADFROMFILE(wavFile("beep.wav")));
    EXPECT_EQ(s.S_KIND, SND_KIND_NORMAL);
    EXPECT_EQ(s.S_EXTENSION, ".wav");
    EXPECT_EQ(s.S_ORIGNAME, "beep.wav");
    EXPECT_EQ(s.S_SOUND->bytes(), wav());
    EXPECT_TRUE(s.S_PRELOAD);
    // The one-argument load also prepares the sound, so it can be played without a RESTORE.
    ASSERT_GE(s.S_SOUNDID, 0);
    ASSERT_NE(effectOf(s)->chunk(), nullptr);
    EXPECT_FALSE(s.ISPLAYING());
    s.PLAY(-1);
    EXPECT_TRUE(s.ISPLAYING());
    s.STOP();
    EXPECT_FALSE(s.ISPLAYING());
    // Plays once instead of looping; the check follows at once, within the sound's tenth of a
    // second.
    s.PLAY(0);
    EXPECT_TRUE(s.ISPLAYING());
}

// The runner's sounds: the bytes go to a file of the run's folder as they inflate, and
// play from there as they would from memory.
TEST_F(SoundTest, ASoundHeldInAFilePlaysAsFromMemory)
{
    namespace fs = std::filesystem;
    RRecord effect;
    effect.data = wav();
    RRecord music = effect;
    // The bytes stay those of a WAV. The changed extension alone sends the sound down the music
    // path.
    music.extension = ".ogg";
    for (const RRecord& r : {effect, music}) {
        SCOPED_TRACE(r.extension);
        CStream in = recordBytes(r);
        CSound s;
        ASSERT_TRUE(s.LOADFROMSTREAM(in, TSoundBytes::TempFile));
        EXPECT_EQ(in.remaining(), 0);
        // The bytes are held in one place only: in the file that S_FNAME names, not in memory.
        EXPECT_EQ(s.S_SOUND, nullptr);
        ASSERT_EQ(fs::path(s.S_FNAME).parent_path(), fs::path(FILE_TEMPDIR()));
        EXPECT_EQ(fs::path(s.S_FNAME).extension(), r.extension);
        CStream onDisk;
        ASSERT_TRUE(onDisk.loadFromFile(s.S_FNAME));
        EXPECT_EQ(onDisk.bytes(), r.data);
        // Remembered before PREPARE, which could give a music sound another file name.
        const std::string held = s.S_FNAME;
        s.PREPARE();
        ASSERT_GE(s.S_SOUNDID, 0);
        if (s.S_KIND == SND_KIND_NORMAL) {
            ASSERT_NE(effectOf(s)->chunk(), nullptr);
        } else {
            ASSERT_NE(musicOf(s), nullptr);
            // Music plays from the held file itself, without a second copy.
            EXPECT_EQ(s.S_FNAME, held);
        }
    }
    CSound s;
    CStream in = recordBytes(effect);
    ASSERT_TRUE(s.LOADFROMSTREAM(in, TSoundBytes::TempFile));
    s.PREPARE();
    s.PLAY(0);
    EXPECT_TRUE(s.ISPLAYING());

    // Without the run's folder there is no file to hold the bytes: the record still reads,
    // and the sound plays nothing.
    RRecord noFolder = effect;
    CStream again = recordBytes(noFolder);
    // Ends the run's folder while the fixture still counts on it; FILE_START below brings it back
    // before the test is over.
    FILE_END();
    CSound none;
    EXPECT_TRUE(none.LOADFROMSTREAM(again, TSoundBytes::TempFile));
    // The data block has to be read past even when there is nowhere to put it, or the next record
    // would start in the wrong place.
    EXPECT_EQ(again.remaining(), 0);
    EXPECT_TRUE(none.S_FNAME.empty());
    EXPECT_EQ(none.S_SOUND, nullptr);
    FILE_START();
}

TEST_F(SoundTest, LoadingFromAFileKeepsTheKindGivenOrTakesItFromTheName)
{
    struct Case {
        const char* file;
        // The -2 is a marker of this table and is not passed to CSound.
        std::int32_t kind;  // -2: the one-argument load
        std::int32_t expected;
        bool music;
    };
    // With a kind given, the name has no say: "d.wav" becomes music and "e.ogg" an effect. All six
    // files hold the same WAV bytes, so it is the name and the given kind that make the
    // difference.
    const Case cases[] = {
        {"a.WAV", -2, 0, false}, {"b.mid", -2, 1, true}, {"c.ogg", -2, 3, true},
        {"d.wav", 1, 1, true},   {"e.ogg", 0, 0, false}, {"f.wav", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = wavFile(c.file);
        CSound s;
        ASSERT_TRUE(c.kind == -2 ? s.LOADFROMFILE(path) : s.LOADFROMFILE(path, c.kind, true));
        EXPECT_EQ(s.S_KIND, c.expected);
        ASSERT_GE(s.S_SOUNDID, 0);
        if (c.music) {
            EXPECT_NE(musicOf(s), nullptr);
            // Music needs a file to play from, so preparing it sets S_FNAME. An effect is made
            // from memory and leaves it empty.
            EXPECT_FALSE(s.S_FNAME.empty());
        } else {
            EXPECT_NE(effectOf(s), nullptr);
            EXPECT_TRUE(s.S_FNAME.empty());
        }
    }

    CSound s;
    // Old contents again, so that the checks at the end show a failed load emptying the sound.
    s.S_KIND = 0;
    s.S_SOUND = std::make_unique<CStream>(Bytes{1});
    EXPECT_FALSE(s.LOADFROMFILE((folder / "missing.wav")));
    EXPECT_FALSE(s.LOADFROMFILE((folder / "missing.wav"), 0, true));
    // A path that exists but is a folder must fail like a missing file.
    EXPECT_FALSE(s.LOADFROMFILE(folder.path(), 0, true));
    EXPECT_EQ(s.S_KIND, -1);
    EXPECT_EQ(s.S_SOUND, nullptr);
}

TEST_F(SoundTest, BytesThatAreNoSoundGiveAPreparedSoundThatPlaysNothing)
{
    // An empty file, 300 bytes of plain letters, and a RIFF header whose size field claims far
    // more than the eight bytes that are there.
    const std::vector<Bytes> notSounds = {{}, Bytes(300, 0x41), {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F}};
    for (const Bytes& bytes : notSounds) {
        SCOPED_TRACE(bytes.size());
        const std::string path = (folder / "noise.wav");
        ASSERT_TRUE(testing_support::writeFile(path, bytes));
        CSound s;
        // Loading does not judge the bytes. Only preparing tries to decode them, and a failure
        // there still gives an entry in the list, with a null chunk. A valid S_SOUNDID is
        // therefore no proof that the sound can be heard.
        ASSERT_TRUE(s.LOADFROMFILE(path));
        EXPECT_EQ(s.S_KIND, SND_KIND_NORMAL);
        ASSERT_GE(s.S_SOUNDID, 0);
        EXPECT_EQ(effectOf(s)->chunk(), nullptr);
        s.PLAY(-1);
        s.SETVOLUME(50);
        s.SETPAN(0.5);
        EXPECT_FALSE(s.ISPLAYING());
        s.STOP();

        // The same bytes in a game's record: the record loads, the sound prepares silent.
        RRecord r;
        r.data = bytes;
        CStream in = recordBytes(r);
        CSound stored;
        ASSERT_TRUE(stored.LOADFROMSTREAM(in));
        stored.PREPARE();
        EXPECT_GE(stored.S_SOUNDID, 0);
        EXPECT_EQ(stored.S_KIND, SND_KIND_NORMAL);
        stored.PLAY(0);
        EXPECT_FALSE(stored.ISPLAYING());

        // The same as music: prepared, silent.
        CSound m;
        // The kind has to be given here, as the name "noise.wav" would make an effect.
        ASSERT_TRUE(m.LOADFROMFILE(path, SND_KIND_BACKGROUND, true));
        ASSERT_GE(m.S_SOUNDID, 0);
        EXPECT_EQ(musicOf(m)->music(), nullptr);
        m.PLAY(0);
        EXPECT_FALSE(m.ISPLAYING());
    }
}

// The extension comes from the game file: one that is not a dot and a few letters or
// digits is dropped, so the sound's file stays in the run's folder.
TEST_F(SoundTest, HostileExtensionsKeepTheFileInTheRunsFolder)
{
    namespace fs = std::filesystem;
    // A path that climbs out of the folder, a known extension with a path behind it, bare dots, 17
    // letters after the dot, and a backslash.
    for (const char* ext : {"/../../../../tmp/evil", ".mid/../../x", "..", ".abcdefghijklmnopq", ".m\\x"}) {
        SCOPED_TRACE(ext);
        CSound written;
        written.S_EXTENSION = ext;
        written.S_SOUND = std::make_unique<CStream>(Bytes{1, 2, 3});
        CStream record;
        written.SAVETOSTREAM(record);
        record.setPosition(0);
        CSound s;
        ASSERT_TRUE(s.LOADFROMSTREAM(record));
        // None of these equals ".wav" or ".mid" as a whole, so the kind falls through to 3, even
        // for the one that begins with ".mid".
        EXPECT_EQ(s.S_KIND, SND_KIND_MMPLAYER);
        s.PREPARE();
        ASSERT_FALSE(s.S_FNAME.empty());
        EXPECT_EQ(fs::path(s.S_FNAME).parent_path(), fs::path(FILE_TEMPDIR()));
        // The file name ends without any extension, so nothing of the record's text is left in the
        // path.
        EXPECT_EQ(fs::path(s.S_FNAME).extension(), "");
        CStream onDisk;
        ASSERT_TRUE(onDisk.loadFromFile(s.S_FNAME));
        EXPECT_EQ(onDisk.bytes(), (Bytes{1, 2, 3}));
    }
}

TEST_F(SoundTest, MusicPlaysThroughTheMusicList)
{
    CSound m;
    ASSERT_TRUE(m.LOADFROMFILE(wavFile("song.wav"), SND_KIND_BACKGROUND, true));
    TSDLMusic* music = musicOf(m);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->music(), nullptr);
    // The file the music plays from lies in the run's folder and holds the sound's bytes.
    EXPECT_EQ(m.S_FNAME.rfind(FILE_TEMPDIR() + "/a", 0), 0u) << m.S_FNAME;
    EXPECT_EQ(m.S_FNAME.substr(m.S_FNAME.size() - 4), ".wav");
    CStream onDisk;
    ASSERT_TRUE(onDisk.loadFromFile(m.S_FNAME));
    EXPECT_EQ(onDisk.bytes(), wav());

    // An effect at the same index must not be reached through the music sound.
    CSound e;
    ASSERT_TRUE(e.LOADFROMFILE(wavFile("fx.wav")));
    // Both sounds are the first entry of their own list, so they share an index. This is what
    // makes the mix-up tested next possible.
    ASSERT_EQ(e.S_SOUNDID, m.S_SOUNDID);
    e.SETPAN(-1.0);
    m.SETPAN(1.0);
    // The 255 comes from the effect's own pan of -1.0. Had the music's pan of 1.0 reached it, the
    // level would be 0.
    EXPECT_EQ(effectOf(e)->panning(), 255);

    m.PLAY(-1);
    EXPECT_TRUE(m.ISPLAYING());
    EXPECT_FALSE(e.ISPLAYING());
    m.SETVOLUME(64.5);
    // 64.5 becomes 64, since halves are rounded to the even number.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    m.STOP();
    EXPECT_FALSE(m.ISPLAYING());

    // A second music waits while the first plays. Preparing it set the one music volume
    // back to full.
    CSound other;
    ASSERT_TRUE(other.LOADFROMFILE(wavFile("other.wav", 20000), SND_KIND_MMPLAYER, true));
    testing_support::MixCapture capture;
    m.PLAY(-1);
    other.PLAY(-1);
    ASSERT_TRUE(capture.listen());
    // 8000 is the first piece at full loudness. It shows that the second was not started, and that
    // the volume of 64 set above, which would halve the peak, no longer holds.
    EXPECT_NEAR(capture.leftPeak(), 8000, 100);
    m.STOP();
    other.PLAY(-1);
    ASSERT_TRUE(capture.listen());
    EXPECT_NEAR(capture.leftPeak(), 20000, 100);

    // Saving a prepared music sound still writes its bytes.
    CStream saved;
    // The bytes in S_SOUND are kept beside the copy in the run's folder, so the record can still
    // carry them.
    m.SAVETOSTREAM(saved);
    saved.setPosition(0);
    CSound back;
    ASSERT_TRUE(back.LOADFROMSTREAM(saved));
    ASSERT_NE(back.S_SOUND, nullptr);
    EXPECT_EQ(back.S_SOUND->bytes(), wav());
}

TEST_F(SoundTest, VolumeAndPanReachTheMixer)
{
    struct PanCase {
        double pan;
        int left;
    };
    // The levels fit 127.5 * (1 - pan), rounded: 0.5 gives 63.75 and so 64, -0.5 gives 191.25 and
    // so 191. A pan outside -1 to 1 is held at the nearer end, so -7 counts as -1, and one that is
    // not a number counts as the centre.
    const PanCase pans[] = {{-1.0, 255}, {0.0, 128}, {1.0, 0},         {0.5, 64},
                            {-0.5, 191}, {-7.0, 255}, {3.0, 0}, {NAN, 128}};
    CSound s;
    ASSERT_TRUE(s.LOADFROMFILE(wavFile("pan.wav", 10000)));
    for (const PanCase& c : pans) {
        SCOPED_TRACE(c.pan);
        EXPECT_EQ(soundPanLevel(c.pan), c.left);
        s.SETPAN(c.pan);
        EXPECT_EQ(effectOf(s)->panning(), c.left);
    }

    struct VolumeCase {
        double value;
        int volume;
    };
    // SETVOLUME works on the mixer's scale of 0 to 128. Halves go to the even number, so 64.5
    // gives 64 and 65.5 gives 66. Larger values are held at 128; for 1e30 that has to happen
    // before the conversion, as it does not fit an integer.
    const VolumeCase volumes[] = {{64, 64}, {64.5, 64}, {65.5, 66}, {0.4, 0}, {300, 128}, {1e30, 128}};
    for (const VolumeCase& c : volumes) {
        SCOPED_TRACE(c.value);
        s.SETVOLUME(c.value);
        EXPECT_EQ(effectOf(s)->GETVOLUME(), c.volume);
    }

    // Preparing applies the stored volume and pan.
    CSound stored;
    stored.S_KIND = 0;
    stored.S_SOUND = std::make_unique<CStream>(wav(10000));
    stored.S_VOLUME = 0.5;
    stored.S_PAN = -1.0;
    stored.RESTORE();
    ASSERT_GE(stored.S_SOUNDID, 0);
    // S_VOLUME is a share from 0 to 1, unlike the argument of SETVOLUME: 0.5 of 128 is 64.
    EXPECT_EQ(effectOf(stored)->GETVOLUME(), 64);
    EXPECT_EQ(effectOf(stored)->panning(), 255);
    EXPECT_EQ(stored.S_VOLUME, 0.5);

    // What the device gets: all left, then centred.
    testing_support::MixCapture capture;
    // Full volume, as the stored 0.5 would halve the peaks.
    stored.SETVOLUME(128);
    stored.PLAY(-1);
    ASSERT_TRUE(capture.listen());
    EXPECT_NEAR(capture.leftPeak(), 10000, 60);
    // Exactly zero: with 255 on the left, nothing of the 255 is left for the right side.
    EXPECT_EQ(capture.rightPeak(), 0);
    stored.SETPAN(0.0);
    ASSERT_TRUE(capture.listen());
    EXPECT_NEAR(capture.leftPeak(), 10000 * 128 / 255, 60);
    EXPECT_NEAR(capture.rightPeak(), 10000 * 127 / 255, 60);
}

TEST_F(SoundTest, DiscardingOneSoundLeavesTheOthersPlayable)
{
    CSound first, second;
    ASSERT_TRUE(first.LOADFROMFILE(wavFile("1.wav")));
    ASSERT_TRUE(second.LOADFROMFILE(wavFile("2.wav")));
    // S_SOUNDID is an index, so discarding a sound must leave its slot in place. If the entries
    // behind it moved up, the second sound's number would point at the wrong entry or past the
    // end.
    const std::int32_t secondId = second.S_SOUNDID;
    first.PLAY(-1);
    first.DISCARD();
    EXPECT_EQ(first.S_SOUNDID, -1);
    // Only the mixer object goes. The bytes stay, and the sound can be prepared again from them.
    EXPECT_NE(first.S_SOUND, nullptr);
    EXPECT_FALSE(first.ISPLAYING());
    EXPECT_EQ(second.S_SOUNDID, secondId);
    second.PLAY(-1);
    EXPECT_TRUE(second.ISPLAYING());
    second.STOP();
    EXPECT_FALSE(second.ISPLAYING());

    // Played again after a restore; GETSOUNDID restores on its own.
    EXPECT_GE(first.GETSOUNDID(), 0);
    first.PLAY(0);
    EXPECT_TRUE(first.ISPLAYING());
    first.CLEAR();
    EXPECT_EQ(first.S_KIND, -1);
    // CLEAR drops the bytes too, so GETSOUNDID has nothing to restore from and answers -1.
    EXPECT_EQ(first.GETSOUNDID(), -1);
}

TEST_F(SoundTest, ASoundNotPreloadedIsSilentUntilRestored)
{
    CSound s;
    ASSERT_TRUE(s.LOADFROMFILE(wavFile("late.wav"), SND_KIND_NORMAL, false));
    EXPECT_EQ(s.S_SOUNDID, -1);
    // PLAY does not prepare the sound by itself, whereas GETSOUNDID does.
    s.PLAY(-1);
    EXPECT_FALSE(s.ISPLAYING());
    s.RESTORE();
    s.PLAY(-1);
    EXPECT_TRUE(s.ISPLAYING());
}

TEST_F(SoundTest, AssignCopiesEverythingButTheMixerObject)
{
    CSound a;
    ASSERT_TRUE(a.LOADFROMFILE(wavFile("a.wav")));
    a.S_EFFECTS = 3;
    a.S_VOLUME = 0.2;
    a.S_PAN = 0.4;
    CSound b;
    b.ASSIGN(&a);
    EXPECT_EQ(b.S_KIND, 0);
    EXPECT_EQ(b.S_EXTENSION, ".wav");
    EXPECT_EQ(b.S_ORIGNAME, "a.wav");
    EXPECT_EQ(b.S_EFFECTS, 3);
    EXPECT_EQ(b.S_VOLUME, 0.2);
    EXPECT_EQ(b.S_PAN, 0.4);
    // The copy gets no index of its own until it is prepared. If it took over the other's,
    // discarding one sound would silence both.
    EXPECT_EQ(b.S_SOUNDID, -1);
    // The bytes are a separate copy, so either sound can be cleared without harm to the other.
    ASSERT_NE(b.S_SOUND, a.S_SOUND);
    EXPECT_EQ(b.S_SOUND->bytes(), a.S_SOUND->bytes());

    // Assigning a sound to itself must not clear it first, as that would destroy the bytes about
    // to be copied.
    b.ASSIGN(&b);
    EXPECT_NE(b.S_SOUND, nullptr);
    // Assigning null empties the sound.
    b.ASSIGN(nullptr);
    EXPECT_EQ(b.S_KIND, -1);
    EXPECT_EQ(b.S_SOUND, nullptr);

    const std::string out = (folder / "copy.wav");
    EXPECT_TRUE(a.SAVETOFILE(out));
    CStream written;
    ASSERT_TRUE(written.loadFromFile(out));
    EXPECT_EQ(written.bytes(), wav());
    // A sound without bytes is refused before any file is made, so no empty file is left behind.
    EXPECT_FALSE(b.SAVETOFILE((folder / "none.wav")));
    EXPECT_FALSE(std::filesystem::exists((folder / "none.wav")));
}

// Stands outside the fixture, whose SetUp demands a device that opens.
TEST(CSoundWithoutDevice, EveryMixerOperationDoesNothing)
{
    // Closes a device that may still be open, so that SOUND_START has to open one with the driver
    // named below.
    SOUND_END();
    testing_support::LogCapture log;
    {
        testing_support::CScopedEnv noDevice("SDL_AUDIODRIVER", "velmora_no_such_driver");
        EXPECT_FALSE(SOUND_START());
    }
    EXPECT_EQ(G_AUDIOMANAGER, nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].kind, TLogKind::Error);
    EXPECT_EQ(log.entries()[0].message.rfind("Mix_OpenAudio : ", 0), 0u);
    // More than the 16 characters of the prefix, so the mixer's reason is in the entry.
    EXPECT_GT(log.entries()[0].message.size(), 16u);
    EXPECT_EQ(log.entries()[0].location, "TSDLAudioManager.Create");

    testing_support::CScratchFolder folder;
    const std::string path = folder / "x.wav";
    ASSERT_TRUE(testing_support::writeFile(path, wav()));
    for (std::int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        CSound s;
        // Loading succeeds without a device because the bytes are kept regardless; only the
        // preparing is left undone.
        EXPECT_TRUE(s.LOADFROMFILE(path, kind, true));
        EXPECT_NE(s.S_SOUND, nullptr);
        EXPECT_EQ(s.S_SOUNDID, -1);
        // GETSOUNDID tries to restore the sound, which must fail quietly here as well.
        EXPECT_EQ(s.GETSOUNDID(), -1);
        s.PLAY(-1);
        s.SETVOLUME(10);
        s.SETPAN(1);
        EXPECT_FALSE(s.ISPLAYING());
        s.STOP();
        s.DISCARD();
    }
    SOUND_END();
}

// Opening without the log leaves the saying to the caller: why nothing sounds and what
// would give sound, in the user's terms; a device that opens says nothing.
TEST(CSoundWithoutDevice, OpeningQuietlySaysWhyAndWhatWouldGiveSound)
{
    SOUND_END();
    testing_support::LogCapture log;
    std::string why;
    {
        testing_support::CScopedEnv noDevice("SDL_AUDIODRIVER", "velmora_no_such_driver");
        EXPECT_FALSE(SOUND_OPEN(why));
    }
    EXPECT_EQ(G_AUDIOMANAGER, nullptr);
    EXPECT_TRUE(log.entries().empty());
    // The mixer's message stands inside the sentence for the user, so the cause is not lost.
    EXPECT_EQ(why.rfind("The audio device could not be opened (Mix_OpenAudio : ", 0), 0u) << why;
    EXPECT_NE(why.find("sound server"), std::string::npos) << why;
    EXPECT_NE(why.find("SDL_AUDIODRIVER"), std::string::npos) << why;

    // The failure leaves nothing behind: the device opens when it can.
    std::string none;
    EXPECT_TRUE(SOUND_OPEN(none));
    EXPECT_NE(G_AUDIOMANAGER, nullptr);
    // On success the text is left empty, so a caller can tell there is nothing to report.
    EXPECT_EQ(none, "");
    EXPECT_TRUE(log.entries().empty());
    SOUND_END();
}
