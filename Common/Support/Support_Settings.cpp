// Support_Settings.cpp: the settings store and its text file.
//
// File layout, one line each:
//   Velmora settings 1
//   [\Software\Velmora]          a key
//   S Name=text                  a value: S string, I integer, R real, B Boolean (0 or 1)
// In paths, names and texts, '%', '=', '[', ']' and control characters are written as
// '%' and two hexadecimal digits.
#include "Support/Support_Settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "Support/Support_FileWrite.h"

namespace common {

namespace {

constexpr std::string_view kHeader = "Velmora settings 1";
constexpr char kTypeLetters[] = {'S', 'I', 'R', 'B'};  // in the order of TSettingsData

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']';
}

void appendEscaped(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!needsEscape(c)) {
            out += ch;
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (needsEscape(c)) return false;
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

template <class T> bool parseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end && !text.empty();
}

void appendData(std::string& out, const TSettingsData& data)
{
    char text[64];
    switch (data.index()) {
    case 0: appendEscaped(out, std::get<std::string>(data)); return;
    case 1: {
        const auto result = std::to_chars(text, text + sizeof text, std::get<std::int32_t>(data));
        out.append(text, result.ptr);
        return;
    }
    case 2: {
        const auto result = std::to_chars(text, text + sizeof text, std::get<double>(data));
        out.append(text, result.ptr);
        return;
    }
    default: out += std::get<bool>(data) ? '1' : '0'; return;
    }
}

bool parseData(char type, std::string_view text, TSettingsData& out)
{
    switch (type) {
    case 'S': {
        std::string s;
        if (!unescape(text, s)) return false;
        out = std::move(s);
        return true;
    }
    case 'I': {
        std::int32_t i = 0;
        if (!parseNumber(text, i)) return false;
        out = i;
        return true;
    }
    case 'R': {
        double r = 0;
        if (!parseNumber(text, r)) return false;
        out = r;
        return true;
    }
    case 'B':
        if (text != "0" && text != "1") return false;
        out = text == "1";
        return true;
    }
    return false;
}

// Closes a descriptor when it goes.
struct CFileHandle {
    int fd = -1;
    explicit CFileHandle(int f) : fd(f) {}
    ~CFileHandle()
    {
        if (fd >= 0) ::close(fd);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
};

bool readWhole(const std::string& path, std::string& out)
{
    CFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    out.clear();
    if (file.fd < 0) return errno == ENOENT;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

enum class TLoad { Read, Unreadable, Damaged };

// Reads a root's file; a missing file is an empty store, and so is one that cannot be
// read. A damaged one holds the lines of it that read well.
TLoad loadFile(const std::string& path, RSettingsFile& out)
{
    out.keys.clear();
    std::string text;
    if (!readWhole(path, text)) return TLoad::Unreadable;
    if (text.empty() || SETTINGS_PARSE(text, out)) return TLoad::Read;
    return TLoad::Damaged;
}

}  // namespace

RSettingsValue* RSettingsKey::find(std::string_view name)
{
    for (RSettingsValue& v : values)
        if (sameName(v.name, name)) return &v;
    return nullptr;
}

RSettingsKey* RSettingsFile::find(std::string_view path)
{
    const auto it = keys.find(folded(SETTINGS_NORMALPATH(path)));
    return it == keys.end() ? nullptr : &it->second;
}

RSettingsKey& RSettingsFile::make(std::string_view path)
{
    const std::string normal = SETTINGS_NORMALPATH(path);
    RSettingsKey* key = nullptr;
    // Every prefix ending before a separator is a key above; the whole path is the last.
    for (std::size_t end = 0; end <= normal.size(); ++end) {
        if (end != normal.size() && normal[end] != '\\') continue;
        const std::string part = normal.substr(0, end);
        auto [it, added] = keys.try_emplace(folded(part));
        if (added) it->second.path = part;
        key = &it->second;
    }
    return *key;
}

std::string SETTINGS_NORMALPATH(std::string_view path)
{
    std::string out;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t end = path.find('\\', i);
        if (end == std::string_view::npos) end = path.size();
        if (end > i) {
            out += '\\';
            out.append(path.substr(i, end - i));
        }
        i = end + 1;
    }
    return out;
}

bool SETTINGS_PARSE(std::string_view text, RSettingsFile& out)
{
    out.keys.clear();
    // A damaged line costs only itself: the values after a damaged key line are dropped too,
    // as nothing tells which key they belong to.
    bool whole = !text.empty();
    RSettingsKey* key = nullptr;
    bool first = true;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (first) {
            first = false;
            if (line == kHeader) continue;
            whole = false;
        }
        if (line.empty()) continue;
        if (line.front() == '[') {
            key = nullptr;
            std::string path;
            if (line.size() < 2 || line.back() != ']' || !unescape(line.substr(1, line.size() - 2), path) ||
                path != SETTINGS_NORMALPATH(path)) {
                whole = false;
                continue;
            }
            key = &out.make(path);
            continue;
        }
        const std::size_t equals = line.find('=');
        RSettingsValue value;
        if (!key || line.size() < 2 || line[1] != ' ' || equals == std::string_view::npos || equals < 2 ||
            !unescape(line.substr(2, equals - 2), value.name) || !parseData(line[0], line.substr(equals + 1), value.data)) {
            whole = false;
            continue;
        }
        if (RSettingsValue* old = key->find(value.name))
            *old = std::move(value);
        else
            key->values.push_back(std::move(value));
    }
    return whole;
}

