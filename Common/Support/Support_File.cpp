// Support_File.cpp: the run's temporary folder, bundle resources and external programs.
#include "Support/Support_File.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Support/Support_Dialog.h"
#include "Support/Support_Limits.h"

// Gives each run a private temporary folder, hands out names inside it, finds the files of an
// application bundle and starts other programs. FILE_START makes the folder and records it in one
// shared state, which the temporary-file functions read, so it has to run before them; FILE_END
// empties and forgets it. Names from outside are checked by FILE_INFOLDER and FILE_TEMPEXTENSION
// before they become paths. Programs started without waiting are remembered in the same state and
// reaped at later starts and at the end. Removal goes through DESTROYDIR, which works on open
// folder descriptors.
extern char** environ;

namespace common {

namespace {

constexpr std::string_view kFolderPrefix = "vl_ttt_";
constexpr int kNumberRange = 99999;
// Gives up on a root or a name after this many names that were all taken.
constexpr int kMaxDraws = 100000;
// At least this many old folders before the question is asked.
constexpr std::size_t kOldFoldersToAsk = 16;
constexpr int kOldFolderDays = 8;

// Lives once per process, in state(). An empty tempDir means there is no run folder, and
// FILE_INFOLDER then refuses to build paths from it.
struct RFileState {
    std::string tempMain;
    std::string tempDir;
    bool started = false;
    std::mt19937 random{std::random_device{}()};
    // Programs started without waiting; collected once they end so none stays a zombie.
    std::vector<pid_t> running;
};

RFileState& state()
{
    static RFileState s;
    return s;
}

std::string drawNumber()
{
    // Both ends are included, and the number is not padded, so a run folder may be called
    // "vl_ttt_7" or "vl_ttt_99999".
    std::uniform_int_distribution<int> number(0, kNumberRange);
    return std::to_string(number(state().random));
}

bool isFile(const std::string& path)
{
    // stat follows links, so a link to a file counts as a file. Whatever is not a folder passes,
    // devices included.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    // lstat looks at the link itself, so a dangling link counts as taken. With stat its name would
    // seem free, and writing to it would create the link's target.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Makes the run's folder in root. The name is created with mkdir, which fails when the
// name exists, so two runs can never share a folder; then another number is drawn.
bool makeRunFolder(const std::string& root)
{
    RFileState& s = state();
    // Recorded before the outcome is known; a later attempt with another root overwrites it, so it
    // ends up matching the root that worked.
    s.tempMain = root;
    std::error_code ec;
    // The error is not examined, because mkdir below fails in turn if the root is still missing.
    std::filesystem::create_directories(root, ec);
    for (int i = 0; i < kMaxDraws; ++i) {
        s.tempDir = root + "/" + std::string(kFolderPrefix) + drawNumber();
        // Mode 0700 keeps other users out of the folder.
        if (::mkdir(s.tempDir.c_str(), 0700) == 0) return true;
        // Only a taken name is worth another draw. A missing root or lacking permission would fail
        // alike for each number, so the caller moves on to the next root.
        if (errno != EEXIST) return false;
    }
    return false;
}

std::string currentFolder()
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

// Empties the folder open as dirFd (path names it). Every entry is looked at without
// following links and removed through the folder's descriptor, so a link inside, or a
// name swapped for a link meanwhile, never leads the removal out of the folder.
void clearFolder(int dirFd, const std::string& path, std::string_view mainDir)
{
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours and must be closed by hand. Either way the caller must not use dirFd again.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    // All names are collected before anything is removed, since changing a folder while readdir
    // walks it leaves open which entries are still reported.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const int fd = ::dirfd(dir);
    // Files go only where the path begins with mainDir; elsewhere just folders that are or become
    // empty do. With mainDir "/t/x" and path "/t", a file directly in /t stays while those in /t/x
    // are deleted.
    const bool deleteFiles = path.starts_with(mainDir);
    for (const std::string& name : names) {
        struct stat st {};
        // An entry that has vanished since the listing is skipped, and the rest is still handled.
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // The entry may have changed since fstatat; O_NOFOLLOW and O_DIRECTORY make the open
            // fail if it is now a link or a file.
            const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The recursive call closes sub. The removal after it succeeds only on an empty
            // folder, so one with files that were kept stays.
            if (sub >= 0) clearFolder(sub, path + "/" + name, mainDir);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else if (deleteFiles) {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

// The start of today (local time) minus the given number of days.
std::time_t daysBeforeToday(int days)
{
    std::time_t now = std::time(nullptr);
    std::tm day {};
    ::localtime_r(&now, &day);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // The day may drop to zero or below; mktime carries it into the month before, so the 5th minus
    // 8 days becomes a date late in the previous month.
    day.tm_mday -= days;
    // Lets mktime work out whether summer time applied on that day instead of taking over today's
    // setting.
    day.tm_isdst = -1;
    return std::mktime(&day);
}

void collectEnded()
{
    std::vector<pid_t>& running = state().running;
    // With WNOHANG, waitpid returns 0 for a child still running, which stays listed. Its pid means
    // it has ended and is now reaped, and -1 that there is nothing to wait for; both are dropped.
    std::erase_if(running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string folderOf(std::string_view file)
{
    // The slash is kept: "/usr/bin/ed" gives "/usr/bin/". A bare name gives an empty string, which
    // FILE_SHELLEXECUTE takes as no change of folder.
    const std::size_t slash = file.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

// Splits at LF, CR LF or a lone CR and ends every line with CR LF.
std::string withCrLfLines(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    std::size_t i = 0;
    // "a\rb\nc" becomes three lines, each ending in CR LF. A break at the very end adds no empty
    // line after it, and empty text stays empty.
    while (i < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            out.append(text, i, std::string::npos);
            out += "\r\n";
            break;
        }
        out.append(text, i, end - i);
        out += "\r\n";
        i = end + 1;
        // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    return out;
}

}  // namespace

void FILE_START()
{
    RFileState& s = state();
    // Repeated calls do nothing until FILE_END resets the flag, so the run keeps a single folder.
    if (s.started) return;
    s.started = true;
    s.random.seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The user's choice of temporary folder, as every program here takes it.
    std::string root;
    if (const char* temp = std::getenv("TMPDIR")) root = std::string(temp).substr(0, 255);
    if (root.empty()) root = "/tmp";
    // Stops at the first root that works: the chosen one, then /tmp, then the current folder. If
    // all fail the user is told, but the program goes on.
    if (makeRunFolder(root) || makeRunFolder("/tmp") || makeRunFolder(currentFolder())) return;
    SHOWMESSAGE("Failed to create temp dir. This can cause serious problems with sounds, etc.", TDialogKind::Error);
}

void FILE_END()
{
    RFileState& s = state();
    // Passing the same folder twice makes the files in it go too. It must precede the clearing
    // below, as both arguments are views into tempDir.
    DESTROYDIR(s.tempDir, s.tempDir);
    s.tempMain.clear();
    s.tempDir.clear();
    s.started = false;
    // Reaps the children that have ended without waiting for the others, so leaving is not held up
    // by a program still open.
    collectEnded();
}

const std::string& TEMPMAIN()
{
    return state().tempMain;
}

// The reference shows later changes, so after FILE_END it reads as empty; FILE_TEMPDIR returns a
// copy that keeps its value.
const std::string& TEMPDIR()
{
    return state().tempDir;
}

std::string FILE_TEMPDIR()
{
    return state().tempDir;
}

std::string FILE_TEMPFILE(std::string_view ext)
{
    // An extension that is not accepted is dropped rather than refused: ".txt" may give
    // "a4711.txt", "../x" just "a4711".
    const std::string kept = FILE_TEMPEXTENSION(ext);
    std::string path;
    for (int i = 0; i < kMaxDraws; ++i) {
        path = FILE_INFOLDER(state().tempDir, "a" + drawNumber() + kept);
        // An empty path means the folder was refused, which no other number would change. The file
        // is not created here, so the name is only known to be free at the moment of the check.
        if (path.empty() || !exists(path)) break;
    }
    return path;
}

std::string FILE_INFOLDER(std::string_view folder, std::string_view name)
{
    // The explicit length of 3 keeps the null character in the set; without it the view would end
    // before it. A null inside a name would cut the path short in system calls.
    constexpr std::string_view separators("/\\\0", 3);
    // Any ".." in the name is refused, so "a..b" fails too. What passes is one plain component
    // that cannot lead out of the folder.
    const bool plain = !name.empty() && name != "." && name.find_first_of(separators) == std::string_view::npos &&
                       name.find("..") == std::string_view::npos;
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    // Trailing slashes are gone by now, so "/tmp//" with "a" gives "/tmp/a". An empty result is
    // the sign of refusal that callers test for.
    if (!plain || folder.empty()) return {};
    return std::string(folder) + "/" + std::string(name);
}

bool FILE_WRITEATOMIC(const std::string& path, std::string_view bytes, const TFileWriteStep& step)
{
    // Only the step is set; the other options keep their defaults, and the outcome of FILE_REPLACE
    // is reduced to success or failure.
    RWriteOptions options;
    options.step = step;
    return static_cast<bool>(FILE_REPLACE(path, bytes, options));
}

std::string FILE_TEMPEXTENSION(std::string_view ext)
{
    // At least one character must follow the dot, so "." is refused. ".tar.gz" fails in the loop
    // below because of its second dot.
    if (ext.size() < 2 || ext.size() > 1 + TEMPFILE_EXTENSION_MAX_CHARS || ext[0] != '.') return {};
    // Letters and digits of ASCII only, whatever the locale.
    for (char c : ext.substr(1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
    return std::string(ext);
}

std::string FILE_BUNDLERESOURCES()
{
    std::error_code ec;
    // The link names the running executable whatever the current folder is or however the program
    // was started.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/../Resources/";
}

std::string FILE_BUNDLENAME()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path macOS = exe.parent_path(), contents = macOS.parent_path(), bundle = contents.parent_path();
    // The whole layout has to match: "/opt/Game.app/Contents/MacOS/run" gives "Game", while a
    // program lying elsewhere gives an empty name.
    if (ec || macOS.filename() != "MacOS" || contents.filename() != "Contents" || bundle.extension() != ".app") return {};
    return bundle.stem().string();
}

std::string FILE_GETEMBEDDEDRESOURCE(std::string_view name)
{
    const std::string path = FILE_BUNDLERESOURCES() + std::string(name);
    // A missing file is reported, but the path is returned all the same, so a result here does not
    // prove that the file exists.
    if (!isFile(path)) SHOWMESSAGE("File \"" + path + "\" does NOT Exist!", TDialogKind::Confirmation, DB_OK);
    return path;
}

void FILE_REMOVETEMPDIRS()
{
    const RFileState& s = state();
    if (s.tempMain.empty() || !isFolder(s.tempMain)) return;
    DIR* dir = ::opendir(s.tempMain.c_str());
    if (!dir) return;
    const std::time_t before = daysBeforeToday(kOldFolderDays);
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kFolderPrefix)) continue;
        const std::string path = s.tempMain + "/" + std::string(name);
        struct stat st {};
        // lstat is used so that a link to a folder is passed over, even when its name has the
        // prefix.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        // The current run's folder is left out whatever its age.
        if (st.st_mtime < before && path != s.tempDir) found.push_back(path);
    }
    ::closedir(dir);
    if (found.size() < kOldFoldersToAsk) return;
    const std::string question = "Velmora detected " + std::to_string(found.size()) +
                                 " old temp folders left over from earlier runs of Velmora" +
                                 " or games created with it. Do you want me to remove these?" +
                                 " (you can switch off this test in the preferences)";
    // Where nobody can answer, this is false and the folders stay.
    if (!SHOWQUESTION(question)) return;
    for (const std::string& folder : found) DESTROYDIR(folder, folder);
}

namespace {

// The program a bundle's description names, or "" without one.
std::string bundleExecutable(const std::string& plistPath)
{
    std::ifstream in(plistPath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t key = text.find("<key>CFBundleExecutable</key>");
    if (key == std::string::npos) return {};
    // The first string after the key is taken as its value. If none follows, open is npos, and the
    // search for the closing tag from there finds nothing either.
    const std::size_t open = text.find("<string>", key);
    const std::size_t close = text.find("</string>", open);
    if (open == std::string::npos || close == std::string::npos) return {};
    // 8 is the length of "<string>", so the text begins right after the tag.
    return text.substr(open + 8, close - open - 8);
}

}  // namespace

std::vector<std::string> shellExecuteCommand(std::string_view program, std::string_view argument)
{
    // The argument stays one element of the command and no shell sees it, so spaces in it do not
    // split it.
    if (program != "open") return {std::string(program), std::string(argument)};
    std::string_view path = argument;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // What is not an application bundle, such as a document or a web address, goes to the
    // desktop's own opener.
    if (!path.ends_with(".app")) return {"xdg-open", std::string(argument)};
    // Drops ".app" and then the folders before it: "/g/Game.app/" leads to "Game", and the
    // fallback below to "/g/Game.app/Contents/MacOS/Game".
    std::string_view name = path.substr(0, path.size() - 4);
    name = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    const std::string folder = std::string(path) + "/Contents/MacOS";
    // A copied bundle keeps the program its description names under the copy's new name;
    // the name must stay one file of that folder.
    const std::string named = FILE_INFOLDER(folder, bundleExecutable(std::string(path) + "/Contents/Info.plist"));
    if (!named.empty()) return {named};
    return {folder + "/" + std::string(name)};
}

bool FILE_SHELLEXECUTE(std::string_view program, std::string_view argument, std::string_view workingDir, bool wait,
                       int* exitStatus, const std::vector<std::string>& environment)
{
    // Each start first reaps earlier children, so ended ones do not pile up during a long run.
    collectEnded();
    std::vector<std::string> command = shellExecuteCommand(program, argument);
    // A relative path to the program means one from our folder, not from the new one.
    if (!workingDir.empty() && command[0].find('/') != std::string::npos && command[0][0] != '/')
        command[0] = currentFolder() + "/" + command[0];
    // The pointers lead into the strings of command, which must therefore stay unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int failed = ::posix_spawn_file_actions_init(&actions); failed != 0) {
        // The posix_spawn functions return their error instead of setting errno; it is copied
        // there so the caller can read it after a false result. Below this happens after the
        // cleanup, which might otherwise overwrite it.
        errno = failed;
        return false;
    }
    const std::string folder(workingDir);
    // The folder is changed in the child only, so this process keeps its own. An empty folder adds
    // no action.
    if (const int failed = folder.empty() ? 0 : ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        failed != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        errno = failed;
        return false;
    }
    pid_t pid = 0;
    std::vector<std::string> variables;
    std::vector<char*> envp;
    if (!environment.empty()) {
        // The "=" is part of the compared name, so "PATH=/x" replaces the inherited PATH but
        // leaves one called PATHS alone.
        const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view entry(*e);
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& set) { return nameOf(set) == nameOf(entry); }))
                variables.emplace_back(entry);
        }
        variables.insert(variables.end(), environment.begin(), environment.end());
        // Pointers are taken only once the list is complete, because adding to it could move the
        // strings they lead to.
        for (std::string& entry : variables) envp.push_back(entry.data());
        envp.push_back(nullptr);
    }
    const int failed =
        ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.empty() ? environ : envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        errno = failed;
        return false;
    }
    if (!wait) {
        // Ownership of the child passes to the list that collectEnded walks. exitStatus is left
        // untouched, as there is no status yet.
        state().running.push_back(pid);
        return true;
    }
    int status = 0;
    // A signal may interrupt the wait before the child ends, so it is taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit code and reports -1. The true returned below says
    // that it ran, not that it succeeded.
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

std::string FILE_EDITEXTERNAL(std::string_view text, std::string_view editor)
{
    const std::string program(editor);
    // Without a usable editor the text comes back exactly as given, with its line ends unchanged.
    if (program.empty() || !isFile(program)) return std::string(text);
    const std::string path = FILE_TEMPFILE(".txt");
    {
        // The inner block closes the stream, which writes out what it still buffers before the
        // editor opens the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Waits for the editor to end, as the file is read back right afterwards. If it cannot be
    // started, the file still holds the original text and that is what is read.
    FILE_SHELLEXECUTE(program, path, folderOf(program), true);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SHOWMESSAGE("Failed to read back the code file.");
        return std::string(text);
    }
    const std::string edited((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ::unlink(path.c_str());
    // Line ends are made uniform even if nothing was edited: "a\n" comes back as "a\r\n".
    return withCrLfLines(edited);
}

void DESTROYDIR(std::string_view mainDir, std::string_view subDir)
{
    const std::string path(subDir);
    if (path.empty()) return;
    // If the path itself is a link, O_NOFOLLOW makes the open fail and nothing is removed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // clearFolder takes over the descriptor and closes it. The rmdir after it fails harmlessly if
    // files were kept inside, as it removes only an empty folder.
    clearFolder(fd, path, mainDir);
    ::rmdir(path.c_str());
}

}  // namespace common
