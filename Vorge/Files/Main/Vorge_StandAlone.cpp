// Vorge_StandAlone.cpp: writes the game data file with every section in its game flavour,
// copies the runner's bundle around it under a hidden name and puts the bundle in place only
// once whole, so that no kill spoils the game a user had, and starts test runs.
#include "Main/Vorge_StandAlone.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "DataFile/DataFile_Main.h"
#include "Extension/Extension_Main.h"
#include "Help/Help_Main.h"
#include "Library/Library_Main.h"
#include "Main/Vorge_BuildRecord.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "SDL/SDL_Logger.h"
#include "Support/Support_Aside.h"
#include "Support/Support_Desktop.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"
#include "Support/Support_File.h"
#include "Support/Support_FileWrite.h"
#include "Support/Support_Various.h"
#include "Vorge/Vorge_Preferences.h"

namespace vorge {

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kTrailingSpread = 3000;
constexpr std::int32_t kTrailingValues = 1000000;
constexpr const char* kRunnerName = "Quon70 for Mac";

void show(const std::string& text) { common::SHOWMESSAGE(text, common::TDialogKind::Error); }
int chance(int n) { return EDITORSYSTEM().random(n); }

std::vector<std::int32_t> filler(std::int32_t count, std::int32_t spread)
{
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    for (std::int32_t& v : values) v = chance(spread);
    return values;
}

bool readFile(const std::string& path, std::string& bytes)
{
    common::CStream stream;
    if (!stream.loadFromFile(path)) return false;
    bytes.assign(stream.chars());
    return true;
}

// The bundle's name goes into an XML file: markup in it must stay text.
std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The folder a test run's bundle goes to and its game runs in: the project's; a game never
// saved has no folder of its own, and the run's temporary folder stands in for it.
std::string testRunFolder(const std::string& projectFile)
{
    return projectFile.empty() ? common::FILE_TEMPDIR() : fs::path(projectFile).parent_path().string();
}

// The folder that holds the editor's bundle, and the runner bundle in it.
std::string editorsFolder() { return EDITORSYSTEM().programFolder() + "../../../"; }

// What went wrong in a copy of the runner's bundle: the system's error and the runner's
// file it came with (none where the game's own folder could not be made); no error when
// all was copied.
struct RCopyFault {
    int error = 0;
    std::string file;
};

RCopyFault copyFault(const std::error_code& error, const fs::path& file)
{
    return {error.value() > 0 ? error.value() : EIO, file.lexically_normal().string()};
}

// Whether RELATIVE, a path inside a bundle, lies in its Contents/Frameworks folder.
bool inFrameworks(const fs::path& relative)
{
    auto part = relative.begin();
    if (part == relative.end() || *part != "Contents") return false;
    return ++part != relative.end() && *part == "Frameworks" && ++part != relative.end();
}

// Tells how far a build has come, from FROM to TO percent as the bytes it counts are done.
class CBuildProgress {
public:
    CBuildProgress(int from, int to, std::int64_t total) : from(from), to(to), total(std::max<std::int64_t>(total, 1))
    {
        EDITORDIALOGS().progressSet(shown = from);
    }
    void add(std::int64_t bytes)
    {
        done += bytes;
        const int percent = from + static_cast<int>((to - from) * std::min(done, total) / total);
        // The window's thread is told only of a change it can show.
        if (percent != shown) EDITORDIALOGS().progressSet(shown = percent);
    }

private:
    int from, to;
    std::int64_t total, done = 0;
    int shown = -1;
};

// A copy of a file of the runner made through the common writer, whose error is the
// system's own: a disk that fills is "No space left on device", never a copy merely cut
// short. The copy gets the mode of the file it copies.
int copyFile(const fs::path& from, const fs::path& to, fs::perms mode)
{
    common::RWriteOptions options;
    options.newFileMode = static_cast<unsigned>(mode & fs::perms::mask);
    return common::FILE_COPYREPLACE(from.string(), to.string(), options).error;
}

// Puts the library the runner's Frameworks link FROM stands for at TO: a copy of it, or a
// link to where it lies (the runner's links may be relative to the runner's own place).
int frameworkEntry(const fs::path& from, const fs::path& to, TLibraries libraries)
{
    std::error_code error;
    const fs::file_status library = fs::status(from, error);
    if (error) return copyFault(error, from).error;
    if (libraries == TLibraries::Carried) return copyFile(from, to, library.permissions());
    const fs::path place = fs::canonical(from, error);
    if (!error) fs::create_symlink(place, to, error);
    return error ? copyFault(error, from).error : 0;
}

// The bytes a copy of the runner's bundle writes: its files and the libraries it carries.
std::int64_t bundleBytes(const std::string& source, TLibraries libraries)
{
    std::int64_t bytes = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        const bool carried = libraries == TLibraries::Carried && fs::is_symlink(status) &&
                             inFrameworks(it->path().lexically_relative(source));
        if (fs::is_regular_file(status) || carried) {
            const std::uintmax_t size = fs::file_size(it->path(), error);
            if (!error) bytes += static_cast<std::int64_t>(size);
        }
        error.clear();
    }
    return bytes;
}

// A recursive copy into BUNDLE, a folder not there yet, that keeps links and modes. Logs an
// older runner left in its bundle stay behind: they hold other games' errors and the
// maker's paths. The links of the runner's Frameworks folder stand for the system's
// libraries the runner needs beyond every desktop's base: the game takes the libraries
// themselves along (a test run links to them), and a link that leads nowhere fails the copy
// as an unreadable file does. A pipe or a device is nothing a bundle holds; reading one
// could wait for ever.
RCopyFault copyBundle(const std::string& source, const std::string& bundle, TLibraries libraries,
                      CBuildProgress& progress)
{
    std::error_code error;
    if (!fs::is_directory(source, error)) return {ENOENT, source};
    if (fs::create_directories(bundle, error); error) return copyFault(error, {});
    fs::recursive_directory_iterator it(source, error);
    if (error) return copyFault(error, source);
    for (const fs::recursive_directory_iterator end; it != end;) {
        const fs::path from = it->path();
        const fs::path relative = from.lexically_relative(source);
        const fs::path to = bundle / relative;
        const fs::file_status status = it->symlink_status(error);
        if (error) return copyFault(error, from);
        int failed = 0;
        if (fs::is_directory(status)) {
            fs::create_directories(to, error);
            if (error) return copyFault(error, from);
        } else if (fs::is_symlink(status) && inFrameworks(relative)) {
            failed = frameworkEntry(from, to, libraries);
        } else if (fs::is_symlink(status)) {
            fs::copy_symlink(from, to, error);
            if (error) return copyFault(error, from);
        } else if (!fs::is_regular_file(status)) {
            failed = EINVAL;
        } else if (from.extension() != ".log") {
            failed = copyFile(from, to, status.permissions());
        }
        if (failed != 0) return {failed, from.lexically_normal().string()};
        const bool carried = libraries == TLibraries::Carried && fs::is_symlink(status) && inFrameworks(relative);
        if (fs::is_regular_file(status) || carried) {
            const std::uintmax_t size = fs::file_size(from, error);
            if (!error) progress.add(static_cast<std::int64_t>(size));
        }
        // Apart from the copy's own: moving on clears the error it is given.
        it.increment(error);
        if (error) return copyFault(error, from);
    }
    return {};
}

