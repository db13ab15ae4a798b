// Option_Form.h: the rules of the global game settings dialog: its values filled from the
// settings and written back on OK, the pictures picked during one showing (read only on
// OK), the constants grid, and the Include tab, which acts on the included files at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorge {

enum class TScaleKind : std::uint8_t { Fixed, Aspect, Full };

// What the dialog shows; one field per control.
struct ROptionValues {
    bool fullScreen = false, interpolate = false, noBorder = false, showCursor = true, sizeable = false,
         stayOnTop = false, noButtons = false, freeze = false;
    TScaleKind scaleKind = TScaleKind::Aspect;
    std::int32_t scaleNumber = 100;
    std::int32_t windowColor = 0;
    bool changeResolution = false;
    std::int32_t colorDepth = 0, resolution = 0, frequency = 0;
    bool sync = false;
    std::int32_t priority = 0;
    bool quitKey = true, saveKey = true, helpKey = true, screenKey = true, closeEsc = true, screenshotKey = true;
    std::int32_t versionMajor = 1, versionMinor = 0, versionRelease = 0, versionBuild = 0;
    std::string company, product, copyright, description;
    bool hasLoadImage = false, loadTransparent = false;
    std::int32_t loadAlpha = 255;
    std::int32_t showProgress = 1;
    bool scaleProgress = true;
    std::int32_t gameId = 0;
    // The grid's rows under its title row: name and value.
    std::vector<std::pair<std::string, std::string>> constants;
    bool displayErrors = true, writeErrors = false, abortErrors = false, variableErrors = false;
    std::string author, version, information;
    std::string lastChanged;
    // Files picked in this showing; empty when none was picked or the file did not exist.
    std::string loadImageFile, backImageFile, frontImageFile, iconFile;
};

// The settings as the dialog shows them; the grid ends with one empty row for a new entry.
ROptionValues OPTIONFORM_FILL();
// OK: everything back into the settings, the picked pictures read now; marks the settings
// changed.
void OPTIONFORM_APPLY(const ROptionValues& values);
// The date and time of a last-changed value (days since the end of 1899, UTC) in local time.
std::string OPTION_LASTCHANGEDTEXT(double days);
// A picked file is kept only when it exists.
std::string OPTIONFORM_PICKED(const std::string& path);

inline constexpr const char* OPTION_PICTUREFILTER =
    "Pictures (*.jpg *.jpeg *.ico *.ppm *.pgm *.pbm *.png *.xpm *.bmp *.gif);;All Files (*)";
inline constexpr const char* OPTION_ICONFILTER = "Icon Files (*.png *.ico *.icns)";

// The Include tab. EDIT opens the properties of the included file at a position.
using TDataFileEditor = std::function<void(std::int32_t position)>;
// A new included file, edited; none (-1) when nothing was named or loaded, else its position.
std::int32_t OPTIONFORM_INCLUDEADD(const TDataFileEditor& edit);
void OPTIONFORM_INCLUDECHANGE(std::int32_t position, const TDataFileEditor& edit);
// Clear: the included files go at once, whatever the dialog ends with; a list that held
// files leaves the game changed.
void OPTIONFORM_INCLUDECLEAR();

}  // namespace vorge
