// Graphics_Recorder.h: a graphics device that records what the runner asks of it, and
// a fake video system, so drawing is checked without a display.
#pragma once
#include <SDL.h>

#include <map>
#include <deque>
#include <string>
#include <vector>

#include "Font/Font_Class.h"
#include "Font/Graphics_Text.h"
#include "Graphics/Graphics_3D.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_SDL.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics/Graphics_WindowSettings.h"

namespace quon::test {

// Stands in for the graphics device and the video system in memory, so a test can read back what
// was asked of them. State calls store their latest value, append a line of text, or do both, and
// a draw copies the bound texture, blend pair and blend switch at that moment, so later changes
// leave its record alone. The fake video makes recorders on request and keeps a plain pointer to
// the newest one, and a buffer swap copies the current device's back pixel into what the window
// shows. freshGraphics puts a new recorder in the context, resets the globals and empties the call
// log last, so a test's counts begin with its own calls.
struct RRecordedDraw {
    unsigned mode = 0;
    bool textured = false;
    unsigned texture = 0;
    unsigned blendSource = 0, blendDestination = 0;
    bool blend = false;
    std::vector<RDeviceVertex> vertices;
    // Filled for 3D draws, which carry normals.
    std::vector<RDeviceVertexNormal> lit;
};

// Clearing calls or draws empties that list alone; the bound texture, caps, params and other
// stored state live as long as the device.
class CRecordingDevice final : public CGraphicsDevice {
public:
    // One line per noted call, in order: the name, then decimal arguments, so viewport(0, 0, 640,
    // 480) becomes "viewport 0 0 640 480".
    std::vector<std::string> calls;
    std::vector<RRecordedDraw> draws;
    std::map<unsigned, bool> caps;
    std::map<std::pair<unsigned, unsigned>, int> params;  // (texture, name) -> value
    // nextName serves textures, framebuffers and renderbuffers alike. It starts at 1 because
    // OpenGL keeps name 0 for "no object", or the window's own framebuffer.
    unsigned bound = 0, source = 0, destination = 0, framebuffer = 0, nextName = 1;
    unsigned framebufferStatus = gl::FRAMEBUFFER_COMPLETE;
    unsigned pendingError = gl::NO_ERROR;
    bool fbo = true, rectangle = true, failUploads = false;
    // What readPixels and readPresented answer for every pixel (RGBA).
    std::uint8_t backPixel[4] = {0, 0, 0, 0};
    std::uint8_t frontPixel[4] = {0, 0, 0, 0};
    std::vector<std::vector<std::uint8_t>> uploads;