RTestRunWindows& testRunWindows()
{
    static RTestRunWindows set;
    return set;
}

std::string_view asChars(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// What a build made aside of the window's thread has to say, in the order it happened; the
// window's thread shows it once the build is over.
using TSaid = std::vector<std::string>;

// A bundle being made under a hidden name beside the place the user chose for it: its files
// are written in STAGING and named to the user as they will stand in TARGET.
struct RBundleFiles {
    std::string target;
    fs::path staging;
    fs::path at(const std::string& relative) const { return staging / relative; }
    std::string shown(const std::string& relative) const { return target + "/" + relative; }
};

// Writes BYTES as the bundle's file RELATIVE; false, with the line that says why, when it
// could not be written.
bool writeFileOf(const RBundleFiles& bundle, const std::string& relative, std::string_view bytes, TSaid& said)
{
    const common::RFileWrite written = common::FILE_REPLACE(bundle.at(relative).string(), bytes);
    if (!written) said.push_back("Error : " + common::FILE_WRITEFAILURE("Cannot write " + bundle.shown(relative), written));
    return static_cast<bool>(written);
}

// Lets everyone run the bundle's file RELATIVE; false, with the line that says why, when
// it cannot be done.
bool makeProgram(const RBundleFiles& bundle, const std::string& relative, TSaid& said)
{
    std::error_code error;
    fs::permissions(bundle.at(relative),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    error);
    if (error) said.push_back("Error : Cannot make " + bundle.shown(relative) + " a program: " + error.message());
    return !error;
}

// The game's version as its settings give it: "major.minor.release.build".
std::string versionText()
{
    const RGameSettings& o = OPTION_SETTINGS;
    return std::to_string(o.versionMajor) + "." + std::to_string(o.versionMinor) + "." +
           std::to_string(o.versionRelease) + "." + std::to_string(o.versionBuild);
}

// The version information as the bundle's information list holds it, at the end of its
// dictionary: the version, its short form, the copyright and the description.
std::string withVersion(const std::string& plist)
{
    const RGameSettings& o = OPTION_SETTINGS;
    auto entry = [](const char* key, const std::string& value) {
        return std::string("\t<key>") + key + "</key>\n\t<string>" + xmlEscaped(value) + "</string>\n";
    };
    std::string keys = entry("CFBundleVersion", versionText()) +
                       entry("CFBundleShortVersionString", std::to_string(o.versionMajor) + "." +
                                                               std::to_string(o.versionMinor) + "." +
                                                               std::to_string(o.versionRelease));
    if (!o.versionCopyright.empty()) keys += entry("NSHumanReadableCopyright", o.versionCopyright);
    if (!o.versionCompany.empty()) keys += entry("VelmoraCompany", o.versionCompany);
    if (!o.versionProduct.empty()) keys += entry("VelmoraProduct", o.versionProduct);
    if (!o.versionDescription.empty()) keys += entry("VelmoraDescription", o.versionDescription);
    const std::size_t end = plist.rfind("</dict>");
    if (end == std::string::npos) return plist;
    return plist.substr(0, end) + keys + plist.substr(end);
}

// The version information as desktop entry keys: a description as the entry's comment,
// the rest as keys of this system's own.
std::string versionEntries()
{
    const RGameSettings& o = OPTION_SETTINGS;
    std::string lines;
    if (!o.versionDescription.empty()) lines += "Comment=" + DESKTOP_VALUE(o.versionDescription) + "\n";
    lines += "X-Velmora-Version=" + versionText() + "\n";
    if (!o.versionCompany.empty()) lines += "X-Velmora-Company=" + DESKTOP_VALUE(o.versionCompany) + "\n";
    if (!o.versionProduct.empty()) lines += "X-Velmora-Product=" + DESKTOP_VALUE(o.versionProduct) + "\n";
    if (!o.versionCopyright.empty()) lines += "X-Velmora-Copyright=" + DESKTOP_VALUE(o.versionCopyright) + "\n";
    return lines;
}

// What the desktop entry runs: the start program beside the entry, whose own place the
// launcher gives as the second argument (%k: a path, or a file URI whose escapes are undone
// here), else the start program where it stood when the entry was last set right, the
// first. A launcher that names no entry leaves the second argument out or empty.
constexpr const char* kLocateStart =
    R"sh(e=${2-}; case $e in file://*) u=${e#file://} e=; while [ -n "$u" ]; do case $u in )sh"
    R"sh(%[0-9A-Fa-f][0-9A-Fa-f]*) c=${u#?}; c=${c%"${c#??}"}; e=$e$(printf "\\$(printf %o "0x$c")"); u=${u#???} ;; )sh"
    R"sh(*) e=$e${u%"${u#?}"}; u=${u#?} ;; esac; done ;; esac; )sh"
    R"sh(case $e in */*.desktop) s=${e%.desktop} ;; *.desktop) s=./${e%.desktop} ;; *) s= ;; esac; )sh"
    R"sh([ -n "$s" ] && [ -f "$s" ] && [ -x "$s" ] || s=$1; exec "$s")sh";

// The Exec line of the game's desktop entry with the start program at START, as its value.
std::string entryExec(const std::string& start)
{
    return DESKTOP_VALUE("/bin/sh -c " + DESKTOP_EXECARGUMENT(kLocateStart) + " sh " + DESKTOP_EXECARGUMENT(start) +
                         " %k");
}

// TEXT as one word of the shell, whatever it holds.
std::string shellQuoted(const std::string& text) { return "'" + replaceAll(text, "'", "'\\''") + "'"; }

// The start program of the game NAME: it plays the game in its folder, sets the desktop
// entry beside it right for the folder it stands in, and says why the game cannot start
// where its runner cannot. Only the shell's own commands are needed for all of it; other
// programs are used where they are found, never in a pipe whose reader may be gone.
std::string startProgram(const std::string& name)
{
    // The entry's Exec and Icon lines around the folder's name.
    const std::string execHead = DESKTOP_VALUE("/bin/sh -c " + DESKTOP_EXECARGUMENT(kLocateStart) + " sh \"");
    const std::string execTail = DESKTOP_VALUE(DESKTOP_EXECARGUMENT("/" + name).substr(1) + " %k");
    const std::string iconTail = DESKTOP_VALUE("/" + name + ".png");
    return std::string(R"sh(#!/bin/sh
# Plays the game in this folder; the runner finds it in Contents/Resources and the
# libraries it needs beyond the system's in Contents/Frameworks.
nl='
'
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
here=$(CDPATH= cd -- "${here:-/}" && pwd) || exit 127
name=${0##*/}
# The desktop entry beside this program names it and the game's icon by their full paths,
# as desktop entries must: where the folder was copied or moved, they are set right here,
# so that the entry shows the icon, and starts the game from launchers that do not tell it
# where it lies. The entry of a folder whose name holds a control character stays as it is.
entry="$here/$name.desktop"
case $here in
*[[:cntrl:]]*) ;;
*)
  # The folder's name as the Exec line holds it, inside its quotes, and as the Icon line does.
  execHere= iconHere= rest=$here
  while [ -n "$rest" ]; do
    c=${rest%"${rest#?}"}
    rest=${rest#?}
    case $c in
    \\) execHere=$execHere'\\\\' iconHere=$iconHere'\\' ;;
    [\"\`\$]) execHere=$execHere'\\'$c iconHere=$iconHere$c ;;
    %) execHere=$execHere%% iconHere=$iconHere% ;;
    *) execHere=$execHere$c iconHere=$iconHere$c ;;
    esac
  done
  execLine=)sh") + shellQuoted("Exec=" + execHead) + R"sh("$execHere")sh" + shellQuoted(execTail) + R"sh(
  iconLine='Icon='"$iconHere")sh" + shellQuoted(iconTail) + R"sh(
  if [ -f "$entry" ] && [ -w "$here" ] && command -v mv >/dev/null 2>&1 &&
    command -v chmod >/dev/null 2>&1 && command -v rm >/dev/null 2>&1; then
    text= group= changed=
    while IFS= read -r line || [ -n "$line" ]; do
      case $line in
      \[*) group=$line ;;
      Exec=*) if [ "$group" = "[Desktop Entry]" ] && [ "$line" != "$execLine" ]; then line=$execLine changed=1; fi ;;
      Icon=*) if [ "$group" = "[Desktop Entry]" ] && [ "$line" != "$iconLine" ]; then line=$iconLine changed=1; fi ;;
      esac
      text=$text$line$nl
    done < "$entry"
    # Replaced whole, so that a start stopped part-way leaves the entry as it was.
    if [ -n "$changed" ]; then
      temp="$entry.tmp$$"
      { printf '%s' "$text" > "$temp" && chmod 755 "$temp" && mv -f "$temp" "$entry"; } 2>/dev/null ||
        rm -f "$temp" 2>/dev/null
    fi
  fi ;;
esac
runner="$here/Contents/MacOS/Quon70"
# Libraries whose own search path names a folder of the system find the bundle's
# copies first too; the runner gives the programs it starts the path as it was.
path="$here/Contents/Frameworks${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# A runner that cannot start at all (a library neither here nor on the system) says
# why where the player sees it, not only where nobody looks: in one line on standard error.
if ! why=$(LD_LIBRARY_PATH="$path" "$runner" --version 2>&1 >/dev/null); then
  why=${why:-Its runner cannot be run.}
  while :; do
    case $why in *"$nl"*) why="${why%%"$nl"*} ${why#*"$nl"}" ;; *) break ;; esac
  done
  message="The game cannot start. $why"
  printf '%s\n' "$message" >&2
  if ! { command -v notify-send >/dev/null 2>&1 && notify-send -- "$name" "$message" 2>/dev/null; }; then
    if command -v xmessage >/dev/null 2>&1; then
      # xmessage keeps each line whole, however wide: the message goes in lines of at
      # most 72 characters, broken at blanks.
      rest=$message lines= line=
      while [ -n "$rest" ]; do
        word=${rest%% *}
        case $rest in *" "*) rest=${rest#* } ;; *) rest= ;; esac
        if [ -z "$line" ]; then
          line=$word
        elif [ $((${#line} + 1 + ${#word})) -le 72 ]; then
          line="$line $word"
        else
          lines=$lines$line$nl line=$word
        fi
      done
      xmessage -center -title "$name" "$lines$line" 2>/dev/null
    fi
  fi
  exit 127
fi
LD_LIBRARY_PATH="$path" exec "$runner" "$@"
)sh";
}

// What a desktop starts and shows at the bundle's top: a start program named after the
// game, its desktop entry and its icon. The entry finds the start program beside itself
// where the launcher says where the entry lies, and names both by their full paths
// besides, as desktop entries must; the start program sets those right wherever it starts.
bool writeDesktopFiles(const RBundleFiles& bundle, const std::vector<std::uint8_t>& iconPng, TSaid& said)
{
    const fs::path top = fs::absolute(bundle.target).lexically_normal();
    const std::string name = STANDALONE_STARTNAME(bundle.target);
    const std::string start = (top / name).string();
    const bool started = writeFileOf(bundle, name, startProgram(name), said);
    if (!started || !makeProgram(bundle, name, said)) return false;
    const std::string icon = (top / (name + ".png")).string();
    if (!writeFileOf(bundle, name + ".png", asChars(iconPng), said)) return false;
    // The runner names its window's class after the bundle, so that task bars group the
    // game's windows apart from other games' and show them with this entry.
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=" + DESKTOP_VALUE(fs::path(bundle.target).stem().string()) + "\n"
        "Exec=" + entryExec(start) + "\n"
        "Icon=" + DESKTOP_VALUE(icon) + "\n"
        "Terminal=false\n"
        "Categories=Game;\n"
        "StartupWMClass=" + DESKTOP_VALUE(fs::path(bundle.target).stem().string()) + "\n" + versionEntries();
    const bool entered = writeFileOf(bundle, name + ".desktop", entry, said);
    // File managers start only entries that are programs; others they call untrusted.
    return entered && makeProgram(bundle, name + ".desktop", said);
}

}  // namespace

common::RBodyFrame STANDALONE_DRAWFRAME()
{
    common::RBodyFrame frame;
    const std::int32_t before = chance(FILLER_SPREAD) + FILLER_BASE1;
    const std::int32_t after = chance(FILLER_SPREAD) + FILLER_BASE2;
    frame.before = filler(before, FILLER_SPREAD);
    frame.seed = chance(SEED_SPREAD);
    frame.after = filler(after, FILLER_SPREAD);
    frame.reserved = 0;
    frame.trailing = filler(chance(kTrailingSpread) + 1, kTrailingValues);
    return frame;
}

namespace {

using TSectionWriter = bool (*)(common::CStream& stream, bool forGame);

// The writer of each section; they are called in the order the sections are counted.
TSectionWriter writerOf(common::TGameSection section)
{
    switch (section) {
    case common::SECTION_EXTENSIONS: return EXTENSION_SAVE;
    case common::SECTION_SOUNDS: return SOUND_SAVE;
    case common::SECTION_SPRITES: return SPRITE_SAVE;
    case common::SECTION_BACKGROUNDS: return BACKGROUND_SAVE;
    case common::SECTION_PATHS: return PATH_SAVE;
    case common::SECTION_SCRIPTS: return SCRIPT_SAVE;
    case common::SECTION_FONTS: return FONT_SAVE;
    case common::SECTION_TIMELINES: return TIMELINE_SAVE;
    case common::SECTION_OBJECTS: return OBJECT_SAVE;
    case common::SECTION_ROOMS: return ROOM_SAVE;
    case common::SECTION_DATAFILES: return DATAFILE_SAVE;
    case common::SECTION_HELP: return HELP_SAVE;
    case common::SECTION_INITCODE: return LIBRARY_SAVE_INITCODE;
    case common::SECTION_ROOMORDER: return RESOURCETREE_SAVE;
    case common::SECTION_COUNT: break;
    }
    return nullptr;
}

}  // namespace

namespace {

// SAVEIT with its progress told to PROGRESS.
bool saveSections(common::CStream& stream, std::int32_t gameId, const TGameGuid& guid,
                  const std::function<void(int)>& progress)
{
    stream.WRITEINTEGER(gameId);
    stream.write(guid.data(), 16);
    for (int i = 0; i < common::SECTION_COUNT; ++i) {
        const int percent = common::GAME_SECTION_ORDER[std::size_t(i)].saveProgress;
        if (percent >= 0) progress(percent);
        if (!writerOf(common::TGameSection(i))(stream, true)) return false;
        // A file written as it is made goes out between sections.
        stream.spill();
    }
    return true;
}

}  // namespace

bool SAVEIT(common::CStream& stream, std::int32_t gameId, const TGameGuid& guid)
{
    return saveSections(stream, gameId, guid, [](int percent) { EDITORDIALOGS().progressSet(percent); });
}

namespace {

// About what the body takes: its pixels at four bytes each, packed little or not at all,
// and room for everything else. Streams kept that size are never moved while they grow;
// moving them would touch every byte anew, which costs more than the packing.
std::int64_t gameBytesEstimate()
{
    constexpr std::int64_t kRestBytes = std::int64_t(1) << 20;
    std::int64_t pixels = 0;
    for (std::int32_t i = 0; i < SPRITE_NUMBER(); ++i)
        if (const CSprite* sprite = SPRITE_DATA(i))
            pixels += std::int64_t(sprite->W) * sprite->H * static_cast<std::int64_t>(sprite->BITMAPS.size());
    for (std::int32_t i = 0; i < BACKGROUND_NUMBER(); ++i)
        if (const CBackground* background = BACKGROUND_DATA(i)) pixels += std::int64_t(background->W) * background->H;
    return 4 * pixels + pixels / 64 + kRestBytes;
}

}  // namespace

bool PACKGAME(common::CStream& stream) { return packGame(stream, STANDALONE_DRAWFRAME()); }

bool packGame(common::CStream& stream, const common::RBodyFrame& frame)
{
    if (stream.position() < stream.size()) {
        // Written over bytes already there: the body is made apart.
        common::CStream sections;
        if (!SAVEIT(sections, GAME_ID, GAME_GUID)) return false;
        common::writeGameBody(stream, frame, sections);
        return true;
    }
    // The body is written where its block will stand, its sections straight into it, and
    // is then framed where it lies: no copy of it is made.
    const std::int64_t estimate = gameBytesEstimate();
    stream.reserve(stream.size() + estimate + estimate / 512);
    const std::int64_t origin = stream.position();
    common::beginGameBody(stream, frame);
    if (!SAVEIT(stream, GAME_ID, GAME_GUID)) {
        stream.setSize(origin);
        return false;
    }
    common::endGameBody(stream, frame, origin);
    stream.storeBlockInPlace(origin);
    return true;
}

bool WRITEGAMEFILE(common::CFileReplace& out, const common::RGameHead& head, std::int64_t piece)
{
    return writeGameFile(out, {head, STANDALONE_DRAWFRAME()}, piece);
}

bool writeGameFile(common::CFileReplace& out, const common::RGameFrame& frame, std::int64_t piece)
{
    return common::writeGameFile(
        out, frame, [](common::CStream& sections) { return SAVEIT(sections, GAME_ID, GAME_GUID); }, piece);
}

namespace {

// The bytes of a file packed along with the game; a missing one is named to the user.
bool packedFile(const std::string& path, common::CStream& file, TSaid& said)
{
    std::error_code error;
    if (!fs::exists(path, error)) {
        said.push_back("File Not Found : " + path);
        return false;
    }
    return file.loadFromFile(path);
}

// The game data file's place inside a bundle named NAME.
std::string gameFileIn(const std::string& name)
{
    return "Contents/Resources/" + fs::path(name).filename().replace_extension(".v70").string();
}

}  // namespace

std::string STANDALONE_STARTNAME(const std::string& bundle)
{
    const std::string name = fs::path(bundle).stem().string();
    // The start program stands beside the bundle's Contents folder.
    return name == "Contents" ? name + " Game" : name;
}

std::string STANDALONE_GAMEFILE(const std::string& bundle)
{
    return bundle + "/" + gameFileIn(bundle);
}

namespace {

// How far a build has come when the runner's bundle is copied and when the game file is
// written; putting the bundle in place ends it.
constexpr int kCopiedPercent = 40, kWrittenPercent = 95;

// Makes FOLDER, where the bundle goes, when it is not there and the folder that would hold
// it is; MADE tells whether it was made. What is wrong with it, in the user's terms, or ""
// when it is ready.
std::string prepareFolder(const fs::path& folder, bool& made)
{
    made = false;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::is_directory(status)) return {};
    if (fs::exists(status))
        return messageWithFile("Error Creating Stand-Alone: A file stands where the game's folder would be.",
                               folder.string());
    if (!fs::is_directory(folder.parent_path(), error))
        return messageWithFile("Error Creating Stand-Alone: The game's folder cannot be made, as the folder that "
                               "would hold it does not exist.",
                               folder.string());
    if (!fs::create_directory(folder, error))
        return messageWithFile("Error Creating Stand-Alone: The game's folder cannot be made (" + error.message() + ").",
                               folder.string());
    made = true;
    return {};
}

// Where a build finds what it copies: the runner's bundle and the packed file beside the
// editor, as the window's thread names them.
struct RBuildSources {
    std::string runnerFolder;
    std::string runner;
    std::string packed;
};

// Makes the whole bundle in BUNDLE's staging folder, which is not there yet.
std::int32_t buildBundle(const RBundleFiles& bundle, const fs::path& folder, bool debug, TLibraries libraries,
                         const RBuildSources& from, TSaid& said)
{
    CBuildProgress copying(0, kCopiedPercent, bundleBytes(from.runner, libraries));
    const RCopyFault copied = copyBundle(from.runner, bundle.staging.string(), libraries, copying);
    if (copied.error != 0) {
        // Only a runner that is not there is the runner's fault; anything else went wrong
        // with one file of it or where the game was to be written, and the message names
        // that file.
        std::error_code error;
        if (!fs::is_directory(from.runner, error)) {
            said.push_back("Failed to copy Quon70 from " + from.runnerFolder + ". Error : " +
                           std::to_string(copied.error) + ".");
            return STANDALONE_NORUNNER;
        }
        const std::string why = std::generic_category().message(copied.error);
        said.push_back(copied.file.empty()
                           ? messageWithFile("Error Creating Stand-Alone: Cannot write the game into its folder (" +
                                                 why + ").",
                                             folder.string())
                           : messageWithFile("Error Creating Stand-Alone: Cannot copy the runner's file into the game (" +
                                                 why + ").",
                                             copied.file));
        return STANDALONE_NOTARGET;
    }
    // The packed file is shipped beside the editor as the block the runner steps over.
    common::CStream packed;
    if (!packedFile(from.packed, packed, said)) return STANDALONE_NOPACKED;
    const std::string gameFile = gameFileIn(bundle.target);
    const common::RGameHead head{.debug = debug, .options = OPTION_GAMERECORD(),
                                 .packedName = GAMEDATA_PACKEDNAME, .packedBlock = packed.bytes()};
    const auto written = [&]() {
        common::CFileReplace out(bundle.at(gameFile).string());
        const auto progress = [](int percent) {
            EDITORDIALOGS().progressSet(kCopiedPercent + (kWrittenPercent - kCopiedPercent) * percent / 100);
        };
        const bool built = common::writeGameFile(
            out, {head, STANDALONE_DRAWFRAME()},
            [&](common::CStream& sections) { return saveSections(sections, GAME_ID, GAME_GUID, progress); },
            FILE_PIECEBYTES);
        return built ? std::optional(out.commit()) : std::nullopt;
    }();
    if (!written) return STANDALONE_NOBODY;
    if (!*written) {
        said.push_back("Error : " + common::FILE_WRITEFAILURE("Cannot write " + bundle.shown(gameFile), *written));
        return STANDALONE_NOFILE;
    }
    const std::string plist = "Contents/Info.plist";
    std::string text;
    if (!readFile(bundle.at(plist).string(), text)) {
        said.push_back("Error : Cannot read " + bundle.shown(plist));
        return STANDALONE_NOFILE;
    }
    const std::string name = fs::path(bundle.target).stem().string() + " for Mac";
    if (!writeFileOf(bundle, plist, withVersion(replaceAll(text, kRunnerName, xmlEscaped(name))), said))
        return STANDALONE_NOFILE;
    // The runner's window takes the game's icon from its resources; an icon in the
    // original platform's own format is kept there as it is too.
    const std::vector<std::uint8_t> iconPng = OPTION_ICONPNG();
    if (!writeFileOf(bundle, std::string("Contents/Resources/") + common::FILE_BUNDLEICON, asChars(iconPng), said))
        return STANDALONE_NOFILE;
    const std::vector<std::uint8_t>& icon = OPTION_SETTINGS.icon;
    if (icon.size() >= 4 && std::string_view(reinterpret_cast<const char*>(icon.data()), 4) == "icns" &&
        !writeFileOf(bundle, "Contents/Resources/Quon70.icns", asChars(icon), said))
        return STANDALONE_NOFILE;
    return writeDesktopFiles(bundle, iconPng, said) ? STANDALONE_OK : STANDALONE_NOFILE;
}

// The name of the bundle a hidden name beside it stands for, whether it holds the earlier
// bundle set aside (OLD), and the process that named it; none for a name of anything else.
struct RLeftover {
    std::string bundle;
    bool old = false;
    long pid = 0;
};

std::optional<RLeftover> leftoverOf(std::string_view name)
{
    const std::size_t digits = name.find_last_not_of("0123456789");
    if (!name.starts_with('.') || digits == std::string_view::npos || digits + 1 == name.size() ||
        name.size() - digits - 1 > 9)
        return std::nullopt;
    // "." and the bundle's name, then the mark.
    const std::string_view head = name.substr(0, digits + 1);
    const bool old = head.ends_with(".old");
    if ((!old && !head.ends_with(".new")) || head.size() < 6) return std::nullopt;
    const std::string_view bundle = head.substr(1, head.size() - 5);
    const long pid = std::strtol(std::string(name.substr(digits + 1)).c_str(), nullptr, 10);
    if (pid <= 0) return std::nullopt;
    return RLeftover{std::string(bundle), old, pid};
}

// The folder holding PATH, made to last across a crash as it is now.
void syncFolderOf(const fs::path& path)
{
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

// What a build leaves behind however it ends, an exception included: its staging folder,
// and the folder it made for the bundle unless the bundle stands in it.
class CBuildLeftovers {
public:
    CBuildLeftovers(fs::path staging, fs::path madeFolder) : staging(std::move(staging)), madeFolder(std::move(madeFolder)) {}
    ~CBuildLeftovers()
    {
        std::error_code error;
        fs::remove_all(staging, error);
        if (!placed && !madeFolder.empty()) fs::remove(madeFolder, error);
    }
    CBuildLeftovers(const CBuildLeftovers&) = delete;
    CBuildLeftovers& operator=(const CBuildLeftovers&) = delete;
    void keepFolder() { placed = true; }

private:
    fs::path staging, madeFolder;
    bool placed = false;
};

// The entry of this process's build in FOLDER in the record of build folders, for the life
// of the build: a build killed part-way leaves it, and the next start clears the folder.
class CRecordedBuild {
public:
    explicit CRecordedBuild(std::string folder) : entry{::getpid(), std::move(folder)}
    {
        recorded = BUILDRECORD_ADD(entry);
    }
    ~CRecordedBuild()
    {
        if (recorded) BUILDRECORD_REMOVE({entry});
    }
    CRecordedBuild(const CRecordedBuild&) = delete;
    CRecordedBuild& operator=(const CRecordedBuild&) = delete;

private:
    RBuildEntry entry;
    bool recorded = false;
};

// The whole build of BUNDLE: made under a hidden name beside it and put in its place once
// complete, so that a build stopped at any point leaves the earlier bundle under the name.
std::int32_t buildPlaced(const std::string& bundle, bool debug, TLibraries libraries, const RBuildSources& from,
                         TSaid& said)
{
    std::error_code error;
    fs::path target = fs::absolute(bundle, error).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    const fs::path folder = target.parent_path();
    bool madeFolder = false;
    const std::string problem = prepareFolder(folder, madeFolder);
    if (!problem.empty()) {
        said.push_back(problem);
        return STANDALONE_NOTARGET;
    }
    removeBuildLeftovers(folder.string());
    // A test run builds in the run's own temporary folder, which goes with the run; any other
    // folder is remembered until the build is over and its work gone.
    std::optional<CRecordedBuild> recorded;
    if (libraries == TLibraries::Carried) recorded.emplace(folder.string());
    const RBundleFiles files{bundle, newBundleName(target.string(), ::getpid())};
    CBuildLeftovers leftovers(files.staging, madeFolder ? folder : fs::path());
    const std::int32_t code = buildBundle(files, folder, debug, libraries, from, said);
    if (code != STANDALONE_OK) return code;
    if (const int failed = placeBundle(files.staging.string(), target.string()); failed != 0) {
        said.push_back(messageWithFile("Error Creating Stand-Alone: Cannot put the game in place of the earlier one (" +
                                           std::generic_category().message(failed) + ").",
                                       bundle));
        return STANDALONE_NOTARGET;
    }
    leftovers.keepFolder();
    EDITORDIALOGS().progressSet(100);
    return STANDALONE_OK;
}

}  // namespace

std::string newBundleName(const std::string& target, long pid)
{
    const fs::path at(target);
    return (at.parent_path() / ("." + at.filename().string() + ".new" + std::to_string(pid))).string();
}

std::string oldBundleName(const std::string& target, long pid)
{
    const fs::path at(target);
    return (at.parent_path() / ("." + at.filename().string() + ".old" + std::to_string(pid))).string();
}

int exchangePaths(const std::string& a, const std::string& b)
{
    // Through the system call itself: older C libraries lack its wrapper and its flag.
    constexpr unsigned kExchange = 1u << 1;
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), kExchange) == 0 ? 0 : errno;
}

