// fuzz_model: a 3D model file loaded, saved and loaded again: the second load gives the
// same text.
#include <string_view>

#include "Fuzz_Main.h"
#include "Graphics/Graphics_3D_Model.h"

void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        quon::C3D_Model model;
        model.LOADFROMTEXT(std::string_view(reinterpret_cast<const char*>(data), size));
        const std::string saved = model.SAVETOTEXT();
        quon::C3D_Model again;
        fuzz::require(again.LOADFROMTEXT(saved), "a saved model does not load");
        fuzz::require(again.SAVETOTEXT() == saved, "a saved model loads as another");
    });
    return 0;
}
