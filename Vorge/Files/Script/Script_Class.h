// Script_Class.h: CScript, the editor's script: its text and its two records.
#pragma once
#include <string>

#include "Script/Script_Record.h"
#include "Support/Support_Stream.h"

namespace vorge {

class CScript {
public:
    // Lines end as they were given.
    std::string S_TEXT;

    void CLEAR() { S_TEXT.clear(); }
    void ASSIGN(const CScript& other) { S_TEXT = other.S_TEXT; }
    // Version 400 only; false, with the text empty, for another version or damaged data.
    bool LOADFROMSTREAM(common::CStream& str);
    // The plain text for the project; for the game the scrambled text in a compressed
    // block, as the runner keeps it. Always true.
    bool SAVETOSTREAM(common::CStream& str, bool forGame) const;
    common::RScriptRecord gameRecord() const { return {.text = S_TEXT}; }
};

}  // namespace vorge
