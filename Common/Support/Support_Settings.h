// Support_Settings.h: the registry-style settings store: keys holding typed named values
// under four roots, kept in one text file per root, shared safely between processes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>
#include <vector>

#include "Support/Support_FileWrite.h"

namespace common {

// Numbered as games select them.
enum class TSettingsRoot { CurrentUser = 0, LocalMachine = 1, ClassesRoot = 2, Users = 3 };

// A value's data; the index of the alternative is its type.
using TSettingsData = std::variant<std::string, std::int32_t, double, bool>;

struct RSettingsValue {
    std::string name;
    TSettingsData data;
};

struct RSettingsKey {
    std::string path;  // as first written: "" for the root, else "\Software\Velmora"
    std::vector<RSettingsValue> values;
    RSettingsValue* find(std::string_view name);
};

// The contents of one root. Keys and value names match without regard to case.
struct RSettingsFile {
    std::map<std::string, RSettingsKey> keys;  // by path in lower case
    RSettingsKey* find(std::string_view path);
    // Finds the key, making it and the keys above it when missing.
    RSettingsKey& make(std::string_view path);
};

// Normal form of a key path: "\A\B" with empty parts dropped; the root is "".
std::string SETTINGS_NORMALPATH(std::string_view path);
// Reads the text of a root's file: OUT holds every line that reads well. False when any
// line is damaged (or the text is empty).
bool SETTINGS_PARSE(std::string_view text, RSettingsFile& out);
std::string SETTINGS_FORMAT(const RSettingsFile& file);
// The folder of the files: VELMORA_CONFIG_DIR, else $XDG_CONFIG_HOME/Velmora, else
// ~/.config/Velmora.
std::string SETTINGS_FOLDER();
std::string SETTINGS_FILENAME(TSettingsRoot root);

// One open view of the store: a root and its current key (the root key until one is
// opened). Reads see what any process wrote last; every write locks the root's file,
// reads it again, changes only the one value and replaces the file in one step.
class CSettingsStore {
public:
    explicit CSettingsStore(TSettingsRoot root = TSettingsRoot::CurrentUser);

    TSettingsRoot root() const { return rootKind; }
    // Selects another root; the current key goes back to the root key.
    void setRoot(TSettingsRoot root);

    // Key paths starting with "\" start at the root, others at the current key.
    bool keyExists(std::string_view key);
    bool openKey(std::string_view key, bool create);
    void closeKey();
    const std::string& currentKey() const { return current; }

    bool valueExists(std::string_view name);
    // Each read fails (false, out unchanged) when the value is missing or of another type.
    bool readString(std::string_view name, std::string& out);
    bool readInteger(std::string_view name, std::int32_t& out);
    bool readReal(std::string_view name, double& out);
    bool readBoolean(std::string_view name, bool& out);
    // Each write replaces a value of the same name, whatever its type; false when the
    // file cannot be written.
    bool writeString(std::string_view name, std::string_view value);
    bool writeInteger(std::string_view name, std::int32_t value);
    bool writeReal(std::string_view name, double value);
    bool writeBoolean(std::string_view name, bool value);
    bool deleteValue(std::string_view name);
    // Changes several values of the current key at once, in one replace of the file: EDIT
    // gets the key as the file holds it now, under the lock (made when missing), so that a
    // reader sees all of the change or none of it, and no other writer's change between a
    // read and the write is lost. False when the file cannot be written.
    bool updateKey(const std::function<void(RSettingsKey&)>& edit);
    // What the last change through this view came to: no error, or the system's error of
    // the step that kept it from the file.
    RFileWrite lastWrite() const { return RFileWrite{writeError}; }
    // The file a damaged root's file was set aside as by a write of this view, "" while none
    // was: the write kept every line of it that read well.
    const std::string& damagedFile() const { return setAside; }

private:
    struct RFileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::int64_t modified = 0;
        bool operator==(const RFileStamp&) const = default;
    };
    // Matches no file, missing or not.
    static constexpr RFileStamp kUnknownStamp{0, 0, -2, 0};

    static RFileStamp stampOf(const std::string& file);
    std::string resolve(std::string_view key) const;
    bool hasKey(const std::string& normal);
    void refresh();
    const RSettingsValue* findValue(std::string_view name);
    template <class T> bool readAs(std::string_view name, T& out);
    bool writeValue(std::string_view name, TSettingsData data);
    template <class Edit> bool commit(Edit edit);

    TSettingsRoot rootKind;
    std::string path;
    std::string current;
    RSettingsFile contents;
    RFileStamp stamp;
    std::string setAside;
    int writeError = 0;
};

}  // namespace common
