// Library_Library.cpp: reading action libraries and building their picture lists.
#include "Library/Library_Library.h"

#include "Support/Support_Bitmap24.h"
#include "Support/Support_Dialog.h"
#include "Support/Support_EditorDialog.h"

namespace vorge {
namespace {

// Reads an action library from a binary stream into its fields and definitions, then gathers the
// definitions' pictures into one masked image list. LOADFROMFILE opens the stream and reports a
// read error, while LOADFROMSTREAM clears the library, checks the version and reads the fields in
// file order. The picture list is built last, once nothing has failed, and from then on the
// definitions point to that list instead of holding pictures.
constexpr std::int32_t kOldestVersion = 500;
constexpr std::int32_t kNewestVersion = 520;
// A definition record with no texts, no arguments and an empty picture.
constexpr std::int64_t kDefinitionMinBytes = 72;

}  // namespace

std::int32_t CImageList::ADDMASKED(const common::CBitmap& picture, common::TGraphicsColor transparent)
{
    if (items.size() == items.capacity()) items.reserve(items.size() + GROWBY);
    // The mask starts all true because the loops stop at the picture's edge: a 16 x 16 picture
    // leaves rows and columns 16 to 23 masked.
    RMasked m{common::CBitmap(SIZE, SIZE, 24), std::vector<bool>(std::size_t(SIZE) * SIZE, true)};
    const TRGB key = common::COLOR_COLORTORGB(transparent);
    for (int y = 0; y < SIZE && y < picture.height(); ++y)
        for (int x = 0; x < SIZE && x < picture.width(); ++x) {
            const TRGB c = BITMAP24_PIXEL(picture, x, y);
            BITMAP24_SETPIXEL(m.image, x, y, c);
            m.mask[std::size_t(y) * SIZE + std::size_t(x)] = c.R == key.R && c.G == key.G && c.B == key.B;
        }
    items.push_back(std::move(m));
    return COUNT() - 1;
}

void CActionLibrary::CLEAR()
{
    S_CAPTION.clear();
    S_AUTHOR.clear();
    S_INFORMATION.clear();
    S_INITCODE.clear();
    S_ID = 10000 + EDITORSYSTEM().random(10000);
    S_VERSION = 100;
    S_LASTCHANGED = EDITORSYSTEM().now();
    S_ADVANCED = false;
    S_MAXID = 0;
    S_ACTIONS.clear();
    S_IMAGELIST.CLEAR();
}

bool CActionLibrary::LOADFROMSTREAM(common::CStream& stream)
{
    CLEAR();
    const std::int32_t version = stream.READINTEGER();
    if (version < kOldestVersion || version > kNewestVersion) return false;
    S_CAPTION = stream.READSTRING();
    S_ID = stream.READINTEGER();
    S_AUTHOR = stream.READSTRING();
    S_VERSION = stream.READINTEGER();
    S_LASTCHANGED = stream.READREAL();
    S_INFORMATION = stream.READSTRING();
    S_INITCODE = stream.READSTRING();
    S_ADVANCED = stream.READBOOLEAN();
    S_MAXID = stream.READINTEGER();
    const std::int32_t count = stream.readCount(kDefinitionMinBytes);
    S_ACTIONS.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        S_ACTIONS.push_back(CActionDefinition::CREATE(0));
        // The definition is already in the list when its reading fails, so false can leave a
        // partly filled library without a picture list; loadInto drops such a library.
        if (!S_ACTIONS.back()->LOADFROMSTREAM(stream)) return false;
    }
    if (stream.failed()) return false;
    CREATEIMAGELIST();
    return true;
}

bool CActionLibrary::LOADFROMFILE(const std::string& fileName)
{
    common::CStream stream;
    if (!stream.loadFromFile(fileName)) return false;
    if (LOADFROMSTREAM(stream)) return true;
    // A file cut short is told apart from one the reader refused.
    if (stream.failed()) common::SHOWMESSAGE("Exception : Stream read error", common::TDialogKind::Error);
    return false;
}

void CActionLibrary::CREATEIMAGELIST()
{
    S_IMAGELIST.CLEAR();
    for (auto& d : S_ACTIONS) {
        const bool placed = d->S_KIND != ACT_PLACEHOLDER && d->S_KIND != ACT_NOTPLACED && d->S_KIND != ACT_SEPARATOR;
        if (placed && d->S_IMAGE && !d->S_IMAGE->empty())
            d->S_IMAGEINDEX = S_IMAGELIST.ADDMASKED(*d->S_IMAGE, BITMAP24_TRANSPARENTCOLOR(d->S_IMAGE.get()));
        // This points into the library object itself, so a loaded library must keep its address;
        // the table holds it by unique_ptr for its whole life.
        d->S_IMAGELIST = &S_IMAGELIST;
        // The picture goes once it is copied, so a second call would empty the list and find
        // nothing to refill it from.
        d->S_IMAGE.reset();
    }
}

CActionDefinition* CActionLibrary::GETACTION(std::int32_t i) const
{
    if (i < 0 || i >= S_COUNT()) return nullptr;
    return S_ACTIONS[std::size_t(i)].get();
}

}  // namespace vorge
