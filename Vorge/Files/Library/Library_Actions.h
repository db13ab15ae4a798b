// Library_Actions.h: one action definition of an action library: how the action looks on
// the palette, what it asks the user for and how the runner executes it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Support/Support_Bitmap.h"
#include "Support/Support_Stream.h"

namespace vorge {

class CImageList;

inline constexpr int LIBRARY_MAXARGUMENTS = 8;

// Action kinds.
inline constexpr std::int32_t ACT_NORMAL = 0;
inline constexpr std::int32_t ACT_BEGIN = 1;
inline constexpr std::int32_t ACT_END = 2;
inline constexpr std::int32_t ACT_ELSE = 3;
inline constexpr std::int32_t ACT_EXIT = 4;
inline constexpr std::int32_t ACT_REPEAT = 5;
inline constexpr std::int32_t ACT_VARIABLE = 6;
inline constexpr std::int32_t ACT_CODE = 7;
inline constexpr std::int32_t ACT_PLACEHOLDER = 8;
inline constexpr std::int32_t ACT_NOTPLACED = 9;
inline constexpr std::int32_t ACT_SEPARATOR = 10;

// Execution kinds.
inline constexpr std::int32_t EXE_NOTHING = 0;
inline constexpr std::int32_t EXE_FUNCTION = 1;
inline constexpr std::int32_t EXE_CODE = 2;

class CActionDefinition {
public:
    CActionDefinition() { CLEAR(); }
    // A cleared definition with the id and the name "Action " + id.
    static std::unique_ptr<CActionDefinition> CREATE(std::int32_t id);

    std::string S_NAME;
    std::int32_t S_ID = 0;
    // Only while its library loads; the image list holds it afterwards.
    std::unique_ptr<common::CBitmap> S_IMAGE;
    const CImageList* S_IMAGELIST = nullptr;
    std::int32_t S_IMAGEINDEX = -1;
    bool S_HIDDEN = false;
    bool S_ADVANCED = false;
    std::string S_SHORTDESC;
    std::string S_LISTTEXT;
    std::string S_HINTTEXT;
    std::int32_t S_KIND = ACT_NORMAL;
    std::int32_t S_INTERFACE = 0;
    bool S_QUESTION = false;
    bool S_APPLYTO = true;
    bool S_RELATIVE = true;
    std::int32_t S_ARGUMENTCOUNT = 0;
    std::array<std::string, LIBRARY_MAXARGUMENTS> S_ARG_NAME;
    std::array<std::int32_t, LIBRARY_MAXARGUMENTS> S_ARG_KIND{};
    std::array<std::string, LIBRARY_MAXARGUMENTS> S_ARG_DEFAULT;
    std::array<std::string, LIBRARY_MAXARGUMENTS> S_ARG_MENU;
    std::int32_t S_EXETYPE = EXE_NOTHING;
    std::string S_FUNCTIONNAME;
    std::string S_CODESTRING;

    void CLEAR();
    // False for another version, a picture that is no BMP file, or damaged data.
    bool LOADFROMSTREAM(common::CStream& stream);

    // i is 0 to 7.
    const std::string& GETARGUMENTNAME(int i) const { return S_ARG_NAME[std::size_t(i)]; }
    std::int32_t GETARGUMENTKIND(int i) const { return S_ARG_KIND[std::size_t(i)]; }
    const std::string& GETARGUMENTDEFAULT(int i) const { return S_ARG_DEFAULT[std::size_t(i)]; }
    const std::string& GETARGUMENTMENU(int i) const { return S_ARG_MENU[std::size_t(i)]; }
};

}  // namespace vorge
