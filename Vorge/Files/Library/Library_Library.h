// Library_Library.h: an action library (its caption, id, init code and definitions) and
// the list of its 24 x 24 action pictures with their masks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Library/Library_Actions.h"
#include "Support/Support_Bitmap.h"
#include "Support/Support_Color.h"
#include "Support/Support_Stream.h"

namespace vorge {

// Pictures of one size with a mask each: true where the picture is transparent.
class CImageList {
public:
    static constexpr int SIZE = 24;
    // Room grows this many pictures at a time.
    static constexpr std::size_t GROWBY = 16;

    struct RMasked {
        common::CBitmap image;     // SIZE x SIZE, 24 bits
        std::vector<bool> mask;    // row by row from the top
    };

    // Adds the picture's top-left SIZE x SIZE part; pixels of the transparent colour, and
    // those a smaller picture does not cover, are masked. Returns its index.
    std::int32_t ADDMASKED(const common::CBitmap& picture, common::TGraphicsColor transparent);
    void CLEAR() { items.clear(); }
    std::int32_t COUNT() const { return static_cast<std::int32_t>(items.size()); }
    const RMasked& ITEM(std::int32_t i) const { return items[std::size_t(i)]; }
    std::size_t capacity() const { return items.capacity(); }

private:
    std::vector<RMasked> items;
};

class CActionLibrary {
public:
    CActionLibrary() { CLEAR(); }

    std::string S_CAPTION;
    std::int32_t S_ID = 0;
    std::string S_AUTHOR;
    std::int32_t S_VERSION = 100;
    double S_LASTCHANGED = 0;
    std::string S_INFORMATION;
    std::string S_INITCODE;
    bool S_ADVANCED = false;
    std::vector<std::unique_ptr<CActionDefinition>> S_ACTIONS;
    std::int32_t S_MAXID = 0;
    CImageList S_IMAGELIST;

    std::int32_t S_COUNT() const { return static_cast<std::int32_t>(S_ACTIONS.size()); }
    void CLEAR();
    // False for another version, a definition that fails, or damaged data.
    bool LOADFROMSTREAM(common::CStream& stream);
    // False for a missing or damaged file; a damaged one is reported with its reason.
    bool LOADFROMFILE(const std::string& fileName);
    void CREATEIMAGELIST();
    CActionDefinition* GETACTION(std::int32_t i) const;
};

}  // namespace vorge
