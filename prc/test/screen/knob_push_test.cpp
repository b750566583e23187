// The knob push ('I'): the step of a field through its list, the clears of
// the status and picture positions, the pushes into the open name, comment
// and file-list forms, and the position resets, on the offscreen main window
// against a fake c_core.

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <QTest>

#include "QD_TaskMpegSub.h"
#include "QD_TaskScale.h"
#include "comment.h"
#include "menu_layer.h"
#include "mpeg_pid.h"
#include "name_input.h"
#include "store_page_fixture.h"

namespace {

// The display modes past the windows' own.
enum { MODE_CAPTURE = MODE_DEBUG + 1, MODE_SYSTEM, MODE_MEMORY };
const int KEY_PUSH = 'I', P_FORM_SPACE = 17;

class KnobPush : public ModePageTest {
protected:
    void SetUp() override
    {
        ModePageTest::SetUp();
        Start();
        memset(&tWaveD, 0, sizeof(tWaveD));
        memset(&tMpegWfmD, 0, sizeof(tMpegWfmD));
        memset(&tCsWfmD, 0, sizeof(tCsWfmD));
        memset(&tCsVecD, 0, sizeof(tCsVecD));
        memset(&tEyeD, 0, sizeof(tEyeD));
        memset(&tStatusD, 0, sizeof(tStatusD));
        memset(&tPictureD, 0, sizeof(tPictureD));
    }
    void TearDown() override
    {
        window->mpegPidSelectMode = window->mpegErrorSetupMode = 0;
        ModePageTest::TearDown();
    }
    // The push with knob target `etc`, the active window (0) in `mode` on
    // the unit `board`.
    void push(short mode, int16_t board, uint8_t etc)
    {
        unit(0, board);
        set_mode(mode);
        window->pageHandlerLog.clear();
        tEtc = etc;
        press(KEY_PUSH);
    }
    // A key on a window that is not a full-screen picture.
    void press(int key)
    {
        image.lstPanel.displayFullSize = last_mem_area.lstPanel.displayFullSize = 1;
        window->key_command(key);
    }
    // The tag and list a page handler `name` was last run with; tag -1: none.
    std::pair<short, SUB_POP *> handled(const std::string &name)
    {
        for (auto c = window->pageHandlerLog.rbegin(); c != window->pageHandlerLog.rend(); ++c)
            if (name == c->handler)
                return {c->tag, c->line};
        return {-1, nullptr};
    }
    PRESET_DATA_ST &preset() { return last_mem_area.lstPresetData[0]; }
    bool sent_form_space()
    {
        for (const Set &s : sent())
            if (std::get<0>(s) == P_FORM_SPACE)
                return true;
        return false;
    }
};

// A stepped field goes up by one through its list and from the maximum back
// to the minimum; the page handler runs the list's tag with the list.
TEST_F(KnobPush, StepWrapsAtTheMaximumAndRunsTheTagWithItsList)
{
    struct Case {
        const char *what;
        short mode;
        int16_t board;
        uint8_t etc;
        int16_t *field;
        const VALUE &limits;
        short tag;
        SUB_POP *list;
        const char *handler;
    };
    const Case cases[] = {
        {"SDI waveform", MODE_WFM, ID_SDI, 52, &tWaveD.curVar, waveCurVarValue, 23, &wavePopCurVarMenu,
         "TagWaveExec"},
        {"MPEG waveform", MODE_WFM, ID_MPEG, 52, &tMpegWfmD.curVar, waveCurVarValue, 23, &mpegWfmPopCurVarMenu,
         "TagMpegWfmExec"},
        {"composite waveform", MODE_WFM, ID_COMPOSITE, 39, &tCsWfmD.curVar, waveCurVarValue, 20,
         &csWfmPopCurVarMenu, "TagCsWfmExec"},
        {"eye cursor", MODE_EYE, ID_SDI, 45, &tEyeD.eyeCurVar, eyeCurFdValue, 13, &eyePopFdMenu, "TagEyeExec"},
        {"jitter cursor", MODE_EYE, ID_SDI, 46, &tEyeD.jitSwpCurVar, eyeCurJ_FdValue, 21, &eyePopJ_FdMenu,
         "TagEyeExec"},
    };
    for (const Case &c : cases) {
        ASSERT_LT(c.limits.minimum, c.limits.maximum) << c.what;
        *c.field = c.limits.maximum - 1;
        push(c.mode, c.board, c.etc);
        EXPECT_EQ(*c.field, c.limits.maximum) << c.what;
        EXPECT_EQ(handled(c.handler), std::make_pair(c.tag, c.list)) << c.what;
        EXPECT_EQ(*c.list->value->variable, *c.field) << c.what;  // the list shows the field
        push(c.mode, c.board, c.etc);
        EXPECT_EQ(*c.field, c.limits.minimum) << c.what;
        EXPECT_EQ(handled(c.handler).first, c.tag) << c.what;
    }
    // The SDI step reaches c_core through the waveform task.
    tWaveD.curVar = 0;
    sent();
    push(MODE_WFM, ID_SDI, 52);
    EXPECT_EQ(only(sent(), {688}), (std::vector<Set>{{688, 0, 1}}));
}

// A clear sets the field in the menu copy and in the window's preset to 0
// and runs the knob's item, which sends the field where it has a parameter.
TEST_F(KnobPush, ClearSetsTheMenuCopyAndThePresetToZero)
{
    using Field = int16_t T_STATUS_SDI::*;
    struct Case {
        short mode;
        int16_t board;
        uint8_t etc;
        Field field, second;
        const char *handler;
        int parameter;  // 0: none checked
    };
    const Field none = nullptr;
    const Case cases[] = {
        {MODE_STATUS, ID_SDI, 175, &T_STATUS_SDI::logVar, none, "TagStatusExec", 967},
        {MODE_STATUS, ID_SDI, 178, &T_STATUS_SDI::dumpFdValueSample3ga, &T_STATUS_SDI::dumpFdValueSample,
         "TagStatusExec", 966},
        {MODE_STATUS, ID_SDI, 180, &T_STATUS_SDI::EdhVar, none, "TagStatusExec", 976},
        {MODE_STATUS, ID_SDI, 182, &T_STATUS_SDI::ccVar, none, "TagStatusExec", 970},
        {MODE_STATUS, ID_SDI, 186, &T_STATUS_SDI::user2Var, none, "TagStatusExec", 0},
        {MODE_STATUS, ID_SDI, 191, &T_STATUS_SDI::CustomVar, none, "TagStatusExec", 981},
        {MODE_STATUS, ID_SDI, 195, &T_STATUS_SDI::ancListDumpVar, none, "TagStatusExec", 1134},
        {MODE_STATUS, ID_MPEG, 47, &T_STATUS_SDI::logVar, none, "TagMpegStatusExec", 0},
        {MODE_AUDIO, ID_SDI, 147, &T_STATUS_SDI::logVar, none, "TagAudioExec", 0},
    };
    for (const Case &c : cases) {
        for (Field f : {c.field, c.second})
            if (f)
                tStatusD.*f = preset().pstStatSdi.*f = 7;
        sent();
        push(c.mode, c.board, c.etc);
        for (Field f : {c.field, c.second})
            if (f) {
                EXPECT_EQ(tStatusD.*f, 0) << int(c.etc);
                EXPECT_EQ(preset().pstStatSdi.*f, 0) << int(c.etc);
            }
        EXPECT_EQ(handled(c.handler).first, c.etc);
        if (c.parameter) {
            EXPECT_EQ(only(sent(), {c.parameter}), (std::vector<Set>{{c.parameter, 0, 0}})) << int(c.etc);
        }
    }
    // Another status field stays.
    tStatusD.EdhVar = preset().pstStatSdi.EdhVar = 7;
    push(MODE_STATUS, ID_SDI, 181);
    EXPECT_EQ(tStatusD.EdhVar, 7);
    EXPECT_EQ(preset().pstStatSdi.EdhVar, 7);

    tPictureD.csLogVar = preset().pstPicture.csLogVar = 9;
    push(MODE_PICTURE, ID_SDI, 113);
    EXPECT_EQ(tPictureD.csLogVar, 0);
    EXPECT_EQ(preset().pstPicture.csLogVar, 0);
}

// The Net-Q push clears the position of the list the ANC page shows, and
// c_core gets that one: also the Net-Q dump's (975), which the page handler
// alone would not send.
TEST_F(KnobPush, NetQPushClearsTheListTheAncPageShows)
{
    using Field = int16_t T_STATUS_SDI::*;
    struct Case {
        int16_t display;
        Field cleared;
        int parameter;
    };
    const Field all[] = {&T_STATUS_SDI::netQlogVar, &T_STATUS_SDI::netQstatusVar, &T_STATUS_SDI::dumpNetQVar};
    for (const Case &c : {Case{2, &T_STATUS_SDI::netQlogVar, 968}, Case{4, &T_STATUS_SDI::netQstatusVar, 969},
                          Case{1, &T_STATUS_SDI::dumpNetQVar, 975}, Case{0, &T_STATUS_SDI::dumpNetQVar, 975}}) {
        tStatusD.ancNetQDisp = preset().pstStatSdi.ancNetQDisp = c.display;
        for (Field f : all)
            tStatusD.*f = preset().pstStatSdi.*f = 5;
        sent();
        push(MODE_STATUS, ID_SDI, 183);
        for (Field f : all) {
            EXPECT_EQ(tStatusD.*f, f == c.cleared ? 0 : 5) << c.display;
            EXPECT_EQ(preset().pstStatSdi.*f, f == c.cleared ? 0 : 5) << c.display;
        }
        EXPECT_EQ(only(sent(), {968, 969, 975}), (std::vector<Set>{{c.parameter, 0, 0}})) << c.display;
    }
}

// The name and comment pushes reach the entry that is open and nothing
// else; which one the memory page's push means goes by the file kind. Each
// writes the focused key's character ("0" on the name entry, the blank of
// "SPC" on the keyboard, where both forms open) at the cursor.
TEST_F(KnobPush, NameAndCommentPushesReachTheOpenForm)
{
    window->activateWindow();  // a key has the focus only in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    push(MODE_STATUS, ID_SDI, 176);  // no form open: nothing
    tDispQt.fileKind = 0;
    tDispQt.logFileName = "LOG";
    window->TabMake(11, -1);
    ASSERT_EQ(tDispQt.formNo, 11);
    push(MODE_STATUS, ID_SDI, 176);
    push(MODE_PICTURE, ID_SDI, 114);
    push(MODE_SYSTEM, ID_SDI, 58);  // the comment push finds no comment entry
    EXPECT_EQ(window->tabNameInput->FlagExec().toStdString(), "00G");
    tDispQt.fileKind = 7;
    push(MODE_MEMORY, ID_SDI, 33);
    EXPECT_EQ(window->tabNameInput->FlagExec().toStdString(), "000");
    window->TabErase(1);

    tDispQt.commentText = "AB";
    window->TabMake(21, -1);
    ASSERT_EQ(tDispQt.formNo, 21);
    push(MODE_SYSTEM, ID_SDI, 58);
    push(MODE_CAPTURE, ID_SDI, 33);  // a name push: not the comment
    EXPECT_EQ(window->tabComment->FlagExec().toStdString(), " B");
    tDispQt.fileKind = 5;
    push(MODE_MEMORY, ID_SDI, 33);
    EXPECT_EQ(window->tabComment->FlagExec().toStdString(), "  ");
    window->TabErase(1);
}

// The name and comment entry pages carry their family's name or comment
// knob target: on them a knob turn walks the entry's keys and the push
// writes the focused one.
TEST_F(KnobPush, EntryPagesCarryTheirKnobTargets)
{
    const struct {
        TOP *page;
        int target;
    } pages[] = {{statusInput1Menu, 176},  {statusInputQLogMenu, 176}, {statusInputNetMenu, 176},
                 {statusInput2Menu, 176},  {audioStatInput1Menu, 148}, {audioLoudInput1Menu, 149},
                 {captureNameMenu, 33},    {pictureCsLogInputMenu, 114}, {memoryCommnetMenu, 33},
                 {memoryNeoCommnetMenu, 33}, {systemCommnetMenu, 58},  {mpegStatInput1Menu, 48}};
    for (const auto &p : pages) {
        tEtc = 0;
        window->MainMenuDisply(255, p.page, -1);
        EXPECT_EQ(tEtc, p.target) << p.target;
    }
}

// The file name from the list: the chosen file's name without extension (at
// most 20 characters) becomes the name to store under, and the list takes
// it; for the presets it is the chosen preset's comment.
TEST_F(KnobPush, FileNameFromTheListSetsTheNameAndListsAgain)
{
    mkdir("/mnt/ext", 0755);
    mkdir("/mnt/ext/pst", 0755);
    mkdir("/mnt/ext/bmp", 0755);
    std::ofstream("/mnt/ext/pst/EVENING.ve") << "x";
    tDispQt.veFileName = "TYPED";
    open_list(7, 0);
    ASSERT_EQ(window->tabFileView->GetFileMemory().toStdString(), "EVENING.ve");
    EXPECT_EQ(window->tabFileView->SelectFileCheckVe(), 0);  // "TYPED.ve" does not exist
    push(MODE_MEMORY, ID_SDI, 34);
    EXPECT_EQ(tDispQt.veFileName.toStdString(), "EVENING");
    EXPECT_EQ(window->tabFileView->SelectFileCheckVe(), -1);  // the list took the name
    window->TabErase(0);
    remove("/mnt/ext/pst/EVENING.ve");

    std::ofstream("/mnt/ext/bmp/ABCDEFGHIJKLMNOPQRSTUVWXYZ.bmp") << "x";
    open_list(3, 0);
    push(MODE_CAPTURE, ID_SDI, 32);
    EXPECT_EQ(tDispQt.captureFileName.toStdString(), "ABCDEFGHIJKLMNOPQRST");
    window->TabErase(0);
    remove("/mnt/ext/bmp/ABCDEFGHIJKLMNOPQRSTUVWXYZ.bmp");

    mkdir("/mnt/pst", 0755);
    mkdir("/mnt/pst/PST", 0755);
    std::ofstream("/mnt/pst/PST/2.ktg") << "MORNING NEWS\r\nrest\r\n";
    remove("/mnt/pst/PST/3.ktg");
    open_list(5, 2);
    push(MODE_MEMORY, ID_SDI, 34);
    EXPECT_EQ(tDispQt.commentText.toStdString(), "MORNING NEWS");
    tDispQt.listPosition = window->tabFileView->posSet(3);
    push(MODE_MEMORY, ID_SDI, 34);
    EXPECT_EQ(tDispQt.commentText.toStdString(), std::string(20, '-'));
    window->TabErase(0);
    remove("/mnt/pst/PST/2.ktg");

    // Without the file list nothing changes.
    push(MODE_MEMORY, ID_SDI, 34);
    EXPECT_EQ(tDispQt.commentText.toStdString(), std::string(20, '-'));
}

// On the system pages in the MPEG PID selection or its error setup, 13 puts
// the PID cursor of the form's slot back and 14 edits the form; otherwise 49
// edits the form and 13 does nothing.
TEST_F(KnobPush, PidSelectionHasItsOwnSystemRows)
{
    unit(1, ID_MPEG);
    window->TabMake(27, 1);
    ASSERT_EQ(tDispQt.formNo, 27);
    struct Case {
        uint8_t pidSelect, errorSetup;
    };
    for (const Case &c : {Case{1, 0}, Case{0, 1}}) {
        window->mpegPidSelectMode = c.pidSelect;
        window->mpegErrorSetupMode = c.errorSetup;
        decTree[1].cursorPos = 3;
        sent();
        push(MODE_SYSTEM, ID_SDI, 13);
        EXPECT_EQ(decTree[1].cursorPos, decTree[1].firstRow);
        EXPECT_FALSE(sent_form_space());
        push(MODE_SYSTEM, ID_SDI, 14);
        EXPECT_TRUE(sent_form_space());
        push(MODE_SYSTEM, ID_SDI, 49);
        EXPECT_FALSE(sent_form_space());
    }
    window->mpegPidSelectMode = window->mpegErrorSetupMode = 0;
    decTree[1].cursorPos = 3;
    push(MODE_SYSTEM, ID_SDI, 13);
    EXPECT_EQ(decTree[1].cursorPos, 3);
    EXPECT_FALSE(sent_form_space());
    push(MODE_SYSTEM, ID_SDI, 49);
    EXPECT_TRUE(sent_form_space());
    window->TabErase(0);
}

// The rows with a rule of their own: the composite phase back to 0 only in
// PHASE, the STOPLUX knob between line and sample, the MPEG status
// positions of the window's unit (the bit-rate list only when shown).
TEST_F(KnobPush, OwnRowsFollowTheirSettings)
{
    tCsVecD.fdValue = 1200;
    tCsVecD.fdMode = 1;  // LINE SEL
    push(MODE_VECTOR, ID_COMPOSITE, 24);
    EXPECT_EQ(tCsVecD.fdValue, 1200);
    EXPECT_EQ(handled("TagCsVecExec").first, -1);
    tCsVecD.fdMode = 0;
    push(MODE_VECTOR, ID_COMPOSITE, 24);
    EXPECT_EQ(tCsVecD.fdValue, 0);
    EXPECT_EQ(handled("TagCsVecExec").first, 17);

    for (const int16_t next : {1, 0}) {
        push(MODE_PICTURE, ID_SDI, 109);
        EXPECT_EQ(tPictureD.slFdMode, next);
        EXPECT_EQ(handled("TagPictureExec"), std::make_pair(short(43), &picturePopClFdMenu));
    }

    // The dump-tree cursor, the SFN, dump and bit-rate list starts of slot 0.
    auto positions = [] {
        return std::vector<int>{dumpTree[0].cursorPos, sfn_cursorScroll[0], m_cursorScroll[0], bitRate_cursorScroll[0]};
    };
    struct Case {
        uint8_t etc;
        int16_t bitRateDisplay;
        std::vector<int> after;
    };
    const Case cases[] = {
        {66, 0, {0, 5, 5, 5}}, {67, 0, {5, 0, 5, 5}}, {68, 0, {5, 5, 0, 5}}, {69, 1, {5, 5, 5, 0}},
        {69, 0, {5, 5, 5, 5}},
    };
    for (const Case &c : cases) {
        preset().pstMpegStatus.bitRateDispMode = c.bitRateDisplay;
        dumpTree[0].firstRow = 0;
        dumpTree[0].cursorPos = sfn_cursorScroll[0] = m_cursorScroll[0] = bitRate_cursorScroll[0] = 5;
        push(MODE_STATUS, ID_MPEG, c.etc);
        EXPECT_EQ(positions(), c.after) << int(c.etc);
    }
}

// 'L' on a STOPLUX knob of a picture at SIZE FIT puts the sample of the
// shown window in the middle of the active line and recomputes it.
TEST_F(KnobPush, HorizontalResetCentresTheStopluxSample)
{
    set_format(0, 2);
    const short centre = window->getCenter_sampleNo(0);
    ASSERT_GT(centre, 0);
    for (const uint8_t etc : {109, 110}) {
        preset().pstPicture.slSampleVal = 3;
        sent();
        unit(0, ID_SDI);
        set_mode(MODE_PICTURE);
        tEtc = etc;
        press('L');
        EXPECT_EQ(preset().pstPicture.slSampleVal, centre) << int(etc);
        EXPECT_EQ(only(sent(), {851}), (std::vector<Set>{{851, 0, centre}})) << int(etc);
    }
    // Another knob target leaves the sample.
    preset().pstPicture.slSampleVal = 3;
    tEtc = 104;
    press('L');
    EXPECT_EQ(preset().pstPicture.slSampleVal, 3);
}

// 'K' and 'L' on an SDI vector: the CIE cursor of the diagram or of the
// colour temperature on the CIE display, the vector marker in edition 14,
// otherwise nothing.
TEST_F(KnobPush, VectorResetsTheCursorTheDisplayShows)
{
    struct Case {
        const char *what;
        short cieCursor, modeVec5bar, cieMode, marker, edition;
        const char *vertical, *horizontal;  // the positions after 'K', after 'L'
        short tag;                          // the vector item run for 'K'; -1 none
    } cases[] = {
        {"CIE diagram", 0, 3, 0, 0, 0, "dia 1,253 temp 1,1 mkr 5,5", "dia 240,1 temp 1,1 mkr 5,5", -1},
        {"CIE temperature", 0, 3, 1, 0, 0, "dia 1,1 temp 1,352 mkr 5,5", "dia 1,1 temp 326,1 mkr 5,5", -1},
        {"CIE cursor off", 1, 3, 0, 0, 14, nullptr, nullptr, -1},
        {"marker in edition 14", 0, 0, 0, 1, 14, "dia 1,1 temp 1,1 mkr 5,0", "dia 1,1 temp 1,1 mkr 0,5", 46},
        {"marker in another edition", 0, 0, 0, 1, 0, nullptr, nullptr, -1},
        {"no marker", 0, 0, 0, 0, 14, nullptr, nullptr, -1},
    };
    const std::string untouched = "dia 1,1 temp 1,1 mkr 5,5";
    const auto positions = [&] {
        const T_VECTOR &v = preset().pstVector;
        return "dia " + std::to_string(window->m_cieDiaCursor_x[0]) + "," + std::to_string(window->m_cieDiaCursor_y[0]) +
               " temp " + std::to_string(window->m_cieTempCursor_x[0]) + "," +
               std::to_string(window->m_cieTempCursor_y[0]) + " mkr " + std::to_string(v.markerH) + "," +
               std::to_string(v.markerV);
    };
    for (const Case &c : cases) {
        // The stored settings and the working copy the vector task stores back.
        for (T_VECTOR *v : {&preset().pstVector, &tVectorD})
            v->cieCursor = c.cieCursor, v->modeVec5bar = c.modeVec5bar, v->cieMode = c.cieMode, v->marker = c.marker;
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        unit(0, ID_SDI);
        set_mode(MODE_VECTOR);
        for (const int key : {'K', 'L'}) {
            window->m_cieDiaCursor_x[0] = window->m_cieDiaCursor_y[0] = 1;
            window->m_cieTempCursor_x[0] = window->m_cieTempCursor_y[0] = 1;
            for (T_VECTOR *v : {&preset().pstVector, &tVectorD})
                v->markerH = v->markerV = 5;
            window->pageHandlerLog.clear();
            press(key);
            const char *reset = key == 'K' ? c.vertical : c.horizontal;
            EXPECT_EQ(positions(), reset ? reset : untouched) << c.what;
            EXPECT_EQ(handled("TagVectorExec").first, c.tag == -1 ? -1 : key == 'K' ? c.tag : c.tag - 1) << c.what;
        }
    }
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
}

} // namespace
