// Support_Manual_test.cpp: the manual as the build put it beside the editor: every link of
// every page leads to a page and a place that exist and every picture it shows is there, the
// function reference names every built-in name, the action page shows each action as the
// palette does and reads it as an event's list of actions does, and a page that is not there
// is said to be missing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Action/Action_Class.h"
#include "Forms/Action/Action_Form.h"
#include "Forms/Action/Action_Main.h"
#include "Graphics/Graphics_Picture.h"
#include "Library/Library_Actions.h"
#include "Library/Library_Library.h"
#include "Library/Library_Main.h"
#include "Resource/Resource_Kinds.h"
#include "Support/Support_Manual.h"
#include "support/FileText.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedEditorDialogs.h"

using namespace vorge;
namespace fs = std::filesystem;

namespace {

std::set<std::string> matches(const std::string& text, const std::regex& pattern)
{
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
    return found;
}

}  // namespace

TEST(Manual, EveryLinkOfEveryPageLeadsToAPageAndAPlaceThatExist)
{
    const std::regex link("href=\"([^\"]*)\"");
    const std::regex picture("<img src=\"([^\"]*)\"");
    const std::regex place("id=\"([^\"]*)\"");
    std::size_t pages = 0;
    std::map<fs::path, std::set<std::string>> placesOf;
    for (const fs::directory_entry& entry : fs::directory_iterator(VORGE_MANUAL)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        const std::string text = testing_support::readFileText(entry.path().string());
        for (const std::string& target : matches(text, link)) {
            SCOPED_TRACE(entry.path().filename().string() + " -> " + target);
            // The manual is read where nothing outside may be reachable.
            ASSERT_EQ(target.find(':'), std::string::npos);
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path page = file.empty() ? entry.path() : fs::path(VORGE_MANUAL) / file;
            ASSERT_TRUE(fs::is_regular_file(page));
            if (hash == std::string::npos) continue;
            if (!placesOf.count(page)) placesOf[page] = matches(testing_support::readFileText(page.string()), place);
            EXPECT_TRUE(placesOf[page].count(target.substr(hash + 1))) << "no such place";
        }
        for (const std::string& shown : matches(text, picture)) {
            SCOPED_TRACE(entry.path().filename().string() + " shows " + shown);
            ASSERT_EQ(shown.find(':'), std::string::npos);
            common::RPicture read;
            EXPECT_TRUE(common::PICTURE_LOADFROMFILE((fs::path(VORGE_MANUAL) / shown).string(), read));
        }
    }
    // Contents, getting started, the windows, the events, how a game runs, actions, the
    // language, functions, about.
    EXPECT_EQ(pages, 9u);
}

TEST(Manual, TheFunctionReferenceNamesEveryBuiltInName)
{
    const std::string reference = testing_support::readFileText(std::string(VORGE_MANUAL) + "/functions.html");
    std::ifstream table(VORGE_NAMES_TABLE);
    std::string line;
    std::size_t names = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        fields >> kind >> name;
        std::string shown;
        if (kind == "function") shown = "<code>" + name + "(";
        else if (kind == "constant" || kind == "variable") shown = "<code>" + name + "</code>";
        else continue;
        ++names;
        EXPECT_NE(reference.find(shown), std::string::npos) << name;
    }
    EXPECT_GT(names, 1600u);
}

TEST(Manual, APageThatIsNotThereIsSaidToBeMissing)
{
    testing_support::CScopedEditorDialogs editor;
    editor.system().folder = fs::path(VORGE_MANUAL).parent_path().string() + "/";
    EXPECT_EQ(MANUAL_CHECK(TManualPage::Contents), "");
    EXPECT_EQ(MANUAL_CHECK(TManualPage::Website), "");
    editor.system().folder = "/nowhere/Velmora.app/Contents/MacOS/";
    EXPECT_EQ(MANUAL_CHECK(TManualPage::Contents),
              "Cannot open the help file /nowhere/Velmora.app/Contents/MacOS/help/index.html: it is not there.");
}

namespace {

std::string unescaped(std::string text)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#x27;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), plain);
    return text;
}

