// Support_DLL_Library.cpp: a small shared library that tests and benchmarks open and call
// as games do, one function per call shape they look at.
#include <cstring>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string text;
double bumps = 0;
}  // namespace

EXPORT double ext_add(double a, double b) { return a + b; }

EXPORT const char* ext_greet(const char* name)
{
    text = std::string("hi ") + name;
    return text.c_str();
}

// Each argument lands in its own decimal place, so order and kind both show.
EXPORT double ext_pick(double a, double b, double c, const char* s)
{
    return a * 100 + b * 10 + c + static_cast<double>(std::strlen(s)) * 1000;
}

EXPORT const char* ext_null() { return nullptr; }

EXPORT double ext_weighted5(double a1, double a2, double a3, double a4, double a5)
{
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5;
}

EXPORT double ext_weighted16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                             double a9, double a10, double a11, double a12, double a13, double a14, double a15,
                             double a16)
{
    const double a[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
    double sum = 0;
    for (int i = 0; i < 16; ++i) sum += (i + 1) * a[i];
    return sum;
}

// A counter the library keeps: its initialisation and finalisation runs show in it.
EXPORT double ext_bump()
{
    bumps += 1;
    return bumps;
}
EXPORT double ext_bumps() { return bumps; }
