// The picture window's scale layer: the safety, aspect and centre markers
// and the HUEMAP colour key as pixels, and the sample-to-column queries.

#include <QImage>

#include <cstring>
#include <initializer_list>

#include "last_mem.h"
#include "pure_colours.h"
#include "screen_fixture.h"

namespace {

const QRgb MARKER = qRgb(192, 192, 192);

class PictureOverlay : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (int s = 0; s < 6; s++)
            last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = 63;
        for (int w = 0; w < 4; w++)
            last_mem->lstPresetData[w].pstDisplay.inputNo = -1;
        last_mem->lstPanel.displayMultiSel = 1;  // single layout, window 0
        make_window();
    }
    // Window 0 shows slot 0 holding `board` in PICTURE mode on format `fmt`,
    // with every marker off.
    T_PICTURE &picture(short board, short fmt)
    {
        last_mem->lstBoadId.idSlot[0] = last_mem->lstRealBoadId.idSlot[0] = board;
        PRESET_DATA_ST &p = last_mem->lstPresetData[0];
        p.pstDisplay.inputNo = 0;
        p.pstDisplay.mode = 2;
        set_format(0, fmt);
        T_PICTURE &pic = p.pstPicture;
        pic.mkrCenter = pic.mkrFrame = 1;
        pic.mkrSafeAction = pic.mkrSafeTitle = 2;
        p.pstAnalogPicture.mkrCenter = p.pstAnalogPicture.mkrSafeAction = p.pstAnalogPicture.mkrSafeTitle = 1;
        p.pstAnalogPicture.mkr16_9 = 1;
        return pic;
    }
    QImage scale()
    {
        window->disp_scale(0, -1);
        return window->GetLayer(0, 0)->toImage().convertToFormat(QImage::Format_RGB32);
    }
    struct Probe {
        int x, y;
        QRgb want;
    };
    void expect(const QImage &img, std::initializer_list<Probe> probes)
    {
        for (const Probe &p : probes)
            EXPECT_EQ(img.pixel(p.x, p.y), p.want) << "(" << p.x << ", " << p.y << ")";
    }
};

TEST_F(PictureOverlay, HdCentreCrossAndFrame)
{
    T_PICTURE &p = picture(1, 1);
    p.mkrCenter = 0;
    // Cross at (511, 334): vertical strokes at x 508-509 over 307-361,
    // horizontal ones at y 333-334 over x 461-557.
    expect(scale(), {{509, 307, MARKER}, {508, 361, MARKER}, {509, 306, BLACK}, {509, 362, BLACK},
                     {510, 320, BLACK}, {461, 334, MARKER}, {557, 333, MARKER}, {460, 334, BLACK},
                     {558, 334, BLACK}, {480, 335, BLACK}});
    // The picture frame, (31, 64)-(991, 604) widened outwards.
    p.mkrCenter = 1, p.mkrFrame = 0;
    expect(scale(), {{28, 300, MARKER}, {27, 300, BLACK}, {29, 300, BLACK}, {989, 300, MARKER},
                     {990, 300, BLACK}, {500, 64, MARKER}, {500, 63, BLACK}, {500, 605, MARKER},
                     {500, 606, BLACK}, {28, 65, MARKER}, {28, 64, BLACK}});
    // On the second model with a 16:9 display the frame shrinks about its
    // centre; the cross's vertical strokes stay where they were.
    comm->model = 1;
    last_mem->lstSystem.aspect = 2;
    p.mkrCenter = 0;
    expect(scale(), {{149, 300, MARKER}, {28, 300, BLACK}, {509, 307, MARKER}, {461, 334, BLACK},
                     {473, 334, MARKER}});
}

TEST_F(PictureOverlay, SafeBoxesFollowTheAspectMarker)
{
    T_PICTURE &p = picture(1, 1);
    p.mkrCenter = p.mkrFrame = 0;
    const QImage plain = scale();
    // The AFD marker with the shadow on draws neither its box nor any safe
    // box, whatever the safe settings; cross and frame stay.
    p.afdMarkerHd = 5, p.shadow = 1;
    p.mkrSafeAction = p.mkrSafeTitle = 0;
    comm->afdLeft[0] = 200, comm->afdTop[0] = 100, comm->afdRight[0] = 1700, comm->afdBottom[0] = 900;
    EXPECT_EQ(scale(), plain);
    // Without the shadow the AFD box is drawn from (31, 63): left stroke x 128.
    p.shadow = 0;
    expect(scale(), {{128, 300, MARKER}, {128, 113, BLACK}, {128, 114, MARKER}});
    // The 4:3 frame (source 120..1799, left stroke x 88) and its 93 % action
    // box (left stroke x 117).
    p.afdMarkerHd = 1, p.mkrSafeTitle = 2;
    expect(scale(), {{88, 300, MARKER}, {117, 300, MARKER}, {116, 300, BLACK}});
    // Any choice but 0, 1 and 2 makes the action box the frame itself.
    p.mkrSafeAction = 7;
    expect(scale(), {{88, 300, MARKER}, {117, 300, BLACK}});
}