    void note(const std::string& s) { calls.push_back(s); }
    // Matches by prefix, so a short prefix gathers several calls: "clear" also counts clearColor
    // and clearDepth lines, and "draw" counts drawNormal. Add the trailing space or the arguments
    // to narrow it.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    void enable(unsigned cap) override { caps[cap] = true, note("enable " + std::to_string(cap)); }
    void disable(unsigned cap) override { caps[cap] = false, note("disable " + std::to_string(cap)); }
    void blendFunc(unsigned s, unsigned d) override
    {
        source = s, destination = d;
        note("blendFunc " + std::to_string(s) + " " + std::to_string(d));
    }
    void frontFace(unsigned mode) override { note("frontFace " + std::to_string(mode)); }
    void shadeModel(unsigned mode) override { note("shadeModel " + std::to_string(mode)); }
    void depthFunc(unsigned f) override { note("depthFunc " + std::to_string(f)); }
    void alphaFunc(unsigned f, float) override { note("alphaFunc " + std::to_string(f)); }
    void hint(unsigned t, unsigned m) override { note("hint " + std::to_string(t) + " " + std::to_string(m)); }
    void clearColor(float r, float g, float b, float a) override
    {
        // std::to_string prints floats with six decimals, so 0.5 is logged as "0.500000" and an
        // expected line must be spelled that way.
        note("clearColor " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " +
             std::to_string(a));
    }
    void clearDepth(double) override { note("clearDepth"); }
    void clear(unsigned mask) override { note("clear " + std::to_string(mask)); }
    void viewport(int x, int y, int w, int h) override
    {
        note("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
             std::to_string(h));
    }
    void scissor(int x, int y, int w, int h) override
    {
        note("scissor " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
             std::to_string(h));
    }
    void matrixMode(unsigned m) override { note("matrixMode " + std::to_string(m)); }
    void loadIdentity() override { note("loadIdentity"); }
    void loadMatrix(const float* m) override
    {
        // Copies the sixteen floats, since the caller's array need not outlive the call.
        lastMatrix.assign(m, m + 16);
        note("loadMatrix");
    }
    void fogi(unsigned n, int v) override { note("fogi " + std::to_string(n) + " " + std::to_string(v)); }
    void fogf(unsigned n, float v) override { note("fogf " + std::to_string(n) + " " + std::to_string(v)); }
    void fogColor(const float* c) override
    {
        fog.assign(c, c + 4);
        note("fogColor");
    }
    unsigned genTexture() override
    {
        note("genTexture");
        // The old value is returned and the counter only rises, so a name is not handed out twice
        // by one device, even after deleteTexture.
        return nextName++;
    }
    void deleteTexture(unsigned name) override { note("deleteTexture " + std::to_string(name)); }
    // Each mode set makes a new context here.
    bool isTexture(unsigned) override { return false; }
    void bindTexture(unsigned target, unsigned name) override
    {
        // Only the 2D binding is tracked. Binding another target is logged but leaves bound, and
        // so the texture noted in later draws, unchanged.
        if (target == gl::TEXTURE_2D) bound = name;
        note("bindTexture " + std::to_string(target) + " " + std::to_string(name));
    }
    void texParameter(unsigned target, unsigned name, int value) override
    {
        // Parameters of a target other than TEXTURE_2D go under texture 0, so they can't be
        // mistaken for those of the bound 2D texture.
        params[{target == gl::TEXTURE_2D ? bound : 0, name}] = value;
        note("texParameter " + std::to_string(name) + " " + std::to_string(value));
    }
    void texImage(unsigned, unsigned internalFormat, int w, int h, unsigned format, const void* pixels) override
    {
        // The size of a pixel follows the format of the data, not internalFormat: 4 bytes for
        // RGBA, 3 for anything else. A 2 x 2 RGBA image is therefore 16 bytes.
        const int bpp = format == gl::RGBA ? 4 : 3;
        // A failing upload is reported only through the next getError; its pixels and its log line
        // are still recorded.
        if (failUploads) pendingError = 0x0505;
        // OpenGL allows null pixels here, to reserve storage without filling it. Such a call is
        // logged but adds nothing to uploads, so the two lists need not run in step.
        if (pixels) {
            const auto* p = static_cast<const std::uint8_t*>(pixels);
            // Rows are taken as tightly packed, with no padding between them. The cast makes the
            // product std::size_t from the first factor on, so it does not overflow int.
            uploads.emplace_back(p, p + std::size_t(w) * h * bpp);
        }
        note("texImage " + std::to_string(internalFormat) + " " + std::to_string(w) + " " + std::to_string(h));
    }
    // Rectangles replaced in textures: the texture bound, where, and the pixels (RGBA).
    struct RSubUpload {
        unsigned texture;
        int x, y, w, h;
        std::vector<std::uint8_t> pixels;
    };
    std::vector<RSubUpload> subUploads;
    int maxSide = 1024;
    void texSubImage(unsigned, int x, int y, int w, int h, unsigned format, const void* pixels) override
    {
        const int bpp = format == gl::RGBA ? 4 : 3;
        if (failUploads) pendingError = 0x0505;
        const auto* p = static_cast<const std::uint8_t*>(pixels);
        // There is no null check as in texImage: the caller must supply w * h * bpp readable
        // bytes.
        subUploads.push_back({bound, x, y, w, h, std::vector<std::uint8_t>(p, p + std::size_t(w) * h * bpp)});
        note("texSubImage " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
             std::to_string(h));
    }
    int maxTextureSize() override { return maxSide; }
    unsigned getError() override
    {
        // Reading the error clears it, as in OpenGL. There is one slot, so several failed uploads
        // before a read give a single error.
        const unsigned e = pendingError;
        pendingError = gl::NO_ERROR;
        return e;
    }
    std::string errorText(unsigned) override { return "recorded error"; }
    bool hasExtension(const char* name) override
    {
        const std::string n(name);
        // The two flags decide the answers for these names, and any other extension is reported as
        // absent.
        return n == "GL_EXT_framebuffer_object" ? fbo : n == "GL_ARB_texture_rectangle" ? rectangle : false;
    }
    // The offset sets framebuffer names apart from texture names in the log. With the shared
    // counter at 2, this returns 102 and the next texture is 3.
    unsigned genFramebuffer() override { return 100 + nextName++; }
    void deleteFramebuffer(unsigned n) override { note("deleteFramebuffer " + std::to_string(n)); }
    void bindFramebuffer(unsigned n) override
    {
        framebuffer = n;
        note("bindFramebuffer " + std::to_string(n));
    }
    unsigned boundFramebuffer() override { return framebuffer; }
    unsigned genRenderbuffer() override { return 200 + nextName++; }
    void deleteRenderbuffer(unsigned n) override { note("deleteRenderbuffer " + std::to_string(n)); }
    void bindRenderbuffer(unsigned n) override { note("bindRenderbuffer " + std::to_string(n)); }
    // Nothing is attached or logged; a test changes framebufferStatus to play an incomplete
    // framebuffer.
    unsigned attachRenderTarget(unsigned, unsigned, int, int) override { return framebufferStatus; }
    // A draw with the state it met; the caller adds its vertices.
    RRecordedDraw& recordDraw(const char* call, unsigned mode, int n, bool textured)
    {
        note(std::string(call) + " " + std::to_string(mode) + " " + std::to_string(n));
        // The reference points into the vector and may dangle once another draw is added, so
        // callers fill in the vertices in the same statement.
        RRecordedDraw& d = draws.emplace_back();
        d.mode = mode;
        d.textured = textured;
        d.texture = bound;
        d.blendSource = source;
        d.blendDestination = destination;
        // Indexing the map adds a false entry for a capability that was never set, so blending
        // counts as off until enabled.
        d.blend = caps[gl::BLEND];
        return d;
    }
    void draw(unsigned mode, const RDeviceVertex* v, int n, bool textured) override
    {
        recordDraw("draw", mode, n, textured).vertices.assign(v, v + n);
    }
    void drawNormal(unsigned mode, const RDeviceVertexNormal* v, int n, bool textured) override
    {
        recordDraw("drawNormal", mode, n, textured).lit.assign(v, v + n);
    }
    void light(int index, bool on) override
    {
        lights[index] = on;
        note("light " + std::to_string(index) + (on ? " on" : " off"));
    }
    void lightParameter(int index, unsigned name, const float* values) override
    {
        // Four floats are read whatever the parameter, so even a single-valued one must be passed
        // in an array of four.
        lightParameters[{index, name}].assign(values, values + 4);
        note("lightParameter " + std::to_string(index) + " " + std::to_string(name));
    }
    std::map<int, bool> lights;
    std::map<std::pair<int, unsigned>, std::vector<float>> lightParameters;
    void readPixels(int, int, int w, int h, std::uint8_t* rgba) override
    {
        note("readPixels");
        // The position is ignored and each pixel gets the same four bytes, so rgba needs room for
        // w * h * 4 bytes.
        for (int i = 0; i < w * h; ++i) std::copy(backPixel, backPixel + 4, rgba + 4 * i);
    }
    void readPresented(int, int, int w, int h, std::uint8_t* rgba) override
    {
        note("readPresented");
        for (int i = 0; i < w * h; ++i) std::copy(frontPixel, frontPixel + 4, rgba + 4 * i);
    }
    void flush() override { note("flush"); }

