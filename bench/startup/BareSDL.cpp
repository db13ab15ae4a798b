// BareSDL.cpp: the least an SDL OpenGL program does to show a frame, for the start-up
// benchmark to set the runner's start against: a window of the demo's size cleared to one
// colour with a band of another, shown, then kept until it is closed.
#include <GL/gl.h>
#include <SDL.h>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    if (!SDL_SetVideoMode(640, 480, 0, SDL_OPENGL)) return 1;
    // Named once the window stands, as the runner names its window after the first room.
    SDL_WM_SetCaption("Bare SDL OpenGL", nullptr);
    glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 640, 64);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT) break;
    SDL_Quit();
    return 0;
}
