// Vorge_Preferences.cpp: the preference table, its reading and writing, and the recent list.
#include "Vorge/Vorge_Preferences.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "SDL/SDL_Logger.h"
#include "Support/Support_Desktop.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_Settings.h"
#include "Support/Support_Various.h"

namespace vorge {

std::string MAINKEY = PREF_CURRENTKEY;

std::array<std::string, PREF_RECENTCOUNT> PREF_RECENTFILES;
bool PREF_SHOWRECENT, PREF_LOADLAST, PREF_BACKUP;
std::int32_t PREF_MAXBACKUP;
bool PREF_SHOWPROGRESS, PREF_REMOVETEMP, PREF_HIDEWAIT, PREF_WARNING, PREF_ACTIONHINTS;
bool PREF_REMOVEOUTSIDE, PREF_REMEMBERROOMSETTINGS, PREF_SPRITEORIGIN;
std::string PREF_SOUNDDIR, PREF_SPRITEDIR, PREF_BACKGROUNDDIR, PREF_GAMEDIR, PREF_SCRIPTDIR;
std::string PREF_TILEDIR, PREF_STRIPDIR;
bool PREF_FORMMAXIMIZED;
std::int32_t PREF_FORMLEFT, PREF_FORMWIDTH, PREF_FORMTOP, PREF_FORMHEIGHT;
bool PREF_COLORCODE;
std::array<std::int32_t, 16> PREF_COLORS;
std::string PREF_FONTNAME;
std::int32_t PREF_FONTSIZE;
// The code control reads these at every key; until the preferences are read they hold
// their defaults, as the control must work in a program that never reads them.
bool PREF_GROUPUNDO = true, PREF_AUTOMATICINDENT = true, PREF_SMARTTABS = false;
std::int32_t PREF_UNDOVALUE = 32, PREF_INDENTVALUE = 4;
bool PREF_CODEEDITORINTERNAL;
std::string PREF_CODEEDITOR;
bool PREF_FUNCTIONHELP, PREF_IMAGEEDITORINTERNAL;
std::string PREF_IMAGEEDITOR, PREF_WAVEEDITOR, PREF_MIDIEDITOR, PREF_MP3EDITOR;
bool PREF_ADVANCED, PREF_NOWEBSITE;

namespace {

constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

constexpr std::int32_t kBlack = rgb(0, 0, 0), kGreen = rgb(0, 128, 0), kPurple = rgb(128, 0, 128),
                       kBlue = rgb(0, 0, 255), kNavy = rgb(0, 0, 128), kMaroon = rgb(128, 0, 0);
constexpr std::array<std::int32_t, 16> kColorDefaults = {kBlack,  kBlack,  kGreen,  kPurple, kPurple, kPurple,
                                                         kPurple, kPurple, kPurple, kBlue,   kBlue,   kNavy,
                                                         kMaroon, kPurple, kPurple, kPurple};
constexpr int kFormWidth = 780, kFormHeight = 560;
// A window edge may come no nearer than this to the screen's right or bottom border.
constexpr int kFormMargin = 200;

using TTarget = std::variant<bool*, std::int32_t*, std::string*>;
using TDefault = std::variant<bool, std::int32_t, std::string>;

// One stored value; with writeEmpty false an empty string keeps what the store held.
struct RPreference {
    std::string name;
    TTarget target;
    std::function<TDefault()> fallback;
    bool writeEmpty = true;
    // An outside program's: the store's value is read at start, and where the store holds
    // none the desktop's program (the fallback) is looked up when first asked for
    // (PREF_PROGRAM). Pending while that lookup is still to come.
    bool program = false;
    mutable bool pending = false;
};

std::function<TDefault()> fixed(TDefault value)
{
    return [value] { return value; };
}

// The user's folder of a kind of file, which the dialogs start in until one is chosen.
std::function<TDefault()> userFolder(std::string kind)
{
    return [kind] { return TDefault(DESKTOP_USERFOLDER(kind)); };
}

std::function<TDefault()> editorFor(std::string extension)
{
    return [extension] { return TDefault(GETASSOCIATEDAPPLICATION(extension)); };
}

// The values in the order they are read and written. The bounds and the mode are handled
// apart: they depend on other values and on the user.
const std::vector<RPreference>& tableBeforeBounds()
{
    static const std::vector<RPreference> table = [] {
        std::vector<RPreference> t;
        for (int i = 0; i < PREF_RECENTCOUNT; ++i)
            t.push_back({"Recent" + std::to_string(i), &PREF_RECENTFILES[i], fixed(std::string()), false});
        t.push_back({"ShowRecent", &PREF_SHOWRECENT, fixed(true)});
        t.push_back({"LoadLast", &PREF_LOADLAST, fixed(false)});
        t.push_back({"Backup", &PREF_BACKUP, fixed(true)});
        t.push_back({"MaxBackup", &PREF_MAXBACKUP, fixed(1)});
        t.push_back({"ShowProgress", &PREF_SHOWPROGRESS, fixed(true)});
        t.push_back({"RemoveTemp", &PREF_REMOVETEMP, fixed(true)});
        t.push_back({"HideWait", &PREF_HIDEWAIT, fixed(true)});
        t.push_back({"Warning", &PREF_WARNING, fixed(false)});
        t.push_back({"ActionHints", &PREF_ACTIONHINTS, fixed(true)});
        t.push_back({"RemoveOutside", &PREF_REMOVEOUTSIDE, fixed(true)});
        t.push_back({"RememberRoomSettings", &PREF_REMEMBERROOMSETTINGS, fixed(false)});
        t.push_back({"SpriteOrigin", &PREF_SPRITEORIGIN, fixed(true)});
        t.push_back({"SoundDir", &PREF_SOUNDDIR, userFolder("MUSIC")});
        t.push_back({"SpriteDir", &PREF_SPRITEDIR, userFolder("PICTURES")});
        t.push_back({"BackgroundDir", &PREF_BACKGROUNDDIR, userFolder("PICTURES")});
        t.push_back({"GameDir", &PREF_GAMEDIR, userFolder("DOCUMENTS")});
        t.push_back({"ScriptDir", &PREF_SCRIPTDIR, userFolder("DOCUMENTS")});
        t.push_back({"TileDir", &PREF_TILEDIR, userFolder("PICTURES")});
        t.push_back({"StripDir", &PREF_STRIPDIR, userFolder("PICTURES")});
        return t;
    }();
    return table;
}

const std::vector<RPreference>& tableAfterBounds()
{
    static const std::vector<RPreference> table = [] {
        std::vector<RPreference> t;
        t.push_back({"ColorCode", &PREF_COLORCODE, fixed(true)});
        for (int i = 0; i < 16; ++i) t.push_back({"Color" + std::to_string(i), &PREF_COLORS[i], fixed(kColorDefaults[i])});
        t.push_back({"FontName", &PREF_FONTNAME, fixed(std::string("Monaco"))});
        t.push_back({"FontSize", &PREF_FONTSIZE, fixed(14)});
        t.push_back({"GroupUndo", &PREF_GROUPUNDO, fixed(true)});
        t.push_back({"AutomaticIndent", &PREF_AUTOMATICINDENT, fixed(true)});
        t.push_back({"SmartTabs", &PREF_SMARTTABS, fixed(false)});
        t.push_back({"UndoValue", &PREF_UNDOVALUE, fixed(32)});
        t.push_back({"IndentValue", &PREF_INDENTVALUE, fixed(4)});
        t.push_back({"CodeEditorInternal", &PREF_CODEEDITORINTERNAL, fixed(true)});
        t.push_back({"CodeEditor", &PREF_CODEEDITOR, editorFor("txt"), true, true});
        t.push_back({"FunctionHelp", &PREF_FUNCTIONHELP, fixed(true)});
        t.push_back({"ImageEditorInternal", &PREF_IMAGEEDITORINTERNAL, fixed(true)});
        t.push_back({"ImageEditor", &PREF_IMAGEEDITOR, editorFor("gif"), true, true});
        t.push_back({"WaveEditor", &PREF_WAVEEDITOR, editorFor("wav"), false, true});
        t.push_back({"MidiEditor", &PREF_MIDIEDITOR, editorFor("mid"), false, true});
        t.push_back({"Mp3Editor", &PREF_MP3EDITOR, editorFor("mp3"), false, true});
        return t;
    }();
    return table;
}

void setDefault(const RPreference& p)
{
    const TDefault value = p.fallback();
    std::visit([&](auto* target) { *target = std::get<std::remove_pointer_t<decltype(target)>>(value); }, p.target);
}

// The values under MAINKEY read through one view of the store, which reads and parses the
// file once for all of them instead of once for each; a missing key reads nothing.
class CPreferenceReader {
public:
    CPreferenceReader();
    template <class T> bool read(std::string_view name, T& out)
    {
        if (!opened) return false;
        if constexpr (std::is_same_v<T, bool>) return store.readBoolean(name, out);
        else if constexpr (std::is_same_v<T, std::int32_t>) return store.readInteger(name, out);
        else return store.readString(name, out);
    }
    // The stored value, or FALLBACK where there is none of that type.
    template <class T> T value(std::string_view name, T fallback)
    {
        T out = fallback;
        return read(name, out) ? out : fallback;
    }

private:
    common::CSettingsStore store;
    bool opened;
};

void readOne(const RPreference& p, CPreferenceReader& reader)
{
    if (p.program) {
        // Asking the desktop costs more than the rest of the preferences together: it waits
        // until the program is wanted.
        std::string* target = std::get<std::string*>(p.target);
        std::string stored;
        const bool held = reader.read(p.name, stored);
        *target = held ? stored : std::string();
        p.pending = !held;
        return;
    }
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            T stored{};
            *target = reader.read(p.name, stored) ? stored : std::get<T>(p.fallback());
        },
        p.target);
}