    // Both stay empty until the first loadMatrix or fogColor call.
    std::vector<float> lastMatrix, fog;
};

// Video modes succeed unless their depth is listed as failing; surfaces are in memory.
class CFakeVideo final : public CVideoSystem {
public:
    bool initOk = true, infoOk = true;
    std::vector<int> failingDepths;
    std::vector<std::string> modes;
    // The flags of each mode set, the hints put on the window and the GL attributes asked for.
    std::vector<std::uint32_t> modeFlags;
    std::vector<RWindowHints> hints;
    std::map<int, int> attributes;
    std::string title;
    int cursor = 1, swaps = 0;
    // Not owned: it is valid only while whoever received the device keeps it alive, and the next
    // makeDevice replaces it.
    CRecordingDevice* lastDevice = nullptr;
    SDL_VideoInfo info{};
    std::vector<TSurfacePtr> screens;

    CFakeVideo()
    {
        info.current_w = 1280;
        info.current_h = 1024;
    }
    bool initVideo() override { return initOk; }
    const SDL_VideoInfo* videoInfo() override { return infoOk ? &info : nullptr; }
    void setAttribute(SDL_GLattr attribute, int value) override { attributes[attribute] = value; }
    void setWindowHints(const RWindowHints& h) override { hints.push_back(h); }
    void setCaption(const std::string& t) override { title = t; }
    std::string caption() override { return title; }
    SDL_Surface* setVideoMode(int w, int h, int bpp, std::uint32_t flags) override
    {
        // Noted before the depth check, so refused modes are listed too. With depth 24 failing, a
        // retry at depth 0 leaves "800x600x24" and then "800x600x0".
        modes.push_back(std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bpp));
        modeFlags.push_back(flags);
        for (int d : failingDepths)
            if (d == bpp) return nullptr;
        // The surface has 32 bits whatever depth was asked for, with red in the lowest byte of the
        // mask. Each one stays in screens, so a pointer returned for an earlier mode remains valid
        // after a later mode set.
        screens.emplace_back(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u));
        return screens.back().get();
    }
    std::string error() override { return "no such mode"; }
    void enableKeyRepeat(int, int) override {}
    // What the window shows for every pixel: the drawing device's back pixel at the
    // last swap. Reads of it are noted as x, y, w, h; they fail while it is unreadable.
    std::uint8_t shownPixel[4] = {0, 0, 0, 0};
    bool windowReadable = true;
    std::vector<std::vector<int>> shownReads;
    void swapBuffers() override
    {
        ++swaps;
        // The device drawing now, which a test may have put in place of one made here.
        if (auto* d = dynamic_cast<CRecordingDevice*>(&GR_CONTEXT().device()))
            std::copy(d->backPixel, d->backPixel + 4, shownPixel);
    }
    bool readShown(int x, int y, int w, int h, std::uint8_t* rgba) override
    {
        // Stored before the readable check, so a refused read still shows up with its rectangle.
        shownReads.push_back({x, y, w, h});
        if (!windowReadable) return false;
        for (int i = 0; i < w * h; ++i) std::copy(shownPixel, shownPixel + 4, rgba + 4 * i);
        return true;
    }
    std::unique_ptr<CGraphicsDevice> makeDevice() override
    {
        auto d = std::make_unique<CRecordingDevice>();
        // The plain pointer must be taken before the return hands ownership to the caller.
        lastDevice = d.get();
        return d;
    }
    int showCursor(int toggle) override
    {
        // SDL_QUERY asks for the state without changing it; other values are stored and returned
        // as they are.
        if (toggle != SDL_QUERY) cursor = toggle;
        return cursor;
    }
    void mouseState(int& x, int& y) override { x = 3, y = 4; }
    std::vector<std::pair<int, int>> warps;
    void warpMouse(int x, int y) override { warps.emplace_back(x, y); }
    // Events handed out in order; once they run out a close request follows, so a
    // modal box under test always ends.
    std::deque<SDL_Event> events;
    bool closeWhenEmpty = true;
    bool unicode = false;
    int polls = 0;
    bool pollEvent(SDL_Event& e) override
    {
        ++polls;
        if (events.empty()) {
            // With closeWhenEmpty left on, an empty queue yields a quit event on each poll and
            // never false, so a loop that polls until false must turn it off first.
            if (!closeWhenEmpty) return false;
            e = SDL_Event{};
            e.type = SDL_QUIT;
            return true;
        }
        e = events.front();
        events.pop_front();
        return true;
    }
    void pushEvent(const SDL_Event& e) override { events.push_back(e); }
    void enableUnicode(bool on) override { unicode = on; }
};

