// BenchGL.h: the window and frame timing shared by the benchmarks that draw through the
// runner's front against a minimal OpenGL loop.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"

namespace bench_gl {

struct Tally {
    int frames = 0;
    double seconds = 0;
    double fps() const { return frames / seconds; }
};

// Draws frames for at least SECONDS (and one frame at least), adding them to TALLY.
template <class Frame>
void slice(const Frame& frame, Tally& tally, double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double elapsed = 0;
    int frames = 0;
    while (elapsed < seconds || frames < 1) {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    tally.frames += frames;
    tally.seconds += elapsed;
}

// A 640 x 480 window with the runner's render state; false (and a line) without one.
inline bool openWindow()
{
    quon::GRAPHICS_SET_VIDEO(quon::GRAPHICS_MAKE_SDL_VIDEO());
    if (quon::GRAPHICS_INIT_SDL() && quon::GR_D3D_INIT(0, 640, 480, false)) return true;
    std::fprintf(stderr, "no window\n");
    return false;
}

// A 64 x 64 opaque gradient texture both loops draw: its runner id, and its GL name for
// the minimal loop.
struct RGradient {
    std::int32_t id = -1;
    unsigned glName = 0;
};

inline RGradient gradientTexture()
{
    common::CBitmap32 image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.SETPIXEL(x, y, 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8);
    const std::int32_t id = quon::GR_TEXTURE_CREATE_DIRECT(&image);
    return {id, static_cast<unsigned>(quon::TEX_TEXTURES()[id].TEX)};
}

// The device in force, with its draw calls counted: every call passes through to it.
class CCountingDevice final : public quon::CGraphicsDevice {
public:
    explicit CCountingDevice(std::unique_ptr<quon::CGraphicsDevice> inner) : in(std::move(inner)) {}
    long draws = 0;
    // Set, draw calls are counted but not passed on: what is left of a frame's time is the
    // runner's own.
    bool drawNothing = false;

    void enable(unsigned cap) override { in->enable(cap); }
    void disable(unsigned cap) override { in->disable(cap); }
    void blendFunc(unsigned s, unsigned d) override { in->blendFunc(s, d); }
    void frontFace(unsigned mode) override { in->frontFace(mode); }
    void shadeModel(unsigned mode) override { in->shadeModel(mode); }
    void depthFunc(unsigned func) override { in->depthFunc(func); }
    void alphaFunc(unsigned func, float ref) override { in->alphaFunc(func, ref); }
    void hint(unsigned target, unsigned mode) override { in->hint(target, mode); }
    void clearColor(float r, float g, float b, float a) override { in->clearColor(r, g, b, a); }
    void clearDepth(double depth) override { in->clearDepth(depth); }
    void clear(unsigned mask) override { in->clear(mask); }
    void viewport(int x, int y, int w, int h) override { in->viewport(x, y, w, h); }
    void scissor(int x, int y, int w, int h) override { in->scissor(x, y, w, h); }
    void matrixMode(unsigned mode) override { in->matrixMode(mode); }
    void loadIdentity() override { in->loadIdentity(); }
    void loadMatrix(const float* m) override { in->loadMatrix(m); }
    void fogi(unsigned name, int value) override { in->fogi(name, value); }
    void fogf(unsigned name, float value) override { in->fogf(name, value); }
    void fogColor(const float* rgba) override { in->fogColor(rgba); }
    unsigned genTexture() override { return in->genTexture(); }
    void deleteTexture(unsigned name) override { in->deleteTexture(name); }
    bool isTexture(unsigned name) override { return in->isTexture(name); }
    void bindTexture(unsigned target, unsigned name) override { in->bindTexture(target, name); }
    void texParameter(unsigned target, unsigned name, int value) override { in->texParameter(target, name, value); }
    void texImage(unsigned target, unsigned internalFormat, int w, int h, unsigned format,
                  const void* pixels) override
    {
        in->texImage(target, internalFormat, w, h, format, pixels);
    }
    void texSubImage(unsigned target, int x, int y, int w, int h, unsigned format, const void* pixels) override
    {
        in->texSubImage(target, x, y, w, h, format, pixels);
    }
    int maxTextureSize() override { return in->maxTextureSize(); }
    unsigned getError() override { return in->getError(); }
    std::string errorText(unsigned code) override { return in->errorText(code); }
    bool hasExtension(const char* name) override { return in->hasExtension(name); }
    unsigned genFramebuffer() override { return in->genFramebuffer(); }
    void deleteFramebuffer(unsigned name) override { in->deleteFramebuffer(name); }
    void bindFramebuffer(unsigned name) override { in->bindFramebuffer(name); }
    unsigned boundFramebuffer() override { return in->boundFramebuffer(); }
    unsigned genRenderbuffer() override { return in->genRenderbuffer(); }
    void deleteRenderbuffer(unsigned name) override { in->deleteRenderbuffer(name); }
    void bindRenderbuffer(unsigned name) override { in->bindRenderbuffer(name); }
    unsigned attachRenderTarget(unsigned texture, unsigned renderbuffer, int w, int h) override
    {
        return in->attachRenderTarget(texture, renderbuffer, w, h);
    }
    void draw(unsigned mode, const quon::RDeviceVertex* v, int count, bool textured) override
    {
        ++draws;
        if (!drawNothing) in->draw(mode, v, count, textured);
    }
    void drawNormal(unsigned mode, const quon::RDeviceVertexNormal* v, int count, bool textured) override
    {
        ++draws;
        in->drawNormal(mode, v, count, textured);
    }
    void light(int index, bool on) override { in->light(index, on); }
    void lightParameter(int index, unsigned name, const float* values) override
    {
        in->lightParameter(index, name, values);
    }
    void readPixels(int x, int y, int w, int h, std::uint8_t* rgba) override { in->readPixels(x, y, w, h, rgba); }
    void readPresented(int x, int y, int w, int h, std::uint8_t* rgba) override
    {
        in->readPresented(x, y, w, h, rgba);
    }
    void flush() override { in->flush(); }

private:
    std::unique_ptr<quon::CGraphicsDevice> in;
};

// Puts a counting device over the GL context in force and answers it.
inline CCountingDevice& countDraws()
{
    auto device = std::make_unique<CCountingDevice>(quon::GRAPHICS_MAKE_GL_DEVICE());
    CCountingDevice& counter = *device;
    quon::GR_CONTEXT().setDevice(std::move(device));
    return counter;
}

// Our frames per second over the minimal loop's, printed as one line. The two loops
// take turns in short slices, so a change in machine load during the run falls on
// both alike.
template <class Ours, class Raw>
double ratioToRawGL(const char* what, int n, const Ours& ours, const Raw& raw, int rounds, double seconds)
{
    Tally oursTally, rawTally;
    ours();  // warm up both
    raw();
    for (int round = 0; round < rounds; ++round) {
        quon::GR_CONTEXT().invalidate();  // the minimal loop changed GL state behind it
        slice(ours, oursTally, seconds);
        quon::GR_D3D_START_FRAME();
        quon::GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
        quon::GR_CONTEXT().flush();
        slice(raw, rawTally, seconds);
        quon::GR_CONTEXT().invalidate();
        quon::GR_D3D_FINISH_FRAME();
    }
    const double ratio = oursTally.fps() / rawTally.fps();
    std::printf("%s=%d ours_fps=%.1f raw_gl_fps=%.1f ratio=%.3f\n", what, n, oursTally.fps(), rawTally.fps(), ratio);
    return ratio;
}

}  // namespace bench_gl
