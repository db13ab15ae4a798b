// Fuzz_Main.h: what every fuzz target shares. Each target works in a private temporary
// folder (its current folder, home, temporary and settings folders), which is emptied after
// every input; a file written anywhere else while an input runs stops the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Support/Support_Stream.h"

namespace fuzz {

// Set up once, before the first input, by each target (after the folder is made).
void setUp();

// The private folder, and the folder the current input runs in (emptied after it).
const std::string& privateFolder();
const std::string& workFolder();

// Runs one input's work with the write check armed, then empties the work folder.
template <class F> void run(F&& work);
void arm(bool on);
void tidy();

template <class F> void run(F&& work)
{
    arm(true);
    work();
    arm(false);
    tidy();
}

inline common::CStream streamOf(const std::uint8_t* data, std::size_t size)
{
    return common::CStream(std::vector<std::uint8_t>(data, data + size));
}

// Writes the bytes to NAME in the work folder; its path.
std::string fileOf(const std::string& name, const std::uint8_t* data, std::size_t size);

// Stops the run with a message when a property that must hold does not.
void require(bool holds, const char* what);

}  // namespace fuzz