void writeOne(const RPreference& p)
{
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) REG_WRITEBOOLEAN(p.name, *target);
            else if constexpr (std::is_same_v<T, std::int32_t>) REG_WRITEINTEGER(p.name, *target);
            else if (p.writeEmpty || !target->empty()) REG_WRITESTRING(p.name, *target);
        },
        p.target);
}

void centreBounds()
{
    PREF_FORMLEFT = (EDITORSYSTEM().screenWidth() - kFormWidth) / 2;
    PREF_FORMWIDTH = kFormWidth;
    PREF_FORMTOP = (EDITORSYSTEM().screenHeight() - kFormHeight) / 2;
    PREF_FORMHEIGHT = kFormHeight;
}

// Keeps the window's top-left corner on the screen, far enough from its edges to grab.
void correctBounds()
{
    const int width = EDITORSYSTEM().screenWidth(), height = EDITORSYSTEM().screenHeight();
    if (PREF_FORMLEFT < 0 || PREF_FORMLEFT > width) PREF_FORMLEFT = 0;
    if (PREF_FORMTOP < 0 || PREF_FORMTOP > height) PREF_FORMTOP = 0;
    if (PREF_FORMLEFT > width - kFormMargin) PREF_FORMLEFT = width - kFormMargin;
    if (PREF_FORMTOP > height - kFormMargin) PREF_FORMTOP = height - kFormMargin;
}

