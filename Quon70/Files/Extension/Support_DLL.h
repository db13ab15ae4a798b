// Support_DLL.h: the table of external functions: functions of shared libraries that a
// game defines by library and function name and then calls with script values.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Code/Face/Code_Main.h"

namespace quon {

inline constexpr std::int32_t DLL_MAX_ARGUMENTS = 16;
inline constexpr std::int32_t DLL_TYPE_REAL = 0;
inline constexpr std::int32_t DLL_TYPE_STRING = 1;
inline constexpr std::int32_t DLL_CALL_STD = 1;

// The built-in table has a record of the same name; this one lives apart.
namespace dll {

// One defined external function.
struct RFunction {
    std::string DLL_NAME;
    // Pointer-sized: a 32-bit field would cut the loader's handle short.
    void* DLL_HANDLE = nullptr;
    std::string FUNCTION_NAME;
    void* FUNCTION_ADDR = nullptr;
    std::int32_t CALLTYPE = 0;
    std::int32_t ARGNUMB = 0;
    std::array<std::int32_t, DLL_MAX_ARGUMENTS + 1> ARGTYPE{};
    std::int32_t RESULTTYPE = DLL_TYPE_REAL;
};

}  // namespace dll

// Opens libraries, finds their functions and releases them. The program uses the
// system's dynamic loader; tests put in one of their own.
class ILibraryLoader {
public:
    virtual ~ILibraryLoader() = default;
    // A handle, or null when the library cannot be opened.
    virtual void* open(const std::string& name) = 0;
    // The function's address, or null.
    virtual void* find(void* handle, const std::string& name) = 0;
    virtual void close(void* handle) = 0;
};

// The system's dynamic loader: every symbol bound at once, none shared with others.
class CSystemLibraryLoader final : public ILibraryLoader {
public:
    void* open(const std::string& name) override;
    void* find(void* handle, const std::string& name) override;
    void close(void* handle) override;
};

// Installs a loader (nullptr: the system's) and gives back the previous one.
std::unique_ptr<ILibraryLoader> DLL_SET_LOADER(std::unique_ptr<ILibraryLoader> loader);

// Defines or redefines a function; its id, or -1.
std::int32_t DLL_DEFINE(const std::string& DNAME, const std::string& FNAME, std::int32_t CTYPE, std::int32_t ANUMB,
                        const std::int32_t* ATYPE, std::int32_t RTYPE);
// Calls function ID with the first ANUMB values; the real 0 when it cannot.
RValue DLL_CALL(std::int32_t ID, std::int32_t ANUMB, const RValue* ARG);
// Releases the library of that name for every entry that uses it.
void DLL_FREE(const std::string& DNAME);
// Releases every library still held.
void DLL_FREE_ALL();
// DLL_FREE_ALL, then forgets every definition: the end of a run.
void DLL_END();

// The entry of an id, or null.
const dll::RFunction* DLL_ENTRY(std::int32_t id);
std::int32_t DLL_FUNCTION_NUMBER();
// The number that picks the call shape of 0 to 4 arguments: 1 or 2 for a real or string
// result, plus 10^k or 2 * 10^k for a real or string argument k.
std::int32_t DLL_SIGNATURE(const dll::RFunction& f);

// The calls themselves; R and S hold the values as reals and as texts. The standard-call
// forms use the convention in which the called function removes its arguments.
RValue CALL_NORMAL(std::int32_t ID, const double* R, const char* const* S);
RValue CALL_NORMAL_STD(std::int32_t ID, const double* R, const char* const* S);
RValue CALL_REAL(std::int32_t ID, const double* R);
RValue CALL_REAL_STD(std::int32_t ID, const double* R);

}  // namespace quon
