// fuzz_game_body: the game's body as the editor writes it before packing: the identity and
// every section in order. The target frames and scrambles it as a game file's body is, so
// the fuzzer works on the sections' own bytes.
#include "Fuzz_Main.h"
#include "Fuzz_Runner.h"
#include "Game/Game_Frame.h"
#include "Main/Main_Load.h"

void fuzz::setUp() { buildRunner(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::RGameScope scope;
        const common::RBodyFrame frame{.seed = 1234};
        common::CStream body;
        common::beginGameBody(body, frame);
        body.write(data, std::int64_t(size));
        common::endGameBody(body, frame);
        body.setPosition(0);
        quon::LOADACTUALGAME(body);
    });
    return 0;
}
