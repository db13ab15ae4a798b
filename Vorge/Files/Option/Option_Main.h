// Option_Main.h: the global game settings of the game being edited, held once, and their
// record: read from projects old and new, merged, written for projects and games.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Option/Option_Record.h"
#include "Support/Support_Bitmap24.h"
#include "Support/Support_Stream.h"

namespace vorge {

inline constexpr std::int32_t PROGRESS_NONE = 0;
inline constexpr std::int32_t PROGRESS_DEFAULT = 1;
inline constexpr std::int32_t PROGRESS_OWN = 2;

// A picture of the settings: never changed in place, so copies of the settings share it.
using TSettingPicture = std::shared_ptr<const CBitmap>;

// The global game settings of the game being edited: the options the game plays by, as
// the game file holds them, and what the project alone keeps. A new game's settings are
// OPTION_NEWGAME's, which differ from these defaults.
struct RGameSettings : common::RGameOptions {
    std::int32_t showProgress = PROGRESS_DEFAULT;
    // The own progress bar images, used with PROGRESS_OWN; none when not chosen.
    TSettingPicture backImage, frontImage;
    bool hasLoadImage = false;
    TSettingPicture loadImage;
    // The bytes of the game's icon file (PNG, ICO or ICNS), as the project carries them.
    std::vector<std::uint8_t> icon;
    std::string author;
    std::string version = "100";
    // Days since the end of 1899, as the record stores dates.
    double lastChanged = 0;
    std::string information;
    std::int32_t versionMajor = 1, versionMinor = 0, versionRelease = 0, versionBuild = 0;
    std::string versionCompany, versionProduct, versionCopyright, versionDescription;

    // Pictures are the same when they are the same picture.
    bool operator==(const RGameSettings&) const = default;
};

// The settings of the game being edited.
extern RGameSettings OPTION_SETTINGS;
extern bool OPTION_CHANGED;

// Every setting of a new game: the window keeps the aspect ratio on black, the icon is the
// built-in one, and it was last changed now.
RGameSettings OPTION_NEWGAME();

// The built-in pictures, decoded.
TBitmap24 OPTION_DEFAULTLOADIMAGE();
TBitmap24 OPTION_DEFAULTBACKIMAGE();
TBitmap24 OPTION_DEFAULTFRONTIMAGE();
// The game icon as a PNG file, as the desktop and the runner's window show it: the
// settings' icon decoded, or the built-in icon when it is no picture.
std::vector<std::uint8_t> OPTION_ICONPNG();
// Whether BYTES are an icon the editor can show and build games with.
bool OPTION_ISICON(const std::vector<std::uint8_t>& bytes);

// The settings of a new game, unchanged.
void OPTION_INIT();
// Resets, then reads a project record of version 500 to 702; older records bring their
// list of included files. False for another version or damaged data.
bool OPTION_LOAD(common::CStream& str);
// Takes from a project record of version 600 to 702 only the constants not yet present
// (and an old list of included files); the other settings stay.
bool OPTION_MERGE(common::CStream& str);
// The project record, or the game's settings block the runner reads; always true.
bool OPTION_SAVE(common::CStream& str, bool forGame);
// The settings as the game holds them: a shown bar always comes with two pictures, and
// a picture not chosen is the built-in one.
common::ROptionRecord OPTION_GAMERECORD(const RGameSettings& settings = OPTION_SETTINGS);

}  // namespace vorge
