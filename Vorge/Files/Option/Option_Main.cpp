// Option_Main.cpp: the game settings, a new game's, and their records.
#include "Option/Option_Main.h"

#include <algorithm>

#include "DataFile/DataFile_Main.h"
#include "Graphics/Graphics_Picture.h"
#include "Option/Option_Pictures.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {

RGameSettings OPTION_SETTINGS;
bool OPTION_CHANGED;

namespace {

constexpr std::int32_t kVersion = 702;
constexpr std::int32_t kOldestVersion = 500;
constexpr std::int32_t kOldestMergeVersion = 600;
// A constant is two strings, each at least its length.
constexpr std::int64_t kMinConstantBytes = 8;
// A name of the old list of included files is at least its length.
constexpr std::int64_t kMinNameBytes = 4;

// What an old record brings besides the settings: its list of included files.
struct ROldFiles {
    bool held = false;
    std::vector<std::string> names;
    std::int32_t exportKind = 0;
    bool overwrite = false, removeEnd = false;
};

TBitmap24 decoded(const std::uint8_t* bytes, std::size_t size)
{
    auto image = std::make_unique<CBitmap>();
    std::string error;
    if (!image->loadBMP(bytes, size, error)) return nullptr;
    return image;
}

// A picture of a project record.
TSettingPicture readPicture(common::CStream& str) { return BITMAP24_LOADFROMSTREAM(str); }

// The window, the screen mode, the keys, the priority and freezing.
void readWindowSettings(common::CStream& str, std::int32_t v, RGameSettings& s)
{
    s.fullscreen = str.READBOOLEAN();
    if (v >= 600) s.interpolate = str.READBOOLEAN();
    s.noBorder = str.READBOOLEAN();
    s.showCursor = str.READBOOLEAN();
    s.scale = str.READINTEGER();
    if (v >= 540) {
        s.sizeable = str.READBOOLEAN();
        s.stayOnTop = str.READBOOLEAN();
        s.windowColor = str.READINTEGER();
    } else {
        str.READINTEGER();
        str.READBOOLEAN();
    }
    s.changeResolution = str.READBOOLEAN();
    if (v < 540) str.READBOOLEAN();
    for (std::int32_t* setting : {&s.colorDepth, &s.resolution, &s.frequency}) {
        *setting = str.READINTEGER();
        // Older screen settings meant other modes; they start unchanged.
        if (v < 540) *setting = 0;
    }
    if (v < 540) {
        str.READBOOLEAN();
        str.READBOOLEAN();
    }
    s.noButtons = str.READBOOLEAN();
    if (v >= 542) s.sync = str.READBOOLEAN();
    s.screenKey = str.READBOOLEAN();
    s.helpKey = str.READBOOLEAN();
    s.quitKey = str.READBOOLEAN();
    s.saveKey = str.READBOOLEAN();
    if (v >= 701) s.screenshotKey = str.READBOOLEAN();
    if (v >= 620) s.closeEsc = str.READBOOLEAN();
    if (v >= 520) s.priority = str.READINTEGER();
    if (v < 540) {
        str.READBOOLEAN();
        str.READBOOLEAN();
    }
    s.freeze = str.READBOOLEAN();
}

// The loading bar and image, and the game's icon.
void readLoadingSettings(common::CStream& str, std::int32_t v, RGameSettings& s)
{
    s.showProgress = str.READINTEGER();
    // Any other value would be written as shown but without its images, which the runner
    // would then misread; the default bar is the sound reading.
    if (s.showProgress < PROGRESS_NONE || s.showProgress > PROGRESS_OWN) s.showProgress = PROGRESS_DEFAULT;
    if (s.showProgress == PROGRESS_OWN) {
        s.backImage = readPicture(str);
        s.frontImage = readPicture(str);
    }
    s.hasLoadImage = str.READBOOLEAN();
    if (s.hasLoadImage) s.loadImage = readPicture(str);
    if (v >= 510) {
        s.loadTransparent = str.READBOOLEAN();
        s.loadAlpha = str.READINTEGER();
        s.scaleProgress = str.READBOOLEAN();
    }

    const std::int32_t iconSize = str.readCount(1);
    s.icon.assign(str.data() + str.position(), str.data() + str.position() + iconSize);
    str.setPosition(str.position() + iconSize);
}

// The error settings and the game's information.
void readInfoSettings(common::CStream& str, std::int32_t v, RGameSettings& s)
{
    s.displayErrors = str.READBOOLEAN();
    s.writeErrors = str.READBOOLEAN();
    s.abortErrors = str.READBOOLEAN();
    s.variableErrors = str.READBOOLEAN();
    s.author = str.READSTRING();
    s.version = v < 700 ? std::to_string(str.READINTEGER()) : str.READSTRING();
    s.lastChanged = str.READREAL();
    s.information = str.READSTRING();
}

// Reads the project record of VERSION (already read) over S, a new game's settings; an old
// record's list of included files goes to OLDFILES.
void readRecord(common::CStream& str, std::int32_t v, RGameSettings& s, ROldFiles& oldFiles)
{
    readWindowSettings(str, v, s);
    readLoadingSettings(str, v, s);
    readInfoSettings(str, v, s);

    if (v >= 530) {
        const std::int32_t count = str.readCount(kMinConstantBytes);
        for (std::int32_t k = 0; k < count; ++k) {
            std::string name = str.READSTRING();
            s.constants.emplace_back(std::move(name), str.READSTRING());
        }
    }
    if (v >= 702) {
        s.versionMajor = str.READINTEGER();
        s.versionMinor = str.READINTEGER();
        s.versionRelease = str.READINTEGER();
        s.versionBuild = str.READINTEGER();
        s.versionCompany = str.READSTRING();
        s.versionProduct = str.READSTRING();
        s.versionCopyright = str.READSTRING();
        s.versionDescription = str.READSTRING();
    }
    if (v >= 541 && v < 620) {
        oldFiles.held = true;
        const std::int32_t count = str.readCount(kMinNameBytes);
        for (std::int32_t k = 0; k < count; ++k) oldFiles.names.push_back(str.READSTRING());
        oldFiles.exportKind = str.READINTEGER();
        oldFiles.overwrite = str.READBOOLEAN();
        oldFiles.removeEnd = str.READBOOLEAN();
    }
}

// Reads a project record of a version from OLDEST on into a new game's settings; false
// for another version or damaged data.
bool readProjectRecord(common::CStream& str, std::int32_t oldest, RGameSettings& s, ROldFiles& oldFiles)
{
    s = OPTION_NEWGAME();
    const std::int32_t v = str.READINTEGER();
    if (v < oldest || v > kVersion) return false;
    readRecord(str, v, s, oldFiles);
    return !str.failed();
}

// The old settings' included files, appended to the list.
void addOldFiles(const ROldFiles& oldFiles)
{
    for (const std::string& name : oldFiles.names) {
        CDataFile& file = *DATAFILE_DATA(DATAFILE_ADDOLD(name));
        if (oldFiles.exportKind == 1) file.S_EXPORTACTION = DATAFILE_EXPORT_TEMP;
        file.S_OVERWRITE = oldFiles.overwrite;
        file.S_REMOVEEND = oldFiles.removeEnd;
    }
}

// A new game's settings from the start of the run.
[[maybe_unused]] const bool initialised = (OPTION_INIT(), true);

std::optional<CBitmap> gameImage(const TSettingPicture& own, TBitmap24 (*builtIn)())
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
    if (!common::PICTURE_LOAD(OPTION_SETTINGS.icon.data(), OPTION_SETTINGS.icon.size(), picture))
        common::PICTURE_LOAD(OPTION_ICON_ICO, OPTION_ICON_ICO_SIZE, picture);
    std::vector<std::uint8_t> png;
    common::PICTURE_SAVEPNG(picture.bitmap, png);
    return png;
}

