// Random and mutated bytes given to the object, time-line and start-code readers: each
// reader returns or raises the stream's read error, and never reads out of bounds.
#include <gtest/gtest.h>

#include <random>

#include "Quon70/Files/Event/Event_TestTools.h"

namespace quon::test {
namespace {

template <class Reader>
void feed(const Bytes& bytes, Reader&& read)
{
    common::CStream s(bytes);
    read(s);
}

TEST_F(EventTest, ReadersSurviveDamagedBytes)
{
    RObjectRecord o;
    o.events.resize(11);
    o.events[3] = {{0, shorthandEvent("?1 { a } else *2 b code:x=1")}};
    o.events[4] = {{1, shorthandEvent("a")}};
    const Bytes seeds[] = {
        Writer().i(400).i(2).b(true).str("o").raw(objectRecord(o)).b(false).bytes(),
        Writer().i(500).i(1).b(true).str("t").raw(timeLineRecord({{4, shorthandEvent("a b")}})).bytes(),
        Writer().i(500).i(2).str("x = 1").str("").bytes(),
    };
    const auto readers = std::vector<bool (*)(common::CStream&)>{OBJECT_LOAD, TIMELINE_LOAD, LIBRARY_LOAD_INITCODE};
    std::mt19937 random(8);
    for (std::size_t r = 0; r < readers.size(); ++r) {
        for (int round = 0; round < 400; ++round) {
            Bytes bytes = seeds[r];
            if (round % 4 == 0) {
                bytes.resize(random() % 200);
                for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
            } else {
                for (int k = 0, n = 1 + random() % 6; k < n; ++k) {
                    std::size_t at = random() % bytes.size();
                    bytes[at] = random() % 3 == 0 ? 0xff : static_cast<std::uint8_t>(random());
                }
                if (round % 7 == 0) bytes.resize(random() % bytes.size());
            }
            feed(bytes, readers[r]);
        }
    }
    // What loaded can be prepared and listed.
    OBJECT_PREPARE();
    CREATE_OBJECT_LISTS();
    SUCCEED();
}

}  // namespace
}  // namespace quon::test
