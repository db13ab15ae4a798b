// Option_Main.cpp: the game settings, their defaults, and their record.
#include "Option/Option_Main.h"

#include "DataFile/DataFile_Main.h"
#include "Graphics/Graphics_Picture.h"
#include "Option/Option_Pictures.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

bool OPTION_FULLSCREEN;
bool OPTION_INTERPOLATE;
bool OPTION_NOBORDER;
bool OPTION_SHOWCURSOR;
std::int32_t OPTION_SCALE;
bool OPTION_SIZEABLE;
bool OPTION_STAYONTOP;
std::int32_t OPTION_WINDOWCOLOR;
bool OPTION_CHANGERESOLUTION;
std::int32_t OPTION_COLORDEPTH;
std::int32_t OPTION_RESOLUTION;
std::int32_t OPTION_FREQUENCY;
bool OPTION_NOBUTTONS;
bool OPTION_SYNC;
bool OPTION_FREEZE;
bool OPTION_SCREENKEY;
bool OPTION_HELPKEY;
bool OPTION_QUITKEY;
bool OPTION_SAVEKEY;
bool OPTION_SCREENSHOTKEY;
bool OPTION_CLOSEESC;
std::int32_t OPTION_PRIORITY;
std::int32_t OPTION_SHOWPROGRESS;
TBitmap24 OPTION_BACKIMAGE;
TBitmap24 OPTION_FRONTIMAGE;
bool OPTION_HASLOADIMAGE;
TBitmap24 OPTION_LOADIMAGE;
bool OPTION_LOADTRANSPARENT;
std::int32_t OPTION_LOADALPHA;
bool OPTION_SCALEPROGRESS;
std::vector<std::uint8_t> OPTION_ICON;
bool OPTION_DISPLAYERRORS;
bool OPTION_WRITEERRORS;
bool OPTION_ABORTERRORS;
bool OPTION_VARIABLEERRORS;
std::string OPTION_AUTHOR;
std::string OPTION_VERSION;
double OPTION_LASTCHANGED;
std::string OPTION_INFORMATION;
std::int32_t OPTION_CONST_NUMB;
std::vector<std::string> OPTION_CONST_NAME;
std::vector<std::string> OPTION_CONST_VAL;
std::int32_t OPTION_VERSION_MAJOR;
std::int32_t OPTION_VERSION_MINOR;
std::int32_t OPTION_VERSION_RELEASE;
std::int32_t OPTION_VERSION_BUILD;
std::string OPTION_VERSION_COMPANY;
std::string OPTION_VERSION_PRODUCT;
std::string OPTION_VERSION_COPYRIGHT;
std::string OPTION_VERSION_DESCRIPTION;
bool OPTION_CHANGED;

