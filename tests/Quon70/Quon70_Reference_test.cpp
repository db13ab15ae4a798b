// The facts the reference states about the built-in functions, played through the real
// runner: one game computes each row's code and writes its result to a file, a row per
// line, and each line must read as the reference says. The rows sample every group of
// functions: return values, the codes of their arguments, units (degrees counter-clockwise
// with y pointing down, pixels, 0..1), ranges and the conditions under which a function
// acts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GameWriter/GameRecords.h"
#include "GameWriter/GameWriter.h"
#include "Quon70/Quon70_Player.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
namespace rec = quon::records;

// A row: what the reference says, code that leaves the result in r, and string(r) as it
// must read. Rows run in order in one instance and share what earlier rows made.
struct RFact {
    // A label for people: it never reaches the game and is printed beside the row's code when the
    // result is wrong or absent, so its wording can change without touching the outcome.
    const char* fact;
    // Must put the result in r, on the controller. Inside with (mv) a plain name belongs to the
    // mover, so such rows store t there and read it back as mv.t, or write through other. The last
    // statement needs no semicolon, since factsCode() adds one. A row that changes a setting later
    // rows rely on puts it back, as the alpha row does with draw_set_alpha(1).
    const char* code;
    // Compared as exact text on a single line. Fractions come out of string() with two decimals,
    // so a row that needs more digits formats them itself, as the arctan2 row does for 1.5708. The
    // grid mean shows the rounding: the 4 x 3 grid has 12 cells, one holds a string, and the sum 5
    // over the other 11 is 0.4545, read as 0.45.
    const char* expected;
};

