// CodeGame.h: a fixture for the script checker: an empty game (every resource list and the
// tree of a new game) with one user constant and one used extension package, all put back
// afterwards; helpers add named resources.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Extension/Extension_Main.h"
#include "Option/Option_Main.h"
#include "support/EditorTree.h"

namespace testing_support {

class CCodeGame : public CEmptyTree {
protected:
    // The package's functions: ext_two takes 2 arguments (id 7), ext_any any number (id 8),
    // ext_hidden is hidden; its constant is ext_const.
    static constexpr std::int32_t kExtTwo = 7;
    static constexpr std::int32_t kExtAny = 8;

    void SetUp() override
    {
        CEmptyTree::SetUp();
        vorge::OPTION_SETTINGS.constants = {{"user_const", "3"}};
        auto package = std::make_unique<vorge::CExtensionPackage>();
        package->S_NAME = "pkg";
        package->SETCINCLUDES(1);
        vorge::CExtensionFile& file = *package->S_INCLUDES[0];
        file.SETCFUNCTIONS(3);
        setFunction(*file.S_FUNCTIONS[0], "ext_two", kExtTwo, 2);
        setFunction(*file.S_FUNCTIONS[1], "ext_any", kExtAny, -1);
        setFunction(*file.S_FUNCTIONS[2], "ext_hidden", 9, 0);
        file.S_FUNCTIONS[2]->S_HIDDEN = true;
        file.SETCCONSTANTS(1);
        file.S_CONSTANTS[0]->S_NAME = "ext_const";
        vorge::EXTENSION_CLEAR();
        vorge::ITEMS.push_back(std::move(package));
        vorge::NUMBER = 1;
        vorge::USED = {true};
    }
    void TearDown() override
    {
        vorge::EXTENSION_CLEAR();
        vorge::OPTION_SETTINGS.constants = constants;
        CEmptyTree::TearDown();
    }

    static std::int32_t addScript(const std::string& name)
    {
        const std::int32_t id = vorge::SCRIPT_ADD();
        vorge::SCRIPT_SETNAME(id, name);
        return id;
    }
    static std::int32_t addSprite(const std::string& name)
    {
        const std::int32_t id = vorge::SPRITE_ADD();
        vorge::SPRITE_SETNAME(id, name);
        return id;
    }

private:
    static void setFunction(vorge::CExtensionFunction& f, const std::string& name, std::int32_t id, std::int32_t count)
    {
        f.S_NAME = name;
        f.S_ID = id;
        f.S_ARGCOUNT = count;
    }

    std::vector<std::pair<std::string, std::string>> constants = vorge::OPTION_SETTINGS.constants;
};

}  // namespace testing_support
