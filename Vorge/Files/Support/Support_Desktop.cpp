// Support_Desktop.cpp: desktop entries, data folders and the MIME database's programs.
#include "Support/Support_Desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Support/Support_File.h"

// Connects the program to the desktop of a Linux system: it runs helper programs, reads and writes
// desktop entries, and finds which program opens a file type. A lookup goes from a MIME type
// through the list files to a desktop file id, from there to the entry's text, its Exec line and
// at last an executable on disk. Registering goes the other way, building entry text, writing it
// under the user's data folder and having the databases rebuilt. No state is kept between calls:
// environment variables and files are read afresh, and an empty string or list stands for "not
// found".
extern char** environ;

namespace vorge {

namespace {

// The answers read here are a line or two; more is not an answer.
constexpr std::size_t kMaxOutput = 64 * 1024;
// Desktop entries and the lists of a system with many programs stay far below this.
constexpr std::size_t kMaxList = 4 * 1024 * 1024;

// An unset variable and an empty one both give "", so callers test for emptiness alone before they
// take a default.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The regular-file test matters because folders usually carry the execute bit too and would pass
// access() alone. stat follows symbolic links, so a link to a program counts.
bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Splits at colons and drops empty parts: "/a::/b:" gives "/a" and "/b". Callers rely on this when
// they look at folder.front(). For PATH it means that an empty part does not stand for the current
// folder.
std::vector<std::string> splitFolders(const std::string& list)
{
    std::vector<std::string> folders;
    std::size_t from = 0;
    // With a trailing colon, from equals the size here; substr still accepts that and gives an
    // empty part, which is dropped.
    while (from <= list.size()) {
        const std::size_t colon = list.find(':', from);
        const std::string folder = list.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        if (!folder.empty()) folders.push_back(folder);
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return folders;
}

// A file that cannot be opened reads as "", the same as an empty one. Reading stops at kMaxList,
// so a longer file comes back cut off.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text;
    text.reserve(4096);
    char c;
    while (text.size() < kMaxList && in.get(c)) text += c;
    return text;
}

// The entry of a desktop file id: "a-b.desktop" may stand at applications/a-b.desktop
// or, as the id's dashes are folder separators too, at applications/a/b.desktop.
std::string findEntry(const std::string& id)
{
    // All spellings are tried in one folder before the next, so an entry in the user's data home,
    // which comes first, wins over a system one. For "a-b-c.desktop" the order is a-b-c.desktop,
    // a/b-c.desktop, a/b/c.desktop.
    for (const std::string& folder : DESKTOP_DATAFOLDERS()) {
        std::string relative = id;
        for (;;) {
            const std::string path = folder + "/applications/" + relative;
            std::ifstream probe(path);
            if (probe) return path;
            const std::size_t dash = relative.find('-');
            if (dash == std::string::npos) break;
            relative[dash] = '/';
        }
    }
    return {};
}

}  // namespace

// Escapes a string for the right side of a key in a desktop entry. A raw line feed would end the
// line and let the rest be read as another key. DESKTOP_UNVALUE undoes it.
std::string DESKTOP_VALUE(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string DESKTOP_UNVALUE(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape keeps its backslash, because it may belong to the quoting of an Exec
        // line, which DESKTOP_EXECWORDS takes apart afterwards.
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

// Quotes one argument for an Exec line: a$b 5% becomes "a\$b 5%%", with the quotes. This is the
// inner layer; the result still has to go through DESKTOP_VALUE before it is written to an entry.
std::string DESKTOP_EXECARGUMENT(std::string_view argument)
{
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        // A percent sign would start a field code.
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    return out;
}

// Splits an unescaped Exec line into words the way a launcher would, without a shell. Field codes
// such as %f are left out, as there is no file to put in: "/opt/My App/run" %f gives the single
// word /opt/My App/run.
std::vector<std::string> DESKTOP_EXECWORDS(std::string_view exec)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false, fieldCode = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            // Inside quotes a backslash makes the next character literal, so \" does not close the
            // quotes.
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                // Field codes count inside quotes too: a percent sign is written twice.
                word += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            // A word that began with a field code is dropped whole rather than passed on as an
            // empty argument.
            if (inWord && !fieldCode) words.push_back(word);
            word.clear();
            inWord = fieldCode = false;
            continue;
        }
        // Set before the quote is looked at, so that "" counts as a word, though an empty one.
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            if (exec[i + 1] == '%') {
                word += '%';
            } else if (word.empty()) {
                // Only a code at the start of a word marks it for dropping. In --file=%f the code
                // alone disappears and --file= stays.
                fieldCode = true;
            }
            // Steps over the character after the percent sign, which is part of the code and not
            // of the word.
            ++i;
        } else {
            word += c;
        }
    }
    // Quotes left open make the whole line unusable; no words are returned rather than a guess at
    // where the argument ends.
    if (quoted) return {};
    if (inWord && !fieldCode) words.push_back(word);
    return words;
}

