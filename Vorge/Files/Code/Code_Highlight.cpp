// Code_Highlight.cpp: the line colouring. The built-in names sit in one hash table made
// once, the game's names in another made when a window fills, so colouring a line costs
// a lookup per word and keeps up with typing in long scripts.
#include "Code/Code_Highlight.h"

#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"
#include "Code/Code_Symbols.h"
#include "Code/Code_Variable.h"
#include "Extension/Extension_Main.h"
#include "Resource/Resource_Kinds.h"

namespace vorge {

namespace {

using TNameTable = std::unordered_map<std::string, TCodeColour>;

// Keywords first: the first kind a name is entered with keeps it.
const TNameTable& builtinNames()
{
    static const TNameTable table = [] {
        TNameTable names;
        for (const common::RSymbolForm& form : common::SYMBOL_FORMS)
            if (common::SYMBOL_IS_WORD(form.text)) names.emplace(std::string(form.text), CODECOLOUR_KEYWORD);
        for (std::int32_t i = 0; i < CODE_FUNCTION_NUMBER(); ++i)
            names.emplace(CODE_FUNCTION_NAME(i), CODECOLOUR_FUNCTION);
        for (std::int32_t i = 0; i < CODE_CONSTANT_NUMBER(); ++i)
            names.emplace(CODE_CONSTANT_NAME(i), CODECOLOUR_CONSTANT);
        for (std::int32_t i = 0; i < VARIABLE_GLOBAL_NUMBER(); ++i)
            names.emplace(VARIABLE_GLOBAL_NAME(i), CODECOLOUR_GLOBAL);
        for (std::int32_t i = 0; i < VARIABLE_LOCAL_NUMBER(); ++i)
            names.emplace(VARIABLE_LOCAL_NAME(i), CODECOLOUR_LOCAL);
        return names;
    }();
    return table;
}

template <class Kind> void addNames(TNameTable& names, const CResourceList<Kind>& list, TCodeColour colour)
{
    for (std::int32_t i = 0; i < list.NUMBER(); ++i)
        if (list.EXISTS(i)) names.emplace(list.NAME(i), colour);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c);
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void add(std::vector<RColourSpan>& spans, std::size_t start, std::size_t end, TCodeColour colour)
{
    if (end <= start || colour == CODECOLOUR_NORMAL) return;
    spans.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end - start), colour});
}

}  // namespace

CCodeColouring::CCodeColouring()
{
    builtinNames();
}

void CCodeColouring::refreshNames()
{
    gameNames.clear();
    // A name shared by two kinds shows as the first, in the order the properties command
    // looks names up.
    addNames(gameNames, SCRIPTS, CODECOLOUR_SCRIPT);
    addNames(gameNames, OBJECTS, CODECOLOUR_OBJECT);
    addNames(gameNames, SPRITES, CODECOLOUR_SPRITE);
    addNames(gameNames, SOUNDS, CODECOLOUR_SOUND);
    addNames(gameNames, BACKGROUNDS, CODECOLOUR_BACKGROUND);
    addNames(gameNames, PATHS, CODECOLOUR_PATH);
    addNames(gameNames, FONTS, CODECOLOUR_FONT);
    addNames(gameNames, TIMELINES, CODECOLOUR_TIMELINE);
    addNames(gameNames, ROOMS, CODECOLOUR_ROOM);
    std::vector<std::string> names;
    EXTENSION_FUNCTION_NAMES(names);
    for (const std::string& name : names) gameNames.emplace(name, CODECOLOUR_FUNCTION);
    names.clear();
    EXTENSION_CONSTANT_NAMES(names);
    for (const std::string& name : names) gameNames.emplace(name, CODECOLOUR_CONSTANT);
}

TCodeColour CCodeColouring::wordColour(std::string_view name) const
{
    word.assign(name);
    return lookup();
}

TCodeColour CCodeColouring::lookup() const
{
    const TNameTable& builtins = builtinNames();
    // Keywords stay keywords whatever the game calls its resources.
    const auto fixed = builtins.find(word);
    if (fixed != builtins.end() && fixed->second == CODECOLOUR_KEYWORD) return CODECOLOUR_KEYWORD;
    if (const auto own = gameNames.find(word); own != gameNames.end()) return own->second;
    return fixed != builtins.end() ? fixed->second : CODECOLOUR_NORMAL;
}

int CCodeColouring::line(std::string_view text, int state, std::vector<RColourSpan>& spans, std::int32_t* braces) const
{
    spans.clear();
    std::int32_t depth = 0;
    const auto done = [&](int after) {
        if (braces) *braces = depth;
        return after;
    };
    const std::size_t size = text.size();
    std::size_t p = 0;
    // Ends the run from FROM at CLOSE, searched from SEARCHFROM, or at the line's end; true
    // when it closed. A run left open by the line before goes on from the line's start.
    const auto finish = [&](std::size_t from, std::size_t searchFrom, std::string_view close, TCodeColour colour) {
        const std::size_t at = text.find(close, searchFrom);
        p = at == std::string_view::npos ? size : at + close.size();
        add(spans, from, p, colour);
        return at != std::string_view::npos;
    };
    const auto finishComment = [&](std::size_t from, std::size_t searchFrom) {
        return finish(from, searchFrom, "*/", CODECOLOUR_COMMENT);
    };
    const auto finishString = [&](std::size_t from, std::size_t searchFrom, char quote) {
        return finish(from, searchFrom, std::string_view(quote == '"' ? "\"" : "'"), CODECOLOUR_CONSTANT);
    };
    if (state == CODESTATE_COMMENT && !finishComment(0, 0)) return done(CODESTATE_COMMENT);
    if (state == CODESTATE_STRING2 && !finishString(0, 0, '"')) return done(CODESTATE_STRING2);
    if (state == CODESTATE_STRING1 && !finishString(0, 0, '\'')) return done(CODESTATE_STRING1);

    while (p < size) {
        const char c = text[p];
        const char next = p + 1 < size ? text[p + 1] : 0;
        if (c == '/' && next == '/') {
            add(spans, p, size, CODECOLOUR_COMMENT);
            return done(CODESTATE_CODE);
        }
        if (c == '/' && next == '*') {
            // The star that opens a comment may close it, as the compiler reads it.
            if (!finishComment(p, p + 1)) return done(CODESTATE_COMMENT);
            continue;
        }
        if (c == '"' || c == '\'') {
            if (!finishString(p, p + 1, c)) return done(c == '"' ? CODESTATE_STRING2 : CODESTATE_STRING1);
            continue;
        }
        if (isLetter(c)) {
            const std::size_t start = p;
            while (p < size && isNameChar(text[p])) ++p;
            // The buffer is kept from word to word.
            word.assign(text.begin() + start, text.begin() + p);
            add(spans, start, p, lookup());
            continue;
        }
        if (isDigit(c) || (c == '$' && p + 1 < size) || (c == '.' && isDigit(next))) {
            const std::size_t start = p;
            if (c == '$') {
                ++p;
                while (p < size && isHexDigit(text[p])) ++p;
            } else {
                while (p < size && (isDigit(text[p]) || text[p] == '.')) ++p;
            }
            add(spans, start, p, CODECOLOUR_CONSTANT);
            continue;
        }
        // Braces outside comments and strings open and close blocks.
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        ++p;
    }
    return done(CODESTATE_CODE);
}

}  // namespace vorge

