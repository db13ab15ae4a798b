// Support_Manual_test.cpp: the manual as the build put it beside the editor: every link of
// every page leads to a page and a place that exist, the function reference names every
// built-in name, and a page that is not there is said to be missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "Support/Support_Manual.h"
#include "support/FileText.h"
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
    const std::regex place("id=\"([^\"]*)\"");
    std::size_t pages = 0;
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
            const std::set<std::string> places = matches(testing_support::readFileText(page.string()), place);
            EXPECT_TRUE(places.count(target.substr(hash + 1))) << "no such place";
        }
    }
    // Contents, getting started, the windows, actions, the language, functions, about.
    EXPECT_EQ(pages, 7u);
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
