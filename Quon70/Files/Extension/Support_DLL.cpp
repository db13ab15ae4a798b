// Support_DLL.cpp: definitions of external functions, the libraries they share, and the
// calls of every supported shape.
#include "Extension/Support_DLL.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

#include "Global/Run_Global.h"

namespace quon {

namespace {

using dll::RFunction;

std::vector<RFunction> FUNCTION_LOADED;
std::int32_t FUNCTION_NUMBER = 0;

std::unique_ptr<ILibraryLoader>& loaderSlot()
{
    static std::unique_ptr<ILibraryLoader> loader = std::make_unique<CSystemLibraryLoader>();
    return loader;
}
ILibraryLoader& loader() { return *loaderSlot(); }

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Every entry of one library holds the same handle, so any held one is the library's.
void* heldHandle(const std::string& dll)
{
    for (std::int32_t i = 0; i < FUNCTION_NUMBER; ++i)
        if (FUNCTION_LOADED[i].DLL_HANDLE && sameName(FUNCTION_LOADED[i].DLL_NAME, dll))
            return FUNCTION_LOADED[i].DLL_HANDLE;
    return nullptr;
}

// The library was opened for a definition that failed: nothing else may keep it open.
void closeIfUnused(void* handle, bool opened)
{
    if (!opened) return;
    for (std::int32_t i = 0; i < FUNCTION_NUMBER; ++i)
        if (FUNCTION_LOADED[i].DLL_HANDLE == handle) return;
    loader().close(handle);
}

RValue realResult(double v) { return RValue::real(v); }
RValue stringResult(const char* s)
{
    // A library that hands back no text gives the empty string.
    return RValue::string(s ? std::string_view(s) : std::string_view());
}

template <class R>
RValue resultOf(R r)
{
    if constexpr (std::is_same_v<R, double>)
        return realResult(r);
    else
        return stringResult(r);
}

// Builds the argument list one argument at a time from the signature's digits (1 real,
// 2 string, from 10^1 up), so each of the 62 shapes is its own call.
template <class R, class... A>
RValue callShape(void* addr, std::int32_t rest, const double* r, const char* const* s, A... a)
{
    if (rest == 0) return resultOf<R>(reinterpret_cast<R (*)(A...)>(addr)(a...));
    if constexpr (sizeof...(A) < 4) {
        constexpr std::size_t k = sizeof...(A);
        if (rest % 10 == 2) return callShape<R>(addr, rest / 10, r, s, a..., s[k]);
        return callShape<R>(addr, rest / 10, r, s, a..., r[k]);
    } else {
        return RValue();
    }
}

RValue callNormal(std::int32_t id, const double* r, const char* const* s)
{
    const RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(id)];
    const std::int32_t signature = DLL_SIGNATURE(f);
    const std::int32_t arguments = signature / 10;
    if (signature % 10 == 2) return callShape<const char*>(f.FUNCTION_ADDR, arguments, r, s);
    return callShape<double>(f.FUNCTION_ADDR, arguments, r, s);
}

template <std::size_t>
using Real = double;

template <class R, std::size_t... I>
RValue callReals(void* addr, const double* r, std::index_sequence<I...>)
{
    return resultOf<R>(reinterpret_cast<R (*)(Real<I>...)>(addr)(r[I]...));
}

template <class R, std::size_t... N>
RValue callRealCount(std::int32_t count, void* addr, const double* r, std::index_sequence<N...>)
{
    RValue out;
    // N + 5 real arguments for N = 0 .. 11.
    ((count == static_cast<std::int32_t>(N + 5) ? (out = callReals<R>(addr, r, std::make_index_sequence<N + 5>()), 0)
                                                : 0),
     ...);
    return out;
}

RValue callReal(std::int32_t id, const double* r)
{
    const RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(id)];
    if (f.ARGNUMB < 5 || f.ARGNUMB > DLL_MAX_ARGUMENTS) return RValue();
    if (f.RESULTTYPE == DLL_TYPE_STRING)
        return callRealCount<const char*>(f.ARGNUMB, f.FUNCTION_ADDR, r, std::make_index_sequence<12>());
    return callRealCount<double>(f.ARGNUMB, f.FUNCTION_ADDR, r, std::make_index_sequence<12>());
}

bool validId(std::int32_t id) { return id >= 0 && id < FUNCTION_NUMBER; }

}  // namespace

