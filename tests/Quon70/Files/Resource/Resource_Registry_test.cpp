// The registry family's copying operations and name lookups, on a small kind of its own.
#include <gtest/gtest.h>

#include <string>

#include "Resource/Resource_Registry.h"

namespace {

using quon::TRegistry;

struct RThing {
    int value = 0;
};

void copyThing(RThing& to, const RThing& from) { to.value = from.value; }

TEST(RegistryTest, DuplicateAndAssign)
{
    TRegistry<RThing> r(1, "__newthing");
    r.put(0, "a", std::make_unique<RThing>(RThing{5}));
    r.put(2, "c", std::make_unique<RThing>(RThing{7}));
    ASSERT_EQ(r.NUMBER(), 3);

    EXPECT_EQ(r.DUPLICATE(0, copyThing), 3);
    EXPECT_EQ(r.NAME(3), "__newthing3");
    EXPECT_EQ(r.DATA(3)->value, 5);
    EXPECT_EQ(r.DUPLICATE(1, copyThing), -1);
    EXPECT_EQ(r.NUMBER(), 4);

    // An empty destination gets a resource and keeps its (empty) name.
    EXPECT_TRUE(r.ASSIGN(1, 2, copyThing));
    EXPECT_EQ(r.DATA(1)->value, 7);
    EXPECT_EQ(r.NAME(1), "");
    struct Case {
        int index, source;
    };
    for (const Case c : {Case{4, 0}, Case{-1, 0}, Case{0, 9}}) {
        EXPECT_FALSE(r.ASSIGN(c.index, c.source, copyThing));
        EXPECT_EQ(r.NUMBER(), 4);
        EXPECT_EQ(r.DATA(0)->value, 5);
    }
    ASSERT_TRUE(r.DELETE(2));
    EXPECT_FALSE(r.ASSIGN(0, 2, copyThing));
    EXPECT_EQ(r.DATA(0)->value, 5);

    EXPECT_EQ(r.ADDEMPTY(), 4);
    EXPECT_EQ(r.NAME(4), "__newthing4");
    EXPECT_EQ(r.ADD([](RThing&) { return false; }), -1);
    EXPECT_EQ(r.NUMBER(), 5);
}

// A name stands for the first slot holding a resource of that name, after every kind of
// change to the slots.
TEST(RegistryTest, FindGivesTheFirstHeldSlotOfANameThroughEveryChange)
{
    TRegistry<RThing> r(1, "__newthing");
    const auto firstHeld = [&r](const std::string& name) {
        for (std::int32_t i = 0; i < r.NUMBER(); ++i)
            if (r.EXISTS(i) && r.NAME(i) == name) return i;
        return -1;
    };
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const char* name : {"a", "b", "", "__newthing3", "__newthing4", "none"})
            EXPECT_EQ(r.FIND(name), firstHeld(name)) << name;
    };
    r.put(1, "a", std::make_unique<RThing>());
    r.put(2, "a", std::make_unique<RThing>());
    same("two of one name");
    EXPECT_EQ(r.FIND("a"), 1);
    ASSERT_TRUE(r.DELETE(1));
    same("the first deleted");
    EXPECT_EQ(r.FIND("a"), 2);
    EXPECT_EQ(r.ADDEMPTY(), 3);
    same("appended");
    EXPECT_EQ(r.ADD([](RThing&) { return false; }), -1);
    same("a failed add taken back");
    EXPECT_TRUE(r.ASSIGN(1, 2, copyThing));
    same("an empty slot given a copy");
    EXPECT_EQ(r.FIND(""), 1);
    EXPECT_TRUE(r.REPLACE(0, [](RThing&) { return true; }));
    same("an empty slot reloaded");
    EXPECT_EQ(r.FIND(""), 0);
    r.put(0, "b", std::make_unique<RThing>());
    same("a slot renamed");
    EXPECT_TRUE(r.DELETE_WHEN_IDLE(2, [](const RThing&) { return true; }));
    same("deleted while busy");
    EXPECT_EQ(r.FIND("a"), -1);
    r.INIT();
    same("emptied");
}

// A game may hold the index of a deleted resource, so indexes are never given again: a
// deleted slot stays, answers as missing, and its name is gone from every lookup, however
// many are made and deleted around the resources that stay.
TEST(RegistryTest, DeletedSlotsKeepTheirIndexAndLoseTheirName)
{
    TRegistry<RThing> r(1, "__newthing");
    r.put(0, "kept", std::make_unique<RThing>(RThing{1}));
    for (std::int32_t i = 1; i <= 3000; ++i) {
        ASSERT_EQ(r.ADDEMPTY(), i);
        // Every third one stays.
        if (i % 3 != 0) { ASSERT_TRUE(r.DELETE(i)); }
    }
    EXPECT_EQ(r.NUMBER(), 3001);
    EXPECT_EQ(r.ADDEMPTY(), 3001) << "no index is given twice";
    for (std::int32_t i : {1, 2, 2998, 2999}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(r.EXISTS(i));
        EXPECT_EQ(r.DATA(i), nullptr);
        EXPECT_EQ(r.NAME(i), "<undefined>");
        EXPECT_EQ(r.FIND("__newthing" + std::to_string(i)), -1);
        EXPECT_FALSE(r.DELETE(i));
    }
    for (std::int32_t i : {0, 3, 2997, 3001}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.EXISTS(i));
        const std::string name = i == 0 ? "kept" : "__newthing" + std::to_string(i);
        EXPECT_EQ(r.NAME(i), name);
        EXPECT_EQ(r.FIND(name), i);
    }
    EXPECT_EQ(r.DATA(0)->value, 1);
    // A deleted slot filled again is a resource with an empty name.
    EXPECT_TRUE(r.ASSIGN(1, 0, copyThing));
    EXPECT_TRUE(r.REPLACE(2, [](RThing&) { return true; }));
    EXPECT_EQ(r.NAME(1), "");
    EXPECT_EQ(r.NAME(2), "");
    EXPECT_EQ(r.FIND(""), 1);
}

}  // namespace
