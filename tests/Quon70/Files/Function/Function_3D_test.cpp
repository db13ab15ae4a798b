// The 3D built-ins called from script code, over the recording graphics device.
#include "Function/Function_3D.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../Event/Event_TestTools.h"
#include "../Graphics/Graphics_Recorder.h"
#include "Global/Run_Global.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Names/Names_Builtin.h"
#include "support/Kept.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace quon {
namespace {

// Scripts run through the event fixture's run, and their effects are read from the 3D globals, the
// models and the device that rec points to.
class D3DFunctions : public test::EventTest {
protected:
    // The base fixture comes first; then the 3D state and the models are reset, so that model ids
    // start from 0 again in each test.
    void SetUp() override
    {
        test::EventTest::SetUp();
        GR_3D_INIT();
        GR_3DM_FREEALL();
        rec = &test::freshGraphics();
    }
    // The 3D state, models and device settings are global and would otherwise reach the next test.
    void TearDown() override
    {
        GR_3DM_FREEALL();
        GR_3D_INIT();
        GR_D3D_DEFAULTS();
        test::EventTest::TearDown();
    }
    // The result is text: "ok:" followed by the value when the script ran.
    std::string value(const std::string& expression) { return run("return " + expression); }
    testing_support::LogCapture log;
    test::CRecordingDevice* rec = nullptr;
};

// The program prepares the state, then the expression is run and compared with the expected text.
struct Case {
    const char* program;
    const char* expression;
    const char* expected;
};

TEST_F(D3DFunctions, EveryNameHasItsHandler)
{
    int names = 0;
    for (const auto& f : common::BUILTIN_FUNCTIONS) {
        const std::string name(f.name);
        if (name.rfind("d3d_", 0) != 0) continue;
        ++names;
        SCOPED_TRACE(name);
        EXPECT_EQ(THE_FUNCTIONS[FUNCTION_FIND_BUILTIN(name)].F_ROUTINE, BUILTIN_ROUTINE(D3D_FUNCTIONS(), name));
        // Needed beside the equality above, which two null handlers would also satisfy.
        EXPECT_NE(BUILTIN_ROUTINE(D3D_FUNCTIONS(), name), nullptr);
    }
    // The count notices a name that vanished from the table, which the loop alone would pass over.
    EXPECT_EQ(names, 74);
}

TEST_F(D3DFunctions, ScriptsSeeTheOperationsResults)
{
    // The model case shows that ids are reused: 0 and 1 are created, 0 is destroyed, and the next
    // creation gets 0 again.
    const Case cases[] = {
        {"", "d3d_start()", "ok:1"},
        {"d3d_start()", "d3d_start()", "ok:1"},
        {"d3d_start() d3d_set_depth(20000)", "d3d_end() + 0", "ok:1"},
        {"", "d3d_transform_stack_pop()", "ok:0"},
        {"", "d3d_transform_stack_empty()", "ok:1"},
        {"d3d_transform_stack_push()", "d3d_transform_stack_discard()", "ok:1"},
        {"", "d3d_set_fog(1, 255, 10, 100)", "ok:0"},
        {"d3d_model_create() d3d_model_create() d3d_model_destroy(0)", "d3d_model_create()", "ok:0"},
        {"", "d3d_model_load(d3d_model_create(), 'no such file.d3d')", "ok:0"},
        {"", "d3d_model_save(12, 'x.d3d')", "ok:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " / " + c.expression);
        // Each case starts from no models and a fresh 3D state, so the rows don't depend on their
        // order.
        GR_3DM_FREEALL();
        GR_3D_INIT();
        if (*c.program) {
            ASSERT_EQ(run(c.program).rfind("ok:", 0), 0u);
        }
        EXPECT_EQ(value(c.expression), c.expected);
    }
}

TEST_F(D3DFunctions, ArgumentsAreRoundedAndTestedByTheirRole)
{
    // In 3D mode the depth is held within -16000 to 16000. After d3d_end the depth is 0 and
    // setting it has no effect.
    const Case depth[] = {{"d3d_start()", "d3d_set_depth(20000)", "16000"},
                          {"d3d_start()", "d3d_set_depth(-20000)", "-16000"},
                          {"d3d_end()", "d3d_set_depth(20000)", "0"}};
    for (const Case& c : depth) {
        SCOPED_TRACE(c.expression);
        run(c.program);
        run(c.expression);
        EXPECT_EQ(GR_DEPTH, std::stod(c.expected));
    }
    run("d3d_end()");

    struct Hidden {
        const char* call;
        bool on;
    };
    // A truth argument counts as true from 0.5 upwards.
    const Hidden hidden[] = {{"d3d_set_hidden(0.49)", false}, {"d3d_set_hidden(0.5)", true}};
    for (const Hidden& h : hidden) {
        SCOPED_TRACE(h.call);
        run(h.call);
        EXPECT_EQ(GR_D3D_SETTINGS().SET_ZBUFFER, h.on);
    }

    // Colours round halves to even: 255.5 is 256 (0x100, green 1), 254.5 is 254.
    run("d3d_primitive_begin(1) d3d_vertex_color(0, 0, 0, 255.5, 1) d3d_vertex_color(0, 0, 0, 254.5, 1)");
    ASSERT_EQ(GR_3D_PRIMITIVE_COUNT(), 2);
    // The script's colour has red in its low byte, while the stored one has alpha on top, then
    // red, green and blue: 0x100 becomes 0xFF000100, and 254, pure red, becomes 0xFFFE0000.
    EXPECT_EQ(GR_3D_PRIMITIVE_VERTEX(0).COLOR, 0xFF000100u);
    EXPECT_EQ(GR_3D_PRIMITIVE_VERTEX(1).COLOR, 0xFFFE0000u);
}

TEST_F(D3DFunctions, ScriptsDrawShapesAndModels)
{
    // The closed cylinder of 3 steps takes three draws. The middle one has 8 vertices, which is
    // two for each of 3 + 1 edges.
    run("d3d_draw_cylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, 1, 3)");
    ASSERT_EQ(rec->draws.size(), 3u);
    EXPECT_EQ(rec->draws[1].lit.size(), 8u);
    rec->draws.clear();
    run("m = d3d_model_create() d3d_model_primitive_begin(m, 4) d3d_model_vertex(m, 1, 2, 3) "
        "d3d_model_vertex(m, 0, 0, 0) d3d_model_vertex(m, 0, 1, 0) d3d_model_primitive_end(m) "
        "d3d_model_draw(m, 10, 20, 30, -1)");
    ASSERT_EQ(rec->draws.size(), 1u);
    // The model's first vertex has z 3 and the model is drawn at z 30.
    EXPECT_EQ(rec->draws[0].lit[0].z, 33);
    // A light number below the valid ones reaches the device with nothing.
    run("d3d_light_enable(-4096, 1)");
    EXPECT_TRUE(rec->lights.empty());
}

TEST_F(D3DFunctions, SecureModeWritesNoModelByAPath)
{
    testing_support::Kept<bool> secure(SECURE_MODE);
    testing_support::CInFolder here;
    std::filesystem::create_directory("sub");
    // The variable m stays with the instance, so the later runs can use the same model.
    run("m = d3d_model_create() d3d_model_vertex(m, 1, 2, 3)");
    SECURE_MODE = true;
    EXPECT_EQ(value("d3d_model_save(m, 'sub/model.d3d')"), "ok:0");
    EXPECT_EQ(log.lastReported(), "In secure mode you cannot write file sub/model.d3d");
    EXPECT_FALSE(std::filesystem::exists("sub/model.d3d"));
    // A bare file name is still allowed in secure mode, for writing and for reading back.
    EXPECT_EQ(value("d3d_model_save(m, 'model.d3d')"), "ok:1");
    EXPECT_EQ(value("d3d_model_load(d3d_model_create(), 'model.d3d')"), "ok:1");
    // The same path succeeds once the mode is off, which shows that the mode caused the refusal
    // and not the folder.
    SECURE_MODE = false;
    EXPECT_EQ(value("d3d_model_save(m, 'sub/model.d3d')"), "ok:1");
}

}  // namespace
}  // namespace quon
