// Main_Load.cpp: the game data file reader.
#include "Main/Main_Load.h"

#include <cctype>
#include <filesystem>
#include <new>
#include <string_view>

#include "Background/Background_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Event/Event_Action.h"
#include "Extension/Extension_Main.h"
#include "Font/Font_Main.h"
#include "Help/Help_Main.h"
#include "Main/Main_Screen.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Global/Run_Global.h"
#include "SDL/SDL_Logger.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "Support/Support_Limits.h"

namespace quon {
namespace {

// Reads a game from a file or a memory stream in stages, each handing the same stream on: LOADGAME
// fills it, LOADGAMESTREAM sets its inflate budget, LOADGAMEDATA takes the head and opens the
// body, and LOADACTUALGAME runs the section readers over that body. Options and debug mode go into
// globals before the window opens, because the loading screen draws from them. A stage that fails
// logs its reason and returns false, which the callers pass up without undoing what was already
// stored.
bool fail(const char* message, const char* location)
{
    common::LOGERROR(message, location);
    return false;
}

// Short data or a block that does not inflate, anywhere in the file.
bool unreadable() { return fail("Error: Cannot read the game file.", "LoadGame"); }

// A game too large for the memory left says so with the stage it reached, and the load
// ends as a failed one does.
bool outOfMemory(std::string_view stage, const char* location)
{
    common::LOGERROR(LOAD_OUTOFMEMORY(stage), location);
    return false;
}

// The reader of each section; they are called in the order the sections are counted.
constexpr TSectionLoader loaderOf(TGameSection section)
{
    // LOADACTUALGAME calls the stored pointer without a null check, so a section added to the enum
    // needs its case here.
    switch (section) {
    case SECTION_EXTENSIONS: return EXTENSION_LOAD;
    case SECTION_SOUNDS: return SOUND_LOAD;
    case SECTION_SPRITES: return SPRITE_LOAD;
    case SECTION_BACKGROUNDS: return BACKGROUND_LOAD;
    case SECTION_PATHS: return PATH_LOAD;
    case SECTION_SCRIPTS: return SCRIPT_LOAD;
    case SECTION_FONTS: return FONT_LOAD;
    case SECTION_TIMELINES: return TIMELINE_LOAD;
    case SECTION_OBJECTS: return OBJECT_LOAD;
    case SECTION_ROOMS: return ROOM_LOAD;
    case SECTION_DATAFILES: return DATAFILE_LOAD;
    case SECTION_HELP: return HELP_LOAD;
    case SECTION_INITCODE: return LIBRARY_LOAD_INITCODE;
    case SECTION_ROOMORDER: return ROOM_LOADORDER;
    case SECTION_COUNT: break;
    }
    return nullptr;
}

constexpr std::array<RGameSection, SECTION_COUNT> gameSections()
{
    std::array<RGameSection, SECTION_COUNT> sections{};
    for (int i = 0; i < SECTION_COUNT; ++i) {
        // The enum value is the index into the shared order table, so both must list the sections
        // in the same order.
        const common::RGameSectionShown& shown = common::GAME_SECTION_ORDER[std::size_t(i)];
        sections[std::size_t(i)] = {shown.loadProgress, shown.caption, loaderOf(TGameSection(i))};
    }
    return sections;
}

}  // namespace

const std::array<RGameSection, SECTION_COUNT> GAME_SECTIONS = gameSections();

std::string LOAD_OUTOFMEMORY(std::string_view stage)
{
    std::string text = "Out of memory while ";
    const std::size_t first = text.size();
    text += stage;
    // "Loading sprites" has its L at index 20 and ends as "Out of memory while loading sprites."
    // An empty stage adds no character to lower, hence the size check. The cast matters because
    // tolower is undefined for negative char values.
    if (text.size() > first) text[first] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[first])));
    return text + ".";
}

