// fuzz_guard_probe: not a reader: writes files of the name its input gives, each way the
// programs write files, so that tools/fuzz.sh sees the write check let writes inside the
// private folder pass and stop one outside it before it trusts the targets' runs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "Fuzz_Main.h"

void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (name.empty() || name.find('\n') != std::string::npos) return 0;
    fuzz::run([&] {
        std::ofstream(name + ".stream") << "x";
        if (std::FILE* f = std::fopen((name + ".c").c_str(), "w")) std::fclose(f);
        const int fd = ::open((name + ".fd").c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        std::filesystem::create_directories(name + ".dir", ec);
    });
    return 0;
}