namespace {

constexpr std::int32_t kVersion = 702;
constexpr std::int32_t kOldestVersion = 500;
constexpr std::int32_t kOldestMergeVersion = 600;
// A constant is two strings, each at least its length.
constexpr std::int64_t kMinConstantBytes = 8;
// A name of the old list of included files is at least its length.
constexpr std::int64_t kMinNameBytes = 4;

// What a record brings besides the settings: its constants and an old include list.
struct RRecordLists {
    std::vector<std::string> names, values;
    bool hasOldFiles = false;
    std::vector<std::string> oldFiles;
    std::int32_t oldExportKind = 0;
    bool oldOverwrite = false, oldRemoveEnd = false;
};

TBitmap24 decoded(const std::uint8_t* bytes, std::size_t size)
{
    auto image = std::make_unique<CBitmap>();
    std::string error;
    if (!image->loadBMP(bytes, size, error)) return nullptr;
    return image;
}

// Reads one setting after another: with APPLY each lands in its global, else it is passed over.
struct CSettingReader {
    common::CStream& str;
    bool apply;
    void b(bool& global) const
    {
        const bool value = str.READBOOLEAN();
        if (apply) global = value;
    }
    void i(std::int32_t& global) const
    {
        const std::int32_t value = str.READINTEGER();
        if (apply) global = value;
    }
    void s(std::string& global) const
    {
        std::string value = str.READSTRING();
        if (apply) global = std::move(value);
    }
    void image(TBitmap24& global) const
    {
        TBitmap24 value = BITMAP24_LOADFROMSTREAM(str);
        if (apply) global = std::move(value);
    }
    void skipInteger() const { str.READINTEGER(); }
    void skipBoolean() const { str.READBOOLEAN(); }
};

// The window, the screen mode, the keys, the priority and freezing.
void readWindowSettings(const CSettingReader& r, std::int32_t v)
{
    r.b(OPTION_FULLSCREEN);
    if (v >= 600) r.b(OPTION_INTERPOLATE);
    r.b(OPTION_NOBORDER);
    r.b(OPTION_SHOWCURSOR);
    r.i(OPTION_SCALE);
    if (v >= 540) {
        r.b(OPTION_SIZEABLE);
        r.b(OPTION_STAYONTOP);
        r.i(OPTION_WINDOWCOLOR);
    } else {
        r.skipInteger();
        r.skipBoolean();
    }
    r.b(OPTION_CHANGERESOLUTION);
    if (v < 540) r.skipBoolean();
    for (std::int32_t* global : {&OPTION_COLORDEPTH, &OPTION_RESOLUTION, &OPTION_FREQUENCY}) {
        r.i(*global);
        // Older screen settings meant other modes; they start unchanged.
        if (v < 540 && r.apply) *global = 0;
    }
    if (v < 540) {
        r.skipBoolean();
        r.skipBoolean();
    }
    r.b(OPTION_NOBUTTONS);
    if (v >= 542) r.b(OPTION_SYNC);
    r.b(OPTION_SCREENKEY);
    r.b(OPTION_HELPKEY);
    r.b(OPTION_QUITKEY);
    r.b(OPTION_SAVEKEY);
    if (v >= 701) r.b(OPTION_SCREENSHOTKEY);
    if (v >= 620) r.b(OPTION_CLOSEESC);
    if (v >= 520) r.i(OPTION_PRIORITY);
    if (v < 540) {
        r.skipBoolean();
        r.skipBoolean();
    }
    r.b(OPTION_FREEZE);
}

// The loading bar and image, and the game's icon.
void readLoadingSettings(const CSettingReader& r, std::int32_t v)
{
    std::int32_t progress = r.str.READINTEGER();
    // Any other value would be written as shown but without its images, which the runner
    // would then misread; the default bar is the sound reading.
    if (progress < PROGRESS_NONE || progress > PROGRESS_OWN) progress = PROGRESS_DEFAULT;
    if (r.apply) OPTION_SHOWPROGRESS = progress;
    if (progress == PROGRESS_OWN) {
        r.image(OPTION_BACKIMAGE);
        r.image(OPTION_FRONTIMAGE);
    }
    bool hasLoadImage = r.str.READBOOLEAN();
    if (r.apply) OPTION_HASLOADIMAGE = hasLoadImage;
    if (hasLoadImage) r.image(OPTION_LOADIMAGE);
    if (v >= 510) {
        r.b(OPTION_LOADTRANSPARENT);
        r.i(OPTION_LOADALPHA);
        r.b(OPTION_SCALEPROGRESS);
    }

    const std::int32_t iconSize = r.str.readCount(1);
    if (r.apply) OPTION_ICON.assign(r.str.data() + r.str.position(), r.str.data() + r.str.position() + iconSize);
    r.str.setPosition(r.str.position() + iconSize);
}

// The error settings and the game's information.
void readInfoSettings(const CSettingReader& r, std::int32_t v)
{
    r.b(OPTION_DISPLAYERRORS);
    r.b(OPTION_WRITEERRORS);
    r.b(OPTION_ABORTERRORS);
    r.b(OPTION_VARIABLEERRORS);
    r.s(OPTION_AUTHOR);
    if (v < 700) {
        const std::int32_t number = r.str.READINTEGER();
        if (r.apply) OPTION_VERSION = std::to_string(number);
    } else {
        r.s(OPTION_VERSION);
    }
    const double lastChanged = r.str.READREAL();
    if (r.apply) OPTION_LASTCHANGED = lastChanged;
    r.s(OPTION_INFORMATION);
}

// Reads the project record of VERSION (already read). With APPLY the settings land in
// the globals, else they are passed over; the lists go to LISTS either way.
void readRecord(common::CStream& str, std::int32_t v, bool apply, RRecordLists& lists)
{
    const CSettingReader r{str, apply};
    readWindowSettings(r, v);
    readLoadingSettings(r, v);
    readInfoSettings(r, v);

    if (v >= 530) {
        const std::int32_t count = str.readCount(kMinConstantBytes);
        for (std::int32_t k = 0; k < count; ++k) {
            lists.names.push_back(str.READSTRING());
            lists.values.push_back(str.READSTRING());
        }
    }
    if (v >= 702) {
        r.i(OPTION_VERSION_MAJOR);
        r.i(OPTION_VERSION_MINOR);
        r.i(OPTION_VERSION_RELEASE);
        r.i(OPTION_VERSION_BUILD);
        r.s(OPTION_VERSION_COMPANY);
        r.s(OPTION_VERSION_PRODUCT);
        r.s(OPTION_VERSION_COPYRIGHT);
        r.s(OPTION_VERSION_DESCRIPTION);
    }
    if (v >= 541 && v < 620) {
        lists.hasOldFiles = true;
        const std::int32_t count = str.readCount(kMinNameBytes);
        for (std::int32_t k = 0; k < count; ++k) lists.oldFiles.push_back(str.READSTRING());
        lists.oldExportKind = str.READINTEGER();
        lists.oldOverwrite = str.READBOOLEAN();
        lists.oldRemoveEnd = str.READBOOLEAN();
    }
}

// The old settings' included files, appended to the list.
void addOldFiles(const RRecordLists& lists)
{
    for (const std::string& name : lists.oldFiles) {
        CDataFile& file = *DATAFILE_DATA(DATAFILE_ADDOLD(name));
        if (lists.oldExportKind == 1) file.S_EXPORTACTION = DATAFILE_EXPORT_TEMP;
        file.S_OVERWRITE = lists.oldOverwrite;
        file.S_REMOVEEND = lists.oldRemoveEnd;
    }
}

// A new game's settings from the start of the run.
[[maybe_unused]] const bool initialised = (OPTION_INIT(), true);

std::optional<CBitmap> gameImage(const CBitmap* own, TBitmap24 (*builtIn)())
{
    if (own) return *own;
    const TBitmap24 image = builtIn();
    if (!image) return std::nullopt;
    return std::move(*image);
}

}  // namespace

