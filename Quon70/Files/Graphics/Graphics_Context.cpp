// Graphics_Context.cpp: state cache and quad batch in front of the graphics device.
#include "Graphics/Graphics_Context.h"

#include <algorithm>
#include <cassert>

namespace quon {

namespace {

// Filters state changes and gathers vertices on their way to the device. Each setter compares the
// request with the remembered value and returns if they match; otherwise it draws the pending
// batch first, passes the change on and remembers it, so queued vertices are drawn under the state
// they were appended under. The capabilities listed here share their order with the caps array,
// which holds the last known setting of each. Until setDevice supplies a real device, a do-nothing
// one takes the calls, and swapping devices resets the whole cache.
constexpr unsigned kCachedCaps[] = {gl::BLEND,      gl::TEXTURE_2D, gl::TEXTURE_RECTANGLE, gl::SCISSOR_TEST,
                                    gl::DEPTH_TEST, gl::CULL_FACE,  gl::ALPHA_TEST,        gl::LIGHTING,
                                    gl::FOG};
// Enough for thousands of sprites or shapes per draw call; the array is made once. The
// largest single append (a circle of the finest precision) is far below it.
constexpr std::size_t kBatchVertices = 4 * 8192;

// Used before any device is set, so callers never test for one.
class CNullDevice final : public CGraphicsDevice {
public:
    void enable(unsigned) override {}
    void disable(unsigned) override {}
    void blendFunc(unsigned, unsigned) override {}
    void frontFace(unsigned) override {}
    void shadeModel(unsigned) override {}
    void depthFunc(unsigned) override {}
    void alphaFunc(unsigned, float) override {}
    void hint(unsigned, unsigned) override {}
    void clearColor(float, float, float, float) override {}
    void clearDepth(double) override {}
    void clear(unsigned) override {}
    void viewport(int, int, int, int) override {}
    void scissor(int, int, int, int) override {}
    void matrixMode(unsigned) override {}
    void loadIdentity() override {}
    void loadMatrix(const float*) override {}
    void fogi(unsigned, int) override {}
    void fogf(unsigned, float) override {}
    void fogColor(const float*) override {}
    // Counts up from 1, so names are distinct and differ from 0, which OpenGL reserves for no
    // texture.
    unsigned genTexture() override { return ++names; }
    void deleteTexture(unsigned) override {}
    bool isTexture(unsigned) override { return false; }
    void bindTexture(unsigned, unsigned) override {}
    void texParameter(unsigned, unsigned, int) override {}
    void texImage(unsigned, unsigned, int, int, unsigned, const void*) override {}
    void texSubImage(unsigned, int, int, int, int, unsigned, const void*) override {}
    int maxTextureSize() override { return 0; }
    unsigned getError() override { return gl::NO_ERROR; }
    std::string errorText(unsigned) override { return {}; }
    bool hasExtension(const char*) override { return false; }
    unsigned genFramebuffer() override { return 0; }
    void deleteFramebuffer(unsigned) override {}
    void bindFramebuffer(unsigned) override {}
    unsigned boundFramebuffer() override { return 0; }
    unsigned genRenderbuffer() override { return 0; }
    void deleteRenderbuffer(unsigned) override {}
    void bindRenderbuffer(unsigned) override {}
    unsigned attachRenderTarget(unsigned, unsigned, int, int) override { return gl::FRAMEBUFFER_COMPLETE; }
    void draw(unsigned, const RDeviceVertex*, int, bool) override {}
    void drawNormal(unsigned, const RDeviceVertexNormal*, int, bool) override {}
    void light(int, bool) override {}
    void lightParameter(int, unsigned, const float*) override {}
    void readPixels(int, int, int w, int h, std::uint8_t* rgba) override
    {
        // Widening w first makes the whole product std::size_t; a 2 x 3 read clears 2 * 3 * 4 = 24
        // bytes.
        std::fill(rgba, rgba + std::size_t(w) * h * 4, std::uint8_t(0));
    }
    void readPresented(int x, int y, int w, int h, std::uint8_t* rgba) override { readPixels(x, y, w, h, rgba); }
    void flush() override {}

private:
    unsigned names = 0;
};

}  // namespace

CRenderContext::CRenderContext() : dev(std::make_unique<CNullDevice>())
{
    // append flushes when the next vertices would exceed the capacity, so this reserve sets the
    // batch's size limit and spares reallocation while drawing.
    batch.reserve(kBatchVertices);
    invalidate();
}

void CRenderContext::setDevice(std::unique_ptr<CGraphicsDevice> device)
{
    // Pending vertices are dropped, not drawn: they may refer to textures of the outgoing device.
    batch.clear();
    dev = device ? std::move(device) : std::make_unique<CNullDevice>();
    invalidate();
}

CGraphicsDevice& CRenderContext::device()
{
    flush();
    return *dev;
}

void CRenderContext::invalidate()
{
    // -1 equals neither 0 nor 1, so the next enable or disable of each capability reaches the
    // device. The ~0u values do the same for blending, binding and shading; even binding texture 0
    // then goes through.
    caps.fill(-1);
    blendSource = blendDestination = ~0u;
    bound2D = ~0u;
    shading = ~0u;
}

int CRenderContext::capIndex(unsigned cap) const
{
    // The position found is also the index into caps, which has ten slots for the nine entries
    // here; a longer list must still fit it. -1 means the capability is not cached, and its
    // changes are then passed on every time.
    for (std::size_t i = 0; i < std::size(kCachedCaps); ++i)
        if (kCachedCaps[i] == cap) return static_cast<int>(i);
    return -1;
}

void CRenderContext::enable(unsigned cap)
{
    const int i = capIndex(cap);
    if (i >= 0 && caps[i] == 1) return;
    flush();
    dev->enable(cap);
    if (i >= 0) caps[i] = 1;
}

void CRenderContext::disable(unsigned cap)
{
    const int i = capIndex(cap);
    if (i >= 0 && caps[i] == 0) return;
    flush();
    dev->disable(cap);
    if (i >= 0) caps[i] = 0;
}

bool CRenderContext::isEnabled(unsigned cap) const
{
    // Answers from the cache without asking the device, so an unknown or uncached capability reads
    // as off.
    const int i = capIndex(cap);
    return i >= 0 && caps[i] == 1;
}

void CRenderContext::blendFunc(unsigned source, unsigned destination)
{
    if (source == blendSource && destination == blendDestination) return;
    flush();
    dev->blendFunc(source, destination);
    blendSource = source;
    blendDestination = destination;
}

void CRenderContext::bindTexture(unsigned target, unsigned name)
{
    // Only the TEXTURE_2D binding is remembered; a bind to another target flushes and goes through
    // even when repeated.
    if (target == gl::TEXTURE_2D && name == bound2D) return;
    flush();
    dev->bindTexture(target, name);
    if (target == gl::TEXTURE_2D) bound2D = name;
}

void CRenderContext::texParameter(unsigned target, unsigned name, int value)
{
    // Parameters belong to the bound texture object, not to the context, so they are not cached;
    // pending quads may still sample that texture with the old ones.
    flush();
    dev->texParameter(target, name, value);
}

void CRenderContext::shadeModel(unsigned mode)
{
    if (mode == shading) return;
    flush();
    dev->shadeModel(mode);
    shading = mode;
}

void CRenderContext::flush()
{
    if (batch.empty()) return;
    assert(batchMode != gl::QUADS || batch.size() % 4 == 0);
    assert(batchMode != gl::TRIANGLES || batch.size() % 3 == 0);
    assert(batchMode != gl::LINES || batch.size() % 2 == 0);
    dev->draw(batchMode, batch.data(), static_cast<int>(batch.size()), batchTextured);
    // Clearing keeps the capacity, on which append's overflow test relies.
    batch.clear();
}

CRenderContext& GR_CONTEXT()
{
    static CRenderContext context;
    return context;
}

}  // namespace quon