int placeBundle(const std::string& staging, const std::string& target, const TPathExchange& exchange)
{
    std::error_code error;
    const std::string old = oldBundleName(target, ::getpid());
    fs::remove_all(old, error);
    if (!fs::exists(fs::symlink_status(target, error))) {
        if (::rename(staging.c_str(), target.c_str()) != 0) return errno;
        syncFolderOf(target);
        return 0;
    }
    const int exchanged = exchange(staging, target);
    if (exchanged == 0) {
        // The earlier bundle stands under the hidden name now; it is named as set aside on
        // its way out, where the file system lets it be.
        if (::rename(staging.c_str(), old.c_str()) != 0) fs::remove_all(staging, error);
    } else if (exchanged == EINVAL || exchanged == ENOSYS) {
        // A file system that cannot exchange: the earlier bundle stands aside for the
        // moment the new one moves in. A build killed then leaves it under its hidden name,
        // for the next build or start to put back.
        if (::rename(target.c_str(), old.c_str()) != 0) return errno;
        if (::rename(staging.c_str(), target.c_str()) != 0) {
            const int failed = errno;
            ::rename(old.c_str(), target.c_str());
            return failed;
        }
    } else {
        return exchanged;
    }
    syncFolderOf(target);
    fs::remove_all(old, error);
    return 0;
}

