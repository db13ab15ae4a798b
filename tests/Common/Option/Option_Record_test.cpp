// The game settings record of game files: written and read back, pictures only with a
// shown bar, and damaged records refused.
#include "Option/Option_Record.h"

#include <gtest/gtest.h>

#include "support/RecordChecks.h"

using common::CBitmap;
using common::ROptionRecord;

namespace {

// A picture of one colour. The alpha byte is set to full for each pixel, so 0x102030 is stored as
// 0xFF102030.
CBitmap picture(int w, int h, std::uint32_t rgb)
{
    CBitmap image(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setArgb(x, y, 0xFF000000u | rgb);
    return image;
}

// showProgress is the one setting to leave alone: it stays true, because the back and front
// pictures are written only with a shown bar and would be lost otherwise.
ROptionRecord everyValueChanged()
{
    ROptionRecord o;
    o.fullscreen = o.interpolate = o.noBorder = true;
    o.showCursor = false;
    o.scale = -1;
    o.sizeable = o.stayOnTop = true;
    o.windowColor = 0x123456;
    o.changeResolution = true;
    o.colorDepth = 2;
    o.resolution = 5;
    o.frequency = 4;
    o.noButtons = o.sync = true;
    o.screenKey = o.helpKey = o.quitKey = o.saveKey = o.screenshotKey = o.closeEsc = false;
    o.priority = 2;
    o.freeze = true;
    o.backImage = picture(3, 2, 0x102030);
    o.frontImage = picture(1, 1, 0xFFFFFF);
    o.loadImage = picture(2, 2, 0x00FF00);
    o.loadTransparent = true;
    o.loadAlpha = 0;
    o.scaleProgress = false;
    o.displayErrors = false;
    o.writeErrors = o.abortErrors = o.variableErrors = true;
    // The order of the constants counts in the comparison, and a constant with empty name and
    // empty value must come back as well.
    o.constants = {{"MAXLIVES", "3"}, {"", ""}, {"title", "'x'"}};
    return o;
}

}  // namespace

TEST(OptionRecord, RoundTrips)
{
    // The two bar pictures are taken out because a hidden bar does not write them; left in, the
    // record read back would differ from the one written. loadImage stays, as it does not depend
    // on the bar.
    ROptionRecord hidden = everyValueChanged();
    hidden.showProgress = false;
    hidden.backImage.reset();
    hidden.frontImage.reset();
    ROptionRecord oneFrontOnly;
    oneFrontOnly.frontImage = picture(4, 1, 0x0000FF);
    ROptionRecord manyConstants;
    for (int i = 0; i < 1000; ++i) manyConstants.constants.emplace_back("c" + std::to_string(i), std::to_string(i));
    const struct {
        const char* name;
        ROptionRecord record;
    } cases[] = {
        {"a new game's", {}},
        {"every value changed", everyValueChanged()},
        {"no bar, so no bar pictures", hidden},
        {"a bar with one picture", oneFrontOnly},
        {"many constants", manyConstants},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing_support::readBack(c.record), c.record);
    }
}

// hidden still holds its picture in memory, while bare never had one. Equal bytes prove that the
// writer goes by showProgress and not by whether a picture is there.
TEST(OptionRecord, AHiddenBarWritesNoPictures)
{
    ROptionRecord shown;
    shown.backImage = picture(2, 2, 0x112233);
    ROptionRecord hidden = shown;
    hidden.showProgress = false;
    ROptionRecord bare;
    bare.showProgress = false;
    EXPECT_EQ(testing_support::recordBytes(hidden), testing_support::recordBytes(bare));
    // The counterpart: with the bar shown the same picture does add bytes, so the equality above
    // is not met by a writer that drops pictures altogether.
    EXPECT_GT(testing_support::recordBytes(shown).size(), testing_support::recordBytes(bare).size());
}

TEST(OptionRecord, DamagedRecordsAreRefused)
{
    std::vector<std::uint8_t> otherVersion = testing_support::recordBytes(ROptionRecord{});
    // Low byte first: 2 * 256 + 0xBD (189) = 701.
    otherVersion[0] = 0xBD;  // 701
    ROptionRecord withConstant;
    withConstant.constants = {{"a", "1"}};
    std::vector<std::uint8_t> cut = testing_support::recordBytes(withConstant);
    // The constants end the record, and a string is a four-byte length and its characters. The
    // last string is one character long, so this removes the character and two bytes of the
    // length.
    cut.resize(cut.size() - 3);
    // A count of constants the bytes left cannot hold.
    std::vector<std::uint8_t> tooMany = testing_support::recordBytes(ROptionRecord{});
    // Without constants the last four bytes are their count, 0. They are replaced by 0x10000000,
    // low byte first, which is 268435456 constants with no bytes behind them.
    tooMany.resize(tooMany.size() - 4);
    for (std::uint8_t b : {0x00, 0x00, 0x00, 0x10}) tooMany.push_back(b);
    testing_support::expectRefused<ROptionRecord>({
        {"version", otherVersion, false},
        {"cut", cut, true},
        {"too many constants", tooMany, true},
    });
}

TEST(OptionRecord, FuzzedRecordsNeverCrash)
{
    // Starts from the fullest record, so the damage can fall on pictures and constants as well as
    // on plain settings.
    testing_support::fuzzRecord<ROptionRecord>(testing_support::recordBytes(everyValueChanged()), 17,
                                               [](const ROptionRecord& read) {
                                                   if (!read.showProgress) {
                                                       // A read record keeps the writer's rule: a hidden
                                                       // bar comes without bar pictures, even if the byte
                                                       // that hides it was changed by the damage.
                                                       EXPECT_FALSE(read.backImage || read.frontImage);
                                                   }
                                               });
}
