// Graphics_Device_GL.cpp: the graphics device over OpenGL 1.x with client arrays and
// the framebuffer-object extension.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Graphics/Graphics_OpenGLDevice.h"

namespace quon {

namespace {

using PFNGenFramebuffers = void (*)(GLsizei, GLuint*);
using PFNDeleteFramebuffers = void (*)(GLsizei, const GLuint*);
using PFNBindFramebuffer = void (*)(GLenum, GLuint);
using PFNGenRenderbuffers = void (*)(GLsizei, GLuint*);
using PFNDeleteRenderbuffers = void (*)(GLsizei, const GLuint*);
using PFNBindRenderbuffer = void (*)(GLenum, GLuint);
using PFNFramebufferTexture2D = void (*)(GLenum, GLenum, GLenum, GLuint, GLint);
using PFNRenderbufferStorage = void (*)(GLenum, GLenum, GLsizei, GLsizei);
using PFNFramebufferRenderbuffer = void (*)(GLenum, GLenum, GLenum, GLuint);
using PFNCheckFramebufferStatus = GLenum (*)(GLenum);

// Carries out the device interface as direct OpenGL calls and keeps no copy of drawing state, so
// skipping repeated changes is left to the caller. The constructor needs a current GL context: it
// reads the extension list, looks up the framebuffer functions by name through proc and sets the
// defaults that later uploads and draws rely on. The framebuffer methods share one flag, and
// without full support they do nothing or answer 0. Draw calls point OpenGL straight at the
// caller's vertices, switch on the extra arrays they need and switch them off again.
template <class F>
F proc(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

class COpenGLDevice final : public CGraphicsDevice {
public:
    COpenGLDevice()
    {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // Copied because the text belongs to OpenGL; a null answer becomes an empty list, in which
        // no extension is found.
        extensions = ext ? ext : "";
        genFb = proc<PFNGenFramebuffers>("glGenFramebuffersEXT");
        deleteFb = proc<PFNDeleteFramebuffers>("glDeleteFramebuffersEXT");
        bindFb = proc<PFNBindFramebuffer>("glBindFramebufferEXT");
        genRb = proc<PFNGenRenderbuffers>("glGenRenderbuffersEXT");
        deleteRb = proc<PFNDeleteRenderbuffers>("glDeleteRenderbuffersEXT");
        bindRb = proc<PFNBindRenderbuffer>("glBindRenderbufferEXT");
        fbTexture = proc<PFNFramebufferTexture2D>("glFramebufferTexture2DEXT");
        rbStorage = proc<PFNRenderbufferStorage>("glRenderbufferStorageEXT");
        fbRenderbuffer = proc<PFNFramebufferRenderbuffer>("glFramebufferRenderbufferEXT");
        checkFb = proc<PFNCheckFramebufferStatus>("glCheckFramebufferStatusEXT");
        // All ten functions or none: one missing pointer turns off every framebuffer method, so
        // each of them needs to test only this flag before calling through a pointer.
        hasFbo = genFb && deleteFb && bindFb && genRb && deleteRb && bindRb && fbTexture && rbStorage &&
                 fbRenderbuffer && checkFb;
        // Rows of pixels are tightly packed. With OpenGL's default alignment of 4, an RGB row 3
        // pixels wide would be read as 12 bytes instead of 9, and each later row would start in
        // the wrong place.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // 2D drawing has no normals; 3D drawing switches the normal array on around its draws.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        // Lit drawing keeps its colours: the drawing colour and the vertex colours are the
        // material the lights shine on, front and back, for shapes, primitives and models
        // alike. Unlit drawing does not read the material.
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        // Enabled after glColorMaterial, because tracking writes the current colour into the
        // chosen material parameters as soon as it is on.
        glEnable(GL_COLOR_MATERIAL);
    }

    void enable(unsigned cap) override { glEnable(cap); }
    void disable(unsigned cap) override { glDisable(cap); }
    void blendFunc(unsigned s, unsigned d) override { glBlendFunc(s, d); }
    void frontFace(unsigned mode) override { glFrontFace(mode); }
    void shadeModel(unsigned mode) override { glShadeModel(mode); }
    void depthFunc(unsigned func) override { glDepthFunc(func); }
    void alphaFunc(unsigned func, float ref) override { glAlphaFunc(func, ref); }
    void hint(unsigned target, unsigned mode) override { glHint(target, mode); }
    void clearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void clearDepth(double depth) override { glClearDepth(depth); }
    void clear(unsigned mask) override { glClear(mask); }
    void viewport(int x, int y, int w, int h) override { glViewport(x, y, w, h); }
    void scissor(int x, int y, int w, int h) override { glScissor(x, y, w, h); }
    void matrixMode(unsigned mode) override { glMatrixMode(mode); }
    void loadIdentity() override { glLoadIdentity(); }
    // Replaces the matrix last selected with matrixMode, so that call has to come first.
    void loadMatrix(const float* m) override { glLoadMatrixf(m); }
    void fogi(unsigned name, int value) override { glFogi(name, value); }
    void fogf(unsigned name, float value) override { glFogf(name, value); }
    void fogColor(const float* rgba) override { glFogfv(GL_FOG_COLOR, rgba); }

    unsigned genTexture() override
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        return name;
    }
    void deleteTexture(unsigned name) override
    {
        const GLuint n = name;
        glDeleteTextures(1, &n);
    }
    bool isTexture(unsigned name) override { return glIsTexture(name) == GL_TRUE; }
    void bindTexture(unsigned target, unsigned name) override { glBindTexture(target, name); }
    void texParameter(unsigned target, unsigned name, int value) override { glTexParameteri(target, name, value); }
    void texImage(unsigned target, unsigned internalFormat, int w, int h, unsigned format, const void* pixels) override
    {
        // Level 0 without a border, with one byte per channel. The target's currently bound
        // texture receives the storage, so bindTexture comes first.
        glTexImage2D(target, 0, GLint(internalFormat), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    }
    void texSubImage(unsigned target, int x, int y, int w, int h, unsigned format, const void* pixels) override
    {
        glTexSubImage2D(target, 0, x, y, w, h, format, GL_UNSIGNED_BYTE, pixels);
    }
    int maxTextureSize() override
    {
        GLint side = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        return side;
    }
    // Reading an error also clears it, so a second call does not report the same one again.
    unsigned getError() override { return glGetError(); }
    std::string errorText(unsigned code) override
    {
        switch (code) {
        case GL_INVALID_ENUM: return "invalid enumerant";
        case GL_INVALID_VALUE: return "invalid value";
        case GL_INVALID_OPERATION: return "invalid operation";
        case GL_OUT_OF_MEMORY: return "out of memory";
        // Other codes are shown in decimal; INVALID_FRAMEBUFFER_OPERATION, 0x0506, gives "error
        // 1286".
        default: return "error " + std::to_string(code);
        }
    }

    bool hasExtension(const char* name) override
    {
        // The extension counts as present only if its functions were found as well; the list below
        // must still name it.
        if (std::strcmp(name, "GL_EXT_framebuffer_object") == 0 && !hasFbo) return false;
        const std::string n(name);
        // Accepts whole words only, since one extension's name can begin another's. Looking for
        // GL_EXT_texture in "GL_EXT_texture3D GL_EXT_texture", the hit at 0 ends before a '3' and
        // is passed over; the search resumes at 1 and finds the hit at 17, which ends the text.
        for (std::size_t at = extensions.find(n); at != std::string::npos; at = extensions.find(n, at + 1)) {
            const std::size_t end = at + n.size();
            if ((at == 0 || extensions[at - 1] == ' ') && (end == extensions.size() || extensions[end] == ' '))
                return true;
        }
        return false;
    }
    unsigned genFramebuffer() override
    {
        GLuint n = 0;
        // Without framebuffer support the name stays 0, which no generated framebuffer has, so
        // callers can take 0 as failure.
        if (hasFbo) genFb(1, &n);
        return n;
    }
    void deleteFramebuffer(unsigned name) override
    {
        const GLuint n = name;
        if (hasFbo) deleteFb(1, &n);
    }
    void bindFramebuffer(unsigned name) override
    {
        if (hasFbo) bindFb(GL_FRAMEBUFFER_EXT, name);
    }
    unsigned boundFramebuffer() override
    {
        GLint n = 0;
        // Asks OpenGL for the binding instead of remembering it, so it is right even after a bind
        // made elsewhere; 0 is the window's own framebuffer.
        if (hasFbo) glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &n);
        return static_cast<unsigned>(n);
    }
    unsigned genRenderbuffer() override
    {
        GLuint n = 0;
        if (hasFbo) genRb(1, &n);
        return n;
    }
    void deleteRenderbuffer(unsigned name) override
    {
        const GLuint n = name;
        if (hasFbo) deleteRb(1, &n);
    }
    void bindRenderbuffer(unsigned name) override
    {
        if (hasFbo) bindRb(GL_RENDERBUFFER_EXT, name);
    }
    unsigned attachRenderTarget(unsigned texture, unsigned renderbuffer, int w, int h) override
    {
        // 0 is not FRAMEBUFFER_COMPLETE, so a caller comparing with that value sees the missing
        // support as a failure.
        if (!hasFbo) return 0;
        fbTexture(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
        // Storage goes to the renderbuffer currently bound, while the next call attaches the one
        // named by the argument. The caller must therefore have bound that same renderbuffer, as
        // well as the framebuffer, beforehand.
        rbStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, w, h);
        fbRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, renderbuffer);
        return checkFb(GL_FRAMEBUFFER_EXT);
    }

