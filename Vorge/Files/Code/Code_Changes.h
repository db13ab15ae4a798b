// Code_Changes.h: which lines of a text changed since it was taken, for the change markers
// of the code control's gutter: the lines of the new text that a shortest line-by-line edit
// of the old one inserts or replaces.
#pragma once
#include <string_view>
#include <vector>

namespace vorge {

// The lines of TEXT, split at LF; no line holds its line end. An empty text is one empty
// line, as the control shows it.
std::vector<std::string_view> CODE_SPLITLINES(std::string_view text);

// For each line of AFTER whether it is new or changed against BEFORE. The lines before the
// first difference and after the last one match; between them the lines are matched by a
// shortest edit, and when that takes more than CODE_MAXLINEEDIT lines every line between
// them counts as changed, so a huge paste costs no more than a mark on each of its lines.
constexpr int CODE_MAXLINEEDIT = 400;
std::vector<bool> CODE_CHANGEDLINES(const std::vector<std::string_view>& before,
                                    const std::vector<std::string_view>& after);

}  // namespace vorge