// The game's objects: object0 the controller that runs the rows, object1 a solid wall,
// object2 a block that is not solid and object3 a mover, the last three with sprite0, a
// 16 x 16 square whose origin is its top left. Rooms room0 and room1, 320 x 240.
const RFact kFacts[] = {
    // Math and strings.
    {"round takes halves to the even number", "r = string(round(2.5)) + string(round(3.5)) + string(round(-2.5))",
     "24-2"},
    {"floor goes down, frac keeps the sign", "r = string(floor(-2.5)) + '|' + string(frac(-2.25))", "-3|-0.25"},
    {"sign", "r = sign(-7)", "-1"},
    {"directions are degrees counter-clockwise with y down",
     "r = string(point_direction(0, 0, 0, -10)) + ',' + string(point_direction(0, 0, -10, 0)) + ','"
     " + string(point_direction(0, 0, 0, 10))",
     "90,180,270"},
    {"lengthdir_y of direction 90 points up", "r = string(lengthdir_x(10, 180)) + ',' + string(lengthdir_y(10, 90))",
     "-10,-10"},
    {"arctan2 takes the vertical part first", "r = string_format(arctan2(1, 0), 0, 4) + ',' + string(arctan2(0, 1))",
     "1.5708,0"},
    {"sin takes radians", "r = string_format(sin(pi / 2), 0, 3)", "1.000"},
    {"power and logn", "r = string(power(2, 10)) + ',' + string(power(5, 0)) + ',' + string_format(logn(2, 8), 0, 2)",
     "1024,1,3.00"},
    {"median of an even count is the lower middle one", "r = median(5, 1, 4, 2)", "2"},
    {"mean", "r = mean(1, 2, 3, 6)", "3"},
    {"min, max and min3", "r = string(min(3, 1, 2)) + string(max(3, 9, 2)) + string(min3(4, 5, 6))", "194"},
    {"string writes whole numbers plainly and others with two decimals", "r = string(1 / 3) + ',' + string(5)",
     "0.33,5"},
    {"string_format pads on the left to the total", "r = '[' + string_format(3.14159, 8, 3) + ']'", "[   3.142]"},
    {"real reads blanks, a sign and an exponent", "r = real(' -3e2')", "-300"},
    {"real of blanks is 0", "r = real('   ')", "0"},
    {"string_pos counts from 1, 0 when missing", "r = string(string_pos('lo', 'hello')) + string(string_pos('z', 'hello'))",
     "40"},
    {"string_copy counts from 1", "r = string_copy('abcdef', 2, 3)", "bcd"},
    {"string_char_at beyond the end is empty", "r = '[' + string_char_at('abc', 9) + ']'", "[]"},
    {"string_delete", "r = string_delete('abcdef', 2, 3)", "aef"},
    {"string_insert goes before the index, past the end it appends",
     "r = string_insert('XY', 'abc', 2) + ',' + string_insert('!', 'abc', 99)", "aXYbc,abc!"},
    {"string_count does not overlap", "r = string_count('aa', 'aaaa')", "2"},
    {"string_replace takes the first, string_replace_all every one",
     "r = string_replace('a-b-c', '-', '+') + ',' + string_replace_all('a-b-c', '-', '+')", "a+b-c,a+b+c"},
    {"chr and ord", "r = chr(65) + string(ord('B'))", "A66"},
    {"letters and digits",
     "r = string_letters('a1-B2') + ',' + string_digits('a1-B2') + ',' + string_lettersdigits('a1-B2')",
     "aB,12,a1B2"},
    {"string_upper changes a-z only", "r = string_upper('ab-c1')", "AB-C1"},
    {"string_repeat", "r = string_repeat('ab', 3)", "ababab"},
    {"is_string and is_real", "r = string(is_string('x')) + string(is_real('x'))", "10"},

    // Colours and drawing settings.
    {"make_color_rgb is red + green * 256 + blue * 65536", "r = make_color_rgb(1, 2, 3)", "197121"},
    {"colour parts",
     "r = string(color_get_red(c_red)) + ',' + string(color_get_blue(c_blue)) + ',' + string(color_get_green(c_blue))",
     "255,255,0"},
    {"hue 0 at full saturation and value is red", "r = make_color_hsv(0, 255, 255)", "255"},
    {"the drawing alpha is held to 0..1", "draw_set_alpha(2); r = draw_get_alpha(); draw_set_alpha(1)", "1"},
    {"draw_get_color gives the drawing colour", "draw_set_color(c_teal); r = draw_get_color()", "8421376"},
    {"string_width is at least 1", "r = string_width('')", "1"},

    // Data structures.
    {"lists sort reals before strings",
     "l = ds_list_create(); ds_list_add(l, 'b'); ds_list_add(l, 3); ds_list_add(l, 1); ds_list_sort(l, 1);"
     "r = string(ds_list_find_value(l, 0)) + string(ds_list_find_value(l, 1)) + ds_list_find_value(l, 2)",
     "13b"},
    {"a missing value's index is -1, a position outside the list reads 0",
     "r = string(ds_list_find_index(l, 7)) + ',' + string(ds_list_find_value(l, 9))", "-1,0"},
    {"inserting past the end does nothing", "ds_list_insert(l, 9, 5); r = ds_list_size(l)", "3"},
    {"reals within the precision count as equal",
     "ds_set_precision(0.1); r = ds_list_find_index(l, 1.05); ds_set_precision(0.00000001)", "0"},
    {"a destroyed structure's id is reused",
     "l2 = ds_list_create(); ds_list_destroy(l2); r = (ds_list_create() == l2)", "1"},
    {"a list's text form reads back", "l3 = ds_list_create(); ds_list_read(l3, ds_list_write(l)); r = ds_list_size(l3)",
     "3"},
    {"maps keep their keys in order, reals first",
     "m = ds_map_create(); ds_map_add(m, 'b', 1); ds_map_add(m, 5, 2); ds_map_add(m, 'a', 3);"
     "r = string(ds_map_find_first(m)) + ds_map_find_last(m) + ds_map_find_next(m, 5)",
     "5ba"},
    {"find_previous of a key", "r = ds_map_find_previous(m, 'b')", "a"},
    {"a missing key's value is 0", "r = string(ds_map_find_value(m, 'zz')) + string(ds_map_exists(m, 'a'))", "01"},
    {"the top of a stack, the head and tail of a queue",
     "s = ds_stack_create(); ds_stack_push(s, 1); ds_stack_push(s, 2); q = ds_queue_create(); ds_queue_enqueue(q, 1);"
     "ds_queue_enqueue(q, 2); r = string(ds_stack_top(s)) + string(ds_queue_head(q)) + string(ds_queue_tail(q))",
     "212"},
    {"popping an empty stack gives 0", "ds_stack_clear(s); r = ds_stack_pop(s)", "0"},
    {"priority queues take out the smallest and show the largest",
     "p = ds_priority_create(); ds_priority_add(p, 'x', 5); ds_priority_add(p, 'y', 1); ds_priority_add(p, 'z', 9);"
     "r = ds_priority_delete_min(p) + ds_priority_find_max(p) + string(ds_priority_size(p))",
     "yz2"},
    {"a cell outside the grid reads 0, adding a string to a real cell replaces it",
     "g = ds_grid_create(4, 3); ds_grid_set(g, 1, 1, 5); ds_grid_add(g, 2, 2, 'x');"
     "r = string(ds_grid_get(g, 9, 9)) + ds_grid_get(g, 2, 2)",
     "0x"},
    {"region statistics skip strings, corners in any order",
     "r = string(ds_grid_get_sum(g, 0, 0, 3, 2)) + ',' + string(ds_grid_get_max(g, 3, 2, 0, 0)) + ','"
     " + string(ds_grid_get_mean(g, 0, 0, 3, 2))",
     "5,5,0.45"},
    {"a region without reals has the maximum -100000000", "ds_grid_clear(g, 'a'); r = ds_grid_get_max(g, 0, 0, 3, 2)",
     "-100000000"},
    {"value searches give the cell, 0 when there is none",
     "ds_grid_set(g, 3, 1, 7); r = string(ds_grid_value_x(g, 0, 0, 3, 2, 7)) + string(ds_grid_value_y(g, 0, 0, 3, 2, 7))"
     " + string(ds_grid_value_x(g, 0, 0, 3, 2, 8)) + string(ds_grid_value_disk_exists(g, 3, 1, 0.5, 7))",
     "3101"},

    // Files.
    {"file name pieces",
     "r = filename_name('a/b.txt') + '|' + filename_path('a/b.txt') + '|' + filename_dir('a/b.txt') + '|'"
     " + filename_ext('a/b.txt') + '|' + filename_change_ext('a/b.txt', '.bak')",
     "b.txt|a/|a|.txt|a/b.bak"},
    {"filename_drive gives a network share only",
     "r = filename_drive('//srv/share/x.txt') + '|' + filename_drive('c/x')", "//srv/share|"},
    {"a written real is a blank and four decimals",
     "t = file_text_open_write('w.txt'); file_text_write_real(t, 2.5); file_text_close(t);"
     "t = file_text_open_read('w.txt'); r = '[' + file_text_read_string(t) + ']'; file_text_close(t)",
     "[ 2.5000]"},
    {"file_text_read_real reads it back",
     "t = file_text_open_read('w.txt'); r = file_text_read_real(t); file_text_close(t)", "2.50"},
    {"opening a missing file for reading gives -1", "r = file_text_open_read('missing.txt')", "-1"},
    {"a byte keeps its lowest 8 bits",
     "b = file_bin_open('b.bin', 1); file_bin_write_byte(b, 300); file_bin_close(b); b = file_bin_open('b.bin', 0);"
     "r = string(file_bin_read_byte(b)) + ',' + string(file_bin_size(b)); file_bin_close(b)",
     "44,1"},
    {"file_exists and file_delete",
     "r = string(file_exists('b.bin')); file_delete('b.bin'); r += string(file_exists('b.bin'))", "10"},
    {"settings files give the default for a missing key and match names without case",
     "ini_open('t.ini'); r = string(ini_read_real('s', 'k', 7)); ini_write_string('Sec', 'Key', 'v');"
     "r += ini_read_string('sec', 'KEY', '') + string(ini_key_exists('SEC', 'key')); ini_close()",
     "7v1"},
    {"the game's settings store keeps a value",
     "registry_write_real('n', 2.5); r = string(registry_read_real('n')) + '|' + string(registry_exists('none'))",
     "2.50|0"},
    {"the command-line arguments start with the game file",
     "r = string(parameter_count()) + filename_ext(parameter_string(1))", "1.v70"},

    // Instances, motion and collisions.
    {"instance_create gives an id above 100000",
     "w = instance_create(200, 100, object1); mv = instance_create(100, 100, object3);"
     "r = string(instance_number(object1)) + string(mv > 100000)",
     "11"},
    {"place_free tests solid instances, place_empty all, place_meeting one object; nothing moves",
     "with (mv) t = string(place_free(190, 100)) + string(place_empty(100, 100)) + string(place_meeting(190, 100, object1));"
     "r = mv.t + ',' + string(mv.x)",
     "011,100"},
    {"move_contact_solid stops touching the solid", "with (mv) move_contact_solid(0, 1000); r = mv.x", "184"},
    {"move_contact_solid moves at most the distance", "with (mv) { x = 100; move_contact_solid(0, 10) }; r = mv.x",
     "110"},
    {"move_outside_all moves until it overlaps nothing", "with (mv) { x = 190; move_outside_all(180, 50) }; r = mv.x",
     "184"},
    {"distance_to_point measures from the bounding box",
     "with (mv) { x = 100; t = distance_to_point(120, 100) }; r = mv.t", "5"},
    {"distance_to_object measures between boxes", "with (mv) t = distance_to_object(object1); r = mv.t", "85"},
    {"direction 90 moves up", "with (mv) motion_set(90, 4); r = string(round(mv.hspeed)) + ',' + string(mv.vspeed)",
     "0,-4"},
    {"motion_add adds motion vectors",
     "with (mv) { motion_set(0, 3); motion_add(180, 1) }; r = string(mv.speed) + ',' + string(round(mv.direction))",
     "2,0"},
    {"an action function in code is absolute",
     "with (mv) { motion_set(0, 0); action_move_to(5, 6) }; r = string(mv.x) + ',' + string(mv.y)", "5,6"},
    {"move_snap goes to the nearest grid point",
     "with (mv) { x = 100; y = 50; move_snap(16, 16) }; r = string(mv.x) + ',' + string(mv.y)", "96,48"},
    {"place_snapped", "with (mv) t = string(place_snapped(16, 16)) + string(place_snapped(10, 16)); r = mv.t", "10"},
    {"action_reverse_xdir", "with (mv) { hspeed = 3; action_reverse_xdir() }; r = mv.hspeed", "-3"},
    {"action_sprite_transform's mirror 3 flips both ways",
     "with (mv) action_sprite_transform(2, 3, 0, 3); r = string(mv.image_xscale) + ',' + string(mv.image_yscale)",
     "-2,-3"},
    {"action_set_alarm takes the steps first, then the alarm", "with (mv) action_set_alarm(7, 2); r = mv.alarm[2]", "7"},
    {"comparisons: 0 equal, 1 smaller, 2 larger",
     "r = string(action_if_number(object1, 1, 0)) + string(action_if_number(object1, 2, 1))"
     " + string(action_if_number(object1, 0, 2)) + string(action_if_variable('a', 'b', 1))"
     " + string(action_if_variable(4, 3, 2))",
     "11111"},
    {"a one-sided die always lands on one", "r = action_if_dice(1)", "1"},
    {"action_if_empty: objects 0 counts solid instances only, 1 all",
     "bl = instance_create(40, 40, object2);"
     "with (mv) t = string(action_if_empty(40, 40, 0)) + string(action_if_empty(40, 40, 1))"
     " + string(action_if_collision(40, 40, 1)); r = mv.t",
     "101"},
    {"instance_find counts from 0 and gives noone past the end",
     "r = string(instance_find(object1, 0) == w) + string(instance_find(object1, 1))", "1-4"},
    {"instance_nearest", "r = (instance_nearest(0, 0, object3) == mv)", "1"},
    {"collision_rectangle finds the wall", "r = (collision_rectangle(195, 95, 205, 105, object1, 0, 0) == w)", "1"},
    {"an empty point meets noone", "r = string(instance_position(300, 220, all)) + string(position_meeting(205, 105, object1))",
     "-41"},
    {"instance_copy copies the variables", "mv.zz = 9; c = 0; with (mv) other.c = instance_copy(0); r = c.zz", "9"},
    {"instance_change keeps the id and the variables",
     "with (c) instance_change(object2, 0); r = string(c.object_index) + string(c.zz)", "29"},
    {"deactivated instances are not counted",
     "instance_deactivate_object(object2); r = string(instance_number(object2)); instance_activate_object(object2);"
     "r += string(instance_number(object2))",
     "02"},
    {"room_next and room_previous give -1 at the ends",
     "r = string(room_next(room0)) + ',' + string(room_previous(room0)) + ',' + string(room_next(room1))", "1,-1,-1"},
    {"room_add makes a room outside the room order", "nr = room_add(); r = string(nr) + ',' + string(room_next(nr))",
     "2,-1"},
    {"transitions 1 to 21 are built in", "r = string(transition_exists(21)) + string(transition_exists(22))", "10"},
    {"mp_grid_create refuses a grid without cells", "r = mp_grid_create(0, 0, 0, 4, 16, 16)", "-1"},
    {"mp_grid_path goes round blocked cells, and fails for a blocked goal",
     "gr = mp_grid_create(0, 0, 4, 3, 16, 16); mp_grid_add_cell(gr, 1, 0); mp_grid_add_cell(gr, 1, 1); pa = path_add();"
     "r = string(mp_grid_path(gr, pa, 8, 8, 40, 8, 0)) + ',' + string(path_get_number(pa)) + ','"
     " + string(mp_grid_path(gr, pa, 8, 8, 24, 8, 0))",
     "1,7,0"},
    {"mp_linear_step reaches a goal within the step",
     "with (mv) { x = 10; y = 200; t = mp_linear_step(13, 200, 5, 0) }; r = string(mv.t) + ',' + string(mv.x)", "1,13"},
    {"path_start with absolute 1 jumps to the path's start",
     "pb = path_add(); path_add_point(pb, 50, 60, 100); path_add_point(pb, 150, 60, 100);"
     "with (mv) path_start(other.pb, 4, 0, 1); r = string(mv.x) + ',' + string(mv.y) + ',' + string(mv.path_index == pb)",
     "50,60,1"},
    {"action_path's fourth argument 1 puts the path where it stands, 0 starts it at the instance",
     "with (mv) { path_end(); x = 7; y = 8; action_path(other.pb, 4, 0, 0); t = string(x); path_end();"
     "action_path(other.pb, 4, 0, 1); t += ',' + string(x) + ',' + string(y) }; r = mv.t",
     "7,50,60"},
    {"path_end", "with (mv) path_end(); r = mv.path_index", "-1"},

    // Resources.
    {"sprite queries give -1 and a name \"<undefined>\" for a missing sprite",
     "r = string(sprite_get_width(sprite0)) + ',' + string(sprite_get_number(99)) + ',[' + sprite_get_name(99) + ']'",
     "16,-1,[<undefined>]"},
    {"sprite_set_bbox acts only in manual mode",
     "sd = sprite_duplicate(sprite0); sprite_set_bbox_mode(sd, 0); sprite_set_bbox(sd, 2, 3, 9, 9);"
     "r = string(sprite_get_bbox_left(sd));"
     "sprite_set_bbox_mode(sd, 2); sprite_set_bbox(sd, 2, 3, 9, 9);"
     "r += string(sprite_get_bbox_left(sd)) + string(sprite_get_bbox_mode(sd))",
     "022"},
    {"a new path is closed; length, positions from 0 to 1 and point speeds",
     "pp = path_add(); path_add_point(pp, 0, 0, 100); path_add_point(pp, 100, 0, 100);"
     "r = string(path_get_closed(pp)) + ',' + string(path_get_length(pp)); path_set_closed(pp, 0);"
     "r += ',' + string(path_get_length(pp)) + ',' + string(path_get_x(pp, 0.5)) + ','"
     " + string(path_get_point_speed(pp, 0))",
     "1,200,100,50,100"},
    {"path_rotate turns counter-clockwise about the centre",
     "path_rotate(pp, 90); r = string(round(path_get_point_x(pp, 0))) + ',' + string(round(path_get_point_y(pp, 0)))",
     "50,50"},
    {"a path's kind and precision keep to their ranges",
     "path_set_kind(pp, 5); path_set_precision(pp, 20); r = string(path_get_kind(pp)) + ',' + string(path_get_precision(pp))",
     "0,8"},
    {"object queries give -1 for a missing object",
     "r = string(object_get_solid(object1)) + string(object_get_solid(object2)) + string(object_get_sprite(object1))"
     " + string(object_get_solid(99))",
     "100-1"},
    {"a parent's instances count its children's",
     "object_set_parent(object3, object2); r = string(object_is_ancestor(object3, object2))"
     " + string(object_is_ancestor(object2, object3)) + string(instance_number(object2))",
     "103"},
    {"script_execute passes its arguments", "r = script_execute(scr_twice, 21, 1)", "43"},
    {"execute_string returns what the code returns", "r = execute_string('return argument0 * 2', 21)", "42"},
    {"background_create_color", "bg = background_create_color(8, 4, c_red, 0);"
                                " r = string(background_get_width(bg)) + 'x' + string(background_get_height(bg))",
     "8x4"},
    {"sound queries for a missing sound",
     "r = string(sound_get_kind(99)) + string(sound_isplaying(99)) + string(sound_exists(99))", "-100"},
    {"tile_find's foreground means a negative depth",
     "tl = tile_add(bg, 0, 0, 8, 4, 10, 10, -5);"
     "r = string(tile_find(12, 12, 1) == tl) + string(tile_find(12, 12, 0)) + string(tile_get_depth(tl))",
     "1-1-5"},
    {"tile_layer_shift moves the tiles of that depth", "tile_layer_shift(-5, 100, 0); r = tile_get_x(tl)", "110"},

    // Interaction.
    {"vk_nokey, vk_anykey, mb_none and mb_any",
     "r = string(keyboard_check(vk_nokey)) + string(keyboard_check(vk_anykey)) + string(mouse_check_button(mb_none))"
     " + string(mouse_check_button(mb_any))",
     "1010"},
    {"key mapping",
     "keyboard_set_map(65, 66); r = string(keyboard_get_map(65)) + ',' + string(keyboard_get_map(67));"
     "keyboard_unset_map(); r += ',' + string(keyboard_get_map(65))",
     "66,67,65"},
    {"high scores: an equal score goes below, empty places read nobody and 0",
     "highscore_clear(); highscore_add('a', 10); highscore_add('b', 10); highscore_add('c', 20);"
     "r = highscore_name(1) + highscore_name(2) + highscore_name(3) + string(highscore_value(4)) + highscore_name(4)",
     "cab0<nobody>"},
    {"there are no joysticks", "r = joystick_exists(1)", "0"},

    // The window and the display.
    {"window visibility and staying on top read 0", "r = string(window_get_visible()) + string(window_get_stayontop())",
     "00"},
    {"the full-screen flag is reported", "window_set_fullscreen(1); r = window_get_fullscreen(); window_set_fullscreen(0)",
     "1"},
    {"cr_none hides the pointer",
     "window_set_cursor(cr_none); r = string(window_get_cursor()); window_set_cursor(cr_default);"
     "r += string(window_get_cursor())",
     "01"},
    {"display_test_all and display_get_frequency", "r = string(display_test_all(800, 600, 60, 32)) + string(display_get_frequency())",
     "10"},
    {"a texture's size is 1", "r = texture_get_width(sprite_get_texture(sprite0, 0))", "1"},
    {"surfaces of no size cannot be made, a missing one cannot be the target",
     "r = string(surface_create(0, 10)) + string(surface_set_target(99))", "-10"},

    // Dates, variables, events and the rest.
    {"dates count days from 30 December 1899, weekdays from Sunday 1",
     "r = string(date_create_date(1899, 12, 31)) + ',' + string(date_get_weekday(1))", "1,1"},
    {"an invalid date-time gives 0", "r = date_create_datetime(2023, 2, 29, 0, 0, 0)", "0"},
    {"date texts",
     "r = date_datetime_string(date_create_datetime(2024, 12, 25, 18, 30, 0)) + '|'"
     " + date_date_string(date_create_date(2024, 12, 25))",
     "25-12-24 18:30:00|25-12-24"},
    {"a month later keeps the day within the month", "r = date_get_day(date_inc_month(date_create_date(2024, 1, 31), 1))",
     "29"},
    {"days in a month and leap years",
     "r = string(date_days_in_month(date_create_date(2023, 2, 1))) + string(date_leap_year(date_create_date(2024, 1, 1)))",
     "281"},
    {"spans are never negative", "r = date_day_span(date_create_date(2024, 1, 10), date_create_date(2024, 1, 1))", "9"},
    {"date_compare_date ignores the time",
     "r = date_compare_date(date_create_datetime(2024, 1, 1, 23, 0, 0), date_create_date(2024, 1, 1))", "0"},
    {"variables by name",
     "variable_global_set('gv', 5); r = string(variable_global_get('gv')) + string(variable_global_exists('nothere'))"
     " + string(variable_local_exists('r'))",
     "501"},
    {"event_user runs Other > User n", "event_user(3); r = ue", "33"},
    {"window_handle is 0", "r = window_handle()", "0"},
    {"the clipboard", "clipboard_set_text('clip'); r = string(clipboard_has_text()) + clipboard_get_text()", "1clip"},
    {"score and its comparisons",
     "action_set_score(5); r = string(score) + string(action_if_score(5, 0)) + string(action_if_score(6, 1))"
     " + string(action_if_score(4, 2))",
     "5111"},
    {"No More Lives runs once when the lives go from above 0 to 0 or less",
     "nml = 0; action_set_life(1); action_set_life(0); action_set_life(0); r = nml", "1"},
    {"No More Health runs when the health goes to 0 or less, and the health is not held",
     "nmh = 0; health = 50; action_set_health(-1); r = string(nmh) + ',' + string(health)", "1,-1"},

    // Particles and 3D.
    {"particles of a type", "ps = part_system_create(); pt = part_type_create(); part_particles_create(ps, 10, 10, pt, 5);"
                            "r = string(part_particles_count(ps)) + string(part_type_exists(pt)) + string(part_system_exists(ps))",
     "511"},
    {"particles of a missing type are not made", "part_particles_create(ps, 10, 10, 99, 5); r = part_particles_count(ps)",
     "5"},
    {"an emitter bursts particles in its region",
     "em = part_emitter_create(ps); part_emitter_region(ps, em, 0, 10, 0, 10, ps_shape_rectangle, ps_distr_linear);"
     "part_emitter_burst(ps, em, pt, 3); r = string(part_emitter_exists(ps, em)) + string(part_emitter_exists(ps, em + 1))"
     " + ',' + string(part_particles_count(ps))",
     "10,8"},
    {"the transform stack answers 0 when empty",
     "r = string(d3d_transform_stack_pop()) + string(d3d_transform_stack_push()) + string(d3d_transform_stack_empty())"
     " + string(d3d_transform_stack_pop()) + string(d3d_transform_stack_empty())",
     "01011"},
    {"models start at id 0, a missing file loads nothing",
     "mo = d3d_model_create(); r = string(mo) + string(d3d_model_load(mo, 'nofile.d3d'))", "00"},
    {"the multiplayer functions take their arguments, do nothing and return 0",
     "r = string(mplay_init_tcpip('host')) + string(mplay_connect_status()) + string(mplay_session_create('s', 2, 'me'))"
     " + string(mplay_ipaddress())",
     "0000"},
    {"there is no CD", "r = string(cd_present()) + string(action_cd_present()) + '[' + MCI_command('play') + ']'",
     "00[]"},
};