TEST_F(PictureOverlay, CompositeMarkersOnlyOnItsOwnRasters)
{
    picture(5, 22).mkrFrame = 1;
    last_mem->lstPresetData[0].pstAnalogPicture.mkrCenter = 0;
    expect(scale(), {{509, 334 - 27, MARKER}, {511 - 36 - 2, 334, MARKER}});
    set_format(0, 1);
    expect(scale(), {{509, 334 - 27, BLACK}, {511 - 36 - 2, 334, BLACK}});
}

TEST_F(PictureOverlay, AvPhaseMarkerAtThePercentagesOfThePicture)
{
    T_PICTURE &p = picture(1, 1);
    p.mode = 8;  // the AV-phase page draws no safety markers
    p.mkrCenter = p.mkrFrame = 0;
    T_STATUS_SDI &st = last_mem->lstPresetData[0].pstStatSdi;
    st.avPhase_left = 10, st.avPhase_right = 90, st.avPhase_line = 50;
    const short row = window->AvPhaseLineMarker(0, 50);
    ASSERT_GT(row, 64);
    // 10 % and 90 % of the 960 columns from x 31: strokes at x 124 and 893.
    const QRgb AV = qRgb(240, 240, 240);
    expect(scale(), {{124, 300, AV}, {123, 300, BLACK}, {125, 300, BLACK}, {893, 300, AV}, {894, 300, BLACK},
                     {124, 65, AV}, {124, 604, AV}, {124, 605, BLACK}, {500, row + 1, AV}, {500, row, BLACK},
                     {500, row + 2, BLACK}, {509, 320, BLACK}, {28, 300, BLACK}});
}

TEST_F(PictureOverlay, MpegMarkersByTheAspectOfItsPicture)
{
    picture(6, 1);
    T_MPEG_PICTURE &m = last_mem->lstPresetData[0].pstMpegPicture;
    m.mkr4_3 = 0, m.mkrSafeAction = m.mkrSafeTitle = m.mkrCenter = 1;
    expect(scale(), {{149, 300, MARKER}, {77, 300, BLACK}, {510, 320, BLACK}});  // the 4:3 frame
    m.mkr4_3 = 1, m.mkrSafeAction = 0, m.mkrCenter = 0;
    expect(scale(), {{149, 300, BLACK}, {77, 300, MARKER}, {510, 320, MARKER}});  // 16:9 action box, cross
    set_format(0, 0);
    expect(scale(), {{77, 300, BLACK}, {510, 320, BLACK}});
}

TEST_F(PictureOverlay, SampleColumnsOfThePicture)
{
    picture(1, 1);  // 1080I/60: 2200 samples, 1920 active, columns 29-988
    struct Case {
        short sample, want;
    };
    for (const Case &c : {Case{0, 29}, Case{960, 508}, Case{1919, 986}, Case{1920, -1}, Case{-1, -1}})
        EXPECT_EQ(window->picture_get_sample_display_posX(c.sample, 0), c.want) << c.sample;
    EXPECT_EQ(window->picture_get_sample_display_posX_center(0), 508);
    EXPECT_EQ(window->getCenter_sampleNo(0), 280 + 960);
    set_format(0, 14);
    EXPECT_EQ(window->picture_get_sample_display_posX_center(0), 509);
    set_format(0, 0);
    EXPECT_EQ(window->picture_get_sample_display_posX(0, 0), -1);
}

TEST_F(PictureOverlay, HuemapKeyBetweenTheLimits)
{
    T_PICTURE &p = picture(1, 1);
    p.huemap = 1;
    const int top = 72;  // the key's origin in the single layout
    struct Case {
        int16_t lower, upper;
        std::initializer_list<Probe> probes;  // y relative to the origin, at x 1003
    };
    for (const Case &c : {
             Case{0, 1000, {{1003, 468, BLACK}, {1003, 467, qRgb(0, 2, 255)}, {1003, 49, qRgb(255, 0, 0)},
                            {1003, 48, WHITE}, {1003, 509, BLACK}, {1003, 7, WHITE}, {1003, 510, MARKER},
                            {1003, 6, MARKER}, {1003, 511, BLACK}, {1003, 363, qRgb(0, 255, 255)},
                            {1003, 364, qRgb(0, 255, 255)}, {1003, 365, qRgb(0, 253, 255)}}},
             Case{-72, 1000, {{1003, 469, qRgb(0, 0, 255)}, {1003, 497, qRgb(0, 0, 255)}, {1003, 498, BLACK},
                              {1003, 468, qRgb(0, 0, 255)}}},
             Case{0, 1090, {{1003, 48, qRgb(255, 0, 0)}, {1003, 12, qRgb(255, 0, 0)}, {1003, 11, WHITE}}},
             // Lower above upper: no colours, white drawn last over black.
             Case{600, 400, {{1003, 300, WHITE}, {1003, 301, BLACK}, {1003, 216, WHITE}, {1003, 7, WHITE}}},
         }) {
        p.huemapSclLower = c.lower, p.huemapSclUpper = c.upper;
        const QImage img = scale();
        for (const Probe &pr : c.probes)
            EXPECT_EQ(img.pixel(pr.x, top + pr.y), pr.want) << c.lower << "/" << c.upper << " y " << pr.y;
    }
    // Off, or on a caption page, there is no key.
    p.huemap = 0;
    EXPECT_EQ(scale().pixel(1003, top + 300), BLACK);
}

} // namespace
