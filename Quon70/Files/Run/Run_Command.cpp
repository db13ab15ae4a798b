// Run_Command.cpp: game commands on the running room, saved games and screenshots.
#include "Run/Run_Command.h"

#include <filesystem>

#include "Code/Code_Error.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Run/Run_Global.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace quon {

namespace {

// Secure mode lets games write only to names without a folder part.
bool hasFolderPart(std::string_view name) { return name.find_first_of("\\/") != std::string_view::npos; }

}  // namespace

void COMMAND_SCREENSHOT(const std::string& filename)
{
    if (filename.empty()) {
        ERROR_SHOW_ACTION("Trying to save screen to empty image file name.", false);
        return;
    }
    if (SECURE_MODE && hasFolderPart(filename)) {
        ERROR_SHOW_ACTION("In secure mode you cannot write file " + filename, false);
        return;
    }
    const std::unique_ptr<common::CBitmap> picture = GR_D3D_SCREENSHOT_FULL();
    if (!picture) return;
    // A picture that cannot be written is not reported.
    common::CStream(picture->saveBMP()).saveToFile(filename);
}

std::string SCREENSHOT_FILENAME()
{
    for (std::int64_t n = 100;; ++n) {
        std::string name = "screenshot" + std::to_string(n) + ".bmp";
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

}  // namespace quon
