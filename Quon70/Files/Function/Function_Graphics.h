// Function_Graphics.h: the drawing built-ins: display, window, region and views, screen,
// shapes, colours and blending, sprites, backgrounds, text and surfaces.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Code/Code_Function.h"
#include "Support/Support_Bitmap.h"

namespace quon {

// The handler of a window or surface built-in, or null.
TROUTINE GRAPHICS_ROUTINE(std::string_view name);

// Writes the picture TAKE makes to FILENAME as a bitmap file whatever the extension. An
// empty name reports EMPTYMESSAGE and a name secure mode refuses is reported too; neither
// takes a picture. A picture that cannot be written is not reported.
void GRAPHICS_SAVE_PICTURE(const std::string& filename, std::string_view emptyMessage,
                           const std::function<std::unique_ptr<common::CBitmap>()>& take);

}  // namespace quon
