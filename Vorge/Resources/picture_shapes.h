// picture_shapes.h: the small shapes the editor's pictures are made of, each drawn in a
// 16 x 16 cell from its top-left corner; the build's picture programs share them.
#pragma once
#include <string>

#include "picture_canvas.h"

namespace pictures {

// Letters of five by seven pixels, drawn SCALE times their size from (x, y).
void text(CCanvas& cv, int x, int y, const std::string& s, TColor c, int scale);

void page(CCanvas& cv);
void codePage(CCanvas& cv);
void folder(CCanvas& cv, bool open);
void floppy(CCanvas& cv);
void check(CCanvas& cv, TColor c);
void cross(CCanvas& cv, TColor c);
void plusBadge(CCanvas& cv);
void ball(CCanvas& cv);
void pacman(CCanvas& cv);
void landscape(CCanvas& cv);
void speakerBody(CCanvas& cv, TColor c);
// A speaker with arcs of sound on its right.
void speaker(CCanvas& cv, TColor c, int waves);
void note(CCanvas& cv);
void roomGrid(CCanvas& cv);
void letterA(CCanvas& cv, TColor c);
void infoCircle(CCanvas& cv);
void gear(CCanvas& cv);
void clock(CCanvas& cv, TColor face);
void pathCurve(CCanvas& cv);
void puzzle(CCanvas& cv);
void disc(CCanvas& cv);
void triangleRight(CCanvas& cv, TColor c);
void bug(CCanvas& cv);
void twoPages(CCanvas& cv);
void clipboard(CCanvas& cv);
void scissors(CCanvas& cv);
void curvedArrow(CCanvas& cv, bool left);
void magnifier(CCanvas& cv);
void printer(CCanvas& cv);
void arrow(CCanvas& cv, int direction, TColor c);
void globe(CCanvas& cv);
void window(CCanvas& cv);
void pencil(CCanvas& cv);
void palette(CCanvas& cv);
void keyCap(CCanvas& cv, int mark);
void mouse(CCanvas& cv);
void collision(CCanvas& cv);
void footsteps(CCanvas& cv);
void sparkle(CCanvas& cv);
void trash(CCanvas& cv);
void square(CCanvas& cv, TColor c);
void twoArrows(CCanvas& cv, bool vertical);
void fourArrows(CCanvas& cv);
void target(CCanvas& cv);
void refresh(CCanvas& cv);
void gridLines(CCanvas& cv);
void zoom(CCanvas& cv, bool in);
void pageArrow(CCanvas& cv, bool into);

}  // namespace pictures