void* CSystemLibraryLoader::open(const std::string& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* CSystemLibraryLoader::find(void* handle, const std::string& name) { return dlsym(handle, name.c_str()); }

void CSystemLibraryLoader::close(void* handle) { dlclose(handle); }

std::unique_ptr<ILibraryLoader> DLL_SET_LOADER(std::unique_ptr<ILibraryLoader> next)
{
    if (!next) next = std::make_unique<CSystemLibraryLoader>();
    return std::exchange(loaderSlot(), std::move(next));
}

std::int32_t DLL_DEFINE(const std::string& DNAME, const std::string& FNAME, std::int32_t CTYPE, std::int32_t ANUMB,
                        const std::int32_t* ATYPE, std::int32_t RTYPE)
{
    // No library code may run in secure mode, not even its constructors.
    if (SECURE_MODE) return -1;
    if (ANUMB > DLL_MAX_ARGUMENTS) return -1;
    if (ANUMB > 4)
        for (std::int32_t i = 0; i < ANUMB; ++i)
            if (ATYPE[i] != DLL_TYPE_REAL) return -1;
    void* handle = heldHandle(DNAME);
    const bool opened = handle == nullptr;
    if (opened) handle = loader().open(DNAME);
    if (!handle) return -1;

    std::int32_t index = -1;
    for (std::int32_t i = 0; i < FUNCTION_NUMBER; ++i)
        if (sameName(FUNCTION_LOADED[i].DLL_NAME, DNAME) && sameName(FUNCTION_LOADED[i].FUNCTION_NAME, FNAME))
            index = i;
    if (index >= 0) {
        // The entry keeps its handle and address: the name may differ from the one that
        // found it in letter case only. After a release the library is open anew, and
        // the function is found again under that first name; a failure leaves the entry
        // as it was.
        RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(index)];
        if (!f.DLL_HANDLE) {
            void* address = loader().find(handle, f.FUNCTION_NAME);
            if (!address) {
                closeIfUnused(handle, opened);
                return -1;
            }
            f.DLL_HANDLE = handle;
            f.FUNCTION_ADDR = address;
        }
    } else {
        void* address = loader().find(handle, FNAME);
        if (!address) {
            closeIfUnused(handle, opened);
            return -1;
        }
        if (FUNCTION_LOADED.size() <= static_cast<std::size_t>(FUNCTION_NUMBER))
            FUNCTION_LOADED.resize(static_cast<std::size_t>(FUNCTION_NUMBER) + 5);
        index = FUNCTION_NUMBER++;
        RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(index)];
        f = RFunction();
        f.DLL_NAME = DNAME;
        f.FUNCTION_NAME = FNAME;
        f.DLL_HANDLE = handle;
        f.FUNCTION_ADDR = address;
    }
    RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(index)];
    f.CALLTYPE = CTYPE;
    f.ARGNUMB = ANUMB;
    f.ARGTYPE.fill(DLL_TYPE_REAL);
    for (std::int32_t i = 0; i < ANUMB; ++i) f.ARGTYPE[static_cast<std::size_t>(i)] = ATYPE[i];
    f.RESULTTYPE = RTYPE;
    return index;
}

RValue DLL_CALL(std::int32_t ID, std::int32_t ANUMB, const RValue* ARG)
{
    if (!validId(ID)) return RValue();
    const RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(ID)];
    if (ANUMB != f.ARGNUMB || !f.DLL_HANDLE || !f.FUNCTION_ADDR) return RValue();
    std::array<double, DLL_MAX_ARGUMENTS + 1> r{};
    std::array<const char*, DLL_MAX_ARGUMENTS + 1> s{};
    for (std::int32_t i = 0; i < ANUMB; ++i) {
        r[static_cast<std::size_t>(i)] = ARG[i].VAL;
        const std::string_view text = ARG[i].STR.view();
        // An empty string has no bytes of its own; the library still gets a text.
        s[static_cast<std::size_t>(i)] = text.data() ? text.data() : "";
    }
    if (f.CALLTYPE == DLL_CALL_STD)
        return ANUMB > 4 ? CALL_REAL_STD(ID, r.data()) : CALL_NORMAL_STD(ID, r.data(), s.data());
    return ANUMB > 4 ? CALL_REAL(ID, r.data()) : CALL_NORMAL(ID, r.data(), s.data());
}

std::int32_t DLL_SIGNATURE(const dll::RFunction& f)
{
    std::int32_t signature = f.RESULTTYPE == DLL_TYPE_STRING ? 2 : 1;
    std::int32_t place = 10;
    for (std::int32_t k = 0; k < std::min(f.ARGNUMB, 4); ++k, place *= 10)
        signature += (f.ARGTYPE[static_cast<std::size_t>(k)] == DLL_TYPE_STRING ? 2 : 1) * place;
    return signature;
}

// The platforms this runs on (x86-64 and 64-bit ARM) have one convention for both, so
// the standard-call forms make the same calls.
RValue CALL_NORMAL(std::int32_t ID, const double* R, const char* const* S)
{
    return validId(ID) ? callNormal(ID, R, S) : RValue();
}
RValue CALL_NORMAL_STD(std::int32_t ID, const double* R, const char* const* S) { return CALL_NORMAL(ID, R, S); }
RValue CALL_REAL(std::int32_t ID, const double* R) { return validId(ID) ? callReal(ID, R) : RValue(); }
RValue CALL_REAL_STD(std::int32_t ID, const double* R) { return CALL_REAL(ID, R); }

void DLL_FREE(const std::string& DNAME)
{
    void* held = nullptr;
    for (std::int32_t i = 0; i < FUNCTION_NUMBER; ++i) {
        RFunction& f = FUNCTION_LOADED[static_cast<std::size_t>(i)];
        if (!f.DLL_HANDLE || !sameName(f.DLL_NAME, DNAME)) continue;
        held = f.DLL_HANDLE;
        f.DLL_HANDLE = nullptr;
        f.FUNCTION_ADDR = nullptr;
    }
    // All entries of a library share its one handle: it closes once.
    if (held) loader().close(held);
}

void DLL_FREE_ALL()
{
    for (std::int32_t i = 0; i < FUNCTION_NUMBER; ++i)
        if (FUNCTION_LOADED[static_cast<std::size_t>(i)].DLL_HANDLE)
            DLL_FREE(FUNCTION_LOADED[static_cast<std::size_t>(i)].DLL_NAME);
}

void DLL_END()
{
    DLL_FREE_ALL();
    FUNCTION_LOADED.clear();
    FUNCTION_NUMBER = 0;
}

const dll::RFunction* DLL_ENTRY(std::int32_t id)
{
    return validId(id) ? &FUNCTION_LOADED[static_cast<std::size_t>(id)] : nullptr;
}

std::int32_t DLL_FUNCTION_NUMBER() { return FUNCTION_NUMBER; }

}  // namespace quon
