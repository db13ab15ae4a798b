// Option_Form.cpp: the global game settings dialog's rules.
#include "Forms/Option/Option_Form.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "Code/Code_Check.h"
#include "DataFile/DataFile_Main.h"
#include "Option/Option_Identity.h"
#include "Option/Option_Main.h"
#include "Support/Support_Change.h"

namespace vorge {

namespace {

// The picked picture replaces IMAGE; one that cannot be read leaves the old image.
bool readPicture(const std::string& file, TSettingPicture& image)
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

ROptionEdit OPTIONFORM_FILL()
{
    ROptionEdit edit;
    edit.settings = OPTION_SETTINGS;
    edit.gameId = GAME_ID;
    return edit;
}

void OPTIONFORM_APPLY(ROptionEdit edited)
{
    RGameSettings& s = edited.settings;
    if (s.hasLoadImage && !edited.loadImageFile.empty() && !readPicture(edited.loadImageFile, s.loadImage))
        s.hasLoadImage = false;
    if (s.showProgress == PROGRESS_OWN) {
        readPicture(edited.backImageFile, s.backImage);
        readPicture(edited.frontImageFile, s.frontImage);
    }
    // The icon chosen becomes the game's own: the project carries its bytes, and every
    // bundle built from it shows it. A file that is no picture leaves the old icon.
    if (!edited.iconFile.empty()) readIcon(edited.iconFile, s.icon);
    std::erase_if(s.constants, [](const auto& constant) { return constant.first.empty(); });
    OPTION_SETTINGS = std::move(s);
    if (edited.gameId != GAME_ID) {
        GAME_ID = edited.gameId;
        GAME_GUID = RESOURCE_NEWGUID();
    }
    OPTION_CHANGED = true;
    CHANGES().TELL(0, -1, TChange::Contents);
}

TScaleKind OPTIONFORM_SCALEKIND(std::int32_t scale)
{
    return scale > 0 ? TScaleKind::Fixed : scale < 0 ? TScaleKind::Aspect : TScaleKind::Full;
}

std::int32_t OPTIONFORM_SCALENUMBER(std::int32_t scale) { return scale > 0 ? scale : 100; }

std::int32_t OPTIONFORM_SCALE(TScaleKind kind, std::int32_t number)
{
    switch (kind) {
    case TScaleKind::Fixed: return number;
    case TScaleKind::Aspect: return -1;
    default: return 0;
    }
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

std::string OPTIONFORM_CONSTANTERROR(const std::vector<std::pair<std::string, std::string>>& constants)
{
    for (const auto& [name, value] : constants) {
        // Rows without a name are dropped on OK; their values never reach the game.
        if (name.empty()) continue;
        // The runner computes the value as an expression: one that a variable can be given.
        // The line break keeps a comment at its end from swallowing the bracket.
        if (CODE_SYNTAX_CHECK_PROGRAM("constant_value_ = (" + value + "\n)")) continue;
        return "The value of constant " + name + " is not valid: " + CODE_ERROR_DESCRIPTION;
    }
    return {};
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
