// Option_Form.cpp: the global game settings dialog's rules.
#include "Forms/Option/Option_Form.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "DataFile/DataFile_Main.h"
#include "Option/Option_Identity.h"
#include "Option/Option_Main.h"
#include "Support/Support_Change.h"

namespace vorge {

namespace {

// The picked picture replaces IMAGE; one that cannot be read leaves the old image.
bool readPicture(const std::string& file, TBitmap24& image)
{
    if (file.empty()) return false;
    TBitmap24 read = BITMAP24_LOADFROMFILE(file);
    if (!read) return false;
    image = std::move(read);
    return true;
}

// Icon files are small; anything far larger is not one.
constexpr std::int64_t kMaxIconBytes = 16 << 20;

bool readIcon(const std::string& file, std::vector<std::uint8_t>& icon)
{
    common::CStream stream;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > static_cast<std::uintmax_t>(kMaxIconBytes) || !stream.loadFromFile(file)) return false;
    std::vector<std::uint8_t> bytes(stream.data(), stream.data() + stream.size());
    if (!OPTION_ISICON(bytes)) return false;
    icon = std::move(bytes);
    return true;
}

}  // namespace

ROptionValues OPTIONFORM_FILL()
{
    ROptionValues v;
    v.fullScreen = OPTION_FULLSCREEN;
    v.interpolate = OPTION_INTERPOLATE;
    v.noBorder = OPTION_NOBORDER;
    v.showCursor = OPTION_SHOWCURSOR;
    v.sizeable = OPTION_SIZEABLE;
    v.stayOnTop = OPTION_STAYONTOP;
    v.noButtons = OPTION_NOBUTTONS;
    v.freeze = OPTION_FREEZE;
    v.scaleKind = OPTION_SCALE > 0 ? TScaleKind::Fixed : OPTION_SCALE < 0 ? TScaleKind::Aspect : TScaleKind::Full;
    v.scaleNumber = OPTION_SCALE > 0 ? OPTION_SCALE : 100;
    v.windowColor = OPTION_WINDOWCOLOR;
    v.changeResolution = OPTION_CHANGERESOLUTION;
    v.colorDepth = OPTION_COLORDEPTH;
    v.resolution = OPTION_RESOLUTION;
    v.frequency = OPTION_FREQUENCY;
    v.sync = OPTION_SYNC;
    v.priority = OPTION_PRIORITY;
    v.quitKey = OPTION_QUITKEY;
    v.saveKey = OPTION_SAVEKEY;
    v.helpKey = OPTION_HELPKEY;
    v.screenKey = OPTION_SCREENKEY;
    v.closeEsc = OPTION_CLOSEESC;
    v.screenshotKey = OPTION_SCREENSHOTKEY;
    v.versionMajor = OPTION_VERSION_MAJOR;
    v.versionMinor = OPTION_VERSION_MINOR;
    v.versionRelease = OPTION_VERSION_RELEASE;
    v.versionBuild = OPTION_VERSION_BUILD;
    v.company = OPTION_VERSION_COMPANY;
    v.product = OPTION_VERSION_PRODUCT;
    v.copyright = OPTION_VERSION_COPYRIGHT;
    v.description = OPTION_VERSION_DESCRIPTION;
    v.hasLoadImage = OPTION_HASLOADIMAGE;
    v.loadTransparent = OPTION_LOADTRANSPARENT;
    v.loadAlpha = OPTION_LOADALPHA;
    v.showProgress = OPTION_SHOWPROGRESS;
    v.scaleProgress = OPTION_SCALEPROGRESS;
    v.gameId = GAME_ID;
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(OPTION_CONST_NUMB, 0)),
                                        OPTION_CONST_NAME.size(), OPTION_CONST_VAL.size()});
    for (std::size_t i = 0; i < count; ++i) v.constants.emplace_back(OPTION_CONST_NAME[i], OPTION_CONST_VAL[i]);
    v.constants.emplace_back();
    v.displayErrors = OPTION_DISPLAYERRORS;
    v.writeErrors = OPTION_WRITEERRORS;
    v.abortErrors = OPTION_ABORTERRORS;
    v.variableErrors = OPTION_VARIABLEERRORS;
    v.author = OPTION_AUTHOR;
    v.version = OPTION_VERSION;
    v.information = OPTION_INFORMATION;
    v.lastChanged = OPTION_LASTCHANGEDTEXT(OPTION_LASTCHANGED);
    return v;
}