TBitmap24 OPTION_DEFAULTLOADIMAGE() { return decoded(OPTION_LOADIMAGE_BMP, OPTION_LOADIMAGE_BMP_SIZE); }
TBitmap24 OPTION_DEFAULTBACKIMAGE() { return decoded(OPTION_BACKIMAGE_BMP, OPTION_BACKIMAGE_BMP_SIZE); }
TBitmap24 OPTION_DEFAULTFRONTIMAGE() { return decoded(OPTION_FRONTIMAGE_BMP, OPTION_FRONTIMAGE_BMP_SIZE); }

bool OPTION_ISICON(const std::vector<std::uint8_t>& bytes)
{
    common::RPicture picture;
    return common::PICTURE_LOAD(bytes.data(), bytes.size(), picture);
}

std::vector<std::uint8_t> OPTION_ICONPNG()
{
    common::RPicture picture;
    if (!common::PICTURE_LOAD(OPTION_ICON.data(), OPTION_ICON.size(), picture))
        common::PICTURE_LOAD(OPTION_ICON_ICO, OPTION_ICON_ICO_SIZE, picture);
    std::vector<std::uint8_t> png;
    common::PICTURE_SAVEPNG(picture.bitmap, png);
    return png;
}

void OPTION_INIT()
{
    OPTION_FULLSCREEN = false;
    OPTION_INTERPOLATE = false;
    OPTION_NOBORDER = false;
    OPTION_SHOWCURSOR = true;
    OPTION_SCALE = -1;
    OPTION_SIZEABLE = false;
    OPTION_STAYONTOP = false;
    OPTION_WINDOWCOLOR = 0;
    OPTION_CHANGERESOLUTION = false;
    OPTION_COLORDEPTH = 0;
    OPTION_RESOLUTION = 0;
    OPTION_FREQUENCY = 0;
    OPTION_NOBUTTONS = false;
    OPTION_SYNC = false;
    OPTION_FREEZE = false;
    OPTION_SCREENKEY = true;
    OPTION_HELPKEY = true;
    OPTION_QUITKEY = true;
    OPTION_SAVEKEY = true;
    OPTION_SCREENSHOTKEY = true;
    OPTION_CLOSEESC = true;
    OPTION_PRIORITY = 0;
    OPTION_SHOWPROGRESS = PROGRESS_DEFAULT;
    OPTION_BACKIMAGE.reset();
    OPTION_FRONTIMAGE.reset();
    OPTION_HASLOADIMAGE = false;
    OPTION_LOADIMAGE.reset();
    OPTION_LOADTRANSPARENT = false;
    OPTION_LOADALPHA = 255;
    OPTION_SCALEPROGRESS = true;
    OPTION_ICON.assign(OPTION_ICON_ICO, OPTION_ICON_ICO + OPTION_ICON_ICO_SIZE);
    OPTION_DISPLAYERRORS = true;
    OPTION_WRITEERRORS = false;
    OPTION_ABORTERRORS = false;
    OPTION_VARIABLEERRORS = false;
    OPTION_AUTHOR.clear();
    OPTION_VERSION = "100";
    OPTION_LASTCHANGED = EDITORSYSTEM().now();
    OPTION_INFORMATION.clear();
    OPTION_CONST_NUMB = 0;
    OPTION_CONST_NAME.clear();
    OPTION_CONST_VAL.clear();
    OPTION_VERSION_MAJOR = 1;
    OPTION_VERSION_MINOR = 0;
    OPTION_VERSION_RELEASE = 0;
    OPTION_VERSION_BUILD = 0;
    OPTION_VERSION_COMPANY.clear();
    OPTION_VERSION_PRODUCT.clear();
    OPTION_VERSION_COPYRIGHT.clear();
    OPTION_VERSION_DESCRIPTION.clear();
    OPTION_CHANGED = false;
}

