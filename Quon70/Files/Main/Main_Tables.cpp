// Main_Tables.cpp: every family of built-ins, every name finder and the texture owners,
// gathered in one place above all the areas they come from.
#include "Main/Main_Tables.h"

#include <cassert>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Background/Background_Main.h"
#include "Code/Face/Code_Constant.h"
#include "Code/Face/Code_Function.h"
#include "Extension/Extension_Main.h"
#include "Font/Font_Main.h"
#include "Function/Function_3D.h"
#include "Function/Function_Action.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_File.h"
#include "Function/Function_Game.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_Interaction.h"
#include "Function/Function_Math.h"
#include "Function/Function_Misc.h"
#include "Function/Function_Multiplayer.h"
#include "Function/Function_Particles.h"
#include "Function/Function_Resource.h"
#include "Function/Function_Sound.h"
#include "Graphics/Graphics_Texture.h"
#include "Names/Names_Builtin.h"
#include "Object/Object_Main.h"
#include "Path/Path_Main.h"
#include "Room/Room_Main.h"
#include "Script/Script_Main.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "TimeLine/TimeLine_Main.h"
#include "Variable/Variable_Main.h"

namespace quon {

namespace {

// The families in the order of their parts of the name table; laid end to end they give
// every built-in its id.
constexpr std::span<const RBuiltinHandler> (*kFamilies[])() = {
    D3D_FUNCTIONS,      ACTION_FUNCTIONS, DS_FUNCTIONS,     FILE_FUNCTIONS,     GAME_FUNCTIONS,
    GRAPHICS_FUNCTIONS, INTERACTION_FUNCTIONS, MATH_FUNCTIONS, MISC_FUNCTIONS, MULTIPLAYER_FUNCTIONS,
    PARTICLE_FUNCTIONS, RESOURCE_FUNCTIONS, SOUND_FUNCTIONS,
};

// A resource name stands for its index: the kinds are tried in this order, and the first
// that knows the name answers.
std::int32_t findResource(std::string_view name)
{
    static constexpr std::int32_t (*kFinders[])(std::string_view) = {
        OBJECT_FIND, SPRITE_FIND, SOUND_FIND, BACKGROUND_FIND, PATH_FIND,
        FONT_FIND,   TIMELINE_FIND, SCRIPT_FIND, ROOM_FIND,
    };
    for (auto find : kFinders) {
        const std::int32_t index = find(name);
        if (index >= 0) return index;
    }
    return -1;
}

const std::unique_ptr<CCode>* scriptCode(std::int32_t index)
{
    CScript* script = SCRIPT_DATA(index);
    return script ? &script->S_CODE : nullptr;
}

constexpr RGameNames kGameNames{
    .SCRIPT_FIND = SCRIPT_FIND,
    .SCRIPT_CODE = scriptCode,
    .EXTENSION_FUNCTION_GETID = [](std::string_view name) { return EXTENSION_FUNCTION_GETID(std::string(name)); },
    .EXTENSION_FUNCTION_GETARGUMENTS = EXTENSION_FUNCTION_GETARGUMENTS,
    .RESOURCE_FIND = findResource,
    .OBJECT_NAME = OBJECT_NAME,
    .TIMELINE_NAME = TIMELINE_NAME,
    .ROOM_NAME = ROOM_NAME,
};

// The kinds that own textures, in the order the game's start makes their textures first.
constexpr RTextureOwner kTextureOwners[] = {
    {BACKGROUND_FREETEXTURES, BACKGROUND_INITTEXTURES},
    {SPRITE_FREETEXTURES, SPRITE_INITTEXTURES},
    {FONT_FREETEXTURES, FONT_INITTEXTURES},
};

}  // namespace

const std::span<const RTextureOwner> GR_TEXTURE_OWNERS = kTextureOwners;

void CODE_REGISTER_ALL()
{
    CODE_CONSTANT_REGISTER();
    VARIABLE_BUILTIN_REGISTER();
    if (THE_FUNCTIONS.empty()) {
        // Each family holds its part of the name table in order (checked where it is
        // written), so the rows meet the names, which give the argument counts.
        const std::span<const common::RBuiltinFunctionName> names = common::BUILTIN_FUNCTIONS;
        std::size_t id = 0;
        for (auto family : kFamilies)
            for (const RBuiltinHandler& row : family()) {
                assert(id < names.size() && names[id].name == row.name);
                FUNCTION_ADD(row.name, row.routine, id < names.size() ? names[id].argumentCount : -1, row.real);
                ++id;
            }
        assert(id == names.size());
    }
    CODE_GAME_NAMES = kGameNames;
}

}  // namespace quon
