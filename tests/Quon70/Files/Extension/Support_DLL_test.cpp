// External functions: definitions, shared library handles and their release, the call
// shapes, and real calls into a small library built with the tests.
#include "Extension/Support_DLL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Global/Run_Global.h"
#include "support/Kept.h"

namespace {

using namespace quon;

// What the fake loader saw.
struct RLoaderLog {
    // Holds each name asked for, including those that could not be opened, so its size counts
    // attempts and not successes.
    std::vector<std::string> opened;
    std::vector<void*> closed;
};

// The two functions give different results for the same number, 4.5 and 10 for 9, so an entry
// paired with the wrong address is noticed.
double fakeHalf(double x) { return x / 2; }
double fakeOther(double x) { return x + 1; }

// Opens the libraries named in its table (each open a new handle) with two functions.
class CFakeLoader final : public ILibraryLoader {
public:
    // The loader is handed over to the DLL code, while the log stays with the test; the log must
    // outlive the loader that writes to it.
    explicit CFakeLoader(RLoaderLog& log) : log(log) {}
    void* open(const std::string& name) override
    {
        log.opened.push_back(name);
        if (name.find("missing") != std::string::npos) return nullptr;
        // Only the address matters, never the content. The first handle is element 1, and
        // neighbouring opens always differ; an address comes round again after eight successful
        // opens.
        return &handles[++next % 8];
    }
    // Names are compared exactly, so "HALF" is not found. The tests rely on this to tell an entry
    // found without regard to case from a function found in the library.
    void* find(void*, const std::string& name) override
    {
        if (name == "half") return reinterpret_cast<void*>(&fakeHalf);
        if (name == "other") return reinterpret_cast<void*>(&fakeOther);
        return nullptr;
    }
    void close(void* handle) override { log.closed.push_back(handle); }

private:
    RLoaderLog& log;
    int handles[8] = {};
    int next = 0;
};

const std::int32_t kReals[17] = {};

class DLLTest : public ::testing::Test {
protected:
    // The order matters: open libraries must be closed through the loader that opened them, so
    // DLL_END comes before the loader is taken away.
    void TearDown() override
    {
        DLL_END();
        DLL_SET_LOADER(nullptr);
    }
    void fake() { DLL_SET_LOADER(std::make_unique<CFakeLoader>(log)); }
    std::int32_t define(const std::string& dll, const std::string& name, std::int32_t count = 1)
    {
        return DLL_DEFINE(dll, name, 0, count, kReals, DLL_TYPE_REAL);
    }
    // Takes the arguments by value because DLL_CALL wants a pointer to values it may write. A
    // refused call also answers a real, so 0 is what the tests look for there.
    double call(std::int32_t id, std::vector<RValue> args)
    {
        const RValue r = DLL_CALL(id, static_cast<std::int32_t>(args.size()), args.data());
        EXPECT_FALSE(r.isString());
        return r.VAL;
    }
    RLoaderLog log;
    // One test ends with SECURE_MODE still set, so the value kept here matters to whichever test
    // runs next.
    testing_support::Kept<bool> secure{SECURE_MODE};
};

TEST_F(DLLTest, DefinitionsShareOneOpenLibraryUntilItIsReleased)
{
    fake();
    const std::int32_t half = define("lib.so", "half");
    // The library name is matched without regard to case: a second function gets its own id but
    // shares the handle, and nothing is opened again.
    const std::int32_t other = define("LIB.SO", "other");
    EXPECT_EQ(half, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(log.opened.size(), 1u);
    EXPECT_EQ(DLL_ENTRY(half)->DLL_HANDLE, DLL_ENTRY(other)->DLL_HANDLE);
    // The same function again: same id, the new signature.
    EXPECT_EQ(DLL_DEFINE("Lib.so", "half", 0, 2, kReals, DLL_TYPE_REAL), half);
    EXPECT_EQ(DLL_ENTRY(half)->ARGNUMB, 2);
    // Puts the signature back to one argument. The calls below pass one, and a count that differs
    // from the entry would answer 0.
    EXPECT_EQ(define("lib.so", "half"), half);

    EXPECT_EQ(call(half, {RValue::real(9)}), 4.5);
    EXPECT_EQ(call(other, {RValue::real(9)}), 10);
    // One release closes the single shared handle and unbinds both functions. The entries and
    // their ids stay, and a second release finds nothing left to close.
    DLL_FREE("lib.SO");
    EXPECT_EQ(log.closed.size(), 1u);
    EXPECT_EQ(call(half, {RValue::real(9)}), 0);
    EXPECT_EQ(call(other, {RValue::real(9)}), 0);
    DLL_FREE("lib.so");
    EXPECT_EQ(log.closed.size(), 1u);

    // A redefinition opens the library again and pairs the new handle with its address.
    EXPECT_EQ(define("lib.so", "half"), half);
    EXPECT_EQ(log.opened.size(), 2u);
    EXPECT_NE(DLL_ENTRY(half)->DLL_HANDLE, nullptr);
    EXPECT_EQ(call(half, {RValue::real(3)}), 1.5);
    // The library is open again, but only the function that was redefined has an address; this one
    // waits for its own definition, which then needs no further open.
    EXPECT_EQ(call(other, {RValue::real(3)}), 0);
    EXPECT_EQ(define("lib.so", "other"), other);
    EXPECT_EQ(log.opened.size(), 2u);
    EXPECT_EQ(call(other, {RValue::real(3)}), 4);
    DLL_FREE_ALL();
    EXPECT_EQ(log.closed.size(), 2u);
    // Releasing the libraries does not remove the definitions.
    EXPECT_EQ(DLL_FUNCTION_NUMBER(), 2);
}

TEST_F(DLLTest, AFailedRedefinitionLeavesTheEntryAsItWas)
{
    fake();
    const std::int32_t half = define("lib.so", "half");
    // The loader knows "half" only; the entry found without regard to case keeps its address.
    EXPECT_EQ(DLL_DEFINE("LIB.so", "HALF", 0, 2, kReals, DLL_TYPE_REAL), half);
    EXPECT_EQ(call(half, {RValue::real(9), RValue::real(0)}), 4.5);
    // Unlike the failed lookup above, which still took over the new argument count, a refused
    // signature changes nothing: the count stays at 2.
    EXPECT_EQ(define("lib.so", "half", 17), -1);
    EXPECT_EQ(DLL_ENTRY(half)->ARGNUMB, 2);
    EXPECT_EQ(call(half, {RValue::real(9), RValue::real(0)}), 4.5);
    // Released, it is found again in the library opened anew under the name that found it.
    DLL_FREE("lib.so");
    EXPECT_EQ(define("Lib.So", "Half"), half);
    EXPECT_EQ(log.opened.size(), 2u);
    EXPECT_EQ(call(half, {RValue::real(3)}), 1.5);
    EXPECT_EQ(DLL_FUNCTION_NUMBER(), 1);
}

TEST_F(DLLTest, RefusedDefinitionsAndCalls)
{
    fake();
    std::int32_t strings[17] = {};
    strings[4] = DLL_TYPE_STRING;
    struct Case {
        const char* what;
        std::int32_t id;
    };
    // The definitions run in order while the table is built, before any result is checked. The
    // checks after the loop therefore see the effect of all four together.
    const Case cases[] = {
        {"no library", define("missing.so", "half")},
        {"no function", define("lib.so", "nothing")},
        {"17 arguments", define("lib.so", "half", 17)},
        {"a string among 5", DLL_DEFINE("lib.so", "half", 0, 5, strings, DLL_TYPE_REAL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.id, -1);
    }
    // The failed function left no entry, and its library is not held for nothing.
    EXPECT_EQ(DLL_FUNCTION_NUMBER(), 0);
    // The single close comes from the library that was opened for the unknown function. The two
    // refused signatures add none.
    EXPECT_EQ(log.closed.size(), 1u);

    const std::int32_t half = define("lib.so", "half");
    // Failed definitions use up no ids, so the first good one still gets 0.
    EXPECT_EQ(half, 0);
    EXPECT_EQ(call(half, {}), 0);
    EXPECT_EQ(call(half, {RValue::real(1), RValue::real(2)}), 0);
    // Below the range, one past the only entry, and far beyond it.
    for (std::int32_t bad : {-1, 1, 1 << 30}) EXPECT_EQ(call(bad, {RValue::real(1)}), 0);

    // Secure mode opens nothing at all.
    SECURE_MODE = true;
    const std::size_t opened = log.opened.size();
    EXPECT_EQ(define("new.so", "half"), -1);
    EXPECT_EQ(log.opened.size(), opened);
}

TEST_F(DLLTest, SignaturesPickTheCallShape)
{
    struct Case {
        std::int32_t count;
        std::vector<std::int32_t> types;
        std::int32_t result;
        std::int32_t signature;
    };
    // The number is read from the right: first the result, then the arguments in order, with 1 for
    // a real and 2 for a string. A string followed by a real, returning a real, gives 1, then 2,
    // then 1, which reads 121.
    const Case cases[] = {
        {4, {0, 0, 0, 1}, DLL_TYPE_REAL, 21111},
        {1, {1}, DLL_TYPE_STRING, 22},
        {0, {}, DLL_TYPE_REAL, 1},
        {0, {}, DLL_TYPE_STRING, 2},
        {2, {1, 0}, DLL_TYPE_REAL, 121},
    };
    for (const Case& c : cases) {
        dll::RFunction f;
        f.ARGNUMB = c.count;
        for (std::size_t i = 0; i < c.types.size(); ++i) f.ARGTYPE[i] = c.types[i];
        f.RESULTTYPE = c.result;
        EXPECT_EQ(DLL_SIGNATURE(f), c.signature);
    }
}

// Calls into the library built beside the tests, through the system's loader.
class LibraryCallTest : public DLLTest {
protected:
    const std::string library = VELMORA_EXTERNAL_LIBRARY;
};

TEST_F(LibraryCallTest, RealCallsOfEveryKind)
{
    // This one table is changed between the definitions, so the calls below hold only if each
    // entry keeps its own copy of the types.
    std::int32_t types[17] = {};
    const std::int32_t add = DLL_DEFINE(library, "ext_add", 0, 2, types, DLL_TYPE_REAL);
    types[0] = DLL_TYPE_STRING;
    const std::int32_t greet = DLL_DEFINE(library, "ext_greet", 1, 1, types, DLL_TYPE_STRING);
    const std::int32_t nothing = DLL_DEFINE(library, "ext_null", 0, 0, types, DLL_TYPE_STRING);
    types[0] = DLL_TYPE_REAL;
    types[3] = DLL_TYPE_STRING;
    const std::int32_t pick = DLL_DEFINE(library, "ext_pick", 0, 4, types, DLL_TYPE_REAL);
    types[3] = DLL_TYPE_REAL;
    const std::int32_t w5 = DLL_DEFINE(library, "ext_weighted5", 0, 5, types, DLL_TYPE_REAL);
    const std::int32_t w16 = DLL_DEFINE(library, "ext_weighted16", 1, 16, types, DLL_TYPE_REAL);
    // Stops before any call if a definition failed; otherwise a wrong id would show up only as a
    // puzzling 0.
    for (std::int32_t id : {add, greet, nothing, pick, w5, w16}) ASSERT_GE(id, 0);

    EXPECT_EQ(call(add, {RValue::real(1.25), RValue::real(2)}), 3.25);
    RValue name = RValue::string("you");
    RValue r = DLL_CALL(greet, 1, &name);
    EXPECT_TRUE(r.isString());
    EXPECT_EQ(r.STR.view(), "hi you");
    // A value that was never given a text is passed where a string is declared, and arrives as an
    // empty one.
    RValue empty;
    EXPECT_EQ(DLL_CALL(greet, 1, &empty).STR.view(), "hi ");
    // The library returns a null pointer here, which must come back as an empty string and not as
    // a real.
    r = DLL_CALL(nothing, 0, nullptr);
    EXPECT_TRUE(r.isString());
    EXPECT_EQ(r.STR.view(), "");
    // 1 * 100 + 2 * 10 + 3 gives 123, and the four letters add 4000.
    EXPECT_EQ(call(pick, {RValue::real(1), RValue::real(2), RValue::real(3), RValue::string("four")}), 4123);

    std::vector<RValue> args;
    for (int i = 1; i <= 16; ++i) args.push_back(RValue::real(i));
    EXPECT_EQ(call(w16, args), 1496);  // the sum of i * i for 1..16
    args.resize(5);
    // The first five values times their weights: 1 + 4 + 9 + 16 + 25. With a sixth argument the
    // count no longer fits and the call answers 0.
    EXPECT_EQ(call(w5, args), 55);
    args.resize(6);
    EXPECT_EQ(call(w5, args), 0);
}

}  // namespace
