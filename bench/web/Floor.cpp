// The browser's floor: SDL2 on a WebGL2 canvas that clears and presents, and nothing else. The page-load
// figures of the game are measured against it, on the same machine in the same run.
#include <SDL.h>
#include <GLES3/gl3.h>
#include <emscripten.h>

namespace {
SDL_Window* window = nullptr;
int frames = 0;

void Frame() {
    glClearColor(0.04f, 0.07f, 0.13f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (++frames == 1) EM_ASM({ Module.sdFirstFrame = performance.now(); });
}
}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    window = SDL_CreateWindow("floor", 0, 0, 390, 844, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_GL_CreateContext(window);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