std::string keyPath(std::string_view key)
{
    std::string path(key);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Opens MAINKEY in a fresh view of the store; false when it is missing and not to be made.
bool openMain(common::CSettingsStore& store, bool create)
{
    return store.openKey(keyPath(MAINKEY), create);
}

CPreferenceReader::CPreferenceReader() : opened(openMain(store, false)) {}

template <class T, class Read> T readValue(std::string_view name, T fallback, Read read)
{
    common::CSettingsStore store;
    if (!openMain(store, false)) return fallback;
    T value = fallback;
    return (store.*read)(name, value) ? value : fallback;
}

// The write that finds the store's file damaged sets it aside and keeps the lines of it that
// read well; that happens once, and is said then.
void sayDamaged(const common::CSettingsStore& store)
{
    if (store.damagedFile().empty()) return;
    const std::string text = messageWithFile(
        "The preferences were damaged. The settings that could be read were kept; the damaged file was kept as:",
        store.damagedFile());
    common::LOGWARNING(text, "Preferences");
    common::SHOWMESSAGE(text, common::TDialogKind::Warning);
}

// A store that will not take the preferences (its folder read-only or full) is said once a
// session, naming the folder and the system's reason: in a box while the editor runs, in
// its log alone on the way out, where no box may hold up the end.
struct RUnwritable {
    bool said = false;
    bool boxes = true;
};

RUnwritable& unwritable()
{
    static RUnwritable state;
    return state;
}

void sayUnwritable(const common::CSettingsStore& store)
{
    RUnwritable& state = unwritable();
    if (state.said || store.lastWrite()) return;
    state.said = true;
    const std::string text = PREFERENCES_UNWRITABLE(common::SETTINGS_FOLDER(), store.lastWrite().error);
    common::LOGWARNING(text, "Preferences");
    if (state.boxes) common::SHOWMESSAGE(text, common::TDialogKind::Warning);
}

template <class T, class Write> void writeValue(std::string_view name, T value, Write write)
{
    common::CSettingsStore store;
    const bool written = openMain(store, true) && (store.*write)(name, value);
    sayDamaged(store);
    if (!written) sayUnwritable(store);
}

}  // namespace

