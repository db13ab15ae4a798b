// fuzz_ini: an INI file read, changed and written through the runner's INI file.
#include <filesystem>
#include <string>

#include "Fuzz_Main.h"
#include "Support/Support_IniFile.h"

// Rewrites one key of the input file and expects a second object, opened on the same path while
// the first still exists, to find the new value.
void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        const std::string path = fuzz::fileOf("game.ini", data, size);
        quon::CIniFile ini(path);
        std::string value;
        ini.readString("section", "key", value);
        // Appending "1" makes the expected value differ from the one just read.
        ini.writeString("section", "key", value + "1");
        ini.deleteKey("other", "key");
        quon::CIniFile again(path);
        std::string read;
        fuzz::require(again.readString("section", "key", read) && read == value + "1", "an INI value written is lost");
    });
    return 0;
}
