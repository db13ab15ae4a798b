// Main_Load.cpp: the game data file reader.
#include "Main/Main_Load.h"

#include <filesystem>
#include <new>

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

bool fail(const char* message, const char* location)
{
    common::LOGERROR(message, location);
    return false;
}

// Short data or a block that does not inflate, anywhere in the file.
bool unreadable() { return fail("Error: Cannot read the game file.", "LoadGame"); }

}  // namespace

const std::array<RGameSection, SECTION_COUNT> GAME_SECTIONS = {{
    {0, "Loading extension packages", EXTENSION_LOAD},
    {5, "Loading sounds", SOUND_LOAD},
    {10, "Loading sprites", SPRITE_LOAD},
    {23, "Loading backgrounds", BACKGROUND_LOAD},
    {30, "Loading paths", PATH_LOAD},
    {32, "Loading scripts", SCRIPT_LOAD},
    {34, "Loading fonts", FONT_LOAD},
    {36, "Loading time lines", TIMELINE_LOAD},
    {38, "Loading objects", OBJECT_LOAD},
    {40, "Loading rooms", ROOM_LOAD},
    {43, "Loading included files", DATAFILE_LOAD},
    {45, "Loading help", HELP_LOAD},
    {47, "Loading library init code", LIBRARY_LOAD_INITCODE},
    {49, "Loading room order", ROOM_LOADORDER},
}};

bool LOADGAME(const std::string& fileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        common::LOGERROR("Unable to load Game File : " + fileName, "LoadGame");
        return false;
    }
    common::LOGSTATUS("Loading Game File : " + fileName, "LoadGame");
    common::CStream stream;
    if (!stream.loadFromFile(fileName)) return fail("Error: Cannot read the game file.", "LoadGame");
    stream.setPosition(0);
    return LOADGAMESTREAM(stream);
}

bool LOADGAMESTREAM(common::CStream& stream)
{
    // Every block of this load, nested ones too, draws on one budget.
    stream.setInflateBudget(common::INFLATE_LOAD_MAX_BYTES);
    return LOADGAMEDATA(stream);
}

bool LOADGAMEDATA(common::CStream& stream)
{
    // Each check on what was read comes after the check that it could be read at all.
    const std::int32_t magic = stream.READINTEGER();
    if (stream.failed()) return unreadable();
    if (magic != GAME_MAGIC) return fail("Error: Not a valid game file.", "LoadGameData");
    const std::int32_t version = stream.READINTEGER();
    if (stream.failed()) return unreadable();
    if (version != GAME_VERSION) return fail("Error: Wrong version number.", "LoadGameData");
    DEBUGMODE = stream.READBOOLEAN();
    const bool options = OPTION_LOAD(stream);
    if (stream.failed()) return unreadable();
    if (!options) return fail("Error: Error in resource data.", "LoadGameData");
    common::LOGSTATUS("Reading data", "LoadGameData");

    // The packed file travels along with the game; the runner has no use for it, so its
    // compressed bytes are stepped over rather than inflated.
    stream.READSTRING();
    const std::int32_t packedBytes = stream.readCount(1);
    if (stream.failed()) return unreadable();
    stream.setPosition(stream.position() + packedBytes);

    std::string sdlError;
    if (!LOAD_SCREEN().INITSDL(sdlError)) {
        common::LOGERROR("Error: Failed to initialize SDL." + sdlError, "LoadGameData");
        return false;
    }
    LOAD_SHOWFORM(DEBUGMODE);
    common::LOGSTATUS("Ready to load the actual game data!", "LoadGameData");

    // The body holds all the game's blocks: only the load's budget bounds it. It is read
    // as it inflates, so that it is never held whole next to the resources read from it.
    std::unique_ptr<common::CStream> body = stream.openStreamC(common::INFLATE_LOAD_MAX_BYTES);
    if (stream.failed()) return unreadable();
    return LOADACTUALGAME(*body);
}

bool LOADACTUALGAME(common::CStream& stream)
{
    const std::int32_t pre = stream.READINTEGER();
    const std::int32_t post = stream.READINTEGER();
    // Filler values are skipped whole; a count past the end is damaged data.
    auto skip = [&stream](std::int32_t count) {
        if (count < 0) return;
        if (count > stream.remaining() / 4) stream.fail();
        if (!stream.failed()) stream.setPosition(stream.position() + std::int64_t(count) * 4);
    };
    skip(pre);
    const std::int32_t seed = stream.READINTEGER();
    skip(post);
    if (stream.failed()) return unreadable();
    stream.DECRYPT2(seed, stream.position() + 1, 0);
    stream.READINTEGER();  // reserved
    if (stream.failed()) return unreadable();

    LOAD_SHOWLOGO();
    GAME_ID = stream.READINTEGER();
    if (stream.read(GAME_GUID.data(), 16) != 16) stream.fail();
    if (stream.failed()) return unreadable();

    for (const RGameSection& section : GAME_SECTIONS) {
        LOAD_DISPLAYPROGRESS(section.progress, section.caption);
        const bool loaded = section.load(stream);
        if (stream.failed()) return unreadable();
        if (!loaded) return fail("Error: Error in resource data.", "LoadActualGame");
    }
    return true;
}

}  // namespace quon
