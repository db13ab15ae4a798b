// fuzz_script: any text through the script compiler, as a program and as an expression; a
// compile either succeeds or records its error.
#include <string_view>

#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Main.h"
#include "Fuzz_Main.h"
#include "Fuzz_Runner.h"

void fuzz::setUp() { buildRunner(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        for (const bool expression : {false, true}) {
            quon::G_CODE_ERROR_OCCURED = false;
            quon::CCode code(text, expression);
            const bool compiled = code.COMPILE();
            fuzz::require(compiled == code.I_COMPILED, "the compile's result and the code's state differ");
            fuzz::require(compiled != quon::G_CODE_ERROR_OCCURED, "a compile failed without an error, or the reverse");
        }
        quon::G_CODE_ERROR_OCCURED = false;
    });
    return 0;
}
