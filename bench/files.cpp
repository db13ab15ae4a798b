// files: the file built-ins called through the built-in table against plain std::FILE
// loops doing the same work in the same run: text reals and lines, single bytes, and
// reads of a settings file of 1,000 keys. Writes to settings files are reported only:
// each one replaces the file on disk.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "Code/Face/Code_Function.h"
#include "Main/Main_Game.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Wall time in seconds of one run of the work. Whatever the lambda does counts, so the opening and
// closing of files inside it are part of the figure.
double seconds(const std::function<void()>& work)
{
    const auto start = clock_type::now();
    work();
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

quon::RValue call(const char* name, std::initializer_list<quon::RValue> arguments)
{
    // The array outlives the call, so slots past the new arguments keep older values, and the
    // count passed on tells which are current. It has room for 16 arguments at most.
    static quon::RValue args[16];
    std::copy(arguments.begin(), arguments.end(), args);
    // The name is searched on every call and the result indexes the table directly, so it has to
    // name an existing built-in. Loops that must not pay for this search use routine() instead.
    const std::int32_t id = quon::FUNCTION_FIND_BUILTIN(name);
    return quon::THE_FUNCTIONS[id].F_ROUTINE(nullptr, nullptr, static_cast<std::int32_t>(arguments.size()), args);
}

// The routine once, so that the loops measure the call and not the name search.
quon::TROUTINE routine(const char* name) { return quon::THE_FUNCTIONS[quon::FUNCTION_FIND_BUILTIN(name)].F_ROUTINE; }

// The largest ratio reported so far; 0 lets the first report replace it.
double worst = 0;

// A ratio above 1 means that the built-ins were slower: 30 ms against 20 ms gives 1.50.
void report(const char* what, double ours, double plain)
{
    const double ratio = ours / plain;
    worst = std::max(worst, ratio);
    std::printf("%-34s built-ins %8.2f ms  stdio %8.2f ms  ratio %.2f\n", what, ours * 1e3, plain * 1e3, ratio);
}

}  // namespace

