// RunnerReadback.cpp: runs the runner's section and record readers and copies what they
// read into plain fields.
#include "support/RunnerReadback.h"

#include <filesystem>

#include "Background/Background_Main.h"
#include "DataNew/DataNew_Main.h"
#include "Extension/Extension_Class.h"
#include "Font/Font_Main.h"
#include "Help/Help_Main.h"
#include "Instance/Instance_Class.h"
#include "Main/Main_Game.h"
#include "Main/Main_Load.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_File.h"
#include "TimeLine/TimeLine_Main.h"
#include "Support/Support_Stream.h"

namespace testing_support {

namespace {

RRunnerImage imageOf(const common::CBitmap32& image)
{
    return RRunnerImage{image.WIDTH(), image.HEIGHT(), image.WORDS()};
}

RRunnerAction actionOf(const quon::CAction& a)
{
    RRunnerAction r{a.ACT_LIBID, a.ACT_ID, a.ACT_KIND, a.ACT_EXETYPE, a.ACT_ARGUMENTCOUNT, a.ACT_WHO,
                    a.ACT_RELATIVE, a.ACT_ISNOT, a.ACT_CODESTRING, {}, {}};
    r.argumentKinds.assign(a.ACT_ARGTYPE.begin(), a.ACT_ARGTYPE.end());
    r.arguments.assign(a.ACT_ARGSTRING.begin(), a.ACT_ARGSTRING.end());
    return r;
}

RRunnerEvent eventOf(std::int32_t number, const quon::CEvent& e)
{
    RRunnerEvent r{number, {}};
    for (const auto& a : e.E_ACTIONS) r.actions.push_back(actionOf(*a));
    return r;
}

}  // namespace

bool readRunnerObjects(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerObject>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::OBJECT_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::OBJECT_NUMBER(); ++i) {
        const quon::CObject* o = quon::OBJECT_DATA(i);
        if (o == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerObject r{quon::OBJECT_NAME(i), o->O_SPRITEINDEX, o->O_SOLID, o->O_VISIBLE, o->O_DEPTH,
                        o->O_PERSISTENT, o->O_PARENT, o->O_MASK, {}};
        for (std::size_t t = 0; t < r.events.size(); ++t)
            for (const quon::RNumberedEvent& e : o->O_EVENTS[t]) r.events[t].push_back(eventOf(e.number, *e.event));
        out.emplace_back(std::move(r));
    }
    quon::OBJECT_INIT();
    return ok;
}

bool readRunnerTimeLines(const std::vector<std::uint8_t>& section,
                         std::vector<std::optional<RRunnerTimeLine>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::TIMELINE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::TIMELINE_NUMBER(); ++i) {
        const quon::CTimeLine* t = quon::TIMELINE_DATA(i);
        if (t == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerTimeLine r{quon::TIMELINE_NAME(i), {}};
        for (std::int32_t m = 0; m < t->S_COUNT; ++m)
            r.moments.push_back(eventOf(t->S_STEP[std::size_t(m)], *t->S_EVENT[std::size_t(m)]));
        out.emplace_back(std::move(r));
    }
    quon::TIMELINE_INIT();
    return ok;
}

bool readRunnerRooms(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerRoom>>& out,
                     std::int32_t& maxId, std::int32_t& maxTileId)
{
    out.clear();
    common::CStream in(section);
    const std::int32_t keptId = quon::ROOM_MAXID, keptTileId = quon::ROOM_MAXTILEID;
    const bool ok = quon::ROOM_LOAD(in);
    maxId = quon::ROOM_MAXID;
    maxTileId = quon::ROOM_MAXTILEID;
    for (std::int32_t i = 0; ok && i < quon::ROOM_NUMBER(); ++i) {
        const quon::CRoom* room = quon::ROOM_DATA(i);
        if (room == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerRoom r;
        r.name = quon::ROOM_NAME(i);
        r.caption = room->R_CAPTION;
        r.code = room->R_CODE;
        r.width = room->R_WIDTH;
        r.height = room->R_HEIGHT;
        r.speed = room->R_SPEED;
        r.colour = room->R_COLOR;
        r.persistent = room->R_PERSISTENT;
        r.showColour = room->R_SHOWCOLOR;
        r.enableViews = room->R_ENABLEVIEWS;
        for (const quon::CBack& b : room->R_BACKGROUND)
            r.layers.push_back({b.VISIBLE, b.FOREGROUND, b.INDEX, std::int32_t(b.X), std::int32_t(b.Y), b.HTILED,
                                b.VTILED, std::int32_t(b.HSPEED), std::int32_t(b.VSPEED)});
        for (const quon::CView& v : room->R_VIEW)
            r.views.push_back({v.VISIBLE, v.XVIEW, v.YVIEW, v.WVIEW, v.HVIEW, v.XPORT, v.YPORT, v.WPORT, v.HPORT,
                               v.HBORDER, v.VBORDER, v.HSPEED, v.VSPEED, v.INDEX});
        for (const auto& inst : room->R_INSTANCE) {
            r.instances.push_back(
                {std::int32_t(inst->I_X), std::int32_t(inst->I_Y), inst->I_OBJECTINDEX, inst->I_ID});
            r.instanceCodes.push_back(inst->I_INITCODE);
        }
        for (const quon::RTile& t : room->R_TILE)
            r.tiles.push_back({std::int32_t(t.X), std::int32_t(t.Y), t.INDEX, t.XO, t.YO, t.W, t.H,
                               std::int32_t(t.DEPTH), t.ID});
        out.emplace_back(std::move(r));
    }
    quon::ROOM_INIT();
    quon::ROOM_MAXID = keptId;
    quon::ROOM_MAXTILEID = keptTileId;
    return ok;
}

bool readRunnerSprites(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSprite>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::SPRITE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::SPRITE_NUMBER(); ++i) {
        const quon::CSprite* s = quon::SPRITE_DATA(i);
        if (s == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerSprite r{quon::SPRITE_NAME(i), s->I_W, s->I_H, s->I_BBOX.left, s->I_BBOX.top, s->I_BBOX.right,
                        s->I_BBOX.bottom, s->I_TRANSP, s->I_SMOOTH, s->I_PRELOAD, s->I_BBOXMODE, s->I_COLCHECK,
                        s->I_XORIG, s->I_YORIG, {}};
        for (const common::CBitmap32& image : s->I_BITMAPS) r.images.push_back(imageOf(image));
        out.emplace_back(std::move(r));
    }
    quon::SPRITE_INIT();
    return ok;
}

bool readRunnerBackgrounds(const std::vector<std::uint8_t>& section,
                           std::vector<std::optional<RRunnerBackground>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::BACKGROUND_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::BACKGROUND_NUMBER(); ++i) {
        const quon::CBackground* b = quon::BACKGROUND_DATA(i);
        if (b == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerBackground r{quon::BACKGROUND_NAME(i), b->I_W, b->I_H, b->I_TRANSP, b->I_SMOOTH, b->I_PRELOAD, {}};
        if (b->I_BITMAP) r.image = imageOf(*b->I_BITMAP);
        out.emplace_back(std::move(r));
    }
    quon::BACKGROUND_INIT();
    return ok;
}

bool readRunnerExtension(const std::vector<std::uint8_t>& record, RRunnerExtension& out)
{
    out = {};
    // The runner unpacks into the run's temporary folder; a test without one gets its own.
    std::optional<common::CTempFolderScope> temp;
    if (common::TEMPDIR().empty()) temp.emplace();
    common::CStream in(record);
    quon::CExtensionPackage p;
    if (!p.LOADFROMEXESTREAM(in)) return false;
    out.name = p.S_NAME;
    out.folder = p.S_FOLDER;
    for (const auto& file : p.S_INCLUDES) {
        RRunnerExtensionFile f{file->S_FILENAME, file->S_KIND, file->S_INIT, file->S_FINAL, {}, {}, {}, {}};
        for (const auto& fn : file->S_FUNCTIONS) {
            f.functions.push_back({fn->S_NAME, fn->S_EXTNAME, fn->S_KIND, fn->S_ID, fn->S_ARGCOUNT, fn->S_RETURNTYPE,
                                   std::vector<std::int32_t>(fn->S_ARGTYPE.begin(), fn->S_ARGTYPE.end())});
            if (f.script.empty()) f.script = fn->S_SCRIPT;
        }
        for (const auto& c : file->S_CONSTANTS) f.constants.emplace_back(c->S_NAME, c->S_VALUE);
        const std::string path = common::FILE_INFOLDER(p.FOLDER(), file->S_FILENAME);
        common::CStream bytes;
        if (!path.empty() && std::filesystem::exists(path) && bytes.loadFromFile(path)) f.unpacked = bytes.bytes();
        out.files.push_back(std::move(f));
    }
    std::error_code ec;
    std::filesystem::remove_all(p.FOLDER(), ec);
    return true;
}

bool readRunnerSounds(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerSound>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::SOUND_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::SOUND_NUMBER(); ++i) {
        const common::CSound* s = quon::SOUND_DATA(i);
        if (s == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerSound r{quon::SOUND_NAME(i), s->S_KIND, s->S_EXTENSION, s->S_ORIGNAME, s->S_VOLUME, s->S_PAN,
                       s->S_PRELOAD, {}};
        if (s->S_SOUND) r.bytes = s->S_SOUND->bytes();
        out.emplace_back(std::move(r));
    }
    quon::SOUND_INIT();
    return ok;
}

bool readRunnerPaths(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerPath>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::PATH_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::PATH_NUMBER(); ++i) {
        const common::CPath* p = quon::PATH_DATA(i);
        if (p == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerPath r{quon::PATH_NAME(i), p->I_KIND(), p->I_CLOSED(), p->I_PRECISION(), {}};
        for (const common::RWayPoint& w : p->POINTS()) r.points.insert(r.points.end(), {w.X, w.Y, w.SPEED});
        out.emplace_back(std::move(r));
    }
    quon::PATH_INIT();
    return ok;
}

bool readRunnerFonts(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerFont>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::FONT_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::FONT_NUMBER(); ++i) {
        const quon::CFont* f = quon::FONT_DATA(i);
        if (f == nullptr) {
            out.emplace_back();
            continue;
        }
        RRunnerFont r{quon::FONT_NAME(i), f->S_NAME, f->S_SIZE, f->S_BOLD, f->S_ITALIC, f->S_FIRST, f->S_LAST,
                      {}, f->S_BW, f->S_BH, f->S_BYTES};
        for (std::size_t c = 0; c < 256; ++c)
            r.glyphs.insert(r.glyphs.end(), {f->S_X[c], f->S_Y[c], f->S_W[c], f->S_H[c], f->S_SHIFT[c], f->S_OFFSET[c]});
        out.emplace_back(std::move(r));
    }
    quon::FONT_INIT();
    return ok;
}

bool readRunnerScripts(const std::vector<std::uint8_t>& section, std::vector<std::optional<RRunnerScript>>& out)
{
    out.clear();
    common::CStream in(section);
    const bool ok = quon::SCRIPT_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::SCRIPT_NUMBER(); ++i) {
        const quon::CScript* s = quon::SCRIPT_DATA(i);
        if (s == nullptr)
            out.emplace_back();
        else
            out.emplace_back(RRunnerScript{quon::SCRIPT_NAME(i), s->GETTEXT()});
    }
    quon::SCRIPT_INIT();
    return ok;
}

