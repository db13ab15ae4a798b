// fuzz_rich_text: the game information's rich text read; what is read, written and read
// back writes the same text again, and it writes as HTML.
#include <cstdio>
#include <string_view>

#include "Fuzz_Main.h"
#include "Help/Help_Rtf.h"

void fuzz::setUp() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::run([&] {
        common::RRtfDocument doc;
        if (!common::RTF_READ(std::string_view(reinterpret_cast<const char*>(data), size), doc)) return;
        const std::string written = common::RTF_WRITE(doc);
        fuzz::require(common::RTF_HTML(doc, "", 0).ends_with("</body></html>\n"), "the HTML page is not whole");
        common::RRtfDocument again;
        fuzz::require(common::RTF_READ(written, again), "written rich text does not read");
        const std::string rewritten = common::RTF_WRITE(again);
        if (rewritten != written) std::fprintf(stderr, "written:\n%s\nwritten again:\n%s\n", written.c_str(), rewritten.c_str());
        fuzz::require(rewritten == written, "written rich text reads as another");
    });
    return 0;
}