bool bundleComplete(const std::string& bundle)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(bundle, error)) &&
           fs::is_regular_file(fs::status(STANDALONE_GAMEFILE(bundle), error)) &&
           fs::is_regular_file(fs::status(bundle + "/" + STANDALONE_STARTNAME(bundle), error));
}

void removeBuildLeftovers(const std::string& folder)
{
    std::vector<std::pair<fs::path, RLeftover>> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (const std::optional<RLeftover> leftover = leftoverOf(it->path().filename().string()))
            if (common::FILE_PROCESSENDED(leftover->pid)) found.emplace_back(it->path(), *leftover);
    // An earlier bundle set aside goes back under its name when the name holds none, or a
    // bundle left half made; while anything else stands there it stays where it is.
    for (const auto& [path, leftover] : found) {
        if (!leftover.old) continue;
        const fs::path bundle = fs::path(folder) / leftover.bundle;
        const fs::file_status there = fs::symlink_status(bundle, error);
        if (bundleComplete(bundle.string())) {
            fs::remove_all(path, error);
            continue;
        }
        if (fs::is_directory(there)) fs::remove_all(bundle, error);
        else if (fs::exists(there)) continue;
        if (::rename(path.c_str(), bundle.c_str()) == 0) syncFolderOf(bundle);
    }
    for (const auto& [path, leftover] : found)
        if (!leftover.old) fs::remove_all(path, error);
}

