// Help_Rtf.cpp: reading and writing the game information's Rich Text Format, and writing
// it as HTML.
#include "Help/Help_Rtf.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace common {

namespace {

// Text that nests deeper than any writer does is damage, not a document.
constexpr std::size_t kMaxDepth = 200;
// Sizes are in half points, so 24 is 12 pt and the limits 2 and 3276 are 1 pt and 1638 pt.
constexpr std::int32_t kDefaultSize = 24;
constexpr std::int32_t kMinSize = 2, kMaxSize = 3276;
constexpr char32_t kReplacement = 0xFFFD;
// Stands inside a run's text for a line break that does not end the paragraph. The reader makes it
// from "\line", and both writers turn it back into their own form.
constexpr char32_t kLineBreak = 0x2028;

// The upper half of code page 1252 from 0x80 to 0x9F; 0 where the page has no character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F a byte equals its code point. Inside, 0x80 gives U+20AC, while 0x81, which
// the page leaves empty, gives the replacement character.
char32_t fromCp1252(std::uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t c = kCp1252High[byte - 0x80];
        return c ? c : kReplacement;
    }
    return byte;
}

// The code page byte of C, or 0 when the page lacks it.
std::uint8_t toCp1252(char32_t c)
{
    // U+0080 to U+009F are not taken over as they are, because those bytes stand for other
    // characters in the page. They fall through to the search and give 0.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] && kCp1252High[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return 0;
}