void OPTIONFORM_APPLY(const ROptionValues& v)
{
    OPTION_FULLSCREEN = v.fullScreen;
    OPTION_INTERPOLATE = v.interpolate;
    OPTION_NOBORDER = v.noBorder;
    OPTION_SHOWCURSOR = v.showCursor;
    OPTION_SIZEABLE = v.sizeable;
    OPTION_STAYONTOP = v.stayOnTop;
    OPTION_NOBUTTONS = v.noButtons;
    OPTION_FREEZE = v.freeze;
    switch (v.scaleKind) {
    case TScaleKind::Fixed: OPTION_SCALE = v.scaleNumber; break;
    case TScaleKind::Aspect: OPTION_SCALE = -1; break;
    case TScaleKind::Full: OPTION_SCALE = 0; break;
    }
    OPTION_WINDOWCOLOR = v.windowColor;
    OPTION_CHANGERESOLUTION = v.changeResolution;
    OPTION_COLORDEPTH = v.colorDepth;
    OPTION_RESOLUTION = v.resolution;
    OPTION_FREQUENCY = v.frequency;
    OPTION_SYNC = v.sync;
    OPTION_PRIORITY = v.priority;
    OPTION_QUITKEY = v.quitKey;
    OPTION_SAVEKEY = v.saveKey;
    OPTION_HELPKEY = v.helpKey;
    OPTION_SCREENKEY = v.screenKey;
    OPTION_CLOSEESC = v.closeEsc;
    OPTION_SCREENSHOTKEY = v.screenshotKey;
    OPTION_VERSION_MAJOR = v.versionMajor;
    OPTION_VERSION_MINOR = v.versionMinor;
    OPTION_VERSION_RELEASE = v.versionRelease;
    OPTION_VERSION_BUILD = v.versionBuild;
    OPTION_VERSION_COMPANY = v.company;
    OPTION_VERSION_PRODUCT = v.product;
    OPTION_VERSION_COPYRIGHT = v.copyright;
    OPTION_VERSION_DESCRIPTION = v.description;

    OPTION_HASLOADIMAGE = v.hasLoadImage;
    if (v.hasLoadImage && !v.loadImageFile.empty() && !readPicture(v.loadImageFile, OPTION_LOADIMAGE))
        OPTION_HASLOADIMAGE = false;
    OPTION_LOADTRANSPARENT = v.loadTransparent;
    OPTION_LOADALPHA = v.loadAlpha;
    OPTION_SHOWPROGRESS = v.showProgress;
    if (v.showProgress == PROGRESS_OWN) {
        readPicture(v.backImageFile, OPTION_BACKIMAGE);
        readPicture(v.frontImageFile, OPTION_FRONTIMAGE);
    }
    OPTION_SCALEPROGRESS = v.scaleProgress;

    if (v.gameId != GAME_ID) {
        GAME_ID = v.gameId;
        GAME_GUID = RESOURCE_NEWGUID();
    }
    // The icon chosen becomes the game's own: the project carries its bytes, and every
    // bundle built from it shows it. A file that is no picture leaves the old icon.
    if (!v.iconFile.empty()) readIcon(v.iconFile, OPTION_ICON);

    OPTION_DISPLAYERRORS = v.displayErrors;
    OPTION_WRITEERRORS = v.writeErrors;
    OPTION_ABORTERRORS = v.abortErrors;
    OPTION_VARIABLEERRORS = v.variableErrors;
    OPTION_AUTHOR = v.author;
    OPTION_VERSION = v.version;
    OPTION_INFORMATION = v.information;

    OPTION_CONST_NAME.clear();
    OPTION_CONST_VAL.clear();
    for (const auto& [name, value] : v.constants) {
        if (name.empty()) continue;
        OPTION_CONST_NAME.push_back(name);
        OPTION_CONST_VAL.push_back(value);
    }
    OPTION_CONST_NUMB = static_cast<std::int32_t>(OPTION_CONST_NAME.size());
    OPTION_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

std::string OPTION_LASTCHANGEDTEXT(double days)
{
    if (!std::isfinite(days)) return {};
    const double seconds = std::round((days - 25569.0) * 86400.0);
    // Far outside any real date the text says nothing rather than something wrong.
    if (seconds < -62135596800.0 || seconds > 253402300799.0) return {};
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&moment, &local)) return {};
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

std::string OPTIONFORM_PICKED(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) ? path : std::string();
}

std::int32_t OPTIONFORM_INCLUDEADD(const TDataFileEditor& edit)
{
    const bool changedBefore = DATAFILE_CHANGED;
    const bool gameChangedBefore = CHANGES().CHANGED;
    const std::int32_t position = DATAFILE_ADD();
    edit(position);
    CDataFile* file = DATAFILE_DATA(position);
    if (!file) return -1;
    // A file that was neither named nor loaded goes again, leaving the list as it was.
    if (file->S_FILENAME.empty() && file->S_SIZE == 0) {
        DATAFILE_DELETE(position);
        DATAFILE_CHANGED = changedBefore;
        if (!gameChangedBefore) CHANGES().CLEAN();
        return -1;
    }
    if (file->S_FILENAME.empty()) file->S_FILENAME = "no_name";
    return position;
}

void OPTIONFORM_INCLUDECLEAR()
{
    const bool held = DATAFILE_NUMBER() > 0;
    // Emptying the list starts it afresh, which also forgets that it changed.
    DATAFILE_INIT();
    if (held) {
        DATAFILE_CHANGED = true;
        CHANGES().TELL(0, -1, TChange::Contents);
    }
}

void OPTIONFORM_INCLUDECHANGE(std::int32_t position, const TDataFileEditor& edit)
{
    if (!DATAFILE_EXISTS(position)) return;
    edit(position);
    CDataFile* file = DATAFILE_DATA(position);
    if (file && file->S_FILENAME.empty()) file->S_FILENAME = "no_name";
}

}  // namespace vorge
