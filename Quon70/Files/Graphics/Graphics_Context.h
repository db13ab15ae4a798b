// Graphics_Context.h: the runner's one path to the graphics device. It remembers the
// state it has set so repeated binds and blend calls cost nothing, and it collects
// vertices of one kind (textured quads, untextured triangles, lines or points) into one
// flat array that is drawn in one call when the state or the kind changes.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Graphics/Graphics_Device.h"

namespace quon {

class CRenderContext {
public:
    CRenderContext();

    void setDevice(std::unique_ptr<CGraphicsDevice> device);
    bool hasDevice() const { return dev != nullptr; }
    // The device itself, for calls that change no cached state; pending quads are
    // drawn first so the order of drawing is kept.
    CGraphicsDevice& device();
    // Forgets the remembered state, after a new GL context or a foreign change.
    void invalidate();

    void enable(unsigned cap);
    void disable(unsigned cap);
    bool isEnabled(unsigned cap) const;
    void blendFunc(unsigned source, unsigned destination);
    void bindTexture(unsigned target, unsigned name);
    unsigned boundTexture2D() const { return bound2D; }
    void texParameter(unsigned target, unsigned name, int value);
    void shadeModel(unsigned mode);

    // Appends COUNT vertices, drawn as MODE (QUADS, TRIANGLES, LINES or POINTS: kinds
    // whose primitives stand apart, so appending never joins two), with texture
    // coordinates when TEXTURED. Pending vertices of another mode or texturing are drawn
    // first, so the order of drawing is kept.
    void append(unsigned mode, bool textured, const RDeviceVertex* v, int count)
    {
        if (mode != batchMode || textured != batchTextured || batch.size() + count > batch.capacity()) {
            flush();
            batchMode = mode;
            batchTextured = textured;
        }
        batch.insert(batch.end(), v, v + count);
    }
    // Appends one textured quad (four vertices, in drawing order).
    void quad(const RDeviceVertex* v) { append(gl::QUADS, true, v, 4); }
    // Draws the pending vertices.
    void flush();

private:
    int capIndex(unsigned cap) const;

    std::unique_ptr<CGraphicsDevice> dev;
    std::vector<RDeviceVertex> batch;
    unsigned batchMode = gl::QUADS;
    bool batchTextured = true;
    // -1 unknown, 0 off, 1 on, for the capabilities listed in the .cpp.
    std::array<signed char, 10> caps{};
    unsigned blendSource = ~0u, blendDestination = ~0u;
    unsigned bound2D = ~0u;
    unsigned shading = ~0u;
};

// The runner's render context (one window, one GL context).
CRenderContext& GR_CONTEXT();

// Colour word 0xAARRGGBB to the device's byte order red, green, blue, alpha.
inline std::uint32_t deviceColor(std::uint32_t word)
{
    return (word & 0xFF00FF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
}

}  // namespace quon