void STANDALONE_CLEARKILLEDBUILDS()
{
    std::vector<RBuildEntry> ended;
    for (const RBuildEntry& entry : BUILDRECORD_ENTRIES())
        if (common::FILE_PROCESSENDED(entry.pid)) ended.push_back(entry);
    std::vector<std::string> cleared;
    for (const RBuildEntry& entry : ended) {
        if (std::find(cleared.begin(), cleared.end(), entry.folder) != cleared.end()) continue;
        removeBuildLeftovers(entry.folder);
        cleared.push_back(entry.folder);
    }
    // Only once the folders are clear: a start killed meanwhile leaves them to the next.
    if (!ended.empty()) BUILDRECORD_REMOVE(ended);
}

namespace {

// The command a box names when the build finds no memory to run in.
std::string_view buildCommand(TLibraries libraries)
{
    return libraries == TLibraries::Linked ? "build the game for its test run" : "create the stand-alone game";
}

}  // namespace

std::int32_t SAVESTANDALONE(const std::string& bundle, const std::string&, bool debug, TLibraries libraries)
{
    const RBuildSources from{editorsFolder(), editorsFolder() + "Quon70.app",
                             EDITORSYSTEM().programFolder() + GAMEDATA_PACKEDFILE};
    TSaid said;
    std::int32_t code = STANDALONE_OK;
    // Off the window's thread, the copy of the runner's libraries too: the windows go on
    // repainting and show how far the build has come, and edits wait until it is over.
    // Without memory for it, the box has said so, and what the build made went with it.
    if (!RUNASIDE(buildCommand(libraries), [&] { code = buildPlaced(bundle, debug, libraries, from, said); }))
        return STANDALONE_NOMEMORY;
    for (const std::string& text : said) show(text);
    return code;
}

