// text_layout: the one-off cost of rendering a system font's glyph sheet, and the per-call
// cost of measuring a wrapped paragraph (split, wrap and widths) in that font.
#include <chrono>
#include <cstdio>

#include "Font/Font_Main.h"
#include "Font/Graphics_Text.h"

// Times two costs of the font code separately and prints each as an average. The first loop calls
// FONT_ADD over and over; the last font it adds becomes the current one through GR_TEXT_SET_FONT,
// and the second loop then measures one fixed paragraph in it.
int main()
{
    using clock = std::chrono::steady_clock;
    constexpr int kSheets = 20;
    constexpr int kMeasures = 20000;

    const auto startSheets = clock::now();
    std::int32_t index = -1;
    // The size runs through 12, 13, 14 and 15, five sheets each; the last round (i = 19) leaves
    // index on a font of size 15.
    for (int i = 0; i < kSheets; ++i) index = quon::FONT_ADD("DejaVu Sans", 12 + i % 4, false, false, 32, 127);
    const auto endSheets = clock::now();

    quon::GR_TEXT_SET_FONT(index);
    const char* paragraph =
        "The quick brown fox jumps over the lazy dog; a well-known sentence that holds every letter.#"
        "Score: 1200   Lives: 3   Level: 7#Press any key to continue, or Escape to leave the game.";
    // Printed at the end, so the measured calls have a result that is used and cannot be optimised
    // away.
    std::int64_t sum = 0;
    const auto startMeasures = clock::now();
    for (int i = 0; i < kMeasures; ++i)
        sum += quon::GR_TEXT_WIDTH(paragraph, -1, 200) + quon::GR_TEXT_HEIGHT(paragraph, -1, 200);
    const auto endMeasures = clock::now();

    const double sheetMs = std::chrono::duration<double, std::milli>(endSheets - startSheets).count() / kSheets;
    // Each round makes two calls, one for the width and one for the height, hence the 2.0.
    const double measureUs =
        std::chrono::duration<double, std::micro>(endMeasures - startMeasures).count() / (2.0 * kMeasures);
    const quon::CFont* f = quon::FONT_DATA(index);
    std::printf("glyph sheet (32..127, %dx%d): %.2f ms per font\n", f->S_BW, f->S_BH, sheetMs);
    std::printf("wrapped paragraph of %zu bytes: %.2f us per width or height (check %lld)\n",
                std::char_traits<char>::length(paragraph), measureUs, static_cast<long long>(sum));
    return 0;
}
