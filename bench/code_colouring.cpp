// code_colouring: how fast the code windows colour a script. Colours a script of 10,000
// lines (UTF-8, as the text control holds it) once, as a window does when it fills, and
// then one line again, as after a key press; the best of many rounds counts. Then the same
// through the code control's lexer in the text component, offscreen, styles and fold
// levels set. The last lines are fill_ms=, line_us=, component_fill_ms= and
// component_line_us=<number>.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTime.h"
#include "Forms/Code/Code_Edit_Qt.h"
#include "Code/Code_Highlight.h"
#include "Resource/Resource_Kinds.h"

using namespace vorge;

namespace {

// Typical lines: calls, resource names, variables, strings, numbers and comments, with a
// block comment now and then that runs over three lines.
std::vector<std::string> scriptLines(int count)
{
    const char* shapes[] = {
        "if (distance_to_object(obj_enemy12) < 64) { hspeed = lengthdir_x(4, direction); }",
        "draw_sprite_ext(spr_player3, image_index, x, y, 1, 1, image_angle, c_white, 1); // the player",
        "global.score_text = \"Score: \" + string(score) + \" of \" + string(global.best);",
        "for (i = 0; i < 10; i += 1) { total += points[i] * 2 + $FF; scr_helper7(i, 0.25); }",
        "/* the enemies wait",
        "   until the player comes near",
        "*/ with (obj_enemy3) { alarm[0] = room_speed * 2; snd = snd_hit4; }",
    };
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.emplace_back(shapes[i % std::size(shapes)]);
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 0; i < 100; ++i) {
        OBJECTS.SETNAME(OBJECTS.ADD(), "obj_enemy" + std::to_string(i));
        SPRITES.SETNAME(SPRITES.ADD(), "spr_player" + std::to_string(i));
        SOUNDS.SETNAME(SOUNDS.ADD(), "snd_hit" + std::to_string(i));
        SCRIPTS.SETNAME(SCRIPTS.ADD(), "scr_helper" + std::to_string(i));
    }
    CCodeColouring colouring;
    colouring.refreshNames();
    const std::vector<std::string> lines = scriptLines(10000);
    std::vector<RColourSpan> spans;
    std::size_t runs = 0;
    int blocks = 0;
    const double fill = bench::bestMs(20, [&] {
        int state = CODESTATE_CODE;
        int depth = 0;
        runs = 0;
        // The fold levels come from the same pass: braces in comments and strings open nothing.
        for (const std::string& line : lines) {
            std::int32_t braces = 0;
            state = colouring.line(line, state, spans, &braces);
            depth += braces;
            runs += spans.size();
        }
        blocks = depth;
    });
    const double one = bench::bestMs(2000, [&] { colouring.line(lines[0], CODESTATE_CODE, spans); });
    std::printf("10000 lines, %zu coloured runs, %d blocks open at the end\n", runs, blocks);
    std::printf("fill_ms=%.3f\n", fill);
    std::printf("line_us=%.3f\n", one * 1000.0);

    // The same script in the code control: colouring switched on styles the whole text,
    // as a window's fill does; a key press restyles from its line.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    TCodeEdit edit;
    edit.resize(800, 600);
    edit.setText(script);
    double componentFill = 1e300;
    for (int round = 0; round < 20; ++round) {
        edit.highlighter().setColouring(false);
        componentFill = std::min(componentFill, bench::bestMs(1, [&] { edit.highlighter().setColouring(true); }));
    }
    const long lineEnd = edit.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL);
    const double componentLine =
        bench::bestMs(2000, [&] { edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, lineEnd); });
    std::printf("component_fill_ms=%.3f\n", componentFill);
    std::printf("component_line_us=%.3f\n", componentLine * 1000.0);
    return 0;
}