// Every graphics global back to its start, drawing into a fresh recorder.
inline CRecordingDevice& freshGraphics()
{
    // The default font lives for the whole run, but its texture belongs to the device
    // going now; left alone, its id would name whatever the next test uploads first.
    if (CFont* font = DEFFONT()) font->FREETEXTURE();
    GRAPHICS_SET_VIDEO(nullptr);
    auto device = std::make_unique<CRecordingDevice>();
    // Taken before the move below. Moving the unique_ptr passes on ownership but leaves the object
    // where it is, so the reference holds until the context drops this device.
    CRecordingDevice& d = *device;
    GR_CONTEXT().setDevice(std::move(device));
    GR_3DMODE = false;
    GR_DEPTH = 0;
    G_SUPPORTS_GL_EXT_FRAMEBUFFER_OBJECT = true;
    G_SUPPORTS_GL_ARB_TEXTURE_RECTANGLE = true;
    G_RESOLUTION_WIDTH = 1280;
    G_RESOLUTION_HEIGHT = 1024;
    G_VIDEO_FLAGS = 0;
    GR_D3D_DEFAULTS();
    GR_WINDOW_DEFAULTS();
    GR_TEXTURE_INIT();
    GR_DRAW_INIT();
    GR_D3D_SETTINGS_INIT();
    // Drops what the setup calls above logged. Only the log is emptied: state they left in the
    // recorder, such as caps or params, stays.
    d.calls.clear();
    return d;
}

}  // namespace quon::test