bool OPTION_LOAD(common::CStream& str)
{
    OPTION_INIT();
    RRecordLists lists;
    const std::int32_t v = str.READINTEGER();
    if (v < kOldestVersion || v > kVersion) return false;
    readRecord(str, v, true, lists);
    if (str.failed()) {
        OPTION_INIT();
        return false;
    }
    OPTION_CONST_NAME = std::move(lists.names);
    OPTION_CONST_VAL = std::move(lists.values);
    OPTION_CONST_NUMB = static_cast<std::int32_t>(OPTION_CONST_NAME.size());
    // An old record's list replaces the included files; a newer one has none.
    if (lists.hasOldFiles) {
        DATAFILE_INIT();
        addOldFiles(lists);
    }
    OPTION_CHANGED = false;
    return true;
}

bool OPTION_MERGE(common::CStream& str)
{
    RRecordLists lists;
    const std::int32_t v = str.READINTEGER();
    if (v < kOldestMergeVersion || v > kVersion) return false;
    readRecord(str, v, false, lists);
    if (str.failed()) return false;
    for (std::size_t k = 0; k < lists.names.size(); ++k) {
        const std::string& name = lists.names[k];
        if (name.empty()) continue;
        bool present = false;
        for (const std::string& have : OPTION_CONST_NAME) present = present || have == name;
        if (present) continue;
        OPTION_CONST_NAME.push_back(name);
        OPTION_CONST_VAL.push_back(lists.values[k]);
        ++OPTION_CONST_NUMB;
    }
    addOldFiles(lists);
    return true;
}