// The controller's code: each row, then its result as a line of facts.txt, then the end.
std::string factsCode()
{
    // The file stays open while every row runs, with its number in facts_file, so no row may
    // assign that variable. Rows that work with text files of their own keep them in t and close
    // them again. The name is relative and the test looks for the result in its scratch folder, so
    // the runner has to resolve it there.
    std::string code = "facts_file = file_text_open_write('facts.txt');";
    // Table order is both the order of execution and the order of the lines in facts.txt. Moving a
    // row can change results further down: instance_number(object2) reads 3 in the parent row
    // because the block bl, the copy c changed to object2 and the mover, by then a child of
    // object2, all exist at that point.
    for (const RFact& row : kFacts) {
        // Clears what the row before left, so a row that fails to set r reports 0 and not its
        // neighbour's result, which would hide where the trouble lies.
        code += "r = 0;";
        // The row goes in verbatim and becomes part of one long script. A quote or brace left open
        // in one row would therefore run on into the text added for the rows after it.
        code += row.code;
        // The leading semicolon closes the row's last statement. string(r) lets a row leave either
        // a real or a string: the real 2.5 is written as 2.50, while bcd stays as it is. The line
        // end must follow each result, because the test pairs lines with rows by counting them.
        code += ";file_text_write_string(facts_file, string(r)); file_text_writeln(facts_file);";
    }
    // Closing comes before game_end() so that the results are complete on disk when the program
    // exits. Without game_end() the room would simply go on running after the last row, and the
    // test, which wants an exit code, would have nothing to end the game for it.
    return code + "file_text_close(facts_file); game_end();";
}

