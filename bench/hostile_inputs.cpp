// hostile_inputs: the time and peak resident size of the hostile inputs the loaders are
// tested against, each read in a child process of its own: games whose blocks or body
// inflate to a gigabyte, a model text claiming millions of entries, a JPEG of ten thousand
// scans, a GIF frame of four billion pixels, a small GIF of tiny frames on a large screen
// (in the runner and in the editor), and a merge into a game whose ids are used up; then a
// legitimate game of 200 MiB of sounds, loaded and played, and the load rate of the
// inflating games against zlib's own on the same blocks.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "BenchProcessor.h"
#include "hostile_inputs/EditorInputs.h"
#include "GameWriter/GameWriter.h"
#include "Graphics/Graphics_3D_Model.h"
#include "Graphics/Graphics_Picture.h"
#include "Main/Main_Game.h"
#include "Main/Main_Load.h"
#include "Sound/Sound_Class.h"
#include "Sound/Sound_Main.h"
#include "Sprite/Sprite_Main.h"
#include "Support/Support_File.h"

namespace {

namespace fs = std::filesystem;
namespace gw = gamewriter;

constexpr double kMiB = 1024.0 * 1024.0;
constexpr std::int64_t kLegitimateSoundBytes = std::int64_t(200) << 20;
constexpr int kLegitimateSounds = 4;

struct RFigures {
    bool ran = false;
    bool result = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double stepCpuSeconds = 0;  // the step alone, without building the runner
    std::int64_t startBytes = 0;
    std::int64_t peakBytes = 0;
};

// The processor time this process has spent, user and system: unlike the wall time, it
// stays the same on a busy machine.
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Runs the step in a child process with a run folder of its own, as the runner has.
RFigures measure(const std::function<bool()>& step)
{
    return inChild<RFigures>([&step] {
        common::FILE_START();
        RFigures own;
        own.ran = true;
        own.startBytes = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        {
            quon::CGame game;
            const double stepStart = cpuSeconds();
            own.result = step();
            own.stepCpuSeconds = cpuSeconds() - stepStart;
            own.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            own.cpuSeconds = cpuSeconds() - cpuStart;
            own.peakBytes = peakResidentBytes();
        }
        common::FILE_END();
        return own;
    });
}

void print(const char* name, const char* outcome, const RFigures& f)
{
    if (!f.ran) {
        std::printf("%-44s did not run\n", name);
        return;
    }
    std::printf("%-44s %-9s %7.2f s (cpu %6.2f s)  peak %7.1f MiB  (%6.1f MiB above the start)\n", name, outcome,
                f.seconds, f.cpuSeconds, f.peakBytes / kMiB, (f.peakBytes - f.startBytes) / kMiB);
}

bool writeBytes(const std::string& path, const gw::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A WAV of 16-bit stereo at 22050 Hz holding BYTES of samples: a tone with some noise,
// which packs about as badly as recorded sound.
gw::Bytes legitimateWav(std::int64_t bytes, std::uint32_t seed)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(bytes) & ~3u;
    gw::Bytes out;
    const auto u32 = [&out](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    const auto u16 = [&out](std::uint16_t v) { out.push_back(std::uint8_t(v)), out.push_back(std::uint8_t(v >> 8)); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16), u16(1), u16(2), u32(22050), u32(22050 * 4), u16(4), u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    out.reserve(out.size() + dataBytes);
    std::uint32_t noise = seed * 2654435761u + 1;
    for (std::uint32_t i = 0; i < dataBytes / 4; ++i) {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        const auto sample = static_cast<std::int16_t>(8000.0 * std::sin(i * 0.0627) + static_cast<int>(noise & 1023) - 512);
        u16(static_cast<std::uint16_t>(sample));
        u16(static_cast<std::uint16_t>(sample));
    }
    return out;
}

// Inflates each stored block (its length, then zlib data) with zlib alone, into one buffer
// of 1 MiB used again and again, as fast as zlib goes; with a FOLDER, each block's bytes
// also go into a new file there as they come, as the runner's sounds go into theirs (the
// files are removed untimed, as the runner's are). The processor time, or a negative time
// when a block does not inflate to its size or a file cannot be written.
double zlibSeconds(const std::vector<gw::Bytes>& blocks, std::int64_t each, const std::string& folder = {})
{
    return inChild<double>([&blocks, each, &folder] {
        std::vector<std::uint8_t> out(std::size_t(1) << 20);
        std::vector<std::string> written;
        const double start = cpuSeconds();
        for (const gw::Bytes& block : blocks) {
            std::ofstream file;
            if (!folder.empty()) {
                written.push_back(folder + "/zlib" + std::to_string(written.size()) + ".raw");
                file.open(written.back(), std::ios::binary | std::ios::trunc);
                if (!file) return -1.0;
            }
            z_stream z{};
            if (inflateInit(&z) != Z_OK) return -1.0;
            z.next_in = const_cast<Bytef*>(block.data() + 4);
            z.avail_in = uInt(block.size() - 4);
            int rc = Z_OK;
            while (rc == Z_OK) {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                rc = inflate(&z, Z_NO_FLUSH);
                if (file.is_open()) file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size() - z.avail_out));
            }
            const bool whole = rc == Z_STREAM_END && std::int64_t(z.total_out) == each;
            inflateEnd(&z);
            if (file.is_open()) file.close();
            if (!whole || file.fail()) return -1.0;
        }
        const double seconds = cpuSeconds() - start;
        for (const std::string& path : written) std::remove(path.c_str());
        return seconds;
    });
}