// Writes one to four bytes by the size of C: U+20AC becomes E2 82 AC. Surrogate halves and values
// past 0x10FFFF have no UTF-8 form and are replaced first.
void appendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text at AT, which moves past it; a broken sequence gives one
// replacement character per byte.
char32_t nextUtf8(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives up only its lead byte, so the bytes after it
    // are still looked at one by one.
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by sequence length: the smallest value that needs that many bytes. C0 80 decodes to
    // 0, below 0x80, and is refused as overlong. AT has passed the whole sequence by then, so it
    // gives a single replacement character.
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    at += length;
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

// Groups whose content is not text the window shows.
constexpr std::array<std::string_view, 38> kSkippedGroups = {
    "annotation", "atnid",     "author",   "bkmkend",  "bkmkstart", "buptim",   "colorschememapping",
    "comment",    "creatim",   "datastore", "doccomm", "footer",    "footerf",  "footerl",
    "footerr",    "footnote",  "generator", "header",  "headerf",   "headerl",  "headerr",
    "info",       "keywords",  "latentstyles", "listoverridetable", "listtable", "listtext",
    "nonshppict", "object",    "operator", "pict",     "pntext",    "printim",  "revtim",
    "rsidtbl",    "stylesheet", "subject", "title"};

// Says where the characters of the current group go. Skip and Bullet both drop them, but a Bullet
// group still has its control words looked at for the bullet mark.
enum class TDest : std::uint8_t { Text, Skip, FontTable, ColorTable, Bullet };

// The settings that end with their group: "{" pushes a copy and "}" drops it, which brings the
// outer values back. Alignment and bullet are not among them; the reader holds those for the
// paragraph, so closing a group leaves them unchanged.
struct RState {
    TDest dest = TDest::Text;
    std::int32_t font = -1;  // -1: the default font
    std::int32_t size = kDefaultSize;
    bool bold = false, italic = false, underline = false;
    std::int32_t color = 0, background = 0;  // colour table entries; 0 the default
    std::int32_t skipAfterUnicode = 1;
    bool starred = false;  // "\*" opened the group: an unknown destination is skipped
};

// Parses the text in one pass. read() walks the bytes and keeps the group stack, controlItem()
// cuts out control words, and controlWord() changes the top state or the tables. Characters reach
// put(), which sends them on by the group's destination. Nothing resets the members, so a reader
// serves for one document.
class CReader {
public:
    explicit CReader(std::string_view bytes) : in(bytes) {}

    bool read(RRtfDocument& doc)
    {
        std::size_t start = 0;
        while (start < in.size() && (in[start] == ' ' || in[start] == '\r' || in[start] == '\n' || in[start] == '\t'))
            ++start;
        if (in.substr(start, 5) != "{\\rtf") return false;
        // Steps over the opening brace only, as the state pushed next stands for that group. The
        // loop stops when its closing brace empties the stack, so bytes after the document are
        // ignored.
        at = start + 1;
        stack.push_back(RState{});
        while (at < in.size() && !stack.empty()) {
            const char c = in[at++];
            if (c == '{') {
                if (stack.size() >= kMaxDepth) return false;
                // A fallback count still open does not reach into the new group.
                endSkip();
                stack.push_back(stack.back());
                // "\*" marks only the group it stands in, so the copy must not inherit it.
                stack.back().starred = false;
            } else if (c == '}') {
                closeGroup();
            } else if (c == '\\') {
                controlItem();
            } else if (c == '\r' || c == '\n') {
                // Bare line ends are layout of the file, not text. They do not use up a fallback
                // character either.
                continue;
            } else {
                character(fromCp1252(static_cast<std::uint8_t>(c)));
            }
        }
        // A text that ends inside a group ends its last character there.
        if (!stack.empty()) flushHighSurrogate();
        // Text after the last "\par" still becomes a paragraph. When no run is waiting nothing is
        // added, so a document that ends in "\par" gets no extra empty paragraph.
        if (!paragraph.runs.empty()) finishParagraph();
        doc = std::move(out);
        return true;
    }

private:
    RState& state() { return stack.back(); }

    void closeGroup()
    {
        // The order matters: a replacement character for an unpaired half must be put while this
        // group's look and destination are on the stack, and so must the font test. A font entry
        // closed without ";" is stored here.
        flushHighSurrogate();
        endSkip();
        if (state().dest == TDest::FontTable) commitFont();
        stack.pop_back();
    }

    void endSkip() { pendingSkip = 0; }

    // A control word with its parameter, or a control symbol.
    void controlItem()
    {
        if (at >= in.size()) return;
        const char first = in[at];
        if (!isLetter(first)) {
            ++at;
            controlSymbol(first);
            return;
        }
        const std::size_t begin = at;
        while (at < in.size() && isLetter(in[at])) ++at;
        // The word is cut to 32 letters for comparison, but AT has already passed all of it, so
        // the rest does not turn up as text.
        const std::string_view word = in.substr(begin, std::min<std::size_t>(at - begin, 32));
        bool hasParameter = false;
        bool negative = false;
        std::int64_t value = 0;
        // A minus belongs to the parameter only when a digit follows; otherwise it is left in
        // place as text.
        if (at < in.size() && in[at] == '-' && at + 1 < in.size() && isDigit(in[at + 1])) {
            negative = true;
            ++at;
        }
        while (at < in.size() && isDigit(in[at])) {
            hasParameter = true;
            // Saturates: a huge number is kept large, never wrapped.
            if (value < 1'000'000'000'000) value = value * 10 + (in[at] - '0');
            ++at;
        }
        // One space ends a control word and is part of it. A second space is text: "\b  x" gives "
        // x".
        if (at < in.size() && in[at] == ' ') ++at;
        // Values outside 32 bits are held to the nearest limit, so the cast below cannot change
        // the number.
        value = std::clamp<std::int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX);
        controlWord(word, hasParameter, static_cast<std::int32_t>(value));
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': character(static_cast<unsigned char>(c)); break;
        case '~': character(0xA0); break;
        case '_': character(0x2011); break;
        case '*': state().starred = true; break;
        case '\'': {
            int high = at < in.size() ? hexValue(in[at]) : -1;
            int low = at + 1 < in.size() ? hexValue(in[at + 1]) : -1;
            // Without two hex digits only the "\'" itself is passed over, and what follows is read
            // as usual.
            if (high < 0 || low < 0) break;
            at += 2;
            // "\'93" gives byte 147, which the code page maps to U+201C.
            character(fromCp1252(static_cast<std::uint8_t>(high * 16 + low)));
            break;
        }
        case '\r':
        case '\n':
            // A backslash before a line end acts as "\par", but only in text: in a table or a
            // skipped group it must not end a paragraph.
            if (state().dest == TDest::Text) endParagraph();
            break;
        default: break;  // optional hyphens, index and formula marks show nothing
        }
    }

    void controlWord(std::string_view word, bool hasParameter, std::int32_t value)
    {
        RState& s = state();
        // A starred group is read only when it is one we know.
        if (s.starred) {
            s.starred = false;
            if (word == "pn") {
                s.dest = TDest::Bullet;
                return;
            }
            s.dest = TDest::Skip;
            return;
        }
        // This stands before the test for skipped groups because those, such as "pict", can hold
        // binary data too, and its bytes could be taken for braces. The count is held to the bytes
        // left, so AT never passes the end.
        if (word == "bin") {
            // Binary data runs for the given count, whatever it holds.
            const std::size_t count = hasParameter && value > 0 ? static_cast<std::size_t>(value) : 0;
            at += std::min(count, in.size() - at);
            return;
        }
        // Groups nested in a skipped one copy this destination, so the whole subtree is passed
        // over until the group that set it closes.
        if (s.dest == TDest::Skip) return;
        if (word == "fonttbl") {
            s.dest = TDest::FontTable;
            // Until the first "\f" gives a number there is no entry to name, and text in the table
            // is dropped.
            fontNumber = -1;
            return;
        }
        if (word == "colortbl") {
            s.dest = TDest::ColorTable;
            return;
        }
        if (std::find(kSkippedGroups.begin(), kSkippedGroups.end(), word) != kSkippedGroups.end()) {
            s.dest = TDest::Skip;
            return;
        }
        // Names outside the code page are written as Unicode escapes, as text is.
        if (s.dest == TDest::FontTable) {
            if (word == "f" && hasParameter) {
                // "\f" opens a new entry, so the one before it is stored first, in case no ";"
                // ended it.
                commitFont();
                fontNumber = value;
            } else if (word == "uc") {
                s.skipAfterUnicode = std::clamp(value, 0, 16);
            } else if (word == "u") {
                unicode(value);
            } else if (pendingSkip > 0) {
                --pendingSkip;
            }
            return;
        }
        if (s.dest == TDest::ColorTable) {
            // Only the three channel words use this. COLORGIVEN tells black, given as three zeros,
            // from an entry with no channels at all.
            const std::int32_t part = std::clamp(value, 0, 255);
            if (word == "red") red = part, colorGiven = true;
            if (word == "green") green = part, colorGiven = true;
            if (word == "blue") blue = part, colorGiven = true;
            return;
        }
        if (s.dest == TDest::Bullet) {
            // This is the word that RTF_WRITE puts in its bullet group, so bulleted paragraphs
            // read back as such.
            if (word == "pnlvlblt") paragraphBullet = true;
            return;
        }
        // A switch word without a parameter or with a nonzero one turns the setting on: "\b" and
        // "\b1" set bold and "\b0" clears it.
        const bool on = !hasParameter || value != 0;
        if (word == "par" || word == "sect" || word == "page") {
            endParagraph();
        } else if (word == "pard") {
            // Alignment and bullet carry over from paragraph to paragraph until this word clears
            // them.
            paragraphAlign = TRtfAlign::Left;
            paragraphBullet = false;
        } else if (word == "ql") {
            paragraphAlign = TRtfAlign::Left;
        } else if (word == "qc") {
            paragraphAlign = TRtfAlign::Center;
        } else if (word == "qr") {
            paragraphAlign = TRtfAlign::Right;
        } else if (word == "qj") {
            paragraphAlign = TRtfAlign::Justify;
        } else if (word == "ls") {
            // Membership in any list shows as a bullet; the list's number is not looked at.
            paragraphBullet = true;
        } else if (word == "plain") {
            // Restores the character settings only. The destination and the fallback count belong
            // to the group and stay as they are.
            const RState fresh;
            s.font = fresh.font;
            s.size = fresh.size;
            s.bold = s.italic = s.underline = false;
            s.color = s.background = 0;
        } else if (word == "deff") {
            defaultFont = value;
        } else if (word == "f") {
            s.font = value;
        } else if (word == "fs") {
            if (hasParameter && value > 0) s.size = std::clamp(value, kMinSize, kMaxSize);
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulwave" ||
                   word == "ulth" || word == "uldash") {
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "cf") {
            s.color = value;
        } else if (word == "highlight" || word == "cb") {
            s.background = value;
        } else if (word == "uc") {
            s.skipAfterUnicode = std::clamp(value, 0, 16);
        } else if (word == "u") {
            unicode(value);
        } else if (word == "line") {
            // Named characters go through character() like plain ones, so each also counts as one
            // character when it stands in a fallback.
            character(kLineBreak);
        } else if (word == "tab") {
            character('\t');
        } else if (word == "emdash") {
            character(0x2014);
        } else if (word == "endash") {
            character(0x2013);
        } else if (word == "bullet") {
            character(0x2022);
        } else if (word == "lquote") {
            character(0x2018);
        } else if (word == "rquote") {
            character(0x2019);
        } else if (word == "ldblquote") {
            character(0x201C);
        } else if (word == "rdblquote") {
            character(0x201D);
        } else if (pendingSkip > 0) {
            --pendingSkip;  // a control word stands for one character of the fallback
        }
    }

    void unicode(std::int32_t value)
    {
        char32_t c = static_cast<char32_t>(value < 0 ? std::max(value + 65536, 0) : std::min(value, 0xFFFF));
        const std::int32_t skip = state().skipAfterUnicode;
        if (c >= 0xD800 && c <= 0xDBFF) {
            flushHighSurrogate();
            highSurrogate = c;
        } else if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate) {
            const char32_t joined = 0x10000 + ((highSurrogate - 0xD800) << 10) + (c - 0xDC00);
            highSurrogate = 0;
            put(joined);
        } else {
            put(c);
        }
        pendingSkip = skip;
    }

    // Turns a high half that found no partner into one replacement character. It writes through
    // put(), so the group stack must not be empty.
    void flushHighSurrogate()
    {
        if (highSurrogate) {
            highSurrogate = 0;
            put(kReplacement);
        }
    }

    // A character of the input: dropped while the fallback of "\u" is passed over.
    void character(char32_t c)
    {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        // Comes after the skip test on purpose: the "?" between the two halves of a pair is
        // dropped without breaking the pair.
        flushHighSurrogate();
        put(c);
    }

    void put(char32_t c)
    {
        RState& s = state();
        switch (s.dest) {
        case TDest::Text: {
            // Other control characters are dropped, so a run's text holds no "\n"; a line break is
            // U+2028.
            if (c < 0x20 && c != '\t') break;
            std::string text;
            appendUtf8(text, c);
            // The look is worked out afresh for each character, and RTF_APPEND joins it to the
            // last run while the look stays the same.
            RTF_APPEND(paragraph, look(), text);
            break;
        }
        case TDest::FontTable:
            // Control characters name nothing, and the writer leaves them out.
            if (c == ';')
                commitFont();
            else if (c >= 0x20 && fontNumber >= 0 && fontName.size() < 256)
                appendUtf8(fontName, c);
            break;
        case TDest::ColorTable:
            if (c == ';') {
                // Entries are stored as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000. An
                // entry without channels, as the first one often is, is stored as -1, the default
                // colour.
                colors.push_back(colorGiven ? (red << 16) | (green << 8) | blue : -1);
                red = green = blue = 0;
                colorGiven = false;
            }
            break;
        default: break;
        }
    }

    // Stores the name under its number with outer spaces cut off, then clears the number. That
    // makes a second call do nothing, which matters because both ";" and the closing brace call
    // it: without the reset the brace would replace the name with an empty one.
    void commitFont()
    {
        if (fontNumber >= 0) {
            const std::size_t first = fontName.find_first_not_of(' ');
            const std::size_t last = fontName.find_last_not_of(' ');
            fonts[fontNumber] = first == std::string::npos ? std::string() : fontName.substr(first, last - first + 1);
        }
        fontNumber = -1;
        fontName.clear();
    }

    RRtfRun look() const
    {
        const RState& s = stack.back();
        RRtfRun run;
        // A number of -1 means the default font, looked up only now, so "\deff" may stand before
        // the font table. A number missing from the table leaves the run's font empty.
        const auto font = fonts.find(s.font >= 0 ? s.font : defaultFont);
        if (font != fonts.end()) run.font = font->second;
        run.size = s.size;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        run.color = colorAt(s.color);
        run.background = colorAt(s.background);
        return run;
    }

    std::int32_t colorAt(std::int32_t index) const
    {
        // Entry 0 means the default whatever the table holds there, and an index past the table
        // does too.
        if (index <= 0 || static_cast<std::size_t>(index) >= colors.size()) return -1;
        return colors[static_cast<std::size_t>(index)];
    }

    void endParagraph()
    {
        // The flush comes first so that a replacement character lands in the paragraph it belongs
        // to. read() calls finishParagraph() directly at the end, as the stack may be empty by
        // then.
        flushHighSurrogate();
        finishParagraph();
    }

    void finishParagraph()
    {
        // The alignment and bullet in force when the paragraph ends apply to all of it, even when
        // they were set after its first text.
        paragraph.align = paragraphAlign;
        paragraph.bullet = paragraphBullet;
        out.paragraphs.push_back(std::move(paragraph));
        paragraph = RRtfParagraph{};
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Only a view: the caller's bytes must outlive the reader.
    std::string_view in;
    std::size_t at = 0;
    std::vector<RState> stack;
    std::map<std::int32_t, std::string> fonts;
    std::int32_t defaultFont = 0;
    std::int32_t fontNumber = -1;
    std::string fontName;
    std::vector<std::int32_t> colors;
    std::int32_t red = 0, green = 0, blue = 0;
    bool colorGiven = false;
    std::int32_t pendingSkip = 0;
    // The first half of a surrogate pair waiting for its second; 0 when there is none.
    char32_t highSurrogate = 0;
    TRtfAlign paragraphAlign = TRtfAlign::Left;
    bool paragraphBullet = false;
    RRtfParagraph paragraph;
    RRtfDocument out;
};

