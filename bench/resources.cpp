// resources: the resource built-ins against the registry and class calls they make:
// sprite_add of a 512 x 512 PNG, sprite_duplicate of a sprite of 64 images, and
// path_add_point and room_instance_add appended 10^4 and 10^5 times. Ratio = script time /
// (1.5 x direct time + 100 ns) a call; growth = total time of 10^5 appends / total time
// of 10^4 (10 is linear, 100 quadratic; the target is at most 15). The last line gives the
// worst ratio. Each figure is the best of three rounds.
// Run: build/bench/resources
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Instance/Instance_Class.h"
#include "Main/Main_Game.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_Stream.h"

using namespace quon;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A PNG file: 8-bit RGB, rows of a colour pattern, stored through the stream's deflater.
std::vector<std::uint8_t> pngOf(int w, int h)
{
    // CRC-32 table for the low-bit-first form that PNG uses: each entry is its index after eight
    // shifts, with the polynomial folded in when a 1 falls out. Index 128 shifts down to 1 in
    // seven steps, and the eighth gives 0xEDB88320.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG integers go most significant byte first, so 512 becomes 00 00 02 00.
    const auto be32 = [&](std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(x >> s));
    };
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length. An empty chunk such as IEND therefore still gets a length of 0 and a checksum.
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        // Takes exactly the four letters, leaving out the literal's terminating zero.
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t b : body) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
        out.insert(out.end(), body.begin(), body.end());
        be32(out, crc ^ 0xFFFFFFFFu);
    };
    std::vector<std::uint8_t> header;
    be32(header, w);
    be32(header, h);
    // Eight bits a channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter type, 0 for unfiltered, so a 512-pixel row takes 1 + 3 x
        // 512 = 1537 bytes.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) raw.insert(raw.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
    }
    chunk("IDAT", common::ZLIB_DEFLATE(raw.data(), raw.size()));
    chunk("IEND", {});
    return out;
}

// Nanoseconds a call of the script loop.
double scriptCall(CInstance& self, const std::string& call, int calls)
{
    // Compiling stays outside the timed part; the repeat loop and the assignment to r are inside
    // it and count towards the script's figure.
    auto code = CCode::CREATE("var r; repeat " + std::to_string(calls) + " { r = " + call + " }", false);
    if (!code->COMPILE()) {
        std::printf("does not compile: %s\n", call.c_str());
        std::exit(1);
    }
    RValue result;
    const auto t = Clock::now();
    if (!EXECUTEIT(&self, &self, *code, result)) std::printf("failed: %s\n", call.c_str());
    return secondsSince(t) * 1e9 / calls;
}

// The call through std::function is part of the direct time.
double directCall(const std::function<void()>& call, int calls)
{
    const auto t = Clock::now();
    for (int i = 0; i < calls; ++i) call();
    return secondsSince(t) * 1e9 / calls;
}

}  // namespace

int main()
{
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CGame game;
    const std::string picture = (std::filesystem::temp_directory_path() / "velmora_bench_512.png").string();
    common::CStream(pngOf(512, 512)).saveToFile(picture);
    CInstance self(100001, -1);

    const std::int32_t strip = SPRITE_ADD(picture, 64, false, false, false, false, 0, 0);
    if (strip < 0) {
        std::printf("the picture does not load\n");
        return 1;
    }
    const std::int32_t room = ROOM_ADD();

    // script and direct must do the same work, since their times are divided; reset brings back
    // the starting state before either runs.
    struct Row {
        const char* name;
        std::string script;
        std::function<void()> direct;
        int calls;
        std::function<void()> reset;
    };
    // The path rows address path 0, so the list is set up anew before one path is added.
    const auto freshPath = [] {
        PATH_INIT();
        PATH_ADD();
    };
    const auto freshRoom = [room] { ROOM_DATA(room)->CLEARINSTANCES(); };
    // Drops from the end and stops once strip is the last sprite, because the duplicate row still
    // needs it.
    const auto dropSprites = [strip] {
        while (SPRITE_NUMBER() > strip + 1) SPRITES().dropLast();
    };
    // The growth figures pick rows 2 to 5 by position, so a row added or moved here must be
    // matched there.
    const std::vector<Row> rows = {
        {"sprite_add 512x512", "sprite_add('" + picture + "', 1, 0, 0, 0, 0, 0, 0)",
         [&] { SPRITE_ADD(picture, 1, false, false, false, false, 0, 0); }, 20, dropSprites},
        {"sprite_duplicate 64", "sprite_duplicate(" + std::to_string(strip) + ")", [&] { SPRITE_DUPLICATE(strip); },
         20, dropSprites},
        {"path_add_point 1e4", "path_add_point(0, 0, 5, 100)", [] { PATH_DATA(0)->ADDPOINT(0, 5, 100); }, 10000,
         freshPath},
        {"path_add_point 1e5", "path_add_point(0, 0, 5, 100)", [] { PATH_DATA(0)->ADDPOINT(0, 5, 100); }, 100000,
         freshPath},
        {"room_instance_add 1e4", "room_instance_add(" + std::to_string(room) + ", 5, 5, 0)",
         [room] { ROOM_DATA(room)->ADDINSTANCE(5, 5, 0); }, 10000, freshRoom},
        {"room_instance_add 1e5", "room_instance_add(" + std::to_string(room) + ", 5, 5, 0)",
         [room] { ROOM_DATA(room)->ADDINSTANCE(5, 5, 0); }, 100000, freshRoom},
    };
    double worst = 0;
    std::vector<double> perCall;
    for (const Row& r : rows) {
        // Best of three rounds: the first of each may pay for fresh pages alone.
        double direct = 1e300, script = 1e300;
        for (int round = 0; round < 3; ++round) {
            r.reset();
            direct = std::min(direct, directCall(r.direct, r.calls));
            // Without this second reset the script's appends would start on a list already holding
            // the direct run's.
            r.reset();
            script = std::min(script, scriptCall(self, r.script, r.calls));
        }
        r.reset();
        // Above 1 the script exceeds its allowance: 200 ns direct allows 400 ns, so a script call
        // of 600 ns gives 1.5.
        const double ratio = script / (1.5 * direct + 100);
        worst = std::max(worst, ratio);
        perCall.push_back(script);
        std::printf("%-24s script %12.1f ns  direct %12.1f ns  ratio %.3f\n", r.name, script, direct, ratio);
    }
    // perCall holds time per call, so the factor 10 for ten times the calls turns it into a ratio
    // of totals: equal costs give 10, a tenfold cost gives 100.
    std::printf("path_add_point growth 1e5/1e4 %.2f\n", 10 * perCall[3] / perCall[2]);
    std::printf("room_instance_add growth 1e5/1e4 %.2f\n", 10 * perCall[5] / perCall[4]);
    // Only now can the picture go, as the sprite_add row names it in every call.
    std::filesystem::remove(picture);
    std::printf("resources_worst_ratio=%.3f\n", worst);
    return 0;
}