constexpr std::int64_t k250MiB = std::int64_t(250) << 20;

// Games whose body inflates to 1000 MiB, the zeros after its frame: with no sections
// (refused once the body is inflated) or after them (loaded).
gw::RGame zeroBodyGame(bool withSections)
{
    gw::RGame game;
    if (!withSections)
        for (gw::Bytes& section : game.sections) section.clear();
    game.bodyZeros = std::int64_t(1000) << 20;
    return game;
}

// The load rates of honest data: the bytes the runner inflated for the body of 1000 MiB
// and for the four sounds of 250 MiB over the processor time of the load, against zlib
// alone on the same blocks. The two sides take turns for ROUNDS rounds on one processor,
// the one this starts on, and each side's best round counts: the processors of this
// machine change speed from minute to minute, and a load timed early in the run on one
// processor against zlib timed at its end on another compares them as much as the work.
// False when a side could not be measured.
bool printRates(const std::string& folder, const std::string& sounds, const std::string& trailing, int rounds)
{
    // The sounds go into temporary files as they inflate; so zlib's bytes go into files
    // too, and its rate into a buffer alone is shown beside it.
    struct RRate {
        const char* name;
        std::string file;
        std::vector<gw::Bytes> blocks;
        std::int64_t each;
        bool intoFiles;
        double ours = 0, zlib = 0, zlibBuffer = 0;
    };
    const gw::RGame body = zeroBodyGame(true);
    const gw::Bytes bodyBytes = gw::GameBody(body);
    RRate rates[] = {
        {"body of 1000 MiB", trailing, {gw::PackedBlock(bodyBytes, body.bodyZeros)},
         std::int64_t(bodyBytes.size()) + body.bodyZeros, false},
        {"4 sounds of 250 MiB", sounds, std::vector<gw::Bytes>(4, gw::PackedBlock({}, k250MiB)), k250MiB, true},
    };
    bench::stayOnOneProcessor();
    const auto best = [](double& kept, double seconds) {
        if (seconds > 0 && (kept <= 0 || seconds < kept)) kept = seconds;
    };
    for (int round = 0; round < rounds; ++round) {
        for (RRate& r : rates) {
            const std::string& file = r.file;
            const RFigures load = measure([&file] { return quon::LOADGAME(file); });
            if (load.ran && load.result) best(r.ours, load.stepCpuSeconds);
            best(r.zlib, zlibSeconds(r.blocks, r.each, r.intoFiles ? folder : std::string()));
            if (r.intoFiles) best(r.zlibBuffer, zlibSeconds(r.blocks, r.each));
        }
    }
    double worst = 0;
    bool measured = true;
    for (const RRate& r : rates) {
        if (r.ours <= 0 || r.zlib <= 0) {
            std::printf("load rate of the %s: not measured\n", r.name);
            measured = false;
            continue;
        }
        const double inflated = double(r.each) * double(r.blocks.size()) / 1e6;
        const double ratio = r.zlib / r.ours;
        std::printf("load rate of the %-20s %8.1f MB/s (cpu), zlib alone %8.1f MB/s%s: %.2f\n", r.name,
                    inflated / r.ours, inflated / r.zlib, r.intoFiles ? " into files" : "", ratio);
        if (r.intoFiles && r.zlibBuffer > 0)
            std::printf("    zlib alone into a buffer %8.1f MB/s: writing the files takes %.0f%% of its time\n",
                        inflated / r.zlibBuffer, 100.0 * (1.0 - r.zlibBuffer / r.zlib));
        worst = worst == 0 ? ratio : std::min(worst, ratio);
    }
    if (measured) std::printf("inflate_rate_vs_zlib=%.2f\n", worst);
    return measured;
}

}  // namespace

