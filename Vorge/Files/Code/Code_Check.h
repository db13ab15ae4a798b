// Code_Check.h: the syntax check of script code in the editor, for the check buttons of
// the code windows and the check of all scripts. It runs the shared lexer, resolves names
// against the editor's tables and the edited game, and walks the tokens with a shallow
// grammar; it compiles nothing. Only the first error is kept, as a line, a position within
// that line and a message.
//
// Callers: CODE_SYNTAX_CHECK_PROGRAM(text); when it gives false, CODE_ERROR_LINE (from 1),
// CODE_ERROR_POSITION (the 1-based column of the offending token's first character) and
// CODE_ERROR_DESCRIPTION describe the error. After a check that passed they are stale.
// The check runs on the widget thread and is not re-entrant.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Code/Code_Phase1.h"

namespace vorge {

// The first error of the current check.
inline bool CODE_ERROR_OCCURED = false;
inline std::int32_t CODE_ERROR_LINE = 0;
inline std::int32_t CODE_ERROR_POSITION = 0;
inline std::string CODE_ERROR_DESCRIPTION;

// True when CODE is a valid program. Phases run one after the other over the whole text,
// so an unknown character anywhere is reported before an unknown function anywhere, and
// that before any grammar error.
bool CODE_SYNTAX_CHECK_PROGRAM(std::string_view code);

// Records STR for the 1-based character position POS of CODE, unless an error is recorded
// already. POS is clamped to the text; a CR, an LF and a CR LF each end a line.
void CODE_REPORT_ERROR(std::string_view code, std::int32_t pos, std::string_view str);

// The line (from 1) and the column (1-based; 0 on a line break) of characters of a text,
// counted as errors are: a CR, an LF and a CR LF each end a line. Positions asked for must
// not go back, so a text with many places to tell is walked once.
class CLineCounter {
public:
    explicit CLineCounter(std::string_view code) : code(code) {}
    struct RPlace {
        std::int32_t line, column;
    };
    // POS is the 1-based character position, clamped to the text.
    RPlace at(std::int64_t pos);

private:
    std::string_view code;
    std::size_t next = 0;  // the first character not counted yet
    RPlace place{1, 0};
};

// Phase 1: the shared lexer over the whole text, into TOKENS, which then ends with the end
// token. False, with "Unexpected symbol." recorded, at a character that starts no token.
bool CODE_CHECK1(std::string_view code, common::RTokenList1& tokens);

}  // namespace vorge
