// Event_TestTools.h: records of actions, events, objects and time lines written byte for
// byte as the game file holds them, a shorthand for action lists, and a fixture with
// objects, instances and recording built-ins.
#pragma once
#include <cstdint>
#include <optional>
#include <tuple>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Event/Event_Action.h"
#include "Event/Event_Main.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Main.h"
#include "Quon70/Files/Code/Exec_TestTools.h"
#include "Support/Support_Stream.h"
#include "TimeLine/TimeLine_Main.h"
#include "support/LogCapture.h"

namespace quon::test {

using Bytes = std::vector<std::uint8_t>;

// Writes values in the stream's shapes.
class Writer {
public:
    Writer& i(std::int32_t v) { s.WRITEINTEGER(v); return *this; }
    Writer& b(bool v) { s.WRITEBOOLEAN(v); return *this; }
    Writer& str(std::string_view v) { s.WRITESTRING(v); return *this; }
    Writer& raw(const Bytes& v) { s.write(v.data(), static_cast<std::int64_t>(v.size())); return *this; }
    Bytes bytes() const { return s.bytes(); }

private:
    common::CStream s;
};

struct RActionRecord {
    std::int32_t version = 440;
    std::int32_t kind = ACTION_NORMAL;
    bool useRelative = false, question = false, useApplyTo = false;
    std::int32_t exeType = EXECUTE_NOTHING;
    std::string function, code;
    std::int32_t argCount = 0;
    std::vector<std::int32_t> argKinds = std::vector<std::int32_t>(8, 0);
    std::int32_t who = -1;
    bool relative = false;
    std::vector<std::string> args = std::vector<std::string>(8);
    bool isNot = false;
};

inline Bytes actionRecord(const RActionRecord& a)
{
    Writer w;
    w.i(a.version).i(1).i(101).i(a.kind).b(a.useRelative).b(a.question).b(a.useApplyTo).i(a.exeType);
    w.str(a.function).str(a.code).i(a.argCount).i(static_cast<std::int32_t>(a.argKinds.size()));
    for (std::int32_t k : a.argKinds) w.i(k);
    w.i(a.who).b(a.relative).i(static_cast<std::int32_t>(a.args.size()));
    for (const std::string& s : a.args) w.str(s);
    w.b(a.isNot);
    return w.bytes();
}

inline Bytes eventRecord(const std::vector<Bytes>& actions, std::int32_t version = 400)
{
    Writer w;
    w.i(version).i(static_cast<std::int32_t>(actions.size()));
    for (const Bytes& a : actions) w.raw(a);
    return w.bytes();
}

// An object record; EVENTS per type as (number, event record), ended by -1.
struct RObjectRecord {
    std::int32_t version = 430;
    std::int32_t sprite = -1;
    bool solid = false, visible = true;
    std::int32_t depth = 0;
    bool persistent = false;
    std::int32_t parent = -100, mask = -1;
    std::int32_t lastType = 10;
    std::vector<std::vector<std::pair<std::int32_t, Bytes>>> events;  // by type
};

inline Bytes objectRecord(const RObjectRecord& o)
{
    Writer w;
    w.i(o.version).i(o.sprite).b(o.solid).b(o.visible).i(o.depth).b(o.persistent).i(o.parent).i(o.mask);
    const std::int32_t last = o.version == 430 ? o.lastType : 8;
    if (o.version == 430) w.i(o.lastType);
    for (std::int32_t t = 0; t <= last; ++t) {
        if (t < static_cast<std::int32_t>(o.events.size()))
            for (const auto& [n, e] : o.events[t]) w.i(n).raw(e);
        w.i(-1);
    }
    return w.bytes();
}

inline Bytes timeLineRecord(const std::vector<std::pair<std::int32_t, Bytes>>& moments, std::int32_t version = 500)
{
    Writer w;
    w.i(version).i(static_cast<std::int32_t>(moments.size()));
    for (const auto& [step, e] : moments) w.i(step).raw(e);
    return w.bytes();
}

// Action lists in a shorthand, one word per action:
//   name      calls note("name") (a function action)
//   ?1 ?0     a question that answers 1 or 0 (!?1: the same with not)
//   {  }      begin and end of a block;  else;  exit
//   *N        repeat N times (N as the argument text)
//   code:T    a code action running T
inline RActionRecord shorthandAction(const std::string& word)
{
    RActionRecord a;
    if (word == "{") a.kind = ACTION_BEGIN;
    else if (word == "}") a.kind = ACTION_END;
    else if (word == "else") a.kind = ACTION_ELSE;
    else if (word == "exit") a.kind = ACTION_EXIT;
    else if (word[0] == '*') {
        a.kind = ACTION_REPEAT;
        a.argCount = 1;
        a.args[0] = word.substr(1);
    } else if (word.rfind("code:", 0) == 0) {
        a.kind = ACTION_CODE;
        a.exeType = EXECUTE_CODE;
        a.args[0] = word.substr(5);
    } else if (word.find('?') != std::string::npos) {
        a.question = true;
        a.isNot = word[0] == '!';
        a.exeType = EXECUTE_FUNCTION;
        a.function = "test_answer";
        a.argCount = 1;
        a.args[0] = word.substr(word.find('?') + 1);
    } else {
        a.exeType = EXECUTE_FUNCTION;
        a.function = "test_note";
        a.argCount = 1;
        a.argKinds[0] = ARG_STRING;
        a.args[0] = word;
    }
    return a;
}

inline Bytes shorthandEvent(const std::string& list)
{
    std::vector<Bytes> actions;
    std::istringstream words(list);
    for (std::string w; words >> w;) actions.push_back(actionRecord(shorthandAction(w)));
    return eventRecord(actions);
}

// What the recording built-ins noted, in order.
inline std::string& notes()
{
    static std::string text;
    return text;
}

// A game with the built-in tables, recording built-ins, an object registry whose names
// are constants, two instances (self of object 0, other of object 1) and the event
// readers installed.
class EventTest : public ExecTest {
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        registerTestFunctions();
        OBJECT_INIT();
        TIMELINE_INIT();
        NEW_ROOM = -1;
        notes().clear();
    }
    void TearDown() override
    {
        OBJECT_INIT();
        TIMELINE_INIT();
        CREATE_OBJECT_LISTS();
        ExecTest::TearDown();
    }

