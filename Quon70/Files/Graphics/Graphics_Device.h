// Graphics_Device.h: the thin layer between the runner's drawing code and OpenGL. The
// core speaks only to CGraphicsDevice; the front supplies the OpenGL one, tests a
// recorder. Values are OpenGL's own enum numbers, so the mapping stays one to one.
#pragma once
#include <cstdint>
#include <string>

namespace quon {

// The OpenGL enum values the runner uses, kept here so the core needs no GL header.
namespace gl {
constexpr unsigned POINTS = 0x0000, LINES = 0x0001, LINE_STRIP = 0x0003, TRIANGLES = 0x0004,
                   TRIANGLE_STRIP = 0x0005, TRIANGLE_FAN = 0x0006, QUADS = 0x0007;
constexpr unsigned ZERO = 0, ONE = 1, SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301, SRC_ALPHA = 0x0302,
                   ONE_MINUS_SRC_ALPHA = 0x0303, DST_ALPHA = 0x0304, ONE_MINUS_DST_ALPHA = 0x0305,
                   DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307, SRC_ALPHA_SATURATE = 0x0308;
constexpr unsigned CULL_FACE = 0x0B44, LIGHTING = 0x0B50, FOG = 0x0B60, DEPTH_TEST = 0x0B71, ALPHA_TEST = 0x0BC0,
                   BLEND = 0x0BE2, SCISSOR_TEST = 0x0C11, TEXTURE_2D = 0x0DE1, TEXTURE_RECTANGLE = 0x84F5;
constexpr unsigned CW = 0x0900, FLAT = 0x1D00, SMOOTH = 0x1D01, LEQUAL = 0x0203, GREATER = 0x0204;
constexpr unsigned MODELVIEW = 0x1700, PROJECTION = 0x1701;
constexpr unsigned COLOR_BUFFER_BIT = 0x4000, DEPTH_BUFFER_BIT = 0x0100;
constexpr unsigned FOG_DENSITY = 0x0B62, FOG_START = 0x0B63, FOG_END = 0x0B64, FOG_MODE = 0x0B65,
                   FOG_COLOR = 0x0B66, FOG_HINT = 0x0C54, EXP = 0x0800, EXP2 = 0x0801, LINEAR = 0x2601,
                   DONT_CARE = 0x1100, NICEST = 0x1102, PERSPECTIVE_CORRECTION_HINT = 0x0C50;
constexpr unsigned TEXTURE_MAG_FILTER = 0x2800, TEXTURE_MIN_FILTER = 0x2801, TEXTURE_WRAP_S = 0x2802,
                   TEXTURE_WRAP_T = 0x2803, NEAREST = 0x2600, REPEAT = 0x2901, CLAMP_TO_EDGE = 0x812F;
constexpr unsigned RGB = 0x1907, RGBA = 0x1908, RGBA8 = 0x8058, BGR = 0x80E0, UNSIGNED_BYTE = 0x1401;
constexpr unsigned LIGHT0 = 0x4000, DIFFUSE = 0x1201, POSITION = 0x1203, CONSTANT_ATTENUATION = 0x1207,
                   LINEAR_ATTENUATION = 0x1208, QUADRATIC_ATTENUATION = 0x1209;
constexpr unsigned NO_ERROR = 0;
constexpr unsigned FRAMEBUFFER_COMPLETE = 0x8CD5, FRAMEBUFFER_INCOMPLETE_ATTACHMENT = 0x8CD6,
                   FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT = 0x8CD7,
                   FRAMEBUFFER_INCOMPLETE_DUPLICATE_ATTACHMENT = 0x8CD8,
                   FRAMEBUFFER_INCOMPLETE_DIMENSIONS = 0x8CD9, FRAMEBUFFER_INCOMPLETE_FORMATS = 0x8CDA,
                   FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER = 0x8CDB, FRAMEBUFFER_INCOMPLETE_READ_BUFFER = 0x8CDC,
                   INVALID_FRAMEBUFFER_OPERATION = 0x0506;
}  // namespace gl

// One vertex as the device takes it: colour bytes in memory order red, green, blue,
// alpha, so it goes to OpenGL's colour array unchanged.
struct RDeviceVertex {
    float x, y, z;
    std::uint32_t rgba;
    float u, v;
};

// A vertex of 3D drawing: the 2D vertex with a normal for lighting.
struct RDeviceVertexNormal {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t rgba;
    float u, v;
};

class CGraphicsDevice {
public:
    virtual ~CGraphicsDevice() = default;

