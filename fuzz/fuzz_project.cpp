// fuzz_project: a project file loaded; what loads is saved, and the saved file loads to a
// game that saves to the same bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "DataFile/DataFile_Main.h"
#include "Extension/Extension_Main.h"
#include "Fuzz_Editor.h"
#include "Fuzz_Main.h"
#include "Help/Help_Main.h"
#include "Library/Library_Main.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Resource/Resource_Tree.h"

namespace {

// Each section of the open game saved alone, to name the one a round trip changed.
std::vector<std::vector<std::uint8_t>> sections()
{
    using namespace vorge;
    using TSave = bool (*)(common::CStream&, bool);
    const TSave savers[] = {OPTION_SAVE, SOUND_SAVE, SPRITE_SAVE, BACKGROUND_SAVE, PATH_SAVE, SCRIPT_SAVE,
                            FONT_SAVE, TIMELINE_SAVE, OBJECT_SAVE, ROOM_SAVE, DATAFILE_SAVE, EXTENSION_SAVE,
                            HELP_SAVE, LIBRARY_SAVE_INITCODE, RESOURCETREE_SAVE};
    std::vector<std::vector<std::uint8_t>> out;
    for (const TSave save : savers) {
        common::CStream s;
        save(s, false);
        out.push_back(s.bytes());
    }
    return out;
}

}  // namespace

void fuzz::setUp() { buildEditor(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::newGame();
        common::CStream stream = fuzz::streamOf(data, size);
        if (vorge::LOADIT(stream)) {
            common::CStream saved = fuzz::savedGame();
            const std::vector<std::vector<std::uint8_t>> before = sections();
            fuzz::newGame();
            saved.setPosition(0);
            fuzz::require(vorge::LOADIT(saved), "a saved project does not load");
            const std::vector<std::vector<std::uint8_t>> after = sections();
            for (std::size_t i = 0; i < before.size(); ++i)
                if (before[i] != after[i]) std::fprintf(stderr, "section %zu of the project changed\n", i);
            fuzz::require(before == after, "a saved project loads as another");
        }
        fuzz::newGame();
    });
    return 0;
}
