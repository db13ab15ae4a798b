// Exec_TestTools.h: a small game for running script code in tests: the built-in tables,
// two objects (obj_a = 0, obj_b = 1), a world of instances, scripts by name, and runs
// that give their result or the message of their error.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Code/Face/Code_Constant.h"
#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Function.h"
#include "Code/Face/Code_Main.h"
#include "Code/Face/Code_Variable.h"
#include "Instance/Instance_ListWorld.h"
#include "Main/Main_Tables.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_Main.h"
#include "support/CodeTables.h"
#include "support/RunState.h"

namespace quon::test {

// What a run gave: "ok:<value>" or "error:<message>" (the message without its place).
inline std::string valueOf(const RValue& v)
{
    if (v.isString()) return "'" + v.STR.str() + "'";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v.VAL);
    return buf;
}

inline std::string messageOf(const std::string& error)
{
    std::size_t p = error.find("\r\rat position ");
    if (p == std::string::npos) p = error.find("\r position ");
    if (p == std::string::npos) return error;
    return error.substr(error.find(": ", p) + 2);
}

class ExecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CODE_REGISTER_ALL();
        OBJECT_INIT();
        OBJECTS().put(0, "obj_a", std::make_unique<CObject>());
        OBJECTS().put(1, "obj_b", std::make_unique<CObject>());
        OPTION_INIT();
        VARIABLE_GLOBAL_INIT();
        SCRIPT_INIT();
        for (RValue& a : ARGUMENT) a = RValue();
        ARGUMENT_HIGH = 0;
        G_CODE_ERROR_OCCURED = false;
        self = add(100001, 0);
        other = add(100002, 1);
        RUN_WORLD = &world;
    }
    void TearDown() override
    {
        SCRIPT_INIT();
        OBJECT_INIT();
        OPTION_INIT();
    }

public:
    CInstance* add(std::int32_t id, std::int32_t object)
    {
        owned.push_back(std::make_unique<CInstance>(id, object));
        world.add(owned.back().get());
        return owned.back().get();
    }

    // Scripts are added in slot order, then compiled together.
    void script(std::string name, std::string_view text)
    {
        auto s = std::make_unique<CScript>();
        s->S_TEXT = SCRIPT_TEXT_STREAM(text);
        SCRIPTS().put(SCRIPTS().NUMBER(), std::move(name), std::move(s));
    }
    bool prepare() { return SCRIPT_PREPARE(); }

    // Runs text as a program (or expression) for self and other.
    std::string run(std::string_view text, bool expression = false)
    {
        auto code = CCode::CREATE(text, expression);
        CODE_ERROR_STRING.clear();
        if (!code->COMPILE()) return "compile:" + messageOf(CODE_ERROR_STRING);
        RValue result;
        if (!EXECUTEIT(self, other, *code, result)) {
            lastError = CODE_ERROR_STRING;
            return "error:" + messageOf(CODE_ERROR_STRING);
        }
        return "ok:" + valueOf(result);
    }

    // A user variable of an instance, as text ("missing" when unset).
    std::string var(CInstance* inst, std::string_view name, std::int32_t index = 0)
    {
        RValue v;
        const bool errors = OPTION_VARIABLEERRORS;
        OPTION_VARIABLEERRORS = false;
        const bool found = inst->I_VARS.GETVAR(VARIABLE_FINDNAME(name), index, v);
        OPTION_VARIABLEERRORS = errors;
        return found ? valueOf(v) : "missing";
    }

    // Tests add built-ins and user constants; scripts write the score, the arguments,
    // room requests and more.
    testing_support::CodeTablesScope codeTables;
    testing_support::RunStateScope runState;
    TListWorld world;
    std::vector<std::unique_ptr<CInstance>> owned;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    std::string lastError;
};

}  // namespace quon::test