    virtual void enable(unsigned cap) = 0;
    virtual void disable(unsigned cap) = 0;
    virtual void blendFunc(unsigned source, unsigned destination) = 0;
    virtual void frontFace(unsigned mode) = 0;
    virtual void shadeModel(unsigned mode) = 0;
    virtual void depthFunc(unsigned func) = 0;
    virtual void alphaFunc(unsigned func, float ref) = 0;
    virtual void hint(unsigned target, unsigned mode) = 0;
    virtual void clearColor(float r, float g, float b, float a) = 0;
    virtual void clearDepth(double depth) = 0;
    virtual void clear(unsigned mask) = 0;
    virtual void viewport(int x, int y, int w, int h) = 0;
    virtual void scissor(int x, int y, int w, int h) = 0;
    virtual void matrixMode(unsigned mode) = 0;
    virtual void loadIdentity() = 0;
    // Sixteen values in storage order.
    virtual void loadMatrix(const float* m) = 0;
    virtual void fogi(unsigned name, int value) = 0;
    virtual void fogf(unsigned name, float value) = 0;
    virtual void fogColor(const float* rgba) = 0;

    virtual unsigned genTexture() = 0;
    virtual void deleteTexture(unsigned name) = 0;
    // Whether NAME is a texture object of the current context.
    virtual bool isTexture(unsigned name) = 0;
    virtual void bindTexture(unsigned target, unsigned name) = 0;
    virtual void texParameter(unsigned target, unsigned name, int value) = 0;
    // Pixels in rows from the first; null allocates storage only.
    virtual void texImage(unsigned target, unsigned internalFormat, int w, int h, unsigned format,
                          const void* pixels) = 0;
    // Replaces a w x h rectangle of the bound texture from (x, y) on with pixels in rows
    // from the first.
    virtual void texSubImage(unsigned target, int x, int y, int w, int h, unsigned format, const void* pixels) = 0;
    // The largest side of a texture the driver takes.
    virtual int maxTextureSize() = 0;
    virtual unsigned getError() = 0;
    virtual std::string errorText(unsigned code) = 0;

    virtual bool hasExtension(const char* name) = 0;
    virtual unsigned genFramebuffer() = 0;
    virtual void deleteFramebuffer(unsigned name) = 0;
    virtual void bindFramebuffer(unsigned name) = 0;
    virtual unsigned boundFramebuffer() = 0;
    virtual unsigned genRenderbuffer() = 0;
    virtual void deleteRenderbuffer(unsigned name) = 0;
    virtual void bindRenderbuffer(unsigned name) = 0;
    // Attaches texture level 0 as colour attachment 0 and a 24-bit depth renderbuffer
    // of the given size to the bound framebuffer; answers the completeness status.
    virtual unsigned attachRenderTarget(unsigned texture, unsigned renderbuffer, int w, int h) = 0;

    // Draws vertices with client arrays; texture coordinates are sent when textured.
    virtual void draw(unsigned mode, const RDeviceVertex* vertices, int count, bool textured) = 0;
    // The same with a normal per vertex, for lit 3D drawing.
    virtual void drawNormal(unsigned mode, const RDeviceVertexNormal* vertices, int count, bool textured) = 0;
    // Light number LIGHT0 + index on or off, and one of its parameters (four values).
    virtual void light(int index, bool on) = 0;
    virtual void lightParameter(int index, unsigned name, const float* values) = 0;
    // Reads a rectangle of the current drawing buffer as RGBA rows, bottom row first.
    virtual void readPixels(int x, int y, int w, int h, std::uint8_t* rgba) = 0;
    // Reads a rectangle of the window's front buffer like readPixels, whichever
    // framebuffer is bound for drawing. The rectangle lies inside the window.
    virtual void readPresented(int x, int y, int w, int h, std::uint8_t* rgba) = 0;
    virtual void flush() = 0;
};

}  // namespace quon