    void draw(unsigned mode, const RDeviceVertex* v, int count, bool textured) override
    {
        // An empty batch has no first vertex to point at, and OpenGL rejects a negative count.
        if (count <= 0) return;
        // The stride is the whole 24-byte vertex: position at byte 0, colour at 12, texture
        // coordinates at 16. OpenGL reads this memory during glDrawArrays, so the vertices need to
        // live only until the call returns. A changed struct layout is followed through sizeof and
        // the member addresses, but the component types and counts are written out here.
        glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertex), &v->x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertex), &v->rgba);
        if (textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(RDeviceVertex), &v->u);
        }
        glDrawArrays(mode, 0, count);
        // Left on, the array would make the next untextured draw read coordinates through a
        // pointer to this call's vertices, which may be gone by then.
        if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    void drawNormal(unsigned mode, const RDeviceVertexNormal* v, int count, bool textured) override
    {
        if (count <= 0) return;
        // Needed for this call only. draw sets no normal pointer, so the array is switched off
        // again below, or 2D drawing would read normals from old memory.
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertexNormal), &v->x);
        glNormalPointer(GL_FLOAT, sizeof(RDeviceVertexNormal), &v->nx);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertexNormal), &v->rgba);
        if (textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(RDeviceVertexNormal), &v->u);
        }
        glDrawArrays(mode, 0, count);
        if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    void light(int index, bool on) override
    {
        // OpenGL numbers its lights consecutively, so index 2 is GL_LIGHT2; eight lights, 0 to 7,
        // are guaranteed.
        if (on)
            glEnable(GL_LIGHT0 + index);
        else
            glDisable(GL_LIGHT0 + index);
    }
    void lightParameter(int index, unsigned name, const float* values) override
    {
        // A POSITION is transformed by the modelview matrix in force at this call, so the view
        // must be loaded before the light is placed. Attenuation names use only the first of the
        // values.
        glLightfv(GL_LIGHT0 + index, name, values);
    }
    void readPixels(int x, int y, int w, int h, std::uint8_t* rgba) override
    {
        // Reads from whichever framebuffer is bound, so a bound render target is read instead of
        // the window.
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    void readPresented(int x, int y, int w, int h, std::uint8_t* rgba) override
    {
        GLint framebuffer = 0;
        if (hasFbo) glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        // The front buffer belongs to the window, so a bound render target is set aside first. The
        // binding stays 0 without framebuffer support, which also keeps the null bindFb from being
        // called.
        if (framebuffer) bindFb(GL_FRAMEBUFFER_EXT, 0);
        GLint readBuffer = GL_BACK;
        // The read buffer is saved after the switch and restored before the switch back, because
        // the setting belongs to the framebuffer bound at the time. Later readPixels calls on the
        // window thus read the same buffer as before.
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glReadBuffer(GL_FRONT);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glReadBuffer(GLenum(readBuffer));
        if (framebuffer) bindFb(GL_FRAMEBUFFER_EXT, GLuint(framebuffer));
    }
    // Hands queued commands to the driver without waiting for them to finish; it knows nothing of
    // the vertices CRenderContext still holds.
    void flush() override { glFlush(); }

private:
    std::string extensions;
    bool hasFbo = false;
    PFNGenFramebuffers genFb = nullptr;
    PFNDeleteFramebuffers deleteFb = nullptr;
    PFNBindFramebuffer bindFb = nullptr;
    PFNGenRenderbuffers genRb = nullptr;
    PFNDeleteRenderbuffers deleteRb = nullptr;
    PFNBindRenderbuffer bindRb = nullptr;
    PFNFramebufferTexture2D fbTexture = nullptr;
    PFNRenderbufferStorage rbStorage = nullptr;
    PFNFramebufferRenderbuffer fbRenderbuffer = nullptr;
    PFNCheckFramebufferStatus checkFb = nullptr;
};

}  // namespace

// Call with the GL context current, since the device's constructor queries it at once. The heap
// setting applies to the whole process, not just to drawing: up to 64 << 20 = 67108864 bytes, 64
// MiB, of free memory may stay at the top of the heap before it is returned.
std::unique_ptr<CGraphicsDevice> GRAPHICS_MAKE_GL_DEVICE()
{
#if defined(__GLIBC__)
    // A software GL driver allocates the bins of each frame's drawing anew and frees them
    // when the frame is shown: with a room of thousands of sprites that is megabytes a
    // frame. Freed memory at the top of the heap stays with the process, so those pages
    // are not handed back and faulted in again (cleared by the kernel) every frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    return std::make_unique<COpenGLDevice>();
}

}  // namespace quon