    static void registerTestFunctions();

    // Adds an object in the next slot with a parent and its events as shorthand lists,
    // compiled unless told otherwise.
    std::int32_t object(const std::string& name, std::int32_t parent,
                        const std::vector<std::tuple<std::int32_t, std::int32_t, std::string>>& events = {},
                        bool compile = true)
    {
        auto o = std::make_unique<CObject>();
        o->O_PARENT = parent;
        for (const auto& [type, number, list] : events) {
            common::CStream s(shorthandEvent(list));
            CEvent* e = o->CREATEEVENT(type, number);
            EXPECT_TRUE(e->LOADFROMSTREAM(s));
            if (compile) {
                EXPECT_TRUE(e->COMPILE());
            }
        }
        const std::int32_t index = OBJECT_NUMBER();
        OBJECTS().put(index, name, std::move(o));
        return index;
    }

    // An event from a shorthand list, compiled.
    static std::unique_ptr<CEvent> event(const std::string& list)
    {
        auto e = std::make_unique<CEvent>();
        common::CStream s(shorthandEvent(list));
        EXPECT_TRUE(e->LOADFROMSTREAM(s));
        EXPECT_TRUE(e->COMPILE());
        return e;
    }

    // Runs an event's actions for self and other as dispatch does; gives the notes.
    std::string runEvent(const CEvent& e)
    {
        notes().clear();
        for (std::int32_t i = 0; i < e.E_NUMBER();) i = HANDLEACTION(self, other, e, i);
        return notes();
    }
};

inline std::string noteText(const RValue& v)
{
    return v.isString() ? v.STR.str() : valueOf(v);
}

inline void EventTest::registerTestFunctions()
{
    if (FUNCTION_FIND_BUILTIN("test_note") >= 0) return;
    FUNCTION_ADD("test_note", [](CInstance*, CInstance*, std::int32_t count, RValue* args) {
        for (std::int32_t i = 0; i < count; ++i) notes() += noteText(args[i]);
        return RValue();
    }, -1);
    FUNCTION_ADD("test_answer", [](CInstance*, CInstance*, std::int32_t, RValue* args) { return args[0]; }, 1);
    // Self and other by the last digits of their ids.
    FUNCTION_ADD("test_who", [](CInstance* self, CInstance* other, std::int32_t, RValue*) {
        notes() += "(" + std::to_string(self ? self->I_ID % 100 : -1) + "/" +
                   std::to_string(other ? other->I_ID % 100 : -1) + ")";
        return RValue();
    }, 0);
    // The running event: defining object, type, number.
    FUNCTION_ADD("test_context", [](CInstance*, CInstance*, std::int32_t, RValue*) {
        const RErrorContext& c = ERROR_CONTEXT();
        notes() += "[" + std::to_string(c.CURRENT_OBJECT) + " " + std::to_string(c.CURRENT_EVENT_TYPE) + " " +
                   std::to_string(c.CURRENT_EVENT_NUMBER) + "]";
        return RValue();
    }, 0);
    FUNCTION_ADD("test_inherited", [](CInstance* self, CInstance* other, std::int32_t, RValue*) {
        EVENT_INHERITED(self, other);
        return RValue();
    }, 0);
    FUNCTION_ADD("test_request", [](CInstance*, CInstance*, std::int32_t, RValue*) {
        NEW_ROOM = 3;
        return RValue();
    }, 0);
    // Every argument with its kind: r for a real, s for a string.
    FUNCTION_ADD("test_args", [](CInstance*, CInstance*, std::int32_t count, RValue* args) {
        notes() += std::to_string(count) + ":";
        for (std::int32_t i = 0; i < count; ++i) notes() += (args[i].isString() ? "s" : "r") + noteText(args[i]) + ",";
        return RValue();
    }, -1);
}

}  // namespace quon::test