bool STANDALONESAVEFILE(const std::string& bundle, const std::string& workingFolder, bool debug, TLibraries libraries)
{
    const std::int32_t code = [&] {
        const CProgressScope shown("Saving Executable...", PREF_SHOWPROGRESS);
        return SAVESTANDALONE(bundle, workingFolder, debug, libraries);
    }();
    switch (code) {
    case STANDALONE_OK: return true;
    case STANDALONE_NORUNNER: show("Error Creating Stand-Alone: Cannot find valid runner data."); break;
    case STANDALONE_NOPACKED: show("Error Creating Stand-Alone: Cannot find the required dlls."); break;
    case STANDALONE_NOBODY: show("Error Creating Stand-Alone: Cannot save the game data."); break;
    // The builder said what is wrong with the place chosen for the game, or that memory
    // was short.
    case STANDALONE_NOTARGET:
    case STANDALONE_NOMEMORY: break;
    default: show("Error Creating Stand-Alone: Cannot save the game file."); break;
    }
    return false;
}

bool STANDALONE_BUILDREPLACING(const std::string& target, bool debug, const std::string& workingFolder,
                               TLibraries libraries)
{
    return STANDALONESAVEFILE(target, workingFolder, debug, libraries);
}

common::RFileDialog STANDALONE_DIALOG(const std::string& projectFile)
{
    common::RFileDialog options;
    options.title = "File name for stand alone game";
    options.filter = STANDALONE_FILTER;
    options.defaultExtension = ".app";
    options.bundles = true;
    if (!projectFile.empty()) {
        const fs::path project(projectFile);
        options.folder = project.parent_path().string();
        options.fileName = fs::path(project).replace_extension(".app").filename().string();
    }
    return options;
}

