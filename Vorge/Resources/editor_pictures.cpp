// editor_pictures.cpp: draws the editor's own pictures (the built-in resource icons, the
// event icons, the tool bar images, the motion dialog's directions and the logo) and writes
// them as a C++ source of pixel words that the editor is built with.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "picture_shapes.h"

namespace {

using namespace pictures;

// What each resource, event and tool bar place shows; an empty draw leaves it clear.
std::vector<TDraw> resourceIcons()
{
    return {
        page,                                               // 0 default
        [](CCanvas& c) { folder(c, false); },               // 1 closed folder
        [](CCanvas& c) { folder(c, true); },                // 2 open folder
        ball,                                               // 3 object
        [](CCanvas& c) { speaker(c, kGrey, 0); },           // 4 sound of another kind
        pacman,                                             // 5 sprite
        landscape,                                          // 6 background
        twoPages,                                           // 7 included file
        roomGrid,                                           // 8 room
        [](CCanvas& c) { letterA(c, kDarkBlue); },          // 9 font
        window,                                             // 10 game
        codePage,                                           // 11 script
        infoCircle,                                         // 12 game information
        gear,                                               // 13 global game settings
        [](CCanvas& c) { speaker(c, kBlue, 1); },           // 14 normal sound
        note,                                               // 15 background music
        [](CCanvas& c) { speaker(c, kOrange, 2); },         // 16 3D sound
        disc,                                               // 17 multimedia player
        pathCurve,                                          // 18 path
        [](CCanvas& c) { clock(c, kWhite); },               // 19 time line
        puzzle,                                             // 20 extension packages
    };
}

std::vector<TDraw> eventIcons()
{
    return {
        sparkle,                                       // create
        [](CCanvas& c) { cross(c, kRed); },            // destroy
        [](CCanvas& c) { clock(c, 0xFFFFE0A0); },      // alarm
        footsteps,                                     // step
        collision,                                     // collision
        [](CCanvas& c) { keyCap(c, 0); },              // keyboard
        mouse,                                         // mouse
        gear,                                          // other
        pencil,                                        // draw
        [](CCanvas& c) { keyCap(c, 1); },              // key press
        [](CCanvas& c) { keyCap(c, 2); },              // key release
    };
}

TDraw withPlus(TDraw draw)
{
    return [draw](CCanvas& c) {
        draw(c);
        plusBadge(c);
    };
}

std::vector<TDraw> toolbarImages()
{
    std::vector<TDraw> t(98);
    const std::vector<TDraw> res = resourceIcons();
    t[0] = page;
    t[1] = [](CCanvas& c) {
        folder(c, true);
        c.triangle(10, 0, 15, 3, 10, 6, kGreen);
    };
    t[2] = floppy;
    t[3] = [](CCanvas& c) { check(c, kGreen); };
    t[4] = [](CCanvas& c) { curvedArrow(c, true); };
    t[5] = scissors;
    t[6] = twoPages;
    t[7] = clipboard;
    t[8] = [](CCanvas& c) {
        c.disc(16, 16, 14, kDarkBlue);
        c.disc(16, 16, 12, kBlue);
        text(c, 5, 4, "?", kWhite, 1);
    };
    t[9] = [](CCanvas& c) { triangleRight(c, kGreen); };
    t[10] = [](CCanvas& c) {
        triangleRight(c, kGreen);
        bug(c);
    };
    t[11] = withPlus(res[3]);
    t[12] = withPlus(res[8]);
    t[13] = withPlus(res[5]);
    t[14] = withPlus(res[14]);
    t[15] = withPlus(res[6]);
    t[16] = withPlus(res[11]);
    t[17] = [](CCanvas& c) { curvedArrow(c, false); };
    t[18] = magnifier;
    t[19] = [](CCanvas& c) {
        magnifier(c);
        c.triangle(10, 10, 15, 13, 10, 15, kOrange);
    };
    t[20] = printer;
    t[21] = [](CCanvas& c) {
        page(c);
        check(c, kGreen);
    };
    t[22] = [](CCanvas& c) {
        codePage(c);
        arrow(c, 1, kOrange);
    };
    t[23] = [](CCanvas& c) { cross(c, kDarkRed); };
    t[24] = refresh;
    t[25] = [](CCanvas& c) { triangleRight(c, kGreen); };
    t[26] = [](CCanvas& c) { square(c, kRed); };
    t[27] = [](CCanvas& c) {
        page(c);
        cross(c, kRed);
    };
    t[28] = [](CCanvas& c) { twoArrows(c, false); };
    t[29] = fourArrows;
    t[30] = [](CCanvas& c) {
        twoArrows(c, false);
        c.fill(7, 0, 8, 15, kInk);
    };
    t[31] = [](CCanvas& c) {
        twoArrows(c, true);
        c.fill(0, 7, 15, 8, kInk);
    };
    t[32] = refresh;
    t[33] = [](CCanvas& c) {
        c.frame(1, 1, 14, 14, kGrey);
        c.box(1, 8, 7, 14, kLightBlue, kBlue);
        c.line(8, 7, 13, 2, kInk);
        c.triangle(10, 2, 14, 2, 14, 6, kInk);
    };
    t[34] = gridLines;
    t[35] = withPlus(res[9]);
    t[36] = [](CCanvas& c) { zoom(c, true); };
    t[37] = withPlus(res[18]);
    t[38] = infoCircle;
    t[39] = gear;
    t[40] = [](CCanvas& c) { arrow(c, 0, kBlue); };
    t[41] = [](CCanvas& c) { arrow(c, 1, kBlue); };
    t[42] = [](CCanvas& c) { arrow(c, 2, kBlue); };
    t[43] = [](CCanvas& c) { arrow(c, 3, kBlue); };
    t[44] = target;
    t[45] = [](CCanvas& c) { zoom(c, false); };
    t[46] = [](CCanvas& c) { pageArrow(c, true); };
    t[47] = [](CCanvas& c) { pageArrow(c, false); };
    t[48] = trash;
    t[49] = [](CCanvas& c) {
        c.fill(6, 2, 9, 13, kGreen);
        c.fill(2, 6, 13, 9, kGreen);
    };
    t[50] = pencil;
    t[51] = palette;
    t[52] = window;
    t[53] = [](CCanvas& c) { c.triangle(12, 2, 3, 8, 12, 14, kBlue); };
    t[54] = [](CCanvas& c) { c.triangle(3, 2, 12, 8, 3, 14, kBlue); };
    t[59] = withPlus(res[19]);
    t[94] = puzzle;
    t[95] = globe;
    return t;
}

// The motion dialog's directions by keypad digit - 1 (7 8 9 on top): an arrow, or for the
// 5 in the middle a square, no motion. Pressed, the picture turns white on blue, so that
// the chosen directions stand out from the others at a glance.
constexpr int kDirectionSize = 20;

TDraw direction(int digit, bool pressed)
{
    return [digit, pressed](CCanvas& cv) {
        const TColor ink = pressed ? kWhite : kInk;
        if (pressed) {
            cv.box(0, 0, kDirectionSize - 1, kDirectionSize - 1, kBlue, kDarkBlue);
            for (const int x : {0, kDirectionSize - 1})
                for (const int y : {0, kDirectionSize - 1}) cv.set(x, y, kClear);
        }
        const int dx = (digit - 1) % 3 - 1, dy = 1 - (digit - 1) / 3;
        if (dx == 0 && dy == 0) {
            cv.fill(6, 6, 13, 13, ink);
            return;
        }
        // The head reaches further from the middle than the tail, so that it reads at once.
        const double centre = (kDirectionSize - 1) / 2.0, scale = dx != 0 && dy != 0 ? 0.75 : 1;
        const double tail = 5 * scale, tip = 8 * scale;
        cv.arrow(centre - dx * tail, centre - dy * tail, centre + dx * tip, centre + dy * tip, 2.4, 8, ink);
    };
}

std::vector<TDraw> directions(bool pressed)
{
    std::vector<TDraw> out;
    for (int digit = 1; digit <= 9; ++digit) out.push_back(direction(digit, pressed));
    return out;
}

CCanvas logo()
{
    CCanvas cv(120, 32);
    for (int y = 0; y < 32; ++y) cv.fill(0, y, 119, y, 0xFF000000u | (0x20 + y * 2) << 16 | (0x50 + y * 3) << 8 | 0xC0);
    cv.frame(0, 0, 119, 31, kDarkBlue);
    CCanvas mark(16, 16);
    pathCurve(mark);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor c = mark.pixels()[static_cast<std::size_t>(y * 16 + x)];
            if (c != kClear) cv.set(6 + x, 8 + y, c == kBlue ? kWhite : kYellow);
        }
    text(cv, 28, 9, "VELMORA", kWhite, 2);
    return cv;
}