// Writes UTF-8 as RTF that stays in ASCII: plain characters as they are, code page characters as
// hex escapes and the rest as Unicode escapes. Control characters other than tab and line break
// are left out.
void writeText(std::string& out, std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = nextUtf8(text, at);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            // The trailing space ends the control word and is swallowed on reading. Without it a
            // letter that follows would become part of the word.
            out += "\\tab ";
        } else if (c == kLineBreak || c == '\n') {
            out += "\\line ";
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::uint8_t byte = toCp1252(c)) {
            // ASCII was dealt with above, so a 0 from toCp1252 can only mean that the page lacks
            // the character. U+20AC becomes "\'80".
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            const auto unit = [&](char32_t u) {
                const auto signedUnit = static_cast<std::int32_t>(u);
                out += "\\u" + std::to_string(signedUnit >= 0x8000 ? signedUnit - 65536 : signedUnit) + "?";
            };
            if (c >= 0x10000) {
                // The reverse of the joining in CReader: U+1F600 splits into 0xD83D and 0xDE00.
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
        }
    }
}

// Finds VALUE in the list or appends it, and returns its position. Entries never move, so
// positions handed out earlier stay valid.
template <class T> std::size_t indexIn(std::vector<T>& list, const T& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) return static_cast<std::size_t>(found - list.begin());
    list.push_back(value);
    return list.size() - 1;
}

}  // namespace

