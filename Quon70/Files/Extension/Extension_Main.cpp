// Extension_Main.cpp: the list of extension packages, the binding of their functions to
// numbers, and the calls of library and script functions.
#include "Extension/Extension_Main.h"

#include <algorithm>
#include <vector>

#include "Code/Face/Code_Constant.h"
#include "Extension/Extension_Record.h"
#include "Support/Support_Section.h"
#include "Code/Face/Code_Error.h"
#include "Code/Face/Code_Exec.h"
#include "Extension/Support_DLL.h"
#include "Global/Run_Global.h"
#include "Instance/Instance_Class.h"
#include "Script/Script_Main.h"
#include "Support/Support_Dialog.h"

namespace quon {
namespace {

constexpr std::int32_t CALL_LIBRARY = 0;
constexpr std::int32_t CALL_SCRIPT = 1;

// Owns the packages in load order. Constants, bindings, initialisation and lookups all follow this
// order, so for a duplicate name or id the lookups give the earliest package's function.
std::vector<std::unique_ptr<CExtensionPackage>> ITEMS;

// Indexed by function number, 0 .. MAXFUNCTION, after preparation.
std::int32_t MAXFUNCTION = -1;
// CALL_LIBRARY or CALL_SCRIPT for each number; it decides whether CALLLIST or CALLCODE is used for
// a call.
std::vector<std::int32_t> CALLKIND;
// What DLL_DEFINE returned for the function, or -1 where no library function was bound.
std::vector<std::int32_t> CALLLIST;
// The compiled script, or null where the number has none or its script was empty.
std::vector<std::unique_ptr<CCode>> CALLCODE;

CExtensionFunction* findById(std::int32_t id)
{
    for (const auto& p : ITEMS)
        if (CExtensionFunction* f = p->FUNCTIONFINDID(id)) return f;
    return nullptr;
}

void clearTables()
{
    // At -1 every number is out of range, so EXTENSION_FUNCTION_PERFORM refuses calls until
    // EXTENSION_PREPARE has run.
    MAXFUNCTION = -1;
    CALLKIND.clear();
    CALLLIST.clear();
    CALLCODE.clear();
}

// Only the first error of a run is kept.
void recordError(const std::string& text)
{
    if (G_CODE_ERROR_OCCURED) return;
    CODE_ERROR_STRING = text;
    G_CODE_ERROR_OCCURED = true;
}

// Any value other than string counts as real, which also settles argument types the record left
// out of range.
std::int32_t dllType(std::int32_t type) { return type == EXT_ARG_STRING ? DLL_TYPE_STRING : DLL_TYPE_REAL; }

void bindLibraryFunction(const CExtensionPackage& package, const CExtensionFile& file, const CExtensionFunction& f)
{
    std::array<std::int32_t, EXT_ARG_MAX + 1> types{};
    // Converts all EXT_ARG_MAX + 1 entries, whatever the argument count.
    for (std::size_t i = 0; i < types.size(); ++i) types[i] = dllType(f.S_ARGTYPE[i]);
    // The same place LOADFROMEXESTREAM wrote the library to, so the package must have been
    // unpacked first.
    const std::string library = package.FOLDER() + "/" + file.S_FILENAME;
    // Only an explicit cdecl kind selects cdecl; every other value is bound as stdcall.
    const std::int32_t callType = f.S_KIND == EXT_KIND_CDECL ? 0 : DLL_CALL_STD;
    CALLLIST[static_cast<std::size_t>(f.S_ID)] =
        DLL_DEFINE(library, f.S_EXTNAME, callType, f.S_ARGCOUNT, types.data(), dllType(f.S_RETURNTYPE));
    CALLKIND[static_cast<std::size_t>(f.S_ID)] = CALL_LIBRARY;
}

bool bindScriptFunction(CExtensionFunction& f)
{
    const auto id = static_cast<std::size_t>(f.S_ID);
    // Two functions may share a number; the one bound later takes the slot, and code left by the
    // earlier one must not remain if this script is empty.
    CALLCODE[id].reset();
    CALLKIND[id] = CALL_SCRIPT;
    // A function without a script does not stop preparation, but calling it later returns false.
    if (f.S_SCRIPT.empty()) return true;
    std::unique_ptr<CCode> code = CCode::CREATE(f.S_SCRIPT, false);
    // The source text is given up here, so a second EXTENSION_PREPARE without a fresh load would
    // find no script to compile.
    f.S_SCRIPT.clear();
    if (!code->COMPILE()) return false;
    CALLCODE[id] = std::move(code);
    return true;
}

// The initialisation or finalisation functions (NAME of each file) in package order.
bool runFileFunctions(std::string CExtensionFile::*name)
{
    for (const auto& p : ITEMS)
        for (const auto& file : p->S_INCLUDES) {
            // The member pointer selects S_INIT or S_FINAL, letting both passes share this walk.
            const std::string& function = (*file).*name;
            if (function.empty()) continue;
            // Reached only when a file names a function, so packages without one still pass in
            // secure mode.
            if (SECURE_MODE) return false;
            // The name is looked up in its own file only, but the call goes by number through the
            // shared tables.
            const CExtensionFunction* f = file->FUNCTIONFINDNAME(function);
            if (!f) return false;
            // No real instance is running at this point, so a temporary one stands in as both self
            // and other.
            CInstance dummy;
            RValue result;
            if (!EXTENSION_FUNCTION_PERFORM(f->S_ID, &dummy, &dummy, 0, nullptr, result)) return false;
        }
    return true;
}

}  // namespace

void EXTENSION_INIT()
{
    // Frees the packages, so pointers obtained from EXTENSION_DATA or the function lookups end
    // here.
    ITEMS.clear();
    clearTables();
}

bool EXTENSION_LOAD(common::CStream& stream)
{
    EXTENSION_INIT();
    return common::readCountedList(
        stream, common::EXTENSION_SECTION_VERSION, common::EXTENSION_RECORD_MINBYTES, [](std::int32_t) {},
        [&stream](std::int32_t) {
            // Added before it is read, so a package that fails stays last in the list, and is
            // counted, until the next EXTENSION_INIT.
            ITEMS.push_back(std::make_unique<CExtensionPackage>());
            if (ITEMS.back()->LOADFROMEXESTREAM(stream)) return true;
            // Data cut short is reported by the loader as an unreadable file.
            if (!stream.failed()) common::SHOWMESSAGE("Error in loading extension packages.");
            return false;
        });
}

std::int32_t EXTENSION_NUMBER() { return static_cast<std::int32_t>(ITEMS.size()); }

CExtensionPackage* EXTENSION_DATA(std::int32_t index)
{
    if (index < 0 || index >= EXTENSION_NUMBER()) return nullptr;
    return ITEMS[static_cast<std::size_t>(index)].get();
}

bool EXTENSION_PREPARE()
{
    // The packages' constants come before the game's own.
    for (const auto& p : ITEMS)
        for (const auto& file : p->S_INCLUDES)
            for (const auto& c : file->S_CONSTANTS) CODE_CONSTANT_ADD(c->S_NAME, c->S_VALUE);

    clearTables();
    // Starting from 0 gives the tables at least one slot even without functions. With ids 3 and 7
    // it ends at 7 and the tables get 8 slots; the unused ones keep CALL_LIBRARY and -1.
    // EXT_MAX_ID, checked as records are read, bounds this size.
    MAXFUNCTION = 0;
    for (const auto& p : ITEMS)
        for (const auto& file : p->S_INCLUDES)
            for (const auto& f : file->S_FUNCTIONS) MAXFUNCTION = std::max(MAXFUNCTION, f->S_ID);
    const auto size = static_cast<std::size_t>(MAXFUNCTION) + 1;
    CALLKIND.assign(size, CALL_LIBRARY);
    CALLLIST.assign(size, -1);
    CALLCODE.resize(size);

    for (const auto& p : ITEMS)
        for (const auto& file : p->S_INCLUDES)
            for (const auto& f : file->S_FUNCTIONS) {
                // Files of the remaining kinds bind nothing, so their functions keep the default
                // slot values. A script that fails to compile ends preparation at once.
                if (file->S_KIND == EXT_KIND_DLL)
                    bindLibraryFunction(*p, *file, *f);
                else if (file->S_KIND == EXT_KIND_VLL && !bindScriptFunction(*f))
                    return false;
            }
    return true;
}

// Calls go through the tables, so EXTENSION_PREPARE must come first. The first failure ends the
// pass, leaving later files' functions uncalled.
bool EXTENSION_INITIALIZE() { return runFileFunctions(&CExtensionFile::S_INIT); }
bool EXTENSION_FINALIZE() { return runFileFunctions(&CExtensionFile::S_FINAL); }

std::int32_t EXTENSION_FUNCTION_GETID(const std::string& name)
{
    for (const auto& p : ITEMS)
        if (const CExtensionFunction* f = p->FUNCTIONFINDNAME(name)) return f->S_ID;
    return -1;
}

std::int32_t EXTENSION_FUNCTION_GETARGUMENTS(std::int32_t id)
{
    const CExtensionFunction* f = findById(id);
    // -100 marks an unknown number, since -1 is already the count a cleared function holds.
    return f ? f->S_ARGCOUNT : -100;
}

std::string EXTENSION_FUNCTION_GETNAME(std::int32_t id)
{
    const CExtensionFunction* f = findById(id);
    return f ? f->S_NAME : std::string();
}

bool EXTENSION_FUNCTION_PERFORM(std::int32_t FUNCID, CInstance* SELFINST, CInstance* OTHERINST, std::int32_t ARGC,
                                const RValue* ARG, RValue& RES)
{
    if (FUNCID < 0 || FUNCID > MAXFUNCTION) return false;
    if (SECURE_MODE) {
        recordError("In secure mode you cannot use extension packages.");
        return false;
    }
    const auto id = static_cast<std::size_t>(FUNCID);
    // Arguments beyond MAX_ARGUMENTS are dropped and a negative count becomes 0.
    const std::int32_t count = std::clamp(ARGC, 0, MAX_ARGUMENTS);
    // A library call reports true whatever the library did; only script calls can fail from here
    // on.
    if (CALLKIND[id] == CALL_LIBRARY) {
        RES = DLL_CALL(CALLLIST[id], count, ARG);
        return true;
    }
    CCode* code = CALLCODE[id].get();
    if (!code) return false;
    // The arguments are copied before the slots change: they may be the slots themselves.
    std::array<RValue, MAX_ARGUMENTS> values;
    // With a count of 0 ARG is never read, which is why runFileFunctions can pass null.
    for (std::int32_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = ARG[i];
    CArgumentSlotsKept kept;
    // Sets all MAX_ARGUMENTS slots, not just the first COUNT, so the script finds default values
    // there and not the caller's leftover arguments.
    for (std::size_t i = 0; i < values.size(); ++i) ARGUMENT_SLOTS[i] = std::move(values[i]);
    if (CODE_EXECUTE_SPECIAL(SELFINST, OTHERINST, *code, RES)) return true;
    const CExtensionFunction* f = findById(FUNCID);
    // The name goes in front of the existing text, so when a failure passes up through nested
    // extension functions the outermost is named first.
    CODE_ERROR_STRING = "In extension function " + (f ? f->S_NAME : std::string()) + ":\r" + CODE_ERROR_STRING;
    return false;
}

}  // namespace quon