// Returns the first value of KEY in the [Desktop Entry] group, still escaped, so callers use
// DESKTOP_UNVALUE where escapes matter. A missing key and an empty value both give "".
std::string DESKTOP_KEY(std::string_view entry, std::string_view key)
{
    bool inGroup = false;
    std::size_t from = 0;
    while (from < entry.size()) {
        std::size_t end = entry.find('\n', from);
        if (end == std::string_view::npos) end = entry.size();
        std::string_view line = entry.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with('[')) {
            // Each group header decides anew, so an Exec line in a later action group is not
            // mistaken for the program's own.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup || !line.starts_with(key)) continue;
        std::string_view rest = line.substr(key.size());
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // The prefix test above also lets longer keys through. Asking for = after optional spaces
        // rejects them: for Name, the line Name[de]=x leaves [de]=x and is passed over.
        if (!rest.starts_with('=')) continue;
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        return std::string(rest);
    }
    return {};
}

// A relative XDG_DATA_HOME is ignored in favour of the folder under HOME. With neither variable
// set the result is "", which callers must check before they build a path from it.
std::string DESKTOP_DATAHOME()
{
    const std::string home = environment("XDG_DATA_HOME");
    if (!home.empty() && home.front() == '/') return home;
    const std::string user = environment("HOME");
    return user.empty() ? std::string() : user + "/.local/share";
}

// The order is the order of precedence: the user's folder, then the system ones as listed.
// Relative system folders are left out.
std::vector<std::string> DESKTOP_DATAFOLDERS()
{
    std::vector<std::string> folders;
    const std::string home = DESKTOP_DATAHOME();
    if (!home.empty()) folders.push_back(home);
    std::string system = environment("XDG_DATA_DIRS");
    if (system.empty()) system = "/usr/local/share:/usr/share";
    for (const std::string& folder : splitFolders(system))
        if (folder.front() == '/') folders.push_back(folder);
    return folders;
}

// Runs a program and waits until it ends, collecting its standard output. The words go to it as
// they are, with no shell between, so they need no quoting. The caller is blocked for as long as
// the program runs.
bool DESKTOP_RUN(const std::vector<std::string>& command, std::string& output)
{
    output.clear();
    if (command.empty()) return false;
    int fds[2];
    // Close-on-exec keeps both pipe ends from leaking into the started program. The copy that dup2
    // puts on standard output does not carry the flag, so that one stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp takes pointers to writable characters, hence the copy. The pointers in argv
    // point into words, which must not change until the program has been started.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno. A name without a slash is
    // looked up in PATH.
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        return false;
    }
    char buffer[4096];
    // Ends at end of file, which comes once no process holds the write end any more. The parent
    // had to close its own copy first, or this loop would wait for ever.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past the limit the rest is read and dropped, so the program never blocks on us.
        if (output.size() < kMaxOutput) output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    // Collects the ended child so that it does not stay behind as a zombie; a wait broken off by a
    // signal is tried again.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && output.size() <= kMaxOutput;
}

// A name with a slash is taken as a path and only checked; any other is looked for in the PATH
// folders in order, the first executable file winning.
std::string DESKTOP_FINDPROGRAM(const std::string& program)
{
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return isExecutableFile(program) ? program : std::string();
    for (const std::string& folder : splitFolders(environment("PATH"))) {
        const std::string path = folder + "/" + program;
        if (isExecutableFile(path)) return path;
    }
    return {};
}