bool RRtfRun::sameLook(const RRtfRun& other) const
{
    return font == other.font && size == other.size && bold == other.bold && italic == other.italic &&
           underline == other.underline && color == other.color && background == other.background;
}

// One left-aligned paragraph without bullet or text still counts as empty. Two empty paragraphs do
// not, nor does one that is centred or bulleted.
bool RRtfDocument::empty() const
{
    if (paragraphs.size() > 1) return false;
    if (paragraphs.empty()) return true;
    const RRtfParagraph& p = paragraphs.front();
    return p.align == TRtfAlign::Left && !p.bullet &&
           std::all_of(p.runs.begin(), p.runs.end(), [](const RRtfRun& r) { return r.text.empty(); });
}

void RTF_APPEND(RRtfParagraph& paragraph, const RRtfRun& look, std::string_view text)
{
    if (text.empty()) return;
    // Only the last run is compared, so neighbouring runs added through here differ in look.
    if (!paragraph.runs.empty() && paragraph.runs.back().sameLook(look)) {
        paragraph.runs.back().text += text;
        return;
    }
    RRtfRun run = look;
    run.text = std::string(text);
    paragraph.runs.push_back(std::move(run));
}

bool RTF_READ(std::string_view bytes, RRtfDocument& doc)
{
    doc = RRtfDocument{};
    CReader reader(bytes);
    if (reader.read(doc)) return true;
    // A failed read leaves an empty document rather than part of one.
    doc = RRtfDocument{};
    return false;
}

