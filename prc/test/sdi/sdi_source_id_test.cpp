// The source-ID texts per display window: the link's flag word in the
// register image decides, the 16-byte block of the link is copied (the fake
// units leave its block read incomplete, so the image's words are copied),
// and without a source ID the window reads "NO_SID".

#include <cstring>

#include "QD_kam_anc_data.h"
#include "error_table.h"
#include "fake_units.h"

namespace {

class SourceId : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        wait_for_nothing();  // the text's block read stays incomplete
        memset(ids, 0xEE, sizeof(ids));
        pDataId = ids;
        plug_sdi(0);
        plug_sdi(3);
    }
    void TearDown() override
    {
        pDataId = nullptr;
        FakeUnits::TearDown();
    }
    uint16_t *image_word(uint32_t bus) { return reinterpret_cast<uint16_t *>(image.data() + 10 + bus); }
    // Slot s's link A (flag 0x1114, block 0x403C) or B (0x1214, 0x503C) carries `text`.
    void carry(int s, bool linkB, const char *text)
    {
        *image_word(reg(s, linkB ? 0x1214 : 0x1114)) = 0x8000;
        memcpy(image_word(reg(s, linkB ? 0x503C : 0x403C)), text, 16);
    }
    std::string text(int w) const { return std::string(reinterpret_cast<const char *>(ids[w].sourceId), 16); }
    T_DATA_ID ids[4];
};

TEST_F(SourceId, EachWindowGetsTheTextOfItsLink)
{
    carry(0, false, "CAMERA-A 0123456");
    carry(0, true, "CAMERA-B 0123456");
    show(0, 0, 0);
    show(1, 0, 1);
    std::string out = printed([] {
        GetKamAncData(0);
        GetKamAncData(1);
    });
    EXPECT_EQ(text(0), "CAMERA-A 0123456");
    EXPECT_EQ(text(1), "CAMERA-B 0123456");
    EXPECT_NE(out.find("ERROR!!GetKamAncData_CHECK\n"), std::string::npos) << out;

    // A dual-link window reads link A whatever its link setting.
    cfg(0).linkFormat = 1;
    printed([] { GetKamAncData(1); });
    EXPECT_EQ(text(1), "CAMERA-A 0123456");

    // Without the flag: "NO_SID" and zeros, no block read.
    *image_word(reg(0, 0x1114)) = 0x7FFF;
    out = printed([] { GetKamAncData(0); });
    EXPECT_EQ(text(0), std::string("NO_SID\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(out, "");

    // A window without a slot reads slot 3's unit; window 2 kept its text.
    carry(3, false, "SLOT THREE 45678");
    show(3, -1, 0);
    printed([] { GetKamAncData(3); });
    EXPECT_EQ(text(3), "SLOT THREE 45678");
    EXPECT_EQ(text(2), std::string(16, '\xEE'));
}

} // namespace