bool REG_CHECKKEY(std::string_view key)
{
    common::CSettingsStore store;
    return store.keyExists(keyPath(key));
}

bool REG_CHECK(std::string_view name)
{
    common::CSettingsStore store;
    const bool opened = openMain(store, true);
    sayDamaged(store);
    if (!opened) sayUnwritable(store);
    return opened && store.valueExists(name);
}

std::string PREFERENCES_UNWRITABLE(std::string_view folder, int error)
{
    return messageWithFile("The preferences could not be saved (" + std::string(std::strerror(error)) +
                               "); changes to them will be lost when Velmora ends. Their folder:",
                           folder);
}

void REG_WRITEBOOLEAN(std::string_view name, bool value)
{
    writeValue(name, value, &common::CSettingsStore::writeBoolean);
}

void REG_WRITEINTEGER(std::string_view name, std::int32_t value)
{
    writeValue(name, value, &common::CSettingsStore::writeInteger);
}

void REG_WRITESTRING(std::string_view name, std::string_view value)
{
    writeValue(name, value, &common::CSettingsStore::writeString);
}

bool REG_READBOOLEAN(std::string_view name, bool fallback)
{
    return readValue(name, fallback, &common::CSettingsStore::readBoolean);
}

std::int32_t REG_READINTEGER(std::string_view name, std::int32_t fallback)
{
    return readValue(name, fallback, &common::CSettingsStore::readInteger);
}

std::string REG_READSTRING(std::string_view name, std::string_view fallback)
{
    return readValue(name, std::string(fallback), &common::CSettingsStore::readString);
}

void PREFERENCES_DEFAULTS()
{
    for (const RPreference& p : tableBeforeBounds()) setDefault(p);
    PREF_FORMMAXIMIZED = false;
    centreBounds();
    for (const RPreference& p : tableAfterBounds()) setDefault(p);
    for (const RPreference& p : tableAfterBounds()) p.pending = false;
    PREF_ADVANCED = true;
    PREF_NOWEBSITE = false;
}

void PREFERENCES_LOAD()
{
    MAINKEY = REG_CHECKKEY(PREF_CURRENTKEY) ? PREF_CURRENTKEY : PREF_OLDERKEY;
    CPreferenceReader reader;
    for (const RPreference& p : tableBeforeBounds()) readOne(p, reader);
    centreBounds();
    PREF_FORMMAXIMIZED = reader.value("FormMaximized", false);
    if (!PREF_FORMMAXIMIZED) {
        PREF_FORMLEFT = reader.value("FormLeft", PREF_FORMLEFT);
        PREF_FORMWIDTH = reader.value("FormWidth", PREF_FORMWIDTH);
        PREF_FORMTOP = reader.value("FormTop", PREF_FORMTOP);
        PREF_FORMHEIGHT = reader.value("FormHeight", PREF_FORMHEIGHT);
        correctBounds();
    }
    for (const RPreference& p : tableAfterBounds()) readOne(p, reader);
    if (REG_CHECK("Advanced"))
        PREF_ADVANCED = REG_READBOOLEAN("Advanced", true);
    else
        // Return takes the answer the question advises a beginner to give: simple mode.
        PREF_ADVANCED = common::SHOWMESSAGE(PREF_MODEQUESTION, common::TDialogKind::Confirmation,
                                            common::DB_YES | common::DB_NO,
                                            common::TDialogButton::No) == common::TDialogButton::Yes;
    PREF_NOWEBSITE = REG_READBOOLEAN("NoWebsite", false);
}