std::string RTF_WRITE(const RRtfDocument& doc)
{
    if (doc.empty()) return RTF_EMPTYTEXT;
    std::vector<std::string> fonts;
    std::vector<std::int32_t> colors;
    // The tables stand before the text in the file, so this first pass collects fonts and colours.
    // The second pass looks up the same values and finds them already listed.
    for (const RRtfParagraph& p : doc.paragraphs)
        for (const RRtfRun& r : p.runs) {
            indexIn(fonts, r.font.empty() ? std::string("Arial") : r.font);
            if (r.color >= 0) indexIn(colors, r.color & 0xFFFFFF);
            if (r.background >= 0) indexIn(colors, r.background & 0xFFFFFF);
        }
    // Paragraphs without runs name no font, yet "\deff0" needs an entry 0.
    if (fonts.empty()) fonts.push_back("Arial");

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + " ";
        std::string name = fonts[i];
        // A ";" would end the table entry in the middle of the name.
        std::replace(name.begin(), name.end(), ';', ' ');
        writeText(out, name);
        out += ";}";
    }
    out += "}";
    if (!colors.empty()) {
        // The first ";" leaves entry 0 empty for the default colour, which is why runs refer to a
        // colour by its position plus 1.
        out += "{\\colortbl ;";
        for (const std::int32_t c : colors)
            out += "\\red" + std::to_string((c >> 16) & 255) + "\\green" + std::to_string((c >> 8) & 255) + "\\blue" +
                   std::to_string(c & 255) + ";";
        out += "}";
    }
    out += "\n";
    for (const RRtfParagraph& p : doc.paragraphs) {
        // Each paragraph starts from a reset, or the alignment and bullet of the one before would
        // carry on.
        out += "\\pard";
        switch (p.align) {
        case TRtfAlign::Left: break;
        case TRtfAlign::Center: out += "\\qc"; break;
        case TRtfAlign::Right: out += "\\qr"; break;
        case TRtfAlign::Justify: out += "\\qj"; break;
        }
        // On reading back, the "pntext" group is skipped, so its bullet character does not become
        // text, and the starred "pn" group sets the bullet.
        if (p.bullet) out += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360";
        // Runs whose looks write alike (a run without a font is in Arial) are written as one,
        // as they read back: the text written and read back writes the same again.
        std::string lastLook;
        for (const RRtfRun& r : p.runs) {
            if (r.text.empty()) continue;
            const std::size_t font = indexIn(fonts, r.font.empty() ? std::string("Arial") : r.font);
            // "\plain" clears the look before it, so only settings that are on need a word.
            std::string look =
                "\\plain\\f" + std::to_string(font) + "\\fs" + std::to_string(std::clamp(r.size, kMinSize, kMaxSize));
            if (r.bold) look += "\\b";
            if (r.italic) look += "\\i";
            if (r.underline) look += "\\ul";
            if (r.color >= 0) look += "\\cf" + std::to_string(indexIn(colors, r.color & 0xFFFFFF) + 1);
            if (r.background >= 0) look += "\\highlight" + std::to_string(indexIn(colors, r.background & 0xFFFFFF) + 1);
            if (look != lastLook) {
                out += look;
                // The space ends the last control word; text beginning with a digit would
                // otherwise change its number.
                out += ' ';
                lastLook = std::move(look);
            }
            writeText(out, r.text);
        }
        out += "\\par\n";
    }
    out += "}";
    return out;
}

