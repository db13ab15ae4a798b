// PaletteForms.h: an open object or time-line editor as its list sees it, counting how
// often it heard that the libraries were loaded again, when it builds its palette anew.
#pragma once
#include <memory>
#include <string_view>

#include "Resource/Resource_List.h"
#include "Support/Support_Change.h"

namespace testing_support {

inline int paletteRebuilds = 0;

class CPaletteForm final : public vorge::IResourceForm {
public:
    void showName(std::string_view) override {}
    void toFront() override {}

private:
    vorge::CChangeNotice::CListening listening = vorge::CHANGES().LISTEN([](const vorge::RChange& change) {
        if (change.what == vorge::TChange::Libraries) ++paletteRebuilds;
    });
};

// A list's form maker that opens such a form.
inline std::unique_ptr<vorge::IResourceForm> paletteForm(std::int32_t)
{
    return std::make_unique<CPaletteForm>();
}

}  // namespace testing_support
