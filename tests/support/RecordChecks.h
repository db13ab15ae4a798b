// RecordChecks.h: what the tests of every game record share: a record written and read
// back, and damaged copies of a record's bytes fed to its reader.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Support/Support_Stream.h"
#include "support/ImageRecords.h"

namespace testing_support {

template <class Record>
std::vector<std::uint8_t> recordBytes(const Record& record)
{
    common::CStream out;
    common::writeGameRecord(out, record);
    return out.bytes();
}

// What the reader makes of the writer's bytes; every byte is read.
template <class Record>
Record readBack(const Record& record)
{
    common::CStream in(recordBytes(record));
    Record back;
    EXPECT_TRUE(common::readGameRecord(in, back));
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.remaining(), 0);
    return back;
}

// Damaged bytes of a record and whether the damage is data cut short (failing the
// stream) rather than a value the reader refuses.
struct RDamagedRecord {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool failsTheStream;
};

template <class Record>
void expectRefused(const std::vector<RDamagedRecord>& cases)
{
    for (const RDamagedRecord& c : cases) {
        SCOPED_TRACE(c.name);
        common::CStream in(c.bytes);
        Record read;
        EXPECT_FALSE(common::readGameRecord(in, read));
        EXPECT_EQ(in.failed(), c.failsTheStream);
    }
}

// Mutated and shortened copies of SEED through the reader; CHECK(record) looks at what
// it took. Nothing may crash, throw, hang or allocate past the bytes.
template <class Record, class Check>
void fuzzRecord(const std::vector<std::uint8_t>& seed, unsigned seedValue, Check&& check, int rounds = 500)
{
    std::mt19937 random(seedValue);
    for (int round = 0; round < rounds; ++round) {
        common::CStream in(mutated(seed, random, round));
        Record record;
        if (common::readGameRecord(in, record)) check(record);
    }
}

}  // namespace testing_support