RGameSettings OPTION_NEWGAME()
{
    RGameSettings s;
    s.scale = -1;
    s.windowColor = 0;
    s.icon.assign(OPTION_ICON_ICO, OPTION_ICON_ICO + OPTION_ICON_ICO_SIZE);
    s.lastChanged = EDITORSYSTEM().now();
    return s;
}

void OPTION_INIT()
{
    OPTION_SETTINGS = OPTION_NEWGAME();
    OPTION_CHANGED = false;
}

bool OPTION_LOAD(common::CStream& str)
{
    RGameSettings read;
    ROldFiles oldFiles;
    const bool whole = readProjectRecord(str, kOldestVersion, read, oldFiles);
    OPTION_INIT();
    if (!whole) return false;
    OPTION_SETTINGS = std::move(read);
    // An old record's list replaces the included files; a newer one has none.
    if (oldFiles.held) {
        DATAFILE_INIT();
        addOldFiles(oldFiles);
    }
    return true;
}

bool OPTION_MERGE(common::CStream& str)
{
    RGameSettings read;
    ROldFiles oldFiles;
    if (!readProjectRecord(str, kOldestMergeVersion, read, oldFiles)) return false;
    std::vector<std::pair<std::string, std::string>>& constants = OPTION_SETTINGS.constants;
    for (auto& constant : read.constants) {
        const std::string& name = constant.first;
        if (name.empty()) continue;
        const bool present = std::any_of(constants.begin(), constants.end(),
                                         [&name](const auto& have) { return have.first == name; });
        if (!present) constants.push_back(std::move(constant));
    }
    addOldFiles(oldFiles);
    return true;
}

