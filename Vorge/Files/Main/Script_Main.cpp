// Script_Main.cpp: reading and writing script text files.
#include "Main/Script_Main.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "Resource/Resource_Kinds.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_File.h"
#include "Support/Support_Various.h"

namespace vorge {

namespace {

constexpr std::string_view kDefine = "#define";

// The lines of a text whose lines end in LF, CR LF or CR, in any mix; a last line end
// does not start another line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(std::move(line));
    return lines;
}

// Script text holds no control characters but tabs and line ends; anything else is another
// kind of file, which would become scripts full of characters nobody can see.
bool isText(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < ' ' && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

bool startsScript(const std::string& line) { return line.compare(0, kDefine.size(), kDefine) == 0; }

// The rest of a "#define" line without blanks and control characters at either end.
std::string nameOf(const std::string& line)
{
    std::string_view name(line);
    name.remove_prefix(kDefine.size());
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return std::string(name);
}

void writeNode(std::string& out, const RTreeNode* node)
{
    if (RESOURCETREE_TYPE(node) == RTYPE_ITEM) {
        const std::int32_t index = RESOURCETREE_INDEX(node);
        if (const CScript* script = SCRIPT_DATA(index))
            out += "#define " + SCRIPT_NAME(index) + "\n" + script->S_TEXT + "\n";
        return;
    }
    for (const auto& child : node->children) writeNode(out, child.get());
}

}  // namespace

bool SCRIPT_IMPORT(const std::string& fname)
{
    common::CStream file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fname, ec) || !file.loadFromFile(fname)) return false;
    const std::string bytes(file.bytes().begin(), file.bytes().end());
    if (!isText(bytes)) {
        common::SHOWMESSAGE(messageWithFile("The file is not a text file; no script was imported from it.", fname),
                            common::TDialogKind::Error);
        return true;
    }
    const std::vector<std::string> lines = linesOf(bytes);
    std::size_t count = 0;
    for (const std::string& line : lines) count += startsScript(line) ? 1 : 0;
    if (count == 0) {
        common::SHOWMESSAGE("File contains no scripts.");
        return true;
    }
    RTreeNode* parent = SCRIPTROOT;
    if (count > 1) parent = RESOURCETREE_ADDGROUP(SCRIPTROOT, std::filesystem::path(fname).stem().string());

    std::size_t at = 0;
    while (at < lines.size() && !startsScript(lines[at])) ++at;
    // AT is the "#define" line of the next script; one on the last line makes none.
    while (at + 1 < lines.size()) {
        const std::string name = nameOf(lines[at]);
        RTreeNode* node = RESOURCETREE_ADD(parent, RTYPE_ITEM, KIND_SCRIPT);
        RESOURCETREE_CHANGENAME(node, name);
        std::string text;
        for (++at; at < lines.size() && !startsScript(lines[at]); ++at) {
            if (!text.empty()) text += '\n';
            text += lines[at];
        }
        if (CScript* script = SCRIPT_DATA(RESOURCETREE_INDEX(node))) script->S_TEXT = std::move(text);
    }
    return true;
}

bool SCRIPT_EXPORT_GROUP(const std::string& fname, const RTreeNode* node)
{
    std::string out;
    if (node) writeNode(out, node);
    return common::FILE_WRITEATOMIC(fname, out);
}

bool SCRIPT_EXPORT(const std::string& fname) { return SCRIPT_EXPORT_GROUP(fname, SCRIPTROOT); }

}  // namespace vorge
