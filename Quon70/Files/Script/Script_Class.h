// Script_Class.h: CScript, one script of the game: its stored (scrambled) text and, once
// prepared, its compiled code.
#pragma once
#include <memory>
#include <string>

#include "Code/Face/Code_Main.h"
#include "Support/Support_Stream.h"

namespace common {
struct RScriptRecord;
}  // namespace common

namespace quon {

class CScript {
public:
    std::unique_ptr<common::CStream> S_TEXT;
    std::unique_ptr<CCode> S_CODE;

    void CLEAR()
    {
        S_TEXT.reset();
        S_CODE.reset();
    }
    // Reads the record (version 400, the text block); false where the record's reader
    // refuses it.
    bool LOADFROMSTREAM(common::CStream& in);
    // Keeps the record's text as the block held it, scrambled.
    void fromRecord(common::RScriptRecord&& record);
    // The source text; empty when there is none.
    std::string GETTEXT() const;
    // Compiles the text as a program into S_CODE.
    bool COMPILE();
};

// The stored form of a script text: the string record, scrambled.
std::unique_ptr<common::CStream> SCRIPT_TEXT_STREAM(std::string_view text);

}  // namespace quon