common::ROptionRecord OPTION_GAMERECORD(const RGameSettings& s)
{
    common::ROptionRecord o;
    static_cast<common::RGameOptions&>(o) = s;
    // The runner knows only shown or not: a shown bar always comes with two images.
    o.showProgress = s.showProgress != PROGRESS_NONE;
    if (o.showProgress) {
        const bool own = s.showProgress == PROGRESS_OWN;
        o.backImage = gameImage(own ? s.backImage : nullptr, OPTION_DEFAULTBACKIMAGE);
        o.frontImage = gameImage(own ? s.frontImage : nullptr, OPTION_DEFAULTFRONTIMAGE);
    }
    o.loadImage = gameImage(s.hasLoadImage ? s.loadImage : nullptr, OPTION_DEFAULTLOADIMAGE);
    return o;
}

bool OPTION_SAVE(common::CStream& str, bool forGame)
{
    if (forGame) {
        common::writeGameRecord(str, OPTION_GAMERECORD());
        return true;
    }
    // The project saved now was last changed now, and the settings say so from here on.
    OPTION_SETTINGS.lastChanged = EDITORSYSTEM().now();
    const RGameSettings& s = OPTION_SETTINGS;
    str.WRITEINTEGER(kVersion);
    str.WRITEBOOLEAN(s.fullscreen);
    str.WRITEBOOLEAN(s.interpolate);
    str.WRITEBOOLEAN(s.noBorder);
    str.WRITEBOOLEAN(s.showCursor);
    str.WRITEINTEGER(s.scale);
    str.WRITEBOOLEAN(s.sizeable);
    str.WRITEBOOLEAN(s.stayOnTop);
    str.WRITEINTEGER(s.windowColor);
    str.WRITEBOOLEAN(s.changeResolution);
    str.WRITEINTEGER(s.colorDepth);
    str.WRITEINTEGER(s.resolution);
    str.WRITEINTEGER(s.frequency);
    str.WRITEBOOLEAN(s.noButtons);
    str.WRITEBOOLEAN(s.sync);
    str.WRITEBOOLEAN(s.screenKey);
    str.WRITEBOOLEAN(s.helpKey);
    str.WRITEBOOLEAN(s.quitKey);
    str.WRITEBOOLEAN(s.saveKey);
    str.WRITEBOOLEAN(s.screenshotKey);
    str.WRITEBOOLEAN(s.closeEsc);
    str.WRITEINTEGER(s.priority);
    str.WRITEBOOLEAN(s.freeze);
    str.WRITEINTEGER(s.showProgress);
    if (s.showProgress == PROGRESS_OWN) {
        BITMAP24_SAVETOSTREAM(s.backImage.get(), str);
        BITMAP24_SAVETOSTREAM(s.frontImage.get(), str);
    }
    str.WRITEBOOLEAN(s.hasLoadImage);
    if (s.hasLoadImage) BITMAP24_SAVETOSTREAM(s.loadImage.get(), str);
    str.WRITEBOOLEAN(s.loadTransparent);
    str.WRITEINTEGER(s.loadAlpha);
    str.WRITEBOOLEAN(s.scaleProgress);
    // The project carries the icon it was loaded with, or the built-in one.
    common::CStream icon(s.icon);
    str.WRITESTREAM(icon);
    str.WRITEBOOLEAN(s.displayErrors);
    str.WRITEBOOLEAN(s.writeErrors);
    str.WRITEBOOLEAN(s.abortErrors);
    str.WRITEBOOLEAN(s.variableErrors);
    str.WRITESTRING(s.author);
    str.WRITESTRING(s.version);
    str.WRITEREAL(s.lastChanged);
    str.WRITESTRING(s.information);
    str.WRITEINTEGER(static_cast<std::int32_t>(s.constants.size()));
    for (const auto& [name, value] : s.constants) {
        str.WRITESTRING(name);
        str.WRITESTRING(value);
    }
    str.WRITEINTEGER(s.versionMajor);
    str.WRITEINTEGER(s.versionMinor);
    str.WRITEINTEGER(s.versionRelease);
    str.WRITEINTEGER(s.versionBuild);
    str.WRITESTRING(s.versionCompany);
    str.WRITESTRING(s.versionProduct);
    str.WRITESTRING(s.versionCopyright);
    str.WRITESTRING(s.versionDescription);
    return true;
}

}  // namespace vorge