int main()
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/velmora_files_XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    ::setenv("VELMORA_CONFIG_DIR", folder, 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The relative file names below then land in the temporary folder and go with it at the end.
    if (::chdir(folder) != 0) return 1;
    // Built after the environment and the working directory are set, so that its constructor finds
    // them in place.
    quon::CGame game;
    using quon::RValue;
    constexpr int kLines = 100000;
    constexpr int kBytes = 1 << 20;
    constexpr int kKeys = 1000;

    // Text reals and lines.
    const quon::TROUTINE writeReal = routine("file_text_write_real"), writeln = routine("file_text_writeln");
    const double oursWrite = seconds([&] {
        const double f = call("file_text_open_write", {RValue::string("t.txt")}).VAL;
        // Slot 0 holds the file handle for the whole loop and only slot 1 changes. The writeln
        // call passes a count of 1, so the real is not among its arguments.
        RValue a[2] = {RValue::real(f), RValue()};
        for (int i = 0; i < kLines; ++i) {
            a[1] = RValue::real(i * 0.37);
            writeReal(nullptr, nullptr, 2, a);
            writeln(nullptr, nullptr, 1, a);
        }
        // Closing is timed on both sides, since fclose still has buffered text to write out.
        call("file_text_close", {RValue::real(f)});
    });
    const double plainWrite = seconds([&] {
        std::FILE* f = std::fopen("p.txt", "wb");
        // The newline does the work of writeln: i = 3 gives a space, 1.1100 and the line end.
        for (int i = 0; i < kLines; ++i) std::fprintf(f, " %.4f\n", i * 0.37);
        std::fclose(f);
    });
    report("text: write real + writeln", oursWrite, plainWrite);

    const quon::TROUTINE readReal = routine("file_text_read_real"), readln = routine("file_text_readln");
    double sumOurs = 0, sumPlain = 0;
    // Reads back the file of the write test, so that test has to come first.
    const double oursRead = seconds([&] {
        const double f = call("file_text_open_read", {RValue::string("t.txt")}).VAL;
        RValue a[1] = {RValue::real(f)};
        for (int i = 0; i < kLines; ++i) {
            // Adding up the values keeps the reads from being optimised away and feeds the
            // checksum at the end.
            sumOurs += readReal(nullptr, nullptr, 1, a).VAL;
            readln(nullptr, nullptr, 1, a);
        }
        call("file_text_close", {RValue::real(f)});
    });
    const double plainRead = seconds([&] {
        std::FILE* f = std::fopen("p.txt", "rb");
        double x = 0;
        for (int i = 0; i < kLines && std::fscanf(f, "%lf", &x) == 1; ++i) {
            sumPlain += x;
            // fscanf stops right after the number, so the rest of the line is skipped through its
            // newline, as readln does.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
        }
        std::fclose(f);
    });
    report("text: read real + readln", oursRead, plainRead);

    // Single bytes.
    const quon::TROUTINE writeByte = routine("file_bin_write_byte"), readByte = routine("file_bin_read_byte");
    const double oursBytes = seconds([&] {
        // One handle is written and then read back, so the mode has to allow both.
        const double f = call("file_bin_open", {RValue::string("b.bin"), RValue::real(2)}).VAL;
        RValue a[2] = {RValue::real(f), RValue()};
        for (int i = 0; i < kBytes; ++i) {
            // The values run from 0 to 255 and start again, so i = 256 writes 0.
            a[1] = RValue::real(i & 0xff);
            writeByte(nullptr, nullptr, 2, a);
        }
        // Without going back to the start, the reads would begin behind the last byte written.
        call("file_bin_seek", {RValue::real(f), RValue::real(0)});
        for (int i = 0; i < kBytes; ++i) sumOurs += readByte(nullptr, nullptr, 1, a).VAL;
        call("file_bin_close", {RValue::real(f)});
    });
    const double plainBytes = seconds([&] {
        std::FILE* f = std::fopen("p.bin", "w+b");
        for (int i = 0; i < kBytes; ++i) std::fputc(i & 0xff, f);
        // C requires a reposition or flush between writing and reading on one stream, so this does
        // more than move to the start.
        std::fseek(f, 0, SEEK_SET);
        for (int i = 0; i < kBytes; ++i) sumPlain += std::fgetc(f);
        std::fclose(f);
    });
    report("binary: 1 MiB written and read", oursBytes, plainBytes);

    // A settings file of 1,000 keys.
    {
        std::FILE* f = std::fopen("s.ini", "wb");
        std::fprintf(f, "[Main]\n");
        for (int i = 0; i < kKeys; ++i) std::fprintf(f, "Key%d=%d.5\n", i, i);
        std::fclose(f);
    }
    // Opened outside the timed block, so the figure of the built-ins holds lookups only, while the
    // plain side's fopen is timed.
    call("ini_open", {RValue::string("s.ini")});
    const quon::TROUTINE iniRead = routine("ini_read_real");
    const double oursIni = seconds([&] {
        // The file spells these names Main and Key, so the lookups find their values only if case
        // is ignored.
        RValue a[3] = {RValue::string("main"), RValue(), RValue::real(0)};
        for (int i = 0; i < kKeys; ++i) {
            // 7919 and 1000 share no factor, so each key is asked for once, in scattered order: 0,
            // 919, 838, 757 and so on.
            a[1] = RValue::string("key" + std::to_string((i * 7919) % kKeys));
            sumOurs += iniRead(nullptr, nullptr, 3, a).VAL;
        }
    });
    // The plain way: scan the open file for the line of each key.
    const double plainIni = seconds([&] {
        std::FILE* f = std::fopen("s.ini", "rb");
        char line[256];
        for (int i = 0; i < kKeys; ++i) {
            // The equals sign belongs to the search text, or Key1 would also match the line of
            // Key10.
            const std::string key = "Key" + std::to_string((i * 7919) % kKeys) + "=";
            std::rewind(f);
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, key.c_str(), key.size()) == 0) {
                    sumPlain += std::strtod(line + key.size(), nullptr);
                    break;
                }
        }
        std::fclose(f);
    });
    report("settings file: 1,000 ini_read_real", oursIni, plainIni);

    constexpr int kWrites = 100;
    // Keys 0 to 99 are already in the file, so values are replaced and the key count stays. The
    // time does not go through report() and leaves the worst ratio alone.
    const double oursIniWrite = seconds([&] {
        for (int i = 0; i < kWrites; ++i)
            call("ini_write_real", {RValue::string("Main"), RValue::string("Key" + std::to_string(i)), RValue::real(i)});
    });
    std::printf("settings file: %d ini_write_real     %8.2f ms (each writes the file of %d keys; reported only)\n",
                kWrites, oursIniWrite * 1e3, kKeys);
    call("ini_close", {});

    // Both sums should come to about 1984174940: 1849981500 from the text reals, 133693440 from
    // the bytes and 500000 from the keys.
    std::printf("checksums %.1f %.1f\n", sumOurs, sumPlain);
    std::filesystem::remove_all(folder);
    std::printf("files_worst_ratio_vs_stdio=%.2f\n", worst);
    return 0;
}