void STANDALONE_SAYCREATED(const std::string& bundle)
{
    std::error_code error;
    fs::path path = fs::absolute(bundle, error).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    const std::string text = messageWithFile(STANDALONE_CREATED, path.string());
    const std::string opener = DESKTOP_FINDPROGRAM("xdg-open");
    if (opener.empty()) {
        common::SHOWMESSAGE(text, common::TDialogKind::Information);
        return;
    }
    constexpr int kOpenFolder = 1;
    if (EDITORDIALOGS().buttons("Create Executable", text, {"OK", "Open Folder"}, 0) != kOpenFolder) return;
    // The folder goes to the program as its one argument: no shell ever reads its name.
    if (!common::FILE_SHELLEXECUTE(opener, path.string(), "", false))
        show(messageWithFile("Cannot open the folder with " + opener + ".", path.string()));
}

void STANDALONE_CREATE_NORMAL(const std::string& projectFile)
{
    std::string target = common::DIALOGS().saveFile(STANDALONE_DIALOG(projectFile));
    if (target.empty()) return;
    if (fs::path(target).extension().empty()) target += ".app";
    const bool built = [&] {
        const CBusyCursor busy;
        return STANDALONE_BUILDREPLACING(target, false);
    }();
    if (built) STANDALONE_SAYCREATED(target);
}

std::string STANDALONE_CREATE_TEST(const std::string& projectFile, bool debug)
{
    // Test bundles go to the run's temporary folder, which goes when the editor ends: where
    // the game's own bundle goes (beside the project) no test run ever stands.
    const std::string temp = common::FILE_TEMPDIR();
    if (temp.empty()) return {};
    const std::string name = projectFile.empty() ? "game" : fs::path(projectFile).stem().string();
    const std::string folder = testRunFolder(projectFile);
    const std::string path = temp + "/" + name + ".app";
    // The run's own folder holds nothing but its test runs: the game's earlier bundle is
    // replaced (a game still running from it plays on from what it has open).
    const bool built = [&] {
        const CBusyCursor busy;
        return STANDALONE_BUILDREPLACING(path, debug, folder, TLibraries::Linked);
    }();
    return built ? path : std::string();
}

bool STANDALONE_HASROOM()
{
    for (std::int32_t i = 0; i < ROOM_NUMBER(); ++i)
        if (ROOM_EXISTS(i)) return true;
    return false;
}

void STANDALONE_SETTESTRUNWINDOWS(const RTestRunWindows& windows)
{
    testRunWindows() = windows;
}

RTestRunWindows STANDALONE_TESTRUNWINDOWS()
{
    return testRunWindows();
}

std::string STANDALONE_LOGERRORS(std::string_view log)
{
    constexpr std::string_view heads[] = {"*** ERROR *** : @ ", "STATUS INFO : @ ", "=== WARNING === : @ "};
    constexpr std::string_view kMessage = " MSG : ", kPlace = " IN : ";
    std::vector<std::string> errors;
    // An entry starts a line with its head; a message of several lines goes on over the
    // lines that follow, up to the next head.
    bool inError = false;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string_view::npos) end = log.size();
        std::string_view line = log.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool headed = false;
        for (std::string_view head : heads) headed = headed || line.starts_with(head);
        if (headed) {
            inError = line.starts_with(heads[0]);
            if (!inError) continue;
            const std::size_t message = line.find(kMessage);
            errors.emplace_back(message == std::string_view::npos ? std::string_view()
                                                                  : line.substr(message + kMessage.size()));
        } else if (inError) {
            errors.back().append("\n").append(line);
        }
    }
    // The compiler writes the error it met, and the note of its step that failed, before
    // the caller names what it was compiling ("COMPILATION ERROR in ..."); the box says
    // what failed first, then the compiler's detail.
    constexpr std::string_view kCompilerPlaces[] = {"Code_Report_Error", "CCode.Compile"};
    constexpr std::string_view kHeadline = "COMPILATION ERROR";
    std::vector<std::string> shown;
    std::size_t detailFrom = std::string::npos;
    for (std::string& error : errors) {
        // The place is the entry's last part.
        const std::size_t place = error.rfind(kPlace);
        const std::string_view where =
            place == std::string::npos ? std::string_view() : std::string_view(error).substr(place + kPlace.size());
        const bool fromCompiler = std::ranges::find(kCompilerPlaces, where) != std::ranges::end(kCompilerPlaces);
        const bool compileStep = where == kCompilerPlaces[1];
        if (place != std::string::npos) error.resize(place);
        // The compiler notes which of its steps failed after the error it met; the error
        // itself, with its line and position, stands in the entry before.
        if (compileStep && error.ends_with(" FAILED.")) continue;
        // The runner's texts break their own lines with a carriage return alone, which a
        // message box would not show as a break.
        std::replace(error.begin(), error.end(), '\r', '\n');
        if (fromCompiler) {
            if (detailFrom == std::string::npos) detailFrom = shown.size();
            shown.push_back(std::move(error));
        } else if (detailFrom != std::string::npos && error.starts_with(kHeadline)) {
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(detailFrom), std::move(error));
            detailFrom = std::string::npos;
        } else {
            detailFrom = std::string::npos;
            shown.push_back(std::move(error));
        }
    }
    std::string text;
    for (const std::string& error : shown) {
        if (!text.empty()) text += '\n';
        text += error;
    }
    return text;
}

