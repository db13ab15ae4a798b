// A stand-alone game's answer to --version, from its bundle's information list.
#include "Main/Main_Version.h"

#include <gtest/gtest.h>

namespace {

// The keys go in verbatim ahead of the closing dict tag, so they must be whole, already escaped
// elements. CFBundleName differs from the name the test passes in, so a mix-up of the two would
// show.
std::string plistWith(const std::string& keys)
{
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>CFBundleName</key>\n\t<string>Maze for "
           "Mac</string>\n" +
           keys + "</dict>\n</plist>\n";
}

TEST(GameVersion, ProductVersionAndCopyrightFromTheBundle)
{
    struct Case {
        const char* name;
        std::string plist;
        // The exact expected answer, each line ending in a newline; empty when the list gives no
        // version.
        const char* text;
    };
    // In the fourth case the string "1" belongs to X and must not be read as the version.
    const Case cases[] = {
        {"the runner's own bundle", plistWith(""), ""},
        {"version alone: the bundle's name",
         plistWith("\t<key>CFBundleVersion</key>\n\t<string>1.2.3.4</string>\n"), "Maze 1.2.3.4\n"},
        {"product and copyright, entities read",
         plistWith("\t<key>CFBundleVersion</key>\n\t<string>2.0.0.7</string>\n"
                   "\t<key>NSHumanReadableCopyright</key>\n\t<string>(c) A &amp; B</string>\n"
                   "\t<key>VelmoraProduct</key>\n\t<string>Maze &lt;Deluxe&gt;</string>\n"),
         "Maze <Deluxe> 2.0.0.7\n(c) A & B\n"},
        {"a key without its string", plistWith("\t<key>CFBundleVersion</key>\n\t<key>X</key>\n\t<string>1</string>\n"),
         ""},
        {"no list at all", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Maze" stands in only where the list has no VelmoraProduct; the third case prints "Maze
        // <Deluxe>" instead.
        EXPECT_EQ(quon::VERSION_GAMETEXT(c.plist, "Maze"), c.text);
    }
}

}  // namespace
