// Library_Actions.cpp: reading an action definition record.
#include "Library/Library_Actions.h"

namespace vorge {
namespace {

// Reads action definitions from a versioned binary record into CActionDefinition. CLEAR sets the
// defaults and runs both in the constructor and at the start of LOADFROMSTREAM, so a reused object
// carries nothing over. The fields are stored one after another without tags, so each must be read
// in this order, even one whose value is dropped. A failed load can leave the object partly
// filled.
constexpr std::int32_t kOldestVersion = 500;
constexpr std::int32_t kNewestVersion = 520;
// The version from which a record carries one more Boolean after "advanced".
constexpr std::int32_t kExtraFlagVersion = 520;
// Name, kind, default and menu of an argument record take at least this many bytes.
constexpr std::int64_t kArgumentMinBytes = 16;

}  // namespace

std::unique_ptr<CActionDefinition> CActionDefinition::CREATE(std::int32_t id)
{
    auto d = std::make_unique<CActionDefinition>();
    d->S_ID = id;
    d->S_NAME = "Action " + std::to_string(id);
    return d;
}

void CActionDefinition::CLEAR()
{
    S_NAME.clear();
    S_ID = 0;
    // LOADFROMSTREAM decodes into S_IMAGE without a null test, so a new bitmap must stand here
    // even if the old one has been given away.
    S_IMAGE = std::make_unique<common::CBitmap>(32, 32, 24);
    S_IMAGELIST = nullptr;
    S_IMAGEINDEX = -1;
    S_HIDDEN = false;
    S_ADVANCED = false;
    S_SHORTDESC.clear();
    S_LISTTEXT.clear();
    S_HINTTEXT.clear();
    S_KIND = ACT_NORMAL;
    S_INTERFACE = 0;
    S_QUESTION = false;
    S_APPLYTO = true;
    S_RELATIVE = true;
    S_ARGUMENTCOUNT = 0;
    static const std::array<std::string, LIBRARY_MAXARGUMENTS> names = {
        "Argument 1:", "Argument 2:", "Argument 3:", "Argument 4:",
        "Argument 5:", "Argument 6:", "Argument 7:", "Argument 8:"};
    S_ARG_NAME = names;
    S_ARG_KIND.fill(0);
    S_ARG_DEFAULT.fill(std::string("0"));
    S_ARG_MENU.fill(std::string("item 1|item 2"));
    S_EXETYPE = EXE_NOTHING;
    S_FUNCTIONNAME.clear();
    S_CODESTRING.clear();
}

bool CActionDefinition::LOADFROMSTREAM(common::CStream& stream)
{
    CLEAR();
    const std::int32_t version = stream.READINTEGER();
    if (version < kOldestVersion || version > kNewestVersion) return false;
    S_NAME = stream.READSTRING();
    S_ID = stream.READINTEGER();
    const std::unique_ptr<common::CStream> picture = stream.READSTREAM();
    std::string why;
    // Tested before the picture is decoded, so that data from a failed read never reaches loadBMP.
    if (stream.failed()) return false;
    if (!S_IMAGE->loadBMP(picture->data(), static_cast<std::size_t>(picture->size()), why)) return false;
    S_HIDDEN = stream.READBOOLEAN();
    S_ADVANCED = stream.READBOOLEAN();
    // The value is dropped, but it must be read: otherwise S_SHORTDESC and every field after it
    // would start at the wrong place.
    if (version >= kExtraFlagVersion) stream.READBOOLEAN();
    S_SHORTDESC = stream.READSTRING();
    S_LISTTEXT = stream.READSTRING();
    S_HINTTEXT = stream.READSTRING();
    S_KIND = stream.READINTEGER();
    S_INTERFACE = stream.READINTEGER();
    S_QUESTION = stream.READBOOLEAN();
    S_APPLYTO = stream.READBOOLEAN();
    S_RELATIVE = stream.READBOOLEAN();
    S_ARGUMENTCOUNT = stream.READINTEGER();
    // This count drives the loop, not S_ARGUMENTCOUNT. With 2 records, entries 2 to 7 keep the
    // defaults from CLEAR; with 10, records 8 and 9 are read and dropped, which leaves the stream
    // at S_EXETYPE.
    const std::int32_t records = stream.readCount(kArgumentMinBytes);
    for (std::int32_t i = 0; i < records; ++i) {
        std::string name = stream.READSTRING();
        const std::int32_t kind = stream.READINTEGER();
        std::string def = stream.READSTRING();
        std::string menu = stream.READSTRING();
        // The arrays have eight entries; records past them are read over and dropped.
        if (i >= LIBRARY_MAXARGUMENTS) continue;
        const std::size_t k = std::size_t(i);
        S_ARG_NAME[k] = std::move(name);
        S_ARG_KIND[k] = kind;
        S_ARG_DEFAULT[k] = std::move(def);
        S_ARG_MENU[k] = std::move(menu);
    }
    S_EXETYPE = stream.READINTEGER();
    S_FUNCTIONNAME = stream.READSTRING();
    S_CODESTRING = stream.READSTRING();
    // The reads since the picture are judged together here, so on false the fields may hold values
    // from damaged data.
    return !stream.failed();
}

}  // namespace vorge