common::ROptionRecord OPTION_GAMERECORD()
{
    common::ROptionRecord o;
    o.fullscreen = OPTION_FULLSCREEN;
    o.interpolate = OPTION_INTERPOLATE;
    o.noBorder = OPTION_NOBORDER;
    o.showCursor = OPTION_SHOWCURSOR;
    o.scale = OPTION_SCALE;
    o.sizeable = OPTION_SIZEABLE;
    o.stayOnTop = OPTION_STAYONTOP;
    o.windowColor = OPTION_WINDOWCOLOR;
    o.changeResolution = OPTION_CHANGERESOLUTION;
    o.colorDepth = OPTION_COLORDEPTH;
    o.resolution = OPTION_RESOLUTION;
    o.frequency = OPTION_FREQUENCY;
    o.noButtons = OPTION_NOBUTTONS;
    o.sync = OPTION_SYNC;
    o.screenKey = OPTION_SCREENKEY;
    o.helpKey = OPTION_HELPKEY;
    o.quitKey = OPTION_QUITKEY;
    o.saveKey = OPTION_SAVEKEY;
    o.screenshotKey = OPTION_SCREENSHOTKEY;
    o.closeEsc = OPTION_CLOSEESC;
    o.priority = OPTION_PRIORITY;
    o.freeze = OPTION_FREEZE;
    // The runner knows only shown or not: a shown bar always comes with two images.
    o.showProgress = OPTION_SHOWPROGRESS != PROGRESS_NONE;
    if (o.showProgress) {
        const bool own = OPTION_SHOWPROGRESS == PROGRESS_OWN;
        o.backImage = gameImage(own ? OPTION_BACKIMAGE.get() : nullptr, OPTION_DEFAULTBACKIMAGE);
        o.frontImage = gameImage(own ? OPTION_FRONTIMAGE.get() : nullptr, OPTION_DEFAULTFRONTIMAGE);
    }
    o.loadImage = gameImage(OPTION_HASLOADIMAGE ? OPTION_LOADIMAGE.get() : nullptr, OPTION_DEFAULTLOADIMAGE);
    o.loadTransparent = OPTION_LOADTRANSPARENT;
    o.loadAlpha = OPTION_LOADALPHA;
    o.scaleProgress = OPTION_SCALEPROGRESS;
    o.displayErrors = OPTION_DISPLAYERRORS;
    o.writeErrors = OPTION_WRITEERRORS;
    o.abortErrors = OPTION_ABORTERRORS;
    o.variableErrors = OPTION_VARIABLEERRORS;
    for (std::int32_t k = 0; k < OPTION_CONST_NUMB; ++k)
        o.constants.emplace_back(OPTION_CONST_NAME[std::size_t(k)], OPTION_CONST_VAL[std::size_t(k)]);
    return o;
}

