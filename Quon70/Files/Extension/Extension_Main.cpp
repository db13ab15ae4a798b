// Extension_Main.cpp: the list of extension packages.
#include "Extension/Extension_Main.h"

#include <vector>

#include "Support/Support_Dialog.h"

namespace quon {
namespace {

constexpr std::int64_t kPackageMinBytes = 20;

std::vector<std::unique_ptr<CExtensionPackage>> ITEMS;

CExtensionFunction* findById(std::int32_t id)
{
    for (const auto& p : ITEMS)
        if (CExtensionFunction* f = p->FUNCTIONFINDID(id)) return f;
    return nullptr;
}

}  // namespace

void EXTENSION_INIT() { ITEMS.clear(); }

bool EXTENSION_LOAD(common::CStream& stream)
{
    EXTENSION_INIT();
    if (stream.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    const std::int32_t count = stream.readCount(kPackageMinBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        ITEMS.push_back(std::make_unique<CExtensionPackage>());
        if (!ITEMS.back()->LOADFROMEXESTREAM(stream)) {
            common::SHOWMESSAGE("Error in loading extension packages.");
            return false;
        }
    }
    return true;
}

std::int32_t EXTENSION_NUMBER() { return static_cast<std::int32_t>(ITEMS.size()); }

CExtensionPackage* EXTENSION_DATA(std::int32_t index)
{
    if (index < 0 || index >= EXTENSION_NUMBER()) return nullptr;
    return ITEMS[static_cast<std::size_t>(index)].get();
}

bool EXTENSION_PREPARE() { return true; }
bool EXTENSION_INITIALIZE() { return true; }
bool EXTENSION_FINALIZE() { return true; }
std::int32_t EXTENSION_FUNCTION_GETID(const std::string&) { return -1; }

std::int32_t EXTENSION_FUNCTION_GETARGUMENTS(std::int32_t id)
{
    const CExtensionFunction* f = findById(id);
    return f ? f->S_ARGCOUNT : -100;
}

std::string EXTENSION_FUNCTION_GETNAME(std::int32_t id)
{
    const CExtensionFunction* f = findById(id);
    return f ? f->S_NAME : std::string();
}

}  // namespace quon