std::vector<RRunError> STANDALONE_RUNERRORS(std::string_view log)
{
    constexpr std::string_view kHead = "*** ERROR *** : @ ", kMessage = " MSG : ";
    constexpr std::string_view kReporter = " IN : Error_Show";
    constexpr std::string_view kHeads[] = {kHead, "STATUS INFO : @ ", "=== WARNING === : @ "};
    // The entries of the reporter: an entry starts a line with its head and goes on over
    // the lines that follow up to the next head; its place ends its last line.
    std::vector<std::string> texts;
    bool inError = false;
    for (std::size_t start = 0; start < log.size();) {
        std::size_t end = log.find('\n', start);
        if (end == std::string_view::npos) end = log.size();
        std::string_view line = log.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool headed = false;
        for (std::string_view head : kHeads) headed = headed || line.starts_with(head);
        if (headed) {
            inError = line.starts_with(kHead);
            if (!inError) continue;
            const std::size_t message = line.find(kMessage);
            texts.emplace_back(message == std::string_view::npos ? std::string_view()
                                                                 : line.substr(message + kMessage.size()));
        } else if (inError) {
            texts.back().append("\n").append(line);
        }
    }
    std::vector<RRunError> errors;
    // Where each text stands in ERRORS: the same text is the same message at the same place.
    std::unordered_map<std::string, std::size_t> seen;
    for (std::string& text : texts) {
        if (!text.ends_with(kReporter)) continue;
        text.resize(text.size() - kReporter.size());
        std::replace(text.begin(), text.end(), '\r', '\n');
        if (const auto [at, added] = seen.try_emplace(text, errors.size()); !added) {
            RRunError& again = errors[at->second];
            if (again.count < std::numeric_limits<std::int32_t>::max()) ++again.count;
            continue;
        }
        RRunError e;
        e.text = text;
        const auto after = [](std::string_view line, std::string_view head) {
            return line.starts_with(head) ? std::optional<std::string_view>(line.substr(head.size())) : std::nullopt;
        };
        const auto number = [](std::string_view digits) {
            std::int32_t n = 0;
            for (char c : digits) {
                if (c < '0' || c > '9' || n > 100000000) break;
                n = n * 10 + (c - '0');
            }
            return n;
        };
        std::string_view rest = text;
        std::string_view last;
        while (!rest.empty()) {
            const std::size_t cut = rest.find('\n');
            std::string_view line = rest.substr(0, cut);
            rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
            if (!line.empty()) last = line;
            if (line.ends_with(':') && (line.starts_with("for object ") || line.starts_with("of time line ")))
                line.remove_suffix(1);
            if (auto v = after(line, "action number ")) e.action = number(*v);
            else if (auto v = after(line, "at time step ")) e.step = number(*v);
            else if (auto v = after(line, "for object ")) e.object = *v;
            else if (auto v = after(line, "of time line ")) e.timeLine = *v;
            else if (auto v = after(line, "of ")) { if (e.event.empty() && e.action > 0) e.event = *v; }
            else if (auto v = after(line, "Error in code at line ")) { if (e.line == 0) e.line = number(*v); }
        }
        e.message = last;
        errors.push_back(std::move(e));
    }
    return errors;
}

std::string STANDALONE_ERRORPLACE(const RRunError& error)
{
    std::string place;
    // The plain step's name starts with the blank of its empty word.
    const std::string_view event = std::string_view(error.event).substr(std::min(error.event.find_first_not_of(' '), error.event.size()));
    if (!error.object.empty())
        place = error.object + (event.empty() ? "" : ", " + std::string(event));
    else if (!error.timeLine.empty())
        place = error.timeLine + ", step " + std::to_string(error.step);
    if (place.empty()) return place;
    if (error.action > 0) place += ", action " + std::to_string(error.action);
    if (error.line > 0) place += ", line " + std::to_string(error.line);
    return place;
}

std::string STANDALONE_RUNFAILURE(int status, std::string_view log)
{
    const std::string errors = STANDALONE_LOGERRORS(log);
    if (!errors.empty()) return errors;
    return "The game ended with a failure (exit status " + std::to_string(status) + ").";
}

std::string STANDALONE_NOTSTARTED(std::string_view bundle, int error)
{
    return "Failed to run the game :" + std::string(bundle) + ". Could not start its process (" + std::strerror(error) +
           ").";
}

bool RUNGAME(bool debug)
{
    if (!STANDALONE_HASROOM()) {
        show("A game must have at least one room to run.");
        return false;
    }
    const std::string bundle = STANDALONE_CREATE_TEST(GAMEFILENAME, debug);
    if (bundle.empty()) return false;
    const bool wait = PREF_HIDEWAIT;
    const RTestRunWindows windows = testRunWindows();
    if (wait && windows.hide) windows.hide();
    // The runner keeps the game's log in the user's state folder, named after the game; a
    // log left by an earlier run must not speak for this one.
    std::error_code error;
    const fs::path log = common::LOG_PATH(common::LOG_GAMENAME(STANDALONE_GAMEFILE(bundle)));
    if (!log.empty()) fs::remove(log, error);
    int status = 0;
    // What the game writes by name, its screenshots among them, lands beside the project. A
    // game never saved plays in the run's temporary folder, which goes with the editor: its
    // screenshots go where the user keeps pictures.
    std::vector<std::string> environment;
    if (GAMEFILENAME.empty())
        environment.push_back(std::string(common::FILE_SCREENSHOTFOLDER) + "=" + DESKTOP_USERFOLDER("PICTURES"));
    const bool started =
        common::FILE_SHELLEXECUTE("open", bundle, testRunFolder(GAMEFILENAME), wait, &status, environment);
    if (!started) show(STANDALONE_NOTSTARTED(bundle, errno));
    if (wait) {
        if (fs::is_regular_file(fs::symlink_status(bundle, error))) fs::remove(bundle, error);
        if (windows.show) windows.show();
        std::string text;
        const bool read = !log.empty() && readFile(log.string(), text);
        if (started && status != 0) show(STANDALONE_RUNFAILURE(status, read ? text : ""));
        // What the game met while it ran, however it ended, in a window of its own.
        if (started && read && windows.errors)
            if (const std::vector<RRunError> errors = STANDALONE_RUNERRORS(text); !errors.empty())
                windows.errors(errors);
    }
    return started;
}

}  // namespace vorge
