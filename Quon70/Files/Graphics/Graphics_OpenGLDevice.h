// Graphics_OpenGLDevice.h: the OpenGL graphics device and the SDL video system of the
// runner's front.
#pragma once
#include <memory>

#include "Graphics/Graphics_Device.h"
#include "Graphics/Graphics_SDL.h"

namespace quon {

// Draws into the GL context current on this thread.
std::unique_ptr<CGraphicsDevice> GRAPHICS_MAKE_GL_DEVICE();
// SDL 1.2's video subsystem with an OpenGL window.
std::unique_ptr<CVideoSystem> GRAPHICS_MAKE_SDL_VIDEO();

}  // namespace quon
