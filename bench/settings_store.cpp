// settings_store: the cost of one write (lock, re-read, write, rename) and one read of the
// settings store, with a key of about 100 values as the editor's preferences hold.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Support/Support_Settings.h"

int main()
{
    // mkdtemp overwrites the six X's in place, so this has to be a writable array, not a pointer
    // to a literal.
    char folder[] = "/tmp/velmora_bench_XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    ::setenv("VELMORA_CONFIG_DIR", folder, 1);
    using clock = std::chrono::steady_clock;
    constexpr int kValues = 100;
    constexpr int kReads = 20000;

    common::CSettingsStore store;
    store.openKey("\\Software\\Velmora\\Version 7\\Preferences", true);
    const auto startWrites = clock::now();
    // Each pass adds a new name, so the mean covers a key growing from empty to 100 values.
    for (int i = 0; i < kValues; ++i) store.writeInteger("Value" + std::to_string(i), i);
    const auto endWrites = clock::now();

    common::CSettingsStore other;
    other.openKey("\\Software\\Velmora\\Version 7\\Preferences", false);
    std::int32_t sum = 0;
    const auto startReads = clock::now();
    for (int i = 0; i < kReads; ++i) {
        // Reset on each pass, so a read that leaves it untouched adds 0, not the previous value.
        std::int32_t v = 0;
        other.readInteger("Value" + std::to_string(i % kValues), v);
        // Each value is read 20000 / 100 = 200 times, so correct reads give 200 * 4950 = 990000,
        // printed as the check.
        sum += v;
    }
    const auto endReads = clock::now();

    // The mean includes building the value's name, as does the read figure.
    const double writeUs = std::chrono::duration<double, std::micro>(endWrites - startWrites).count() / kValues;
    const double readUs = std::chrono::duration<double, std::micro>(endReads - startReads).count() / kReads;
    std::printf("settings store: %.1f us per write (up to %d values), %.3f us per read (check %d)\n", writeUs, kValues,
                readUs, static_cast<int>(sum));
    std::filesystem::remove_all(folder);
    return 0;
}
