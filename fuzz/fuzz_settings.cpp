// fuzz_settings: the settings store's file text parsed and written again: what is written,
// of a whole text or of the lines that read well in a damaged one, parses whole.
#include <string_view>

#include "Fuzz_Main.h"
#include "Support/Support_Settings.h"

void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        common::RSettingsFile file;
        common::SETTINGS_PARSE(std::string_view(reinterpret_cast<const char*>(data), size), file);
        const std::string text = common::SETTINGS_FORMAT(file);
        common::RSettingsFile again;
        fuzz::require(common::SETTINGS_PARSE(text, again), "written settings do not parse");
    });
    return 0;
}
