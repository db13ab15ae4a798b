// Object_Info.h: the plain-text report on one object or on all objects, without widgets:
// the properties, then per event of the object's own its name and the hints of its
// actions, indented by block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Support/Support_FileWrite.h"

namespace vorge {

class CObject;

// "true" or "false".
std::string BOOLTOSTR(bool value);

// The report as lines, and what it is about.
class CObjectInfo {
public:
    // The object reported on; -1 for all objects.
    std::int32_t THEINDEX = -1;
    std::vector<std::string> LINES;

    // The report on object INDEX alone, or on every object; the caption goes with it.
    void SHOWINFORMATION(std::int32_t index);
    void SHOWALLINFORMATION();
    // The last request again, with the game as it is now.
    void REFRESH();
    std::string CAPTION() const { return caption; }

    // Appends the report of object INDEX (nothing when there is none) and makes it THEINDEX.
    void CREATEINFORMATION(std::int32_t index);
    // Appends the lines of the object's own event.
    void ADDEVENTINFORMATION(const CObject& object, std::int32_t type, std::int32_t number);

    // The lines, each ended by a line break, as shown and saved; a hint's own line breaks
    // (CR) start new lines.
    std::string TEXT() const;
    // Writes TEXT atomically; on a failure the old file stays untouched and the result says why.
    common::RFileWrite SAVE(const std::string& path) const;

private:
    std::string caption;
};

}  // namespace vorge
