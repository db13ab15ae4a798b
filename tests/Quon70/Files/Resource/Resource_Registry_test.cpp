// The registry family's copying operations, on a small kind of its own.
#include <gtest/gtest.h>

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

}  // namespace
