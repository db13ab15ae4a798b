// Extension_Record.cpp: the extension package record of game files.
#include "Extension/Extension_Record.h"

namespace common {

namespace {

// Reads and writes an extension package as nested records, and builds and opens the data block
// that carries the bytes of its files. Reading goes down from the package to its files and from
// each file to its functions and constants, and stops at the first record that is refused. The
// writer puts out the same fields in the same order, so a change on one side needs its twin on the
// other. The package reader and writer treat the data block as opaque bytes; extensionFileBytes
// can split it only with the file list it was built from.
constexpr std::int64_t kConstantMinBytes = 12;
constexpr std::int64_t kFunctionMinBytes = 28 + 4 * EXTENSION_ARGTYPES + 4;
// Seven 4-byte integers: the version, three string lengths, the kind and the two counts, 7 * 4 =
// 28.
constexpr std::int64_t kFileMinBytes = 28;

// A nested record of another version leaves the stream inside it, so it fails the whole
// package.
bool readFunction(CStream& in, RExtensionFunctionRecord& f)
{
    if (in.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    f.name = in.READSTRING();
    f.extName = in.READSTRING();
    f.kind = in.READINTEGER();
    f.id = in.READINTEGER();
    f.argCount = in.READINTEGER();
    // Every slot is stored whatever argCount says, so the size of this part does not depend on it.
    for (std::int32_t& t : f.argTypes) t = in.READINTEGER();
    f.returnType = in.READINTEGER();
    return !in.failed();
}

bool readConstant(CStream& in, RExtensionConstantRecord& c)
{
    if (in.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    c.name = in.READSTRING();
    c.value = in.READSTRING();
    return !in.failed();
}

bool readFile(CStream& in, RExtensionFileRecord& file)
{
    if (in.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    file.fileName = in.READSTRING();
    file.kind = in.READINTEGER();
    file.init = in.READSTRING();
    file.final = in.READSTRING();
    file.functions.resize(static_cast<std::size_t>(in.readCount(kFunctionMinBytes)));
    for (RExtensionFunctionRecord& f : file.functions)
        if (!readFunction(in, f)) return false;
    file.constants.resize(static_cast<std::size_t>(in.readCount(kConstantMinBytes)));
    for (RExtensionConstantRecord& c : file.constants)
        if (!readConstant(in, c)) return false;
    return !in.failed();
}

}  // namespace

bool readGameRecord(CStream& in, RExtensionRecord& out, std::unique_ptr<CStream>& data)
{
    // Drops what an earlier read left; after a false return OUT may still hold part of a package.
    out = {};
    if (in.READINTEGER() != EXTENSION_RECORD_VERSION) return false;
    out.name = in.READSTRING();
    out.folder = in.READSTRING();
    out.files.resize(static_cast<std::size_t>(in.readCount(kFileMinBytes)));
    for (RExtensionFileRecord& file : out.files)
        if (!readFile(in, file)) return false;
    data = in.READSTREAM();
    return !in.failed();
}

bool readGameRecord(CStream& in, RExtensionRecord& out)
{
    std::unique_ptr<CStream> data;
    if (!readGameRecord(in, out, data)) return false;
    // Copied only after the whole package was read, so a refused one leaves out.data empty.
    out.data = data->bytes();
    return true;
}

void writeGameRecord(CStream& out, const RExtensionRecord& package)
{
    out.WRITEINTEGER(EXTENSION_RECORD_VERSION);
    out.WRITESTRING(package.name);
    out.WRITESTRING(package.folder);
    out.WRITEINTEGER(static_cast<std::int32_t>(package.files.size()));
    for (const RExtensionFileRecord& file : package.files) {
        out.WRITEINTEGER(EXTENSION_RECORD_VERSION);
        out.WRITESTRING(file.fileName);
        out.WRITEINTEGER(file.kind);
        out.WRITESTRING(file.init);
        out.WRITESTRING(file.final);
        out.WRITEINTEGER(static_cast<std::int32_t>(file.functions.size()));
        for (const RExtensionFunctionRecord& f : file.functions) {
            out.WRITEINTEGER(EXTENSION_RECORD_VERSION);
            out.WRITESTRING(f.name);
            out.WRITESTRING(f.extName);
            out.WRITEINTEGER(f.kind);
            out.WRITEINTEGER(f.id);
            out.WRITEINTEGER(f.argCount);
            for (const std::int32_t t : f.argTypes) out.WRITEINTEGER(t);
            out.WRITEINTEGER(f.returnType);
        }
        out.WRITEINTEGER(static_cast<std::int32_t>(file.constants.size()));
        for (const RExtensionConstantRecord& c : file.constants) {
            out.WRITEINTEGER(EXTENSION_RECORD_VERSION);
            out.WRITESTRING(c.name);
            out.WRITESTRING(c.value);
        }
    }
    // Goes out as it is, so package.data must already have the form extensionDataBlock returns.
    CStream data(package.data);
    out.WRITESTREAM(data);
}

std::vector<std::uint8_t> extensionDataBlock(const std::vector<RExtensionFileRecord>& files, std::int32_t seed,
                                             const std::vector<std::unique_ptr<CStream>>& bytes)
{
    CStream data;
    data.WRITEINTEGER(seed);
    // The position is 4 after the seed, so the scrambling starts from 5 and the seed stays
    // readable; extensionFileBytes derives the same start.
    const std::int64_t first = data.position() + 1;
    // BYTES is indexed like FILES, action libraries included; their entries are not dereferenced
    // and may be null.
    for (std::size_t k = 0; k < files.size(); ++k)
        if (files[k].kind != EXTENSION_FILE_ACTIONS) data.WRITESTREAMC(*bytes[k]);
    data.ENCRYPT(seed, first, 0);
    return data.bytes();
}

bool extensionFileBytes(CStream& data, const std::vector<RExtensionFileRecord>& files,
                        const std::function<bool(std::size_t, CStream&)>& take)
{
    data.setPosition(0);
    const std::int32_t seed = data.READINTEGER();
    if (data.failed()) return false;
    data.DECRYPT(seed, data.position() + 1, 0);
    for (std::size_t k = 0; k < files.size(); ++k) {
        // Mirrors the skip in extensionDataBlock: for kinds 1, 3, 1 the block holds two entries,
        // and TAKE gets indexes 0 and 2. Reading an entry for the library would shift every later
        // file.
        if (files[k].kind == EXTENSION_FILE_ACTIONS) continue;
        const std::unique_ptr<CStream> bytes = data.READSTREAMC();
        if (data.failed() || !take(k, *bytes)) return false;
    }
    return true;
}

}  // namespace common
