// Velmora_KillAtRename.cpp: a library the editor's program tests load into an editor they
// start (LD_PRELOAD), to stop it as a kill would, exactly before one of the renames or links
// that put its files in place. It counts the calls whose path holds VELMORA_KILL_MARK, from
// when the file VELMORA_KILL_ARMED exists (from the start without one), and before the
// VELMORA_KILL_ATth it says so on standard error and raises SIGKILL. Every call goes on to
// the C library's own function.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long> counted{0};

bool marked(const char* path, const char* mark) { return path && std::strstr(path, mark); }

void count(const char* call, const char* from, const char* to)
{
    const char* mark = std::getenv("VELMORA_KILL_MARK");
    const char* at = std::getenv("VELMORA_KILL_AT");
    const char* armed = std::getenv("VELMORA_KILL_ARMED");
    if (!mark || !*mark || !at || !(marked(from, mark) || marked(to, mark))) return;
    struct stat st {};
    if (armed && *armed && ::stat(armed, &st) != 0) return;
    const long n = ++counted;
    if (n != std::atol(at)) return;
    const std::string said = "killed before " + std::string(call) + " " + std::to_string(n) + ": " + (from ? from : "") +
                             " -> " + (to ? to : "") + "\n";
    (void)!::write(STDERR_FILENO, said.data(), said.size());
    ::raise(SIGKILL);
}

template <typename TFunction>
TFunction original(const char* name)
{
    return reinterpret_cast<TFunction>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) noexcept
{
    count("rename", from, to);
    static const auto call = original<int (*)(const char*, const char*)>("rename");
    return call(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    count("renameat", from, to);
    static const auto call = original<int (*)(int, const char*, int, const char*)>("renameat");
    return call(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    count("renameat2", from, to);
    static const auto call = original<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return call(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) noexcept
{
    count("link", from, to);
    static const auto call = original<int (*)(const char*, const char*)>("link");
    return call(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    count("linkat", from, to);
    static const auto call = original<int (*)(int, const char*, int, const char*, int)>("linkat");
    return call(fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