namespace {

// TEXT as HTML text: markup characters as entities, lines broken inside a paragraph as
// line breaks.
// A tab stays a tab in the text (KEEPTABS), where the paragraph's white space is kept, so
// that columns line up at the tab stops as in the editor; elsewhere it is a wide space.
void appendHtml(std::string& out, std::string_view text, bool keepTabs = false)
{
    constexpr std::string_view kLineBreakUtf8 = "\xE2\x80\xA8";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with(kLineBreakUtf8)) {
            out += "<br>";
            // The loop's own step passes the last of the three bytes.
            i += kLineBreakUtf8.size() - 1;
            continue;
        }
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\t': out += keepTabs ? "\t" : "&emsp;"; break;
        default: out += text[i];
        }
    }
}

std::string cssColor(std::int32_t rgb)
{
    // Room for "#", six digits and the closing zero; the mask below keeps the number to six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb) & 0xFFFFFFu);
    return text;
}

// A font name inside a style attribute in single quotes: nothing in it may end either.
std::string cssFont(std::string_view name)
{
    std::string out;
    for (char c : name)
        if (c != '\'' && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&' && c != ';') out += c;
    return out;
}

std::string runStyle(const RRtfRun& run)
{
    std::string style;
    if (!run.font.empty()) style += "font-family:'" + cssFont(run.font) + "';";
    const std::int32_t size = std::clamp(run.size, kMinSize, kMaxSize);
    // Half points become points: 24 gives "12pt" and 25 gives "12.5pt".
    style += "font-size:" + std::to_string(size / 2) + (size % 2 ? ".5" : "") + "pt;";
    if (run.bold) style += "font-weight:bold;";
    if (run.italic) style += "font-style:italic;";
    if (run.underline) style += "text-decoration:underline;";
    if (run.color >= 0) style += "color:" + cssColor(run.color) + ";";
    if (run.background >= 0) style += "background-color:" + cssColor(run.background) + ";";
    return style;
}

const char* alignStyle(TRtfAlign align)
{
    switch (align) {
    case TRtfAlign::Center: return "center";
    case TRtfAlign::Right: return "right";
    case TRtfAlign::Justify: return "justify";
    case TRtfAlign::Left: break;
    }
    return "left";
}

}  // namespace