bool readRunnerDataFiles(const std::vector<std::uint8_t>& section, std::vector<RRunnerDataFile>& out)
{
    out.clear();
    common::CStream in(section);
    bool ok = quon::DATAFILE_LOAD(in);
    for (std::int32_t i = 0; ok && i < quon::DATAFILE_NUMBER(); ++i) {
        const quon::CDataFile* d = quon::DATAFILE_DATA(i);
        RRunnerDataFile r{d->S_FILENAME, d->S_ORIGNAME, d->S_EXISTS, d->S_SIZE, d->S_STORE, {}, d->S_EXPORTACTION,
                          d->S_EXPORTDIR, d->S_OVERWRITE, d->S_FREEDATA, d->S_REMOVEEND};
        if (d->S_DATA) r.bytes = d->S_DATA->bytes();
        out.push_back(std::move(r));
    }
    quon::DATAFILE_INIT();
    return ok;
}

bool readRunnerHelp(const std::vector<std::uint8_t>& record, RRunnerHelp& out)
{
    // The runner writes the text into the run's folder; a test without one gets one.
    std::optional<common::CTempFolderScope> folder;
    if (common::FILE_TEMPDIR().empty()) folder.emplace();
    common::CStream in(record);
    bool ok = quon::HELP_LOAD(in) && in.remaining() == 0;
    if (ok) {
        out = RRunnerHelp{quon::HELPOPT_MIMIC, quon::HELPOPT_CAPTION, quon::HELPOPT_LEFT, quon::HELPOPT_TOP,
                          quon::HELPOPT_WIDTH, quon::HELPOPT_HEIGHT, quon::HELPOPT_BORDER, quon::HELPOPT_SIZEABLE,
                          quon::HELPOPT_ONTOP, quon::HELPOPT_MODAL, {}};
        common::CStream text;
        ok = text.loadFromFile(quon::HELP_FILE());
        out.text = text.bytes();
    }
    quon::HELP_INIT();
    return ok;
}

