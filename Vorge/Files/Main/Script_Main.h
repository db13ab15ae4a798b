// Script_Main.h: script text files: scripts imported into the resource tree, and
// exported from it, one "#define" line before each.
#pragma once
#include <string>

#include "Resource/Resource_Tree.h"

namespace vorge {

// Adds the file's scripts in file order: one under the scripts entry, more in a new group
// named after the file. A file without scripts, or that is not text (control characters
// other than tabs and line ends), adds nothing and says so. False when the
// file cannot be read; scripts read before stay.
bool SCRIPT_IMPORT(const std::string& fname);
// Writes the scripts under NODE in tree order (a script item, a group or the scripts
// entry). False, with the old file untouched, when it cannot be written.
bool SCRIPT_EXPORT_GROUP(const std::string& fname, const RTreeNode* node);
// Every script, in tree order.
bool SCRIPT_EXPORT(const std::string& fname);

}  // namespace vorge
