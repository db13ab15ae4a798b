// EditorTree.h: a fixture with every resource list and the resource tree of a new game
// in advanced mode, and dialogs that answer from a script; all put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "Resource/Resource_Kinds.h"
#include "Resource/Resource_Tree.h"
#include "Vorge/Vorge_Preferences.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedEditorDialogs.h"

namespace testing_support {

class CEmptyTree : public testing::Test {
protected:
    void SetUp() override
    {
        vorge::PREF_ADVANCED = true;
        reset();
    }
    void TearDown() override
    {
        vorge::PREF_ADVANCED = advanced;
        reset();
    }
    static void reset()
    {
        vorge::RESOURCELISTS_INIT();
        vorge::RESOURCETREE_INIT();
    }

    bool advanced = vorge::PREF_ADVANCED;
    CScopedEditorDialogs editor;
    CScopedDialogs boxes;
};

}  // namespace testing_support
