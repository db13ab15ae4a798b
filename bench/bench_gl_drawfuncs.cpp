// bench_gl_drawfuncs: frames per second of 1,000 and 10,000 script calls a frame of
// draw_sprite, draw_rectangle, draw_point, draw_line and draw_text, against a minimal OpenGL
// loop that draws the same quads from one prepared vertex array. The last line gives the
// lowest ratio.
// Run under a display: xvfb-run -a build/bench/bench_gl_drawfuncs
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchGL.h"
#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Font/Font_Class.h"
#include "Font/Graphics_Text.h"
#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics/Graphics_Context.h"
#include "Graphics/Graphics_Draw.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_OpenGLDevice.h"
#include "Graphics/Graphics_Texture.h"
#include "Instance/Instance_Class.h"
#include "Main/Main_Game.h"
#include "Sprite/Sprite_Main.h"

using namespace quon;

namespace {

constexpr int kSide = 32;

// Where call I draws: the same spread in the script and in the minimal loop.
float placeX(int i) { return float(i * 37 % 608); }
float placeY(int i) { return float(i * 53 % 448); }

void addQuad(std::vector<RDeviceVertex>& quads, float x, float y, float w, float h, std::uint32_t rgba, float u0,
             float u1)
{
    quads.push_back({x, y, 0, rgba, u0, 0});
    quads.push_back({x + w, y, 0, rgba, u1, 0});
    quads.push_back({x + w, y + h, 0, rgba, u1, 1});
    quads.push_back({x, y + h, 0, rgba, u0, 1});
}

struct RKind {
    const char* name;
    std::string call;  // script call of one draw at (px, py)
    GLuint texture;    // 0: untextured
    int quadsPerCall;
    float w, h;
};

}  // namespace

int main()
{
    CGame game;
    if (!bench_gl::openWindow()) return 1;
    auto sprite = std::make_unique<CSprite>();
    sprite->I_W = sprite->I_H = kSide;
    sprite->I_BITMAPS.push_back(common::CBitmap32::CREATECOLOR(kSide, kSide, 0x30C060));
    sprite->I_NUMB = 1;
    sprite->INITTEXTURE();
    const GLuint spriteTexture = GLuint(TEX_TEXTURES()[sprite->GETTEXTURE(0)].TEX);
    SPRITES().put(0, "bench", std::move(sprite));
    GR_TEXT_SET_FONT(-1);
    SETFONT();
    const GLuint fontTexture = GLuint(TEX_TEXTURES()[THEFONT->S_TEX].TEX);
    const float glyphW = float(THEFONT->TEXTWIDTH("a")), glyphH = float(GR_TEXT_HEIGHT("a", -1, -1));

    const RKind kinds[] = {
        {"draw_sprite", "draw_sprite(0, 0, px, py)", spriteTexture, 1, kSide, kSide},
        {"draw_rectangle", "draw_rectangle(px, py, px + 31, py + 31, 0)", 0, 1, kSide, kSide},
        // A point lights its pixel, a level line is a band one pixel high.
        {"draw_point", "draw_point(px, py)", 0, 1, 1, 1},
        {"draw_line", "draw_line(px, py, px + 31, py)", 0, 1, kSide, 1},
        {"draw_text", "draw_text(px, py, 'ab')", fontTexture, 2, glyphW, glyphH},
    };
    CInstance self(100001, 0);
    double minRatio = 1e9;
    for (int n : {1000, 10000}) {
        for (const RKind& kind : kinds) {
            const std::string text = "var i, px, py; for (i = 0; i < " + std::to_string(n) +
                                     "; i += 1) { px = (i * 37) mod 608; py = (i * 53) mod 448; " + kind.call + " }";
            auto code = CCode::CREATE(text, false);
            if (!code->COMPILE()) {
                std::printf("does not compile: %s\n", text.c_str());
                return 1;
            }
            auto ours = [&] {
                GR_D3D_START_FRAME();
                GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
                GR_DRAW_CLEAR(0);
                RValue result;
                EXECUTEIT(&self, &self, *code, result);
                GR_D3D_FINISH_FRAME();
            };
            // The minimal loop: the same projection and blending, its own vertex array,
            // built once.
            std::vector<RDeviceVertex> quads;
            quads.reserve(std::size_t(n) * kind.quadsPerCall * 4);
            for (int i = 0; i < n; ++i)
                for (int q = 0; q < kind.quadsPerCall; ++q)
                    addQuad(quads, placeX(i) + q * kind.w, placeY(i), kind.w, kind.h, 0xFFFFFFFFu, 0, 1);
            auto raw = [&] {
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                if (kind.texture) {
                    glEnable(GL_TEXTURE_2D);
                    glBindTexture(GL_TEXTURE_2D, kind.texture);
                } else {
                    glDisable(GL_TEXTURE_2D);
                }
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glEnableClientState(GL_VERTEX_ARRAY);
                glEnableClientState(GL_COLOR_ARRAY);
                if (kind.texture) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glVertexPointer(3, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].x);
                glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RDeviceVertex), &quads[0].rgba);
                glTexCoordPointer(2, GL_FLOAT, sizeof(RDeviceVertex), &quads[0].u);
                glDrawArrays(GL_QUADS, 0, GLsizei(quads.size()));
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glFlush();
                SDL_GL_SwapBuffers();
            };
            minRatio = std::min(minRatio, bench_gl::ratioToRawGL(kind.name, n, ours, raw, 6, 0.2));
        }
    }
    std::printf("drawfuncs_min_ratio_vs_raw_gl=%.3f\n", minRatio);
    return 0;
}