std::string RTF_HTML(const RRtfDocument& doc, std::string_view title, std::int32_t background)
{
    // The page's colours are BGR words as the game keeps them; the runs' are RGB.
    const std::int32_t rgb = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
    appendHtml(out, title);
    out += "</title></head>\n<body style=\"background-color:" + cssColor(rgb) + ";\">\n";
    bool inList = false;
    for (const RRtfParagraph& p : doc.paragraphs) {
        // Neighbouring bulleted paragraphs share one list; a tag is written only where the bullet
        // setting changes.
        if (p.bullet != inList) out += p.bullet ? "<ul>\n" : "</ul>\n";
        inList = p.bullet;
        out += std::string(p.bullet ? "<li" : "<p") + " style=\"margin:0;white-space:pre-wrap;text-align:" +
               alignStyle(p.align) + ";\">";
        bool text = false;
        for (const RRtfRun& r : p.runs) {
            if (r.text.empty()) continue;
            out += "<span style=\"" + runStyle(r) + "\">";
            appendHtml(out, r.text, true);
            out += "</span>";
            text = true;
        }
        // An empty paragraph keeps its line, as it does in the editor.
        if (!text) out += "<br>";
        out += p.bullet ? "</li>\n" : "</p>\n";
    }
    // A document that ends in a bulleted paragraph has its list still open here.
    if (inList) out += "</ul>\n";
    out += "</body></html>\n";
    return out;
}

}  // namespace common
