// Script_Form_test.cpp: the script window's rules without widgets: the resource a word
// of the script names.
#include "Forms/Script/Script_Form.h"

#include <gtest/gtest.h>

#include "support/CodeGame.h"

using namespace vorge;

namespace {

using ScriptFormRules = testing_support::CCodeGame;

TEST_F(ScriptFormRules, AWordNamesTheFirstKindInTheLookupOrder)
{
    const std::int32_t sprite = SPRITES.ADD();
    SPRITES.SETNAME(sprite, "shared");
    const std::int32_t script = addScript("shared");
    const std::int32_t sound = SOUNDS.ADD();
    SOUNDS.SETNAME(sound, "snd");
    const std::int32_t room = ROOMS.ADD();
    ROOMS.SETNAME(room, "rm");
    const std::int32_t object = OBJECTS.ADD();
    OBJECTS.SETNAME(object, "rm2");

    struct Case {
        const char* word;
        std::int32_t kind, id;
    };
    const Case cases[] = {
        {"shared", KIND_SCRIPT, script}, {"snd", KIND_SOUND, sound}, {"rm", KIND_ROOM, room},
        {"rm2", KIND_OBJECT, object},    {"self", -1, -1},           {"other", -1, -1},
        {"nothing", -1, -1},             {"", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const RNamedResource named = SCRIPT_NAMEDRESOURCE(c.word);
        EXPECT_EQ(named.kind, c.kind);
        EXPECT_EQ(named.id, c.id);
    }
    // A deleted script lets the sprite of the same name through.
    SCRIPTS.DELETE(script);
    EXPECT_EQ(SCRIPT_NAMEDRESOURCE("shared").kind, KIND_SPRITE);
}

}  // namespace