// Builds the game in memory by filling one section for each kind of resource; WriteGameFile later
// turns it into the file that is played. Resources refer to each other by position in their
// section: the objects name sprite 0, the room's instance names object 0 and the room order lists
// rooms 0 and 1. The rows use the same numbers, so new resources belong at the end of a list.
gamewriter::RGame factsGame()
{
    gamewriter::RGame game;
    game.gameId = 4391;
    // Several expected values follow from the 16 pixel size. A mover sent right against the wall
    // at x = 200 stops at 200 - 16 = 184. Standing at x = 100 it covers pixels 100 to 115, so the
    // point at 120 is 5 away and the wall 200 - 115 = 85. No row reads the colour.
    game.sections[gamewriter::SEC_SPRITES] =
        gamewriter::RegistrySection(400, rec::slots("sprite", {rec::solidSprite(16, 16, 0xff00c000)}));
    // Gets events but no sprite or solid flag, which stay at the record's defaults; the collision
    // rows are about the wall, the block and the mover.
    rec::RObject controller;
    // kOther is the event group and the others are numbers within it. The row calling
    // event_user(3) has to arrive at number 13, that is 10 + 3.
    constexpr std::int32_t kOther = 7, kUser3 = 13, kNoMoreLives = 6, kNoMoreHealth = 9;
    // The first entry is the creation event, so all rows run inside that one event and no game
    // step passes between them: the mover keeps its place after motion_set(90, 4). The other three
    // run from within a row's call and must be done before its next statement reads their
    // variable. The two counters use += so that a second run would show: lives going 1, 0, 0 must
    // leave nml at 1, not 2. The rows set them to 0 first.
    controller.events = {{0, 0, factsCode()},
                         {kOther, kNoMoreLives, "nml += 1"},
                         {kOther, kNoMoreHealth, "nmh += 1"},
                         {kOther, kUser3, "ue = 33"}};
    // The solid flag is the one difference between wall and block, and it separates the collision
    // functions. With the block at (40, 40), action_if_empty counting solid instances finds the
    // place free and gives 1; counting all instances it gives 0. The object queries read the same
    // fields back, 1 for the wall's flag and 0 for the block's.
    const rec::RObject wall{.sprite = 0, .solid = true}, block{.sprite = 0}, mover{.sprite = 0};
    // The position in this list is the object's number: controller 0, wall 1, block 2, mover 3.
    // The rows rely on it both through the names object1 to object3 and through plain numbers, as
    // when a copy changed to object2 reports object_index 2. An object inserted in the middle
    // would shift those after it.
    game.sections[gamewriter::SEC_OBJECTS] = gamewriter::RegistrySection(
        400, rec::slots("object", {rec::object(controller), rec::object(wall), rec::object(block), rec::object(mover)}));
    // The slot's name is what the row writes in its call, so the two must match. The script uses
    // both arguments to show that each arrives: 21 * 2 + 1 = 43, where a lost second argument
    // would give 42.
    game.sections[gamewriter::SEC_SCRIPTS] = gamewriter::RegistrySection(
        400, {gamewriter::RSlot{"scr_twice", gamewriter::ScriptRecord("return argument0 * 2 + argument1")}});
    // The size leaves room for places the rows expect to be empty, such as the point (300, 220),
    // well clear of the wall at (200, 100). The speed has no part in the results, since every row
    // is done before the first step.
    rec::RRoom first{.caption = "facts", .width = 320, .height = 240, .speed = 60};
    // Places a single controller and nothing else. A second one would run its creation event too
    // and play the rows again over the same facts.txt. Walls, blocks and movers come from
    // instance_create in the rows, which is why instance_number(object1) reads 1 right after the
    // first wall is made.
    first.instances = {{0, 0, 0, 100001}};
    // Never entered by any row; it is there for the room queries. With it room_next(room0) has a
    // room to give, 1, while room_next(room1) and room_previous(room0) show the -1 at either end.
    const rec::RRoom second{.caption = "second", .width = 320, .height = 240, .speed = 60};
    // Two rooms take the numbers 0 and 1, so the room that room_add() makes while the game runs
    // gets 2, as its row expects. Another room here would change that number.
    game.sections[gamewriter::SEC_ROOMS] = rec::roomSection({rec::room(first), rec::room(second)}, 100002);
    // The order is kept apart from the list of rooms. Because the room added at run time is not in
    // it, room_next(nr) gives -1 although the room exists.
    game.sections[gamewriter::SEC_ROOMORDER] = gamewriter::RoomOrderSection({0, 1});
    return game;
}

