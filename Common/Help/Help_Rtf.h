// Help_Rtf.h: the game information's rich text as a plain document, read from and written
// to Rich Text Format bytes, and written as HTML for the runner to show. The document holds
// what the editor's information window edits: paragraphs with alignment and bullets, and
// runs of text with their font, size, style and colours. Whatever else a text holds
// (pictures, tables, styles) is skipped when read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// An empty rich-text document: what a new game's information holds.
inline constexpr const char* RTF_EMPTYTEXT = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\par}";

// One stretch of text in one look. Text is UTF-8; U+2028 breaks a line inside the
// paragraph and '\t' is a tab.
struct RRtfRun {
    std::string text;
    std::string font;          // empty: the document's default font
    std::int32_t size = 24;    // in half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::int32_t color = -1;       // 0xRRGGBB; -1 the default text colour
    std::int32_t background = -1;  // 0xRRGGBB; -1 none
    bool sameLook(const RRtfRun& other) const;
    bool operator==(const RRtfRun&) const = default;
};

enum class TRtfAlign : std::uint8_t { Left, Center, Right, Justify };

struct RRtfParagraph {
    TRtfAlign align = TRtfAlign::Left;
    bool bullet = false;
    std::vector<RRtfRun> runs;  // adjacent runs differ in look; none for an empty paragraph
    bool operator==(const RRtfParagraph&) const = default;
};

struct RRtfDocument {
    std::vector<RRtfParagraph> paragraphs;
    bool operator==(const RRtfDocument&) const = default;
    // No text in at most one plain paragraph.
    bool empty() const;
};

// Adds TEXT in the look of RUN at the end of the paragraph, joining the last run when the
// looks are the same.
void RTF_APPEND(RRtfParagraph& paragraph, const RRtfRun& look, std::string_view text);

// False, with DOC empty, for bytes that are not Rich Text or nest too deep. A text that
// ends early gives what was read up to there.
bool RTF_READ(std::string_view bytes, RRtfDocument& doc);
// The bytes of DOC; an empty document gives exactly RTF_EMPTYTEXT.
std::string RTF_WRITE(const RRtfDocument& doc);
// DOC as a whole HTML page titled TITLE on a BACKGROUND colour (0xBBGGRR), every look of its
// runs and paragraphs in their own style attributes, its text escaped.
std::string RTF_HTML(const RRtfDocument& doc, std::string_view title, std::int32_t background);

}  // namespace common
