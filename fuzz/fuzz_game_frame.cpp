// fuzz_game_frame: any bytes as a game data file's frame: the head, the packed file and the
// start of the body. A frame that reads reads alike as a player reads it, and written again
// around what follows it, reads back as it was.
#include <memory>
#include <vector>

#include "Fuzz_Main.h"
#include "Game/Game_Frame.h"

void fuzz::setUp() {}

namespace {

// Sections up to this size are written again; larger bodies are only read.
constexpr std::int64_t kMostRewrittenBytes = std::int64_t(1) << 20;

std::vector<std::uint8_t> restOf(common::CStream& body)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(body.remaining()));
    body.read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        common::CStream in = fuzz::streamOf(data, size);
        common::RGameFrame frame;
        std::unique_ptr<common::CStream> body;
        const bool read = common::readGameFrame(in, frame, body);

        common::CStream played = fuzz::streamOf(data, size);
        common::RGameFrame skipped;
        std::unique_ptr<common::CStream> playedBody;
        fuzz::require(common::readGameFrame(played, skipped, playedBody, common::TFrameUnused::Skip) == read,
                      "a player reads the frame otherwise");
        if (!read) return;
        fuzz::require(skipped.head.options == frame.head.options && skipped.head.debug == frame.head.debug &&
                          skipped.body.seed == frame.body.seed && skipped.body.reserved == frame.body.reserved &&
                          playedBody->position() == body->position(),
                      "a player finds another frame");

        if (body->remaining() > kMostRewrittenBytes) return;
        const std::vector<std::uint8_t> sections = restOf(*body);
        if (body->failed()) return;
        common::CStream again;
        common::writeGameFrame(again, frame, common::CStream(sections));
        again.setPosition(0);
        common::RGameFrame reread;
        std::unique_ptr<common::CStream> rebody;
        fuzz::require(common::readGameFrame(again, reread, rebody), "a written frame does not read");
        fuzz::require(reread == frame, "a written frame reads back otherwise");
        fuzz::require(restOf(*rebody) == sections, "the sections of a written frame read back otherwise");
    });
    return 0;
}