std::string lowered(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string withoutTags(const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); }

// One action of the page: its picture, its caption with what its dialog offers, how it
// reads, and the arguments its table names with what the table says of each.
struct RActionEntry {
    std::string picture, caption, flags, reads;
    std::vector<std::string> arguments, meanings;
};

}  // namespace

// The action page follows the palette, tab by tab and button by button: each action with
// the palette's picture and the name its button's hint shows, and read as an event's list
// of actions reads it once placed: its argument names standing where the list shows their
// values, "not" only where NOT is ticked, applies to and relative marked where its dialog
// offers them, every argument named.
TEST(Manual, TheActionPageShowsEachActionAsThePaletteAndReadsItAsTheListOfActions)
{
    testing_support::CScopedEditorDialogs editor;
    testing_support::CScratchFolder scratch;
    editor.system().folder = scratch.path() + "/";
    fs::copy(VORGE_STANDARD_LIBRARIES, scratch / "lib");
    LIBRARY_INIT_STANDARD();
    RESOURCELISTS_INIT();

    const std::string page = testing_support::readFileText(std::string(VORGE_MANUAL) + "/actions.html");
    std::vector<std::string> sections;
    const std::regex heading("<h2 id=\"[^\"]*\">([^<]*)</h2>");
    for (std::sregex_iterator it(page.begin(), page.end(), heading), end; it != end; ++it)
        sections.push_back((*it)[1]);
    std::map<std::string, RActionEntry> entries;
    const std::regex entry("<dt id=\"a-([a-z]+)-([0-9]+)\"><img src=\"([^\"]*)\" width=\"24\" height=\"24\" alt=\"\"> "
                           "([^<]*)(?:<span class=\"flags\">\\(([^)]*)\\)</span>)?</dt>\n"
                           "<dd>In the list: <span class=\"reads\">(.*)</span>(?:\n<table[^>]*>(.*)</table>)?</dd>");
    const std::regex row("<tr><td><i>([^<]*)</i></td><td>(.*?)</td></tr>");
    std::vector<std::string> order;
    for (std::sregex_iterator it(page.begin(), page.end(), entry), end; it != end; ++it) {
        RActionEntry e{(*it)[3], (*it)[4], (*it)[5], (*it)[6], {}, {}};
        const std::string rows = (*it)[7];
        for (std::sregex_iterator r(rows.begin(), rows.end(), row), stop; r != stop; ++r) {
            e.arguments.push_back((*r)[1]);
            e.meanings.push_back((*r)[2]);
        }
        const std::string key = std::string((*it)[1]) + "-" + std::string((*it)[2]);
        order.push_back(key);
        entries[key] = e;
    }

    std::vector<std::string> palette, tabs;
    for (const RPalettePage& tab : LIBRARY_PALETTE(true)) {
        tabs.push_back(tab.caption);
        for (const RPaletteItem& item : tab.items) {
            if (item.kind != RPaletteItem::TKind::Button) continue;
            const CActionLibrary* library = nullptr;
            for (std::int32_t l = 0; l < LIBRARY_COUNT(); ++l)
                if (LIBRARY_FIND(l)->S_ID == item.libraryId) library = LIBRARY_FIND(l);
            ASSERT_NE(library, nullptr);
            const std::string key = lowered(library->S_CAPTION) + "-" + std::to_string(item.actionId);
            palette.push_back(key);
            SCOPED_TRACE(key);
            ASSERT_TRUE(entries.count(key));
            const RActionEntry& e = entries[key];

            CAction action(item.libraryId, item.actionId);
            const CActionDefinition& d = *action.GETDEFINITION();
            EXPECT_EQ(e.caption, item.caption + (e.flags.empty() ? "" : " "));
            // The picture is the palette's, clear where the palette's is.
            common::RPicture shown;
            ASSERT_TRUE(common::PICTURE_LOADFROMFILE((fs::path(VORGE_MANUAL) / e.picture).string(), shown));
            const CImageList::RMasked& palette = item.images->ITEM(item.imageIndex);
            ASSERT_EQ(shown.bitmap.width(), CImageList::SIZE);
            ASSERT_EQ(shown.bitmap.height(), CImageList::SIZE);
            int differing = 0;
            for (int y = 0; y < CImageList::SIZE; ++y)
                for (int x = 0; x < CImageList::SIZE; ++x) {
                    const bool clear = palette.mask[std::size_t(y * CImageList::SIZE + x)];
                    const std::uint32_t argb = shown.bitmap.argbAt(x, y);
                    if (clear ? (argb >> 24) != 0 : argb != (0xFF000000u | palette.image.rgbAt(x, y))) ++differing;
                }
            EXPECT_EQ(differing, 0);
            // The page names each argument where the list shows its value.
            std::string reads = e.reads;
            for (int i = 0; i < d.S_ARGUMENTCOUNT; ++i) {
                const std::string named = "<i>" + d.GETARGUMENTNAME(i) + "</i>";
                for (std::size_t at = reads.find(named); at != std::string::npos; at = reads.find(named, at + 1))
                    reads.replace(at, named.size(), "\x01" + std::to_string(i) + "\x02");
            }
            reads = unescaped(withoutTags(std::regex_replace(reads, std::regex("<br>"), "\r")));
            for (int i = 0; i < d.S_ARGUMENTCOUNT; ++i) {
                const std::string marker = "\x01" + std::to_string(i) + "\x02";
                const std::string value = ACTION_ARGUMENTTEXT(action, d, i);
                for (std::size_t at = reads.find(marker); at != std::string::npos; at = reads.find(marker, at + value.size()))
                    reads.replace(at, marker.size(), value);
            }
            EXPECT_EQ(reads, ACTION_LISTTEXT(action));
            action.ACT_ISNOT = true;
            if (d.S_QUESTION && ACTION_LISTTEXT(action).find("not ") != std::string::npos) {
                EXPECT_EQ(e.reads.find("not "), std::string::npos) << "reads 'not' with NOT unticked";
            }

            const TActionEditor kind = ACTION_EDITORKIND(action);
            const bool applies = kind == TActionEditor::Motion || kind == TActionEditor::Code ||
                                 (kind == TActionEditor::Normal && d.S_APPLYTO);
            const bool relative = kind == TActionEditor::Motion || (kind == TActionEditor::Normal && d.S_RELATIVE);
            EXPECT_EQ(e.flags.find("applies to") != std::string::npos, applies);
            EXPECT_EQ(e.flags.find("relative") != std::string::npos, relative);
            EXPECT_EQ(e.flags.find("NOT") != std::string::npos, kind == TActionEditor::Normal && d.S_QUESTION);
            if (kind == TActionEditor::Code) {
                EXPECT_EQ(e.arguments, std::vector<std::string>{"code"});
                continue;
            }
            std::vector<std::string> names;
            for (int i = 0; i < d.S_ARGUMENTCOUNT; ++i) names.push_back(d.GETARGUMENTNAME(i));
            EXPECT_EQ(e.arguments, names);
            // A menu's choices stand in the page as its dialog offers them, in its order.
            for (int i = 0; i < d.S_ARGUMENTCOUNT && std::size_t(i) < e.meanings.size(); ++i) {
                if (d.GETARGUMENTKIND(i) != 4) continue;
                std::string listed;
                const std::regex choice("<b>([^<]*)</b>");
                const std::string& meaning = e.meanings[std::size_t(i)];
                for (std::sregex_iterator c(meaning.begin(), meaning.end(), choice), stop; c != stop; ++c)
                    listed += unescaped((*c)[1]) + "|";
                std::string offered;
                for (const std::string& item : ACTION_MENUITEMS(d.GETARGUMENTMENU(i), 64)) offered += item + "|";
                EXPECT_EQ(listed, offered) << d.GETARGUMENTNAME(i);
            }
        }
    }
    EXPECT_EQ(order, palette);
    ASSERT_EQ(sections.size(), tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(lowered(sections[i]), lowered(tabs[i]));
    RESOURCELISTS_INIT();
    LIBRARY_CLEAR();
}