bool LOADGAME(const std::string& fileName)
{
    std::error_code ec;
    // The error_code overload reports trouble as false instead of throwing; a folder or a missing
    // path ends here too.
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        common::LOGERROR("Unable to load Game File : " + fileName, "LoadGame");
        return false;
    }
    common::LOGSTATUS("Loading Game File : " + fileName, "LoadGame");
    common::CStream stream;
    try {
        if (!stream.loadFromFile(fileName)) return fail("Error: Cannot read the game file.", "LoadGame");
    } catch (const std::bad_alloc&) {
        return outOfMemory("reading the game file", "LoadGame");
    }
    stream.setPosition(0);
    return LOADGAMESTREAM(stream);
}

bool LOADGAMESTREAM(common::CStream& stream)
{
    // Every block of this load, nested ones too, draws on one budget.
    stream.setInflateBudget(common::INFLATE_LOAD_MAX_BYTES);
    return LOADGAMEDATA(stream);
}

// Sets no inflate budget itself; LOADGAMESTREAM does that before calling it.
bool LOADGAMEDATA(common::CStream& stream)
{
    common::RGameHead head;
    switch (common::readGameHead(stream, head)) {
    case common::TGameHeadRead::Read: break;
    case common::TGameHeadRead::Damaged: return unreadable();
    case common::TGameHeadRead::NotAGame: return fail("Error: Not a valid game file.", "LoadGameData");
    case common::TGameHeadRead::OtherVersion: return fail("Error: Wrong version number.", "LoadGameData");
    case common::TGameHeadRead::OtherOptions: return fail("Error: Error in resource data.", "LoadGameData");
    }
    // Reached only when the head was accepted, so a rejected file leaves the debug mode and
    // options as they were.
    DEBUGMODE = head.debug;
    OPTION_TAKE(std::move(head.options));
    common::LOGSTATUS("Reading data", "LoadGameData");
    // The packed file travels along with the game; the runner has no use for it.
    try {
        if (!common::readPackedFile(stream, head)) return unreadable();
    } catch (const std::bad_alloc&) {
        return outOfMemory("reading the game file", "LoadGameData");
    }

    std::string sdlError;
    // The silent screen returns true here, so a load without a window carries on.
    if (!LOAD_SCREEN().INITSDL(sdlError)) {
        common::LOGERROR("Error: Failed to initialize SDL." + sdlError, "LoadGameData");
        return false;
    }
    // Needs both the options taken above and the opened window: the windowed screen turns the
    // option images into surfaces and draws at once.
    LOAD_SHOWFORM(DEBUGMODE);
    common::LOGSTATUS("Ready to load the actual game data!", "LoadGameData");

    std::unique_ptr<common::CStream> body;
    try {
        body = common::openGameBody(stream);
    } catch (const std::bad_alloc&) {
        return outOfMemory("unpacking the game data", "LoadGameData");
    }
    // Checked before body is dereferenced below.
    if (stream.failed()) return unreadable();
    return LOADACTUALGAME(*body);
}

bool LOADACTUALGAME(common::CStream& stream)
{
    common::RBodyFrame frame;
    if (!common::readBodyStart(stream, frame)) return unreadable();

    LOAD_SHOWLOGO();
    GAME_ID = stream.READINTEGER();
    // A short read is turned into a stream failure, so the one check below covers both the id and
    // the guid.
    if (stream.read(GAME_GUID.data(), 16) != 16) stream.fail();
    if (stream.failed()) return unreadable();

    for (const RGameSection& section : GAME_SECTIONS) {
        // Shown before the reader runs, so the caption names the work in progress; the same
        // caption names the stage if memory runs out.
        LOAD_DISPLAYPROGRESS(section.progress, section.caption);
        bool loaded = false;
        try {
            loaded = section.load(stream);
        } catch (const std::bad_alloc&) {
            return outOfMemory(section.caption, "LoadActualGame");
        }
        // The stream is asked before the result: a reader that returns false because data ran
        // short is logged as an unreadable file, and only a rejection with the stream intact
        // counts as a resource error.
        if (stream.failed()) return unreadable();
        if (!loaded) return fail("Error: Error in resource data.", "LoadActualGame");
    }
    return true;
}

}  // namespace quon
