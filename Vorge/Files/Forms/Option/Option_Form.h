// Option_Form.h: the rules of the global game settings dialog: a copy of the settings that
// it edits and that OK makes the game's, the pictures picked during one showing (read only
// on OK), and the Include tab, which acts on the included files at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Option/Option_Main.h"

namespace vorge {

enum class TScaleKind : std::uint8_t { Fixed, Aspect, Full };

// What one showing of the dialog edits: a copy of the settings, the game's identifier, and
// the files picked in this showing, empty when none was picked or the file did not exist.
struct ROptionEdit {
    RGameSettings settings;
    std::int32_t gameId = 0;
    std::string loadImageFile, backImageFile, frontImageFile, iconFile;
};

// A copy of the game's settings to edit.
ROptionEdit OPTIONFORM_FILL();
// OK: the edited copy becomes the game's settings, the picked pictures read now and the
// constants without a name left out; marks the settings changed.
void OPTIONFORM_APPLY(ROptionEdit edited);
// The scale's kind and the number the fixed scale shows (100 unless the scale is fixed),
// and the scale they make.
TScaleKind OPTIONFORM_SCALEKIND(std::int32_t scale);
std::int32_t OPTIONFORM_SCALENUMBER(std::int32_t scale);
std::int32_t OPTIONFORM_SCALE(TScaleKind kind, std::int32_t number);
// The date and time of a last-changed value (days since the end of 1899, UTC) in local time.
std::string OPTION_LASTCHANGEDTEXT(double days);
// Why the game could not start with these constants: the first named one whose value the
// code check refuses, as the runner would; "" when every value is an expression.
std::string OPTIONFORM_CONSTANTERROR(const std::vector<std::pair<std::string, std::string>>& constants);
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