bool readRunnerOptions(const std::vector<std::uint8_t>& block, RRunnerOptions& out)
{
    using namespace quon;
    common::CStream in(block);
    bool ok = OPTION_LOAD(in) && in.remaining() == 0;
    if (ok) {
        out = RRunnerOptions{};
        out.fields = {OPTION_FULLSCREEN, OPTION_INTERPOLATE, OPTION_NOBORDER, OPTION_SHOWCURSOR, OPTION_SCALE,
                      OPTION_SIZEABLE, OPTION_STAYONTOP, OPTION_WINDOWCOLOR, OPTION_CHANGERESOLUTION,
                      OPTION_COLORDEPTH, OPTION_RESOLUTION, OPTION_FREQUENCY, OPTION_NOBUTTONS, OPTION_SYNC,
                      OPTION_SCREENKEY, OPTION_HELPKEY, OPTION_QUITKEY, OPTION_SAVEKEY, OPTION_SCREENSHOTKEY,
                      OPTION_CLOSEESC, OPTION_PRIORITY, OPTION_FREEZE};
        out.showProgress = OPTION_SHOWPROGRESS;
        out.hasBack = OPTION_BACKIMAGE != nullptr;
        out.hasFront = OPTION_FRONTIMAGE != nullptr;
        out.hasLoad = OPTION_LOADIMAGE != nullptr;
        out.after = {OPTION_LOADTRANSPARENT, OPTION_LOADALPHA,  OPTION_SCALEPROGRESS,
                     OPTION_DISPLAYERRORS,   OPTION_WRITEERRORS, OPTION_ABORTERRORS, OPTION_VARIABLEERRORS};
        for (std::int32_t i = 0; i < OPTION_CONST_NUMB; ++i) {
            out.constants.push_back(OPTION_CONST_NAME[std::size_t(i)]);
            out.constants.push_back(OPTION_CONST_VAL[std::size_t(i)]);
        }
    }
    OPTION_INIT();
    return ok;
}

bool loadRunnerGame(const std::vector<std::uint8_t>& gameFile, RRunnerGameCounts& out)
{
    quon::CGame game;
    common::CStream in{std::vector<std::uint8_t>(gameFile)};
    if (!quon::LOADGAMESTREAM(in)) return false;
    out = RRunnerGameCounts{quon::SOUND_NUMBER(),  quon::SPRITE_NUMBER(),   quon::BACKGROUND_NUMBER(),
                            quon::PATH_NUMBER(),   quon::SCRIPT_NUMBER(),   quon::FONT_NUMBER(),
                            quon::TIMELINE_NUMBER(), quon::OBJECT_NUMBER(), quon::ROOM_NUMBER()};
    return true;
}

}  // namespace testing_support
