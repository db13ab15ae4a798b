// Vorge_BuildRecord.h: the record, in the user's state folder, of the folders that builds
// of stand-alone games are being made in. A build killed part-way leaves its work under
// hidden names in its folder, which may be none the editor opens again: the record tells
// the next start where to look.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vorge {

// A build being made: the process that makes it and the folder its bundle goes into.
struct RBuildEntry {
    long pid = 0;
    std::string folder;
    bool operator==(const RBuildEntry&) const = default;
};

// The record's text: one entry a line, "<pid> <folder>", with the folder's backslashes and
// line breaks written "\\" and "\n".
std::string BUILDRECORD_FORMAT(const std::vector<RBuildEntry>& entries);
// The entries of the record's TEXT; false, with none, when the text is damaged.
bool BUILDRECORD_PARSE(std::string_view text, std::vector<RBuildEntry>& entries);

// The record's file, "builds" in the state folder; "" without a state folder.
std::string BUILDRECORD_PATH();
// The entries the record holds; none without a record, or with a damaged one.
std::vector<RBuildEntry> BUILDRECORD_ENTRIES();
// Adds ENTRY to the record, or removes every one of ENTRIES from it, under the record's
// lock, so that editors building at once keep each other's entries. The record is replaced
// whole. False when it could not be written: the builds go on, untold.
bool BUILDRECORD_ADD(const RBuildEntry& entry);
bool BUILDRECORD_REMOVE(const std::vector<RBuildEntry>& entries);

}  // namespace vorge
