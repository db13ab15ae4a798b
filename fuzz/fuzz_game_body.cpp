// fuzz_game_body: the game's body as the editor writes it before packing: the identity and
// every section in order. The target frames and scrambles it as a game file's body is, so
// the fuzzer works on the sections' own bytes.
#include "Fuzz_Main.h"
#include "Fuzz_Runner.h"
#include "Main/Main_Load.h"

void fuzz::setUp() { buildRunner(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        fuzz::RGameScope scope;
        constexpr std::int32_t seed = 1234;
        common::CStream body;
        body.WRITEINTEGER(0);  // filler before the seed
        body.WRITEINTEGER(0);  // and after it
        body.WRITEINTEGER(seed);
        const std::int64_t start = body.position();
        body.WRITEINTEGER(0);  // reserved
        body.write(data, std::int64_t(size));
        body.ENCRYPT2(seed, start + 1, 0);
        body.setPosition(0);
        quon::LOADACTUALGAME(body);
    });
    return 0;
}
