// Graphics_Text.h: text blocks: the current font and alignment, splitting a text into
// lines (line breaks, "#" and wrapping), measuring, and drawing line by line through the
// font's string drawing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Support_Color.h"

namespace quon {

class CFont;

// The text settings. FONTID -1 selects the default font; THEFONT is the font of the
// operation running, set from FONTID at its start; alignments 0 left/top, 1 centre/middle,
// 2 right/bottom.
extern std::int32_t FONTID;
extern CFont* THEFONT;
extern std::int32_t HALIGN;
extern std::int32_t VALIGN;

// The default font, made once by MAKEDEFAULTFONT and kept for the whole run; none before.
CFont* DEFFONT();
void MAKEDEFAULTFONT();
// THEFONT := font FONTID when it exists, else the default font (made if needed).
void SETFONT();

void GR_TEXT_SET_FONT(std::int32_t id);
void GR_TEXT_SET_HALIGN(std::int32_t value);
void GR_TEXT_SET_VALIGN(std::int32_t value);

// The lines of TEXT in THEFONT (set first): "#" is a line break and "\#" a plain "#"; a
// WIDTH below 0 keeps raw lines, else lines wrap at blanks and hyphens to that width. The
// lines point into BUFFER, which holds the converted text.
void SPLIT_TEXTBLOCK(std::string_view text, std::int32_t width, std::string& buffer,
                     std::vector<std::string_view>& lines);

// A separation below 0 is the height of "W" plus 1.
std::int32_t GR_TEXT_WIDTH(std::string_view text, std::int32_t sep, std::int32_t width);
std::int32_t GR_TEXT_HEIGHT(std::string_view text, std::int32_t sep, std::int32_t width);

void GR_TEXT_DRAW(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width);
// Scaled and turned (degrees) about (x, y).
void GR_TEXT_DRAW_TRANSFORMED(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width,
                              double xscale, double yscale, double angle);
// Corner colours top-left, top-right, bottom-right, bottom-left of every line.
void GR_TEXT_DRAW_COLOR(double x, double y, std::string_view text, std::int32_t sep, std::int32_t width,
                        common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                        common::TGraphicsColor c4, double alpha);
void GR_TEXT_DRAW_TRANSFORMED_COLOR(double x, double y, std::string_view text, std::int32_t sep,
                                    std::int32_t width, double xscale, double yscale, double angle,
                                    common::TGraphicsColor c1, common::TGraphicsColor c2, common::TGraphicsColor c3,
                                    common::TGraphicsColor c4, double alpha);

}  // namespace quon