namespace {

std::string lowered(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The lines of TEXT, without their line feeds.
std::vector<std::string_view> linesOf(std::string_view text)
{
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        // On a last line without a line feed, find gives npos and min brings that back to the end
        // of the text.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// The desktop file ids a list names for MIMETYPE in GROUP, in their order.
std::vector<std::string> listedEntries(const std::string& path, std::string_view group, const std::string& mimeType)
{
    // The lines are views into this local text, so the ids are copied into strings before it goes.
    const std::string text = readText(path);
    std::vector<std::string> ids;
    bool inGroup = false;
    for (std::string_view line : linesOf(text)) {
        if (line.starts_with('[')) {
            inGroup = line.starts_with(group);
            continue;
        }
        // The = is part of the comparison, so a type that is merely the beginning of a longer one
        // does not match.
        if (!inGroup || !line.starts_with(mimeType + "=")) continue;
        line.remove_prefix(mimeType.size() + 1);
        // Ids are separated by semicolons, and the usual one at the end leaves no empty id:
        // "a.desktop;b.desktop;" gives two.
        while (!line.empty()) {
            const std::size_t semicolon = line.find(';');
            const std::string_view id = line.substr(0, semicolon);
            if (!id.empty()) ids.emplace_back(id);
            if (semicolon == std::string_view::npos) break;
            line.remove_prefix(semicolon + 1);
        }
        break;
    }
    return ids;
}

// A desktop file id of one name, nothing that could leave the applications folders.
bool plainId(const std::string& id)
{
    return id.ends_with(".desktop") && id.find('/') == std::string::npos && !id.starts_with('.');
}

// The first of IDS whose entry is there, or "".
std::string firstPresent(const std::vector<std::string>& ids)
{
    // Lists may still name programs that have been removed; those ids are passed over and the next
    // is tried.
    for (const std::string& id : ids)
        if (plainId(id) && !findEntry(id).empty()) return id;
    return {};
}

}  // namespace

// Finds the desktop file id that opens a type by going through the lists from the user's own to
// the system's; the first answer ends the search. Returns "" when no list has one.
std::string DESKTOP_DEFAULTENTRY(const std::string& mimeType)
{
    // The type is compared with the start of lines, so characters that have a meaning in the list
    // syntax are refused.
    if (mimeType.empty() || mimeType.find_first_of("\n=[") != std::string::npos) return {};
    std::string configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty() && !environment("HOME").empty()) configHome = environment("HOME") + "/.config";
    std::string configDirs = environment("XDG_CONFIG_DIRS");
    if (configDirs.empty()) configDirs = "/etc/xdg";
    std::vector<std::string> listFolders;
    if (!configHome.empty()) listFolders.push_back(configHome);
    for (const std::string& folder : splitFolders(configDirs)) listFolders.push_back(folder);
    const std::vector<std::string> dataFolders = DESKTOP_DATAFOLDERS();
    for (const std::string& folder : dataFolders) listFolders.push_back(folder + "/applications");
    // The lists of the desktop in use come before the common ones, folder by folder.
    std::vector<std::string> prefixes;
    // The variable may name several desktops: "ubuntu:GNOME" gives the prefixes "ubuntu-" and
    // "gnome-", so gnome-mimeapps.list is looked for.
    for (const std::string& desktop : splitFolders(environment("XDG_CURRENT_DESKTOP")))
        prefixes.push_back(lowered(desktop) + "-");
    // The empty prefix stands for the plain mimeapps.list and has to come last.
    prefixes.emplace_back();
    for (const std::string& folder : listFolders)
        for (const std::string& prefix : prefixes) {
            const std::string id =
                firstPresent(listedEntries(folder + "/" + prefix + "mimeapps.list", "[Default Applications]", mimeType));
            if (!id.empty()) return id;
        }
    // Then the older defaults and the programs that say they open the type.
    for (const std::string& folder : dataFolders)
        for (const char* list : {"defaults.list", "mimeinfo.cache"}) {
            const std::vector<std::string> ids = listedEntries(
                folder + "/applications/" + list,
                std::string_view(list) == "defaults.list" ? "[Default Applications]" : "[MIME Cache]", mimeType);
            // The first list that names any id settles it, and only its first id counts. Unlike
            // above, nothing checks here that the entry exists, so a caller has to look for it.
            if (!ids.empty()) return plainId(ids.front()) ? ids.front() : std::string();
        }
    return {};
}

std::string DESKTOP_DEFAULTPROGRAM(const std::string& mimeType)
{
    const std::string id = DESKTOP_DEFAULTENTRY(mimeType);
    if (id.empty()) return {};
    const std::string entry = findEntry(id);
    if (entry.empty()) return {};
    const std::string text = readText(entry);
    // Started by the editor, a terminal program would have no terminal to show itself in.
    if (DESKTOP_KEY(text, "Terminal") == "true") return {};
    // The two layers come off in the reverse order of writing: first the escapes of the value,
    // then the quoting of the arguments.
    const std::vector<std::string> words = DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(text, "Exec")));
    if (words.empty()) return {};
    return DESKTOP_FINDPROGRAM(words.front());
}