std::string SETTINGS_FORMAT(const RSettingsFile& file)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [folded, key] : file.keys) {
        out += '[';
        appendEscaped(out, key.path);
        out += "]\n";
        for (const RSettingsValue& v : key.values) {
            out += kTypeLetters[v.data.index()];
            out += ' ';
            appendEscaped(out, v.name);
            out += '=';
            appendData(out, v.data);
            out += '\n';
        }
    }
    return out;
}

std::string SETTINGS_FOLDER()
{
    if (const char* dir = std::getenv("VELMORA_CONFIG_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/Velmora";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    return home + "/.config/Velmora";
}

std::string SETTINGS_FILENAME(TSettingsRoot root)
{
    switch (root) {
    case TSettingsRoot::LocalMachine: return "local_machine.settings";
    case TSettingsRoot::ClassesRoot: return "classes_root.settings";
    case TSettingsRoot::Users: return "users.settings";
    case TSettingsRoot::CurrentUser: break;
    }
    return "current_user.settings";
}

CSettingsStore::CSettingsStore(TSettingsRoot root)
{
    setRoot(root);
}

void CSettingsStore::setRoot(TSettingsRoot root)
{
    rootKind = root;
    path = SETTINGS_FOLDER() + "/" + SETTINGS_FILENAME(root);
    current.clear();
    contents.keys.clear();
    stamp = {};  // a missing file: nothing to read yet
}

std::string CSettingsStore::resolve(std::string_view key) const
{
    if (!key.empty() && key.front() == '\\') return SETTINGS_NORMALPATH(key);
    return SETTINGS_NORMALPATH(current + "\\" + std::string(key));
}

// Reads the file again when another writer replaced or changed it.
CSettingsStore::RFileStamp CSettingsStore::stampOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void CSettingsStore::refresh()
{
    const RFileStamp now = stampOf(path);
    if (now == stamp) return;
    loadFile(path, contents);
    stamp = now;
}

bool CSettingsStore::hasKey(const std::string& normal)
{
    refresh();
    return normal.empty() || contents.find(normal) != nullptr;
}

bool CSettingsStore::keyExists(std::string_view key)
{
    return hasKey(resolve(key));
}

bool CSettingsStore::openKey(std::string_view key, bool create)
{
    const std::string normal = resolve(key);
    if (!hasKey(normal)) {
        if (!create) return false;
        if (!commit([&](RSettingsFile& file) { file.make(normal); })) return false;
    }
    current = normal;
    return true;
}

void CSettingsStore::closeKey()
{
    current.clear();
}

const RSettingsValue* CSettingsStore::findValue(std::string_view name)
{
    refresh();
    RSettingsKey* key = contents.find(current);
    return key ? key->find(name) : nullptr;
}

bool CSettingsStore::valueExists(std::string_view name)
{
    return findValue(name) != nullptr;
}

template <class T> bool CSettingsStore::readAs(std::string_view name, T& out)
{
    const RSettingsValue* value = findValue(name);
    if (!value || !std::holds_alternative<T>(value->data)) return false;
    out = std::get<T>(value->data);
    return true;
}

bool CSettingsStore::readString(std::string_view name, std::string& out)
{
    return readAs(name, out);
}

bool CSettingsStore::readInteger(std::string_view name, std::int32_t& out)
{
    return readAs(name, out);
}

bool CSettingsStore::readReal(std::string_view name, double& out)
{
    return readAs(name, out);
}

bool CSettingsStore::readBoolean(std::string_view name, bool& out)
{
    return readAs(name, out);
}

bool CSettingsStore::writeValue(std::string_view name, TSettingsData data)
{
    return commit([&](RSettingsFile& file) {
        RSettingsKey& key = file.make(current);
        if (RSettingsValue* old = key.find(name))
            old->data = std::move(data);
        else
            key.values.push_back({std::string(name), std::move(data)});
    });
}

bool CSettingsStore::writeString(std::string_view name, std::string_view value)
{
    return writeValue(name, std::string(value));
}

bool CSettingsStore::writeInteger(std::string_view name, std::int32_t value)
{
    return writeValue(name, value);
}

bool CSettingsStore::writeReal(std::string_view name, double value)
{
    return writeValue(name, value);
}

bool CSettingsStore::writeBoolean(std::string_view name, bool value)
{
    return writeValue(name, value);
}

bool CSettingsStore::updateKey(const std::function<void(RSettingsKey&)>& edit)
{
    return commit([&](RSettingsFile& file) { edit(file.make(current)); });
}

bool CSettingsStore::deleteValue(std::string_view name)
{
    if (!valueExists(name)) return false;
    return commit([&](RSettingsFile& file) {
        if (RSettingsKey* key = file.find(current))
            std::erase_if(key->values, [&](const RSettingsValue& v) { return sameName(v.name, name); });
    });
}

// One change under the file's lock: read what is there now, change it, write a new file
// beside it and rename it over the old one. A writer killed at any point leaves either
// the old file or the new one, and the lock dies with it.
template <class Edit> bool CSettingsStore::commit(Edit edit)
{
    // Each failure keeps the system's reason, for the caller to say.
    const auto failed = [this](int number) {
        writeError = number != 0 ? number : EIO;
        return false;
    };
    writeError = 0;
    const std::string folder = SETTINGS_FOLDER();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return failed(ec.value());
    CFileHandle lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.fd < 0) return failed(errno);
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR) return failed(errno);

    // From here on the cached contents may run ahead of the file; read it again next time.
    stamp = kUnknownStamp;
    const TLoad load = loadFile(path, contents);
    if (load == TLoad::Unreadable) return failed(errno);
    // A damaged file is kept aside, not overwritten, so nothing in it is lost for good; the
    // new file holds the lines of it that read well.
    if (load == TLoad::Damaged) {
        if (::rename(path.c_str(), (path + ".bad").c_str()) != 0 && errno != ENOENT) return failed(errno);
        setAside = path + ".bad";
    }
    const std::string before = load == TLoad::Read ? SETTINGS_FORMAT(contents) : std::string();
    edit(contents);
    // A change that changes nothing (the editor writes the same values at every start)
    // leaves the file as it is: no new file, no wait for the disk.
    if (load == TLoad::Read && SETTINGS_FORMAT(contents) == before) {
        stamp = stampOf(path);
        return true;
    }

    RWriteOptions privately;
    privately.newFileMode = 0600;
    if (const RFileWrite written = FILE_REPLACE(path, SETTINGS_FORMAT(contents), privately); !written)
        return failed(written.error);
    // The file now holds exactly the contents (no other writer gets past the lock); only
    // another writer's change reads it again.
    stamp = stampOf(path);
    return true;
}

}  // namespace common