void writePicture(std::ofstream& out, const std::string& name, const CCanvas& cv)
{
    out << "const std::uint32_t " << name << "[] = {";
    char word[16];
    for (std::size_t i = 0; i < cv.pixels().size(); ++i) {
        std::snprintf(word, sizeof word, "0x%08X", cv.pixels()[i]);
        out << (i % 8 == 0 ? "\n    " : " ") << word << ",";
    }
    out << "\n};\n";
}

void writeList(std::ofstream& out, const std::string& name, const std::vector<TDraw>& draws,
               const std::string& table, const std::string& count, int size = 16)
{
    for (std::size_t i = 0; i < draws.size(); ++i) {
        CCanvas cv(size, size);
        if (draws[i]) draws[i](cv);
        writePicture(out, name + std::to_string(i), cv);
    }
    out << "}  // namespace\n\nconst RPictureData " << table << "[" << count << "] = {\n";
    for (std::size_t i = 0; i < draws.size(); ++i) out << "    {" << size << ", " << size << ", " << name << i << "},\n";
    out << "};\n\nnamespace {\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_pictures OUTPUT.cpp\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Drawn by editor_pictures at build time; do not edit.\n"
           "#include \"Support/Support_Pictures.h\"\n\nnamespace vorge {\n\nnamespace {\n";
    writeList(out, "resource", resourceIcons(), "PICTURES_RESOURCE", "PICTURES_RESOURCECOUNT");
    writeList(out, "event", eventIcons(), "PICTURES_EVENT", "PICTURES_EVENTCOUNT");
    writeList(out, "toolbar", toolbarImages(), "PICTURES_TOOLBAR", "PICTURES_TOOLBARCOUNT");
    writeList(out, "direction", directions(false), "PICTURES_MOTION", "PICTURES_MOTIONCOUNT", kDirectionSize);
    writeList(out, "pressed", directions(true), "PICTURES_MOTIONPRESSED", "PICTURES_MOTIONCOUNT", kDirectionSize);
    const CCanvas mark = logo();
    writePicture(out, "logo", mark);
    out << "}  // namespace\n\nconst RPictureData PICTURES_LOGO = {" << mark.width() << ", " << mark.height()
        << ", logo};\n\n}  // namespace vorge\n";
    out.close();
    return out ? 0 : 1;
}
