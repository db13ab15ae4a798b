// Transition kinds bound to scripts: the frames a bound script draws and the errors of a
// missing or failing one, over the recording device.
#include "Run/Graphics_TransitionBind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../Code/Exec_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Graphics/Graphics_OpenGL.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_Transition.h"
#include "Run/Graphics_TransitionPlay.h"
#include "support/Kept.h"
#include "support/LogCapture.h"

namespace quon {
namespace {

// The model-view matrix at each call of the built-in test_view, as the bound script sees it.
std::vector<std::vector<float>>& viewsSeen()
{
    static std::vector<std::vector<float>> seen;
    return seen;
}

class BoundTransitions : public test::ExecTest {
protected:
    void SetUp() override
    {
        test::ExecTest::SetUp();
        device = &test::freshGraphics();
        viewsSeen().clear();
        FUNCTION_ADD("test_view", [](CInstance*, CInstance*, std::int32_t, RValue*) {
            const auto& d = static_cast<test::CRecordingDevice&>(GR_CONTEXT().device());
            // A matrix reset after the last load leaves the plain projection: empty.
            const auto last = std::find_if(d.calls.rbegin(), d.calls.rend(),
                                           [](const std::string& c) { return c == "loadMatrix" || c == "loadIdentity"; });
            viewsSeen().push_back(last != d.calls.rend() && *last == "loadMatrix" ? d.lastMatrix : std::vector<float>{});
            return RValue();
        }, 0);
        script("scr_frame",
               "global.seen += string(argument0) + ' ' + string(argument1) + ' ' + string(argument2) + ' '"
               " + string(argument3) + ' ' + string(argument4) + ';';"
               "test_view(); draw_surface(argument1, 0, 0)");
        script("scr_bad", "return argument4 + 'a'");
        ASSERT_TRUE(prepare());
        run("global.seen = ''");
    }
    void TearDown() override
    {
        GR_SURFACE_INIT();
        GR_TRANSITION_INIT();
        viewsSeen().clear();
        test::ExecTest::TearDown();
    }
    // The pictures a transition goes between, as the start leaves them.
    void pictures()
    {
        SURF1 = GR_SURFACE_CREATE(640, 480);
        SURF2 = GR_SURFACE_CREATE(640, 480);
        newTexture = unsigned(TEX_TEXTURES()[GR_SURFACE_GET_TEXTURE(SURF2)].TEX);
    }

    test::CRecordingDevice* device = nullptr;
    testing_support::LogCapture log;
    unsigned newTexture = 0;
};

TEST_F(BoundTransitions, ScriptDrawsEachFrameFromTheRegionsOrigin)
{
    ASSERT_TRUE(GR_TRANSITION_DEFINE(30, "scr_frame"));
    GR_D3D_SET_VIEW_AREA(0, 0, 640, 480, 0);
    const std::vector<float> regionView = device->lastMatrix;
    pictures();
    // The room's last view was elsewhere; the frames must not inherit it.
    GR_D3D_SET_VIEW_AREA(100, 60, 640, 480, 0);
    GR_TRANSITION_SETSTEPS(3);
    TRANS_KIND = 30;
    device->draws.clear();
    GR_TRANSITION_FINISH();

    EXPECT_EQ(run("return global.seen"), "ok:'0 1 640 480 0;0 1 640 480 0.33;0 1 640 480 0.67;0 1 640 480 1;'");
    ASSERT_EQ(viewsSeen().size(), 4u);
    for (const std::vector<float>& view : viewsSeen()) EXPECT_EQ(view, regionView);
    int atOrigin = 0;
    for (const test::RRecordedDraw& d : device->draws)
        for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4)
            if (d.texture == newTexture && d.vertices[i].x == 0 && d.vertices[i].y == 0 && d.vertices[i + 2].x == 640)
                ++atOrigin;
    EXPECT_EQ(atOrigin, 4);
    // The pictures go with the transition.
    EXPECT_FALSE(GR_SURFACE_EXISTS(0));
    EXPECT_FALSE(GR_SURFACE_EXISTS(1));
    EXPECT_EQ(SURF1, -1);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(BoundTransitions, MissingAndFailingFunctionsAreLoggedAndTheGameGoesOn)
{
    TRANSFUNCTIONPERFORM(31, 0.5);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"TransFunctionPerform: Transition Function does not exist."});

    ASSERT_TRUE(GR_TRANSITION_DEFINE(32, "scr_bad"));
    pictures();
    GR_TRANSITION_SETSTEPS(1);
    TRANS_KIND = 32;
    log.clear();
    GR_TRANSITION_FINISH();
    // One failure per frame, each naming the function, then the script's own error.
    int failures = 0;
    for (const testing_support::RLogEntry& e : log.entries())
        if (e.location == "TransFunctionPerform") {
            ++failures;
            EXPECT_EQ(e.message.rfind("ERROR in transition function scr_bad\r", 0), 0u) << e.message;
            EXPECT_GT(e.message.size(), std::string("ERROR in transition function scr_bad\r").size());
        }
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(GR_SURFACE_EXISTS(0));
}

}  // namespace
}  // namespace quon