// Writes the game, plays it to its end and then compares facts.txt with the table, line by line.
// Steps without which nothing can be compared use ASSERT and stop the test; the comparisons use
// EXPECT, so one run reports every row that differs.
TEST(BuiltinReference, TheRunnerDoesWhatTheReferenceSays)
{
    // Holds the game file, facts.txt and the files the rows make, such as w.txt, b.bin and t.ini.
    // A folder of its own also matters for rows that need a file to be absent, like missing.txt
    // and nofile.d3d. It is declared first, so it is destroyed last, after the runner object that
    // works in it.
    testing_support::CScratchFolder scratch;
    // The settings store and the score table go into the run's own folder.
    testing_support::CScopedEnv settings("XDG_CONFIG_HOME", scratch.path());
    // The extension is itself under test: the row on command-line arguments takes it from
    // parameter_string(1) and expects .v70.
    const fs::path file = fs::path(scratch.path()) / "game.v70";
    ASSERT_TRUE(gamewriter::WriteGameFile(factsGame(), file.string()));
    // Must come after the settings folder is put in the environment, because a program receives
    // its environment when it starts. The game file is the one argument passed, and the rows see
    // that as parameter_count() being 1; a further argument here would break the expected 1.v70.
    testing_support::CProgramPlay runner(QUON70_PROGRAM, scratch.path(), {file.string()});
    ASSERT_TRUE(runner.started());
    // The exit has to come before facts.txt is read, since the script closes that file in its last
    // statements. A bad exit code does not stop the test: the lines written up to then are still
    // compared and show how far the rows got.
    EXPECT_EQ(runner.finish(), 0) << runner.output();
    // If the text is empty, the first getline below fails and the very first row is reported as
    // having no result.
    std::istringstream lines(testing_support::readFileText(fs::path(scratch.path()) / "facts.txt"));
    std::string line;
    // Walks the same table as factsCode(), so the nth line belongs to the nth row without any
    // label in the file. A result containing a line break would push every later line one row
    // down.
    for (const RFact& row : kFacts) {
        // Fails only when the text has run out. A row whose result is the empty string still wrote
        // its line end, so it reads as an empty line and is compared like the others.
        if (!std::getline(lines, line)) {
            // Names the first row without a line, which is the place to start looking when the
            // script stopped early; the runner's output is added because the cause may be reported
            // there.
            ADD_FAILURE() << "no result for: " << row.fact << "\n  " << row.code << "\n" << runner.output();
            // Once one line is absent, so are those of all later rows, and one failure says
            // enough. The check of the output below still takes place.
            break;
        }
        // Compares the characters, not the pointers, as line is a std::string. Since rows share
        // variables, one real difference may bring others after it: a wrong list l also upsets the
        // later rows that use it, so the first failure is the one to study.
        EXPECT_EQ(line, row.expected) << row.fact << "\n  " << row.code;
    }
    // Looks for signs of an error report that the results alone would not show, because a row can
    // read as expected although the runner complained on the way. Rows that ask for missing
    // things, such as sprite 99 or position 9 of a list of 3, must therefore give their answer
    // without either text appearing in the output.
    for (const char* reporter : {"IN : Code_Report_Error", "IN : Error_Show"})
        EXPECT_EQ(runner.output().find(reporter), std::string::npos) << runner.output();
}

}  // namespace
