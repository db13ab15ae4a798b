// fuzz_seeds_editor: writes the seeds of the editor's fuzz targets into a folder, one folder
// a target: the demo made as the editor makes it (its project, its game and body, its
// scripts and information, the standard libraries) and extension packages.
//     fuzz_seeds_editor <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Demo_Project.h"
#include "Fuzz_Seeds.h"
#include "Extension/Extension_Class.h"
#include "Game/Game_Frame.h"
#include "Help/Help_Main.h"
#include "Help/Help_Rtf.h"
#include "Option/Option_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Main/Resource_Main.h"
#include "Script/Script_Class.h"
#include "Main/Script_Main.h"
#include "Main/Vorge_StandAlone.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the editor's own savers and collects their output as seeds. The empty project is saved
// first, then the demo project, which the project, game, script and help seeds all read from the
// editor's global state; the second RESOURCE_INIT comes after the last of those reads. Rich text
// and the extension package are built by hand and don't depend on the demo.
void editorSeeds(fuzz::CSeeds& seeds, const std::string& programFolder)
{
    vorge::RESOURCE_INIT();
    common::CStream empty;
    vorge::SAVEIT(empty);
    seeds.add("project", empty.bytes());
    seeds.add("merge", empty.bytes());

    const demo::CDemoMachine machine(programFolder);
    demo::makeProject();
    common::CStream project;
    if (vorge::SAVEIT(project)) {
        seeds.add("project", project.bytes());
        seeds.add("merge", project.bytes());
    }
    common::CStream body;
    // The bare body is wanted here, since fuzz_game_body puts the frame around its input itself.
    if (vorge::SAVEIT(body, vorge::GAME_ID, vorge::GAME_GUID)) seeds.add("game_body", body.bytes());
    // The demo as a whole game file, head and all, as a build writes it.
    common::CStream game;
    // The head has to go in first because PACKGAME writes to the same stream after it.
    common::writeGameHead(game, {.options = vorge::OPTION_GAMERECORD(), .packedName = vorge::GAMEDATA_PACKEDNAME});
    if (vorge::PACKGAME(game)) {
        seeds.add("game_file", game.bytes());
        seeds.add("game_frame", game.bytes());
    }
    for (std::int32_t i = 0; i < vorge::SCRIPT_NUMBER(); ++i)
        if (const vorge::CScript* script = vorge::SCRIPT_DATA(i)) seeds.add("script", script->S_TEXT);
    // The export needs a real file, so it passes through the seed folder and is removed once
    // addFile has taken it.
    const fs::path exported = seeds.folder() / "scripts.vll";
    if (vorge::SCRIPT_EXPORT(exported.string())) {
        seeds.addFile("script_import", exported);
        fs::remove(exported);
    }
    seeds.add("script_import", std::string("#define first\r\nx = 1;\r\n#define second\r\nreturn argument0 + 2;\r\n"));
    if (!vorge::HELP_SETTINGS.text.empty()) seeds.add("rich_text", vorge::HELP_SETTINGS.text);
    vorge::RESOURCE_INIT();

    std::error_code ec;
    // The path is joined without a separator, so programFolder must end in one. With ec given, a
    // folder that cannot be opened yields no entries instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(programFolder + "lib", ec))
        if (entry.path().extension() == ".lib") seeds.addFile("library", entry.path());

    vorge::RRtfDocument doc;
    vorge::RRtfParagraph paragraph;
    vorge::RRtfRun plain, bold;
    plain.text = "Caf\u00e9 \u0416 \U0001F600";
    plain.font = "\uff2d\uff33 \u30b4\u30b7\u30c3\u30af";
    bold.text = "bold";
    bold.bold = true;
    bold.color = 0x123456;
    paragraph.runs = {plain, bold};
    paragraph.align = vorge::TRtfAlign::Center;
    paragraph.bullet = true;
    doc.paragraphs = {paragraph, vorge::RRtfParagraph{}};
    seeds.add("rich_text", vorge::RTF_WRITE(doc));
    seeds.add("rich_text", std::string("{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fnil\\fcharset128 \\uc2\\u-211\\'82\\'6c;}}"
                                  "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc\\fs28 plain {\\b\\cf1 bold}\\par}"));

    // SETCINCLUDES and SETCFUNCTIONS make the entries that are then filled by index, so each count
    // is set before its entries are touched.
    vorge::CExtensionPackage package;
    package.S_NAME = "box";
    package.S_FOLDER = "box_files";
    package.S_HELPFILE = "manual.chm";
    package.SETCINCLUDES(2);
    package.S_INCLUDES[0]->S_FILENAME = "box.vll";
    package.S_INCLUDES[0]->S_KIND = 2;
    package.S_INCLUDES[0]->SETCFUNCTIONS(1);
    package.S_INCLUDES[0]->S_FUNCTIONS[0]->S_NAME = "box_open";
    package.S_INCLUDES[1]->S_FILENAME = "data.txt";
    package.S_INCLUDES[1]->S_KIND = 4;
    const fs::path described = seeds.folder() / "box.ved";
    if (package.SAVETOFILE(described.string())) {
        seeds.addFile("extension_package", described);
        fs::remove(described);
    }
    common::CStream install;
    install.WRITEINTEGER(1234321);
    install.WRITEINTEGER(701);
    const std::int32_t seedValue = 4711;
    install.WRITEINTEGER(seedValue);
    // Taken before the package is written, because the position moves with every write.
    const std::int64_t first = install.position() + 1;
    package.SAVETOSTREAM(install);
    // One block for each file the package names, in the same order: manual.chm, box.vll, data.txt.
    for (const std::string& block : {std::string("HELP"), std::string("#define box_open\r\nreturn 1;\r\n"),
                                     std::string("data")}) {
        common::CStream b(Bytes(block.begin(), block.end()));
        install.WRITESTREAMC(b);
    }
    // Runs after the last block is written, with the same seed value that the head carries.
    install.ENCRYPT(seedValue, first, 0);
    seeds.add("extension_install", install.bytes());
}

}  // namespace

int main(int argc, char** argv)
{
    return fuzz::seedsMain(argc, argv, [](fuzz::CSeeds& seeds) { editorSeeds(seeds, VELMORA_EDITOR_FOLDER); });
}
