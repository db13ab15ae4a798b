// script_check: how fast the editor's syntax check runs. Checks one script of 10,000 lines
// and then every script of a project of 500 scripts (with sprites, objects, rooms and the
// like to resolve names against), many rounds each, and prints microseconds per KiB of
// script text; the last line is check_us_per_kib=<number>, over all text checked.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Code/Code_Check.h"
#include "Resource/Resource_Kinds.h"

using namespace vorge;

namespace {

// Lines as games are written: calls of built-ins and of the game's scripts, resource names,
// instance and local variables, arrays, loops, with and switch.
std::string line(std::mt19937& random, int scripts)
{
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::string object = "obj_thing" + std::to_string(pick(100));
    const std::string sprite = "spr_image" + std::to_string(pick(100));
    const std::string script = "scr_helper" + std::to_string(pick(scripts));
    switch (pick(12)) {
    case 0: return "// " + object + " follows the player when it comes near";
    case 1: return "if (distance_to_object(" + object + ") < 64) { hspeed = lengthdir_x(4, direction); }";
    case 2: return "for (i = 0; i < 10; i += 1) { total += points[i] * 2 + cells[i, j]; }";
    case 3: return "with (" + object + ") { image_alpha = 0.5; depth = -y; }";
    case 4: return script + "(x, y, " + sprite + ");";
    case 5: return "draw_sprite_ext(" + sprite + ", image_index, x, y, 1, 1, image_angle, c_white, 1);";
    case 6: return "var dx, dy; dx = mouse_x - x; dy = mouse_y - y;";
    case 7: return "if (keyboard_check(vk_left) && !place_meeting(x - 4, y, " + object + ")) x -= 4 else speed = 0;";
    case 8: return "switch (state) { case 0: state = 1; break; case 1: alarm[0] = room_speed * 2; break; default: exit; }";
    case 9: return "global.score_text = \"Score: \" + string(score) + \" of \" + string(global.best);";
    case 10: return "while (instance_number(" + object + ") < 5) { instance_create(random(room_width), 0, " + object + "); }";
    default: return "sprite_index = " + sprite + "; image_speed = 0.25; target.x = other.x;";
    }
}

std::string scriptText(std::mt19937& random, int lines, int scripts)
{
    std::string text;
    for (int i = 0; i < lines; ++i) text += line(random, scripts) + "\r\n";
    return text;
}

// The best of several rounds, in seconds, for one pass over the texts; -1 when a text fails.
double bestPass(const std::vector<std::string>& texts, int rounds)
{
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& text : texts) {
            if (!CODE_SYNTAX_CHECK_PROGRAM(text)) {
                std::printf("check failed at line %d, position %d: %s\n", CODE_ERROR_LINE, CODE_ERROR_POSITION,
                            CODE_ERROR_DESCRIPTION.c_str());
                return -1;
            }
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

double kib(const std::vector<std::string>& texts)
{
    double bytes = 0;
    for (const std::string& text : texts) bytes += static_cast<double>(text.size());
    return bytes / 1024.0;
}

}  // namespace

int main()
{
    const int scriptCount = 500;
    RESOURCELISTS_INIT();
    for (int i = 0; i < 100; ++i) {
        SPRITE_SETNAME(SPRITE_ADD(), "spr_image" + std::to_string(i));
        OBJECT_SETNAME(OBJECT_ADD(), "obj_thing" + std::to_string(i));
        SOUND_SETNAME(SOUND_ADD(), "snd_effect" + std::to_string(i));
    }
    for (int i = 0; i < 50; ++i) {
        ROOM_SETNAME(ROOM_ADD(), "rm_level" + std::to_string(i));
        BACKGROUND_SETNAME(BACKGROUND_ADD(), "bg_sky" + std::to_string(i));
    }
    std::mt19937 random(1);
    for (int i = 0; i < scriptCount; ++i) {
        const std::int32_t id = SCRIPT_ADD();
        SCRIPT_SETNAME(id, "scr_helper" + std::to_string(i));
        SCRIPT_DATA(id)->S_TEXT = scriptText(random, 40, scriptCount);
    }
    const std::vector<std::string> large = {scriptText(random, 10000, scriptCount)};
    std::vector<std::string> project;
    for (std::int32_t i = 0; i < SCRIPT_NUMBER(); ++i) project.push_back(SCRIPT_DATA(i)->S_TEXT);

    const double largeSeconds = bestPass(large, 20);
    const double projectSeconds = bestPass(project, 20);
    if (largeSeconds < 0 || projectSeconds < 0) return 1;
    std::printf("script of 10,000 lines: %.1f KiB, %.2f ms, %.1f us per KiB\n", kib(large), largeSeconds * 1e3,
                largeSeconds * 1e6 / kib(large));
    std::printf("project of %d scripts: %.1f KiB, %.2f ms, %.1f us per KiB\n", scriptCount, kib(project),
                projectSeconds * 1e3, projectSeconds * 1e6 / kib(project));
    std::printf("check_us_per_kib=%.2f\n", (largeSeconds + projectSeconds) * 1e6 / (kib(large) + kib(project)));
    return 0;
}