void PREFERENCES_SAVE()
{
    // The store gets the desktop's programs as it would have had they been looked up at start.
    for (const RPreference& p : tableAfterBounds())
        if (p.program) PREF_PROGRAM(*std::get<std::string*>(p.target));
    // Whatever key was read, the preferences go to the current one from now on.
    MAINKEY = PREF_CURRENTKEY;
    for (const RPreference& p : tableBeforeBounds()) writeOne(p);
    REG_WRITEBOOLEAN("FormMaximized", PREF_FORMMAXIMIZED);
    REG_WRITEINTEGER("FormLeft", PREF_FORMLEFT);
    REG_WRITEINTEGER("FormWidth", PREF_FORMWIDTH);
    REG_WRITEINTEGER("FormTop", PREF_FORMTOP);
    REG_WRITEINTEGER("FormHeight", PREF_FORMHEIGHT);
    for (const RPreference& p : tableAfterBounds()) writeOne(p);
    REG_WRITEBOOLEAN("Advanced", PREF_ADVANCED);
    REG_WRITEBOOLEAN("NoWebsite", PREF_NOWEBSITE);
}

void PREFERENCES_START()
{
    unwritable() = {};
    PREFERENCES_LOAD();
    REG_WRITEBOOLEAN("VorgeRunning", true);
    REG_WRITESTRING("Directory", EDITORSYSTEM().programFolder());
}

void PREFERENCES_END()
{
    unwritable().boxes = false;
    PREFERENCES_SAVE();
    REG_WRITEBOOLEAN("VorgeRunning", false);
}

void PREFERENCES_ADDRECENTFILE(std::string_view name)
{
    if (name.empty()) return;
    // A relative name would mean another file once the editor starts in another folder.
    const std::string file = absolutePath(std::string(name));
    int position = PREF_RECENTCOUNT - 1;
    for (int i = 0; i < PREF_RECENTCOUNT; ++i)
        if (PREF_RECENTFILES[i] == file) position = i;
    for (int i = position; i > 0; --i) PREF_RECENTFILES[i] = PREF_RECENTFILES[i - 1];
    PREF_RECENTFILES[0] = file;
}

void PREFERENCES_DELETERECENTFILE(int entry)
{
    if (entry < 0 || entry >= PREF_RECENTCOUNT) return;
    for (int i = entry; i < PREF_RECENTCOUNT - 1; ++i) PREF_RECENTFILES[i] = PREF_RECENTFILES[i + 1];
    PREF_RECENTFILES[PREF_RECENTCOUNT - 1].clear();
}

const std::string& PREF_PROGRAM(std::string& preference)
{
    for (const RPreference& p : tableAfterBounds()) {
        if (!p.pending || std::get<std::string*>(p.target) != &preference) continue;
        p.pending = false;
        // A program set since the preferences were read stays.
        if (preference.empty()) preference = std::get<std::string>(p.fallback());
    }
    return preference;
}

namespace {

// Whether an outside program is to edit instead of the editor's own window: it is chosen
// and the file is there.
bool outsideEditor(bool internal, std::string& program)
{
    std::error_code error;
    return !internal && !PREF_PROGRAM(program).empty() && std::filesystem::is_regular_file(program, error);
}

}  // namespace

bool PREF_OUTSIDECODEEDITOR() { return outsideEditor(PREF_CODEEDITORINTERNAL, PREF_CODEEDITOR); }

bool PREF_OUTSIDEIMAGEEDITOR() { return outsideEditor(PREF_IMAGEEDITORINTERNAL, PREF_IMAGEEDITOR); }

std::string GETASSOCIATEDAPPLICATION(std::string_view extension)
{
    // The kinds of file the editor hands to outside programs, by the MIME types the desktop
    // files its default programs under.
    constexpr std::pair<std::string_view, std::string_view> kinds[] = {
        {"txt", "text/plain"}, {"gif", "image/gif"},  {"png", "image/png"},  {"bmp", "image/bmp"},
        {"wav", "audio/x-wav"}, {"mid", "audio/midi"}, {"mp3", "audio/mpeg"},
    };
    for (const auto& [known, mimeType] : kinds)
        if (known == extension) return EDITORSYSTEM().defaultProgram(std::string(mimeType));
    return {};
}

}  // namespace vorge