bool OPTION_SAVE(common::CStream& str, bool forGame)
{
    if (forGame) {
        common::writeGameRecord(str, OPTION_GAMERECORD());
        return true;
    }
    str.WRITEINTEGER(kVersion);
    str.WRITEBOOLEAN(OPTION_FULLSCREEN);
    str.WRITEBOOLEAN(OPTION_INTERPOLATE);
    str.WRITEBOOLEAN(OPTION_NOBORDER);
    str.WRITEBOOLEAN(OPTION_SHOWCURSOR);
    str.WRITEINTEGER(OPTION_SCALE);
    str.WRITEBOOLEAN(OPTION_SIZEABLE);
    str.WRITEBOOLEAN(OPTION_STAYONTOP);
    str.WRITEINTEGER(OPTION_WINDOWCOLOR);
    str.WRITEBOOLEAN(OPTION_CHANGERESOLUTION);
    str.WRITEINTEGER(OPTION_COLORDEPTH);
    str.WRITEINTEGER(OPTION_RESOLUTION);
    str.WRITEINTEGER(OPTION_FREQUENCY);
    str.WRITEBOOLEAN(OPTION_NOBUTTONS);
    str.WRITEBOOLEAN(OPTION_SYNC);
    str.WRITEBOOLEAN(OPTION_SCREENKEY);
    str.WRITEBOOLEAN(OPTION_HELPKEY);
    str.WRITEBOOLEAN(OPTION_QUITKEY);
    str.WRITEBOOLEAN(OPTION_SAVEKEY);
    str.WRITEBOOLEAN(OPTION_SCREENSHOTKEY);
    str.WRITEBOOLEAN(OPTION_CLOSEESC);
    str.WRITEINTEGER(OPTION_PRIORITY);
    str.WRITEBOOLEAN(OPTION_FREEZE);
    str.WRITEINTEGER(OPTION_SHOWPROGRESS);
    if (OPTION_SHOWPROGRESS == PROGRESS_OWN) {
        BITMAP24_SAVETOSTREAM(OPTION_BACKIMAGE.get(), str);
        BITMAP24_SAVETOSTREAM(OPTION_FRONTIMAGE.get(), str);
    }
    str.WRITEBOOLEAN(OPTION_HASLOADIMAGE);
    if (OPTION_HASLOADIMAGE) BITMAP24_SAVETOSTREAM(OPTION_LOADIMAGE.get(), str);
    str.WRITEBOOLEAN(OPTION_LOADTRANSPARENT);
    str.WRITEINTEGER(OPTION_LOADALPHA);
    str.WRITEBOOLEAN(OPTION_SCALEPROGRESS);
    // The project carries the icon it was loaded with, or the built-in one.
    common::CStream icon(OPTION_ICON);
    str.WRITESTREAM(icon);
    str.WRITEBOOLEAN(OPTION_DISPLAYERRORS);
    str.WRITEBOOLEAN(OPTION_WRITEERRORS);
    str.WRITEBOOLEAN(OPTION_ABORTERRORS);
    str.WRITEBOOLEAN(OPTION_VARIABLEERRORS);
    str.WRITESTRING(OPTION_AUTHOR);
    str.WRITESTRING(OPTION_VERSION);
    str.WRITEREAL(EDITORSYSTEM().now());
    str.WRITESTRING(OPTION_INFORMATION);
    str.WRITEINTEGER(OPTION_CONST_NUMB);
    for (std::int32_t k = 0; k < OPTION_CONST_NUMB; ++k) {
        str.WRITESTRING(OPTION_CONST_NAME[std::size_t(k)]);
        str.WRITESTRING(OPTION_CONST_VAL[std::size_t(k)]);
    }
    str.WRITEINTEGER(OPTION_VERSION_MAJOR);
    str.WRITEINTEGER(OPTION_VERSION_MINOR);
    str.WRITEINTEGER(OPTION_VERSION_RELEASE);
    str.WRITEINTEGER(OPTION_VERSION_BUILD);
    str.WRITESTRING(OPTION_VERSION_COMPANY);
    str.WRITESTRING(OPTION_VERSION_PRODUCT);
    str.WRITESTRING(OPTION_VERSION_COPYRIGHT);
    str.WRITESTRING(OPTION_VERSION_DESCRIPTION);
    return true;
}

}  // namespace vorge