int main(int argc, char** argv)
{
    // "rates [rounds]" measures the load rates alone.
    const bool ratesOnly = argc > 1 && std::string(argv[1]) == "rates";
    const int rounds = ratesOnly && argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VELMORA_NONINTERACTIVE", "1", 0);
    char folderName[] = "/tmp/hostile_inputs_XXXXXX";
    if (!::mkdtemp(folderName)) return 2;
    const std::string folder = folderName;
    const auto path = [&folder](const char* name) { return folder + "/" + name; };

    // Written before any child starts, so that no child holds them.
    if (ratesOnly) {
        const bool ready = gw::WriteGameFile(gw::GameOfSounds(4, k250MiB), path("sounds.v70")) &&
                           gw::WriteGameFile(zeroBodyGame(true), path("trailing.v70"));
        const bool measured = ready && printRates(folder, path("sounds.v70"), path("trailing.v70"), rounds);
        std::error_code ec;
        fs::remove_all(folder, ec);
        return ready ? (measured ? 0 : 1) : 2;
    }
    gw::RGame legitimate;
    {
        std::vector<std::optional<gw::RSlot>> slots;
        for (int i = 0; i < kLegitimateSounds; ++i) {
            gw::Bytes wav = legitimateWav(kLegitimateSoundBytes / kLegitimateSounds, static_cast<std::uint32_t>(i));
            slots.push_back(gw::RSlot{"snd" + std::to_string(i), gw::SoundRecord({.data = std::move(wav)})});
        }
        legitimate.sections[gw::SEC_SOUNDS] = gw::RegistrySection(400, slots);
    }
    const std::string modelText = gw::ModelTextClaiming(12000000, 12000000);
    if (!gw::WriteGameFile(gw::GameOfSounds(4, k250MiB), path("sounds.v70")) ||
        !gw::WriteGameFile(gw::GameOfIncludedFiles(4, k250MiB), path("files.v70")) ||
        !gw::WriteGameFile(zeroBodyGame(false), path("zerobody.v70")) ||
        !gw::WriteGameFile(zeroBodyGame(true), path("trailing.v70")) ||
        !gw::WriteGameFile(legitimate, path("legitimate.v70")) ||
        !writeBytes(path("model.txt"), gw::Bytes(modelText.begin(), modelText.end())) ||
        !writeBytes(path("scans.jpg"), gw::JpegOfEmptyScans(4096, 4096, 10000)) ||
        !writeBytes(path("frame.gif"), gw::GifOfOneFrame(1, 1, 65535, 65535)) ||
        !writeBytes(path("tiny.gif"), gw::GifOfFrames(2048, 2048, 16, 1, 1, 2300)) ||
        !writeBytes(path("frames.gif"), gw::GifOfFrames(2048, 2048, 16, 1, 1, 17 << 10)) ||
        !inChild<bool>([&path] { return hostile::editorWritesProject(path("merged.vlk"), 10000); })) {
        std::fprintf(stderr, "cannot write the inputs\n");
        return 2;
    }
    legitimate = {};

    const auto load = [](const std::string& file) { return [file] { return quon::LOADGAME(file); }; };
    const auto outcome = [](const RFigures& f, const char* yes, const char* no) { return f.result ? yes : no; };
    struct RRow {
        const char* name;
        std::function<bool()> step;
        const char* yes;
        const char* no;
    };
    const std::string savedModel = path("saved.txt");
    const RRow rows[] = {
        {"4 sounds of 250 MiB (23 KB game)", load(path("sounds.v70")), "loaded", "refused"},
        {"4 included files of 250 MiB", load(path("files.v70")), "loaded", "refused"},
        {"body of 1000 MiB of zeros", load(path("zerobody.v70")), "loaded", "refused"},
        {"game with 1000 MiB of zeros after it", load(path("trailing.v70")), "loaded", "refused"},
        {"model claiming 12 M entries, then save",
         [&] {
             const std::int32_t id = quon::GR_3DM_CREATE();
             const bool loaded = quon::GR_3DM_LOADFROMFILE(id, path("model.txt"));
             quon::GR_3DM_SAVETOFILE(id, savedModel);
             std::error_code ec;
             std::printf("    saved model after the load: %ju bytes\n", std::uintmax_t(fs::file_size(savedModel, ec)));
             return loaded;
         },
         "loaded", "refused"},
        {"JPEG of 10000 scans: picture load",
         [&] {
             common::RPicture picture;
             return common::PICTURE_LOADFROMFILE(path("scans.jpg"), picture);
         },
         "decoded", "refused"},
        {"JPEG of 10000 scans: sprite_add",
         [&] { return quon::SPRITE_ADD(path("scans.jpg"), 1, false, false, false, true, 0, 0) >= 0; }, "added",
         "refused"},
        {"GIF frame of 65535 x 65535 on 1 x 1",
         [&] {
             common::RPicture picture;
             return common::PICTURE_LOADFROMFILE(path("frame.gif"), picture);
         },
         "decoded", "refused"},
        {"GIF of 16 1 x 1 frames on 2048 x 2048 (2.3 KB): sprite_add",
         [&] { return quon::SPRITE_ADD(path("tiny.gif"), 1, false, false, false, false, 0, 0) >= 0; }, "added",
         "refused"},
        {"the same: editor's sprite import", [&] { return hostile::editorImportsSprite(path("tiny.gif")); }, "imported",
         "refused"},
        {"GIF of 16 frames on 2048 x 2048 (17 KB): sprite_add",
         [&] { return quon::SPRITE_ADD(path("frames.gif"), 1, false, false, false, false, 0, 0) >= 0; }, "added",
         "refused"},
        {"the same: editor's sprite import", [&] { return hostile::editorImportsSprite(path("frames.gif")); },
         "imported", "refused"},
        {"merge of 10,000 instances at the id limit", [&] { return hostile::editorMergesAtIdLimit(path("merged.vlk")); },
         "merged", "refused"},
        {"legitimate: 200 MiB of sounds, load + play",
         [&] {
             if (!quon::LOADGAME(path("legitimate.v70")) || !common::SOUND_START() || !quon::SOUND_PREPARE())
                 return false;
             bool playing = true;
             for (std::int32_t i = 0; i < quon::SOUND_NUMBER(); ++i) {
                 common::CSound* sound = quon::SOUND_DATA(i);
                 sound->PLAY(0);
                 playing = playing && sound->ISPLAYING();
                 sound->STOP();
             }
             return playing;
         },
         "played", "FAILED"},
    };
    std::vector<RFigures> figures;
    for (const RRow& row : rows) {
        figures.push_back(measure(row.step));
        print(row.name, outcome(figures.back(), row.yes, row.no), figures.back());
    }
    const bool measured = printRates(folder, path("sounds.v70"), path("trailing.v70"), rounds);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return measured ? 0 : 1;
}
