// BenchScript.h: timing one run of script code, for the benchmarks of built-ins.
#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "Code/Face/Code_Exec.h"
#include "Code/Face/Code_Main.h"
#include "Instance/Instance_Class.h"

namespace bench {

// Seconds one run of the program takes for SELF (0 when it does not compile).
inline double timeRun(quon::CInstance& self, const std::string& text)
{
    auto code = quon::CCode::CREATE(text, false);
    if (!code->COMPILE()) {
        std::printf("does not compile: %s\n", text.c_str());
        return 0;
    }
    quon::RValue result;
    const auto start = std::chrono::steady_clock::now();
    if (!quon::EXECUTEIT(&self, &self, *code, result)) std::printf("failed: %s\n", text.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