// KIND is the middle of the variable's name, such as PICTURES. The home folder is the answer when
// the setting is missing, malformed or names no existing folder; "" is returned only when HOME
// itself is no full path.
std::string DESKTOP_USERFOLDER(std::string_view kind)
{
    const std::string home = environment("HOME");
    if (home.empty() || home.front() != '/') return {};
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = home + "/.config";
    // Lines such as XDG_PICTURES_DIR="$HOME/Pictures": a full path, or one in the home.
    const std::string key = "XDG_" + std::string(kind) + "_DIR=";
    const std::string text = readText(config + "/user-dirs.dirs");
    for (std::string_view line : linesOf(text)) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') break;
        line = line.substr(1, line.size() - 2);
        std::string folder;
        // A backslash is dropped and the character after it kept, so \" inside the quotes becomes
        // a plain quote.
        for (std::size_t i = 0; i < line.size(); ++i) folder += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
        // Skips the five characters of $HOME: with /home/a, "$HOME/Pictures/" becomes
        // /home/a/Pictures/, and the loop below takes off the last slash.
        if (folder.starts_with("$HOME")) folder = home + folder.substr(5);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        std::error_code error;
        if (folder.starts_with('/') && std::filesystem::is_directory(folder, error)) return folder;
        break;
    }
    return home;
}

namespace {

// An application's entry for the user's own data folder: PROGRAM opens a file of TYPE.
std::string applicationEntry(std::string_view name, std::string_view genericName, std::string_view comment,
                             const std::string& program, const std::string& icon, std::string_view type,
                             std::string_view categories, bool shown)
{
    // The program path passes through both layers, quoting inside and value escaping outside, so
    // a$b ends up as "a\\$b" in the file. The %f stays outside the quotes, where it is a field
    // code. Name, generic name, comment, type and categories go in unescaped and must hold nothing
    // that needs it.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" + std::string(name) + "\n"
           "GenericName=" + std::string(genericName) + "\n"
           "Comment=" + std::string(comment) + "\n"
           "Exec=" + DESKTOP_VALUE(DESKTOP_EXECARGUMENT(program)) + " %f\n"
           "Icon=" + DESKTOP_VALUE(icon) + "\n"
           "Terminal=false\n" +
           (shown ? "" : "NoDisplay=true\n") +
           "Categories=" + std::string(categories) + "\n"
           "MimeType=" + std::string(type) + ";\n";
}

}  // namespace

std::string DESKTOP_EDITORENTRYTEXT(const std::string& program, const std::string& icon)
{
    return applicationEntry("Velmora", "Game Editor", "Make and play two-dimensional games", program, icon,
                            DESKTOP_PROJECTTYPE, "Development;", true);
}

std::string DESKTOP_RUNNERENTRYTEXT(const std::string& program, const std::string& icon)
{
    // A player of files: menus do not show it.
    return applicationEntry("Quon70", "Game Player", "Play games made with Velmora", program, icon, DESKTOP_GAMETYPE,
                            "Game;", false);
}

// Looks for the editor's entry in the system folders only. The user's own data folder is left out
// because DESKTOP_REGISTEREDITOR writes there, and its entry would otherwise pass for an installed
// one.
bool DESKTOP_EDITORINSTALLED()
{
    const std::vector<std::string> folders = DESKTOP_DATAFOLDERS();
    const std::string home = DESKTOP_DATAHOME();
    std::error_code error;
    for (const std::string& folder : folders)
        if (folder != home &&
            std::filesystem::is_regular_file(folder + "/applications/" + DESKTOP_EDITORENTRY, error))
            return true;
    return false;
}

namespace {

// Whether the entry at PATH starts a program of a bundle (.../NAME.app/Contents/MacOS/NAME):
// one an editor started from its bundle wrote, not the user.
bool startsBundleProgram(const std::string& path, const std::string& name)
{
    // A missing entry reads as "", gives no words and so counts as not from a bundle.
    const std::vector<std::string> words = DESKTOP_EXECWORDS(DESKTOP_UNVALUE(DESKTOP_KEY(readText(path), "Exec")));
    return !words.empty() && words.front().ends_with("/" + name + ".app/Contents/MacOS/" + name);
}

// Writes TEXT to PATH when it holds something else; whether it is there as TEXT after,
// and in CHANGED whether it was written.
bool writeWhenDifferent(const std::string& path, const std::string& text, bool& changed)
{
    // A missing file reads as "" and therefore differs from any text that is not empty. CHANGED is
    // set from this comparison, before the write is tried.
    changed = readText(path) != text;
    if (!changed) return true;
    std::error_code error;
    // The error is not looked at here; if the folder could not be made, the write below decides
    // the result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return common::FILE_WRITEATOMIC(path, text);
}

// Results are ignored on purpose of the signature: the tools may not be there, and registering
// does not fail because of them. Each call waits for its tool to end.
void updateDatabases(const std::string& home, bool types, bool entries)
{
    std::string ignored;
    if (types) DESKTOP_RUN({"update-mime-database", home + "/mime"}, ignored);
    if (entries) DESKTOP_RUN({"update-desktop-database", home + "/applications"}, ignored);
}

}  // namespace

// Registers the editor, its runner and their file types for this user, or clears an earlier
// registration when an installed editor is found. Having nothing to do counts as success; false
// means that the MIME file gave no text or a write failed.
bool DESKTOP_REGISTEREDITOR(const std::string& program, const std::string& mimeFile, const std::string& icon)
{
    const std::string home = DESKTOP_DATAHOME();
    if (home.empty()) return true;
    const std::string mimePath = home + "/mime/packages/velmora.xml";
    const std::string editorPath = home + "/applications/" + DESKTOP_EDITORENTRY;
    const std::string runnerPath = home + "/applications/" + DESKTOP_RUNNERENTRY;
    std::error_code error;
    if (DESKTOP_EDITORINSTALLED()) {
        // What an editor of a bundle wrote would stand before the installed entries, and
        // start a bundle that may be long gone.
        if (!startsBundleProgram(editorPath, "Velmora")) return true;
        // The runner's entry is checked by itself, since the user may have replaced just that one.
        // Errors are ignored: a file that is already gone is as good as removed.
        std::filesystem::remove(editorPath, error);
        if (startsBundleProgram(runnerPath, "Quon70")) std::filesystem::remove(runnerPath, error);
        std::filesystem::remove(mimePath, error);
        updateDatabases(home, true, true);
        return true;
    }
    // Read before anything is written, so that without the type's description no entry is left
    // naming an undescribed type.
    const std::string mimeText = readText(mimeFile);
    if (mimeText.empty()) return false;
    // The runner's bundle lies beside the editor's.
    const std::string runner =
        (std::filesystem::path(program).parent_path() / "../../../Quon70.app/Contents/MacOS/Quon70").lexically_normal().string();
    // Written only when different: the databases are rebuilt only then, not at every start.
    bool newType = false, newEditor = false, newRunner = false;
    // The chain stops at the first failure, with the type written before the entries that name it.
    // Flags of writes not reached stay false.
    const bool written = writeWhenDifferent(mimePath, mimeText, newType) &&
                         writeWhenDifferent(editorPath, DESKTOP_EDITORENTRYTEXT(program, icon), newEditor) &&
                         writeWhenDifferent(runnerPath, DESKTOP_RUNNERENTRYTEXT(runner, icon), newRunner);
    // Done even after a failure, so the databases take in what was written before it.
    updateDatabases(home, newType, newEditor || newRunner);
    return written;
}

}  // namespace vorge
