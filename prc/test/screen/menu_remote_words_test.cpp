// The lists whose lines follow the unit's link, its kind, the window's
// colour matrix and the edition, drawn by the display program's own page
// handlers in each state (the scale units, the data dump's streams and
// links, the status pages' stream names): each value's label is the remote
// table's word for the value in that state, the words the remote answers
// and takes there, and the remote takes no value the list does not show
// (the c_core side: RemoteSwitch.EveryRowAMenuOrAFormShowsAnswersTheLabelShownInEachState
// and RemoteSwitch.EachListStateTakesWhatItShowsAndRefusesTheRest).

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/remote_words.h"
#include "menu_layer.h"
#include "mode_page_fixture.h"

using namespace mode_page;

namespace {

class MenuRemoteWords : public ModePage {
protected:
    // The labels of a list by the numbers the menu engine gives its lines:
    // a removed line takes none, a withheld one keeps its number unshown.
    static std::map<int, std::string> drawn(const SUB_POP *line)
    {
        std::map<int, std::string> out;
        for (int n = 0; line; line = line->next) {
            if (*line->flag->state != 0)
                continue;
            const int number = n++;
            if (!line->withheld)
                out[number] = line->label;
        }
        return out;
    }
};

// For every value of the row: the list the display program draws in the
// state shows it exactly when the remote takes it there, and by the word
// the remote answers for it.
TEST_F(MenuRemoteWords, EachStateDrawsTheWordsTheRemoteAnswersInIt)
{
    struct Case {
        const char *what;
        int id;
        const SUB_POP *list;
        short mode, type, real, linkFormat, det3gLevel, manualFormat, edition, matrix;
        std::set<std::string> whens;  // the table's states that hold
        short capture = 0, waiting = 0;  // capture mode (1 FRAME), a frame waiting to be stored
    };
    const SUB_POP *const scale = &wavePopScaleUnitMenu, *const mpegScale = &mpegWfmPopScaleUnitMenu;
    const SUB_POP *const dump = &statusPopDisplayMenu2;
    const Case cases[] = {
        {"SDI unit, GBR", 699, scale, MODE_WFM, 1, 1, 0, 0, 0, 0, 1, {"SCALE_GBR"}},
        {"SDI unit, RGB", 699, scale, MODE_WFM, 1, 1, 0, 0, 0, 0, 2, {"SCALE_GBR"}},
        {"SDI unit, YCbCr", 699, scale, MODE_WFM, 1, 1, 0, 0, 0, 0, 0, {"SCALE_YCBCR"}},
        {"SDI unit, COMPOSITE", 699, scale, MODE_WFM, 1, 1, 0, 0, 0, 0, 3, {}},
        {"3G-SDI unit on a single link, YCbCr", 699, scale, MODE_WFM, 1, 10, 0, 0, 0, 0, 0, {"SCALE_YCBCR"}},
        {"3G-SDI unit on a 3G link, GBR", 699, scale, MODE_WFM, 1, 10, 3, 0, 0, 0, 1, {"3G_SCALE", "SCALE_GBR"}},
        {"3G-SDI unit on a 3G link, YCbCr", 699, scale, MODE_WFM, 1, 10, 3, 0, 0, 0, 0, {"3G_SCALE", "SCALE_YCBCR"}},
        {"3G-SDI unit on a 3G link, COMPOSITE", 699, scale, MODE_WFM, 1, 10, 3, 0, 0, 0, 3, {"3G_SCALE"}},
        {"3G-SDI unit on a dual link, RGB", 699, scale, MODE_WFM, 1, 10, 1, 0, 0, 0, 2, {"3G_SCALE", "SCALE_GBR"}},
        {"MPEG unit, GBR", 1581, mpegScale, MODE_WFM, 6, 6, 0, 0, 0, 0, 1, {"SCALE_GBR"}},
        {"MPEG unit, YCbCr", 1581, mpegScale, MODE_WFM, 6, 6, 0, 0, 0, 0, 0, {"SCALE_YCBCR"}},
        {"MPEG unit, COMPOSITE", 1581, mpegScale, MODE_WFM, 6, 6, 0, 0, 0, 0, 3, {}},
        {"single link", 953, dump, MODE_STATUS, 1, 1, 0, 0, 0, 0, 0, {"OTHER_EDITION"}},
        {"single link, edition 11", 953, dump, MODE_STATUS, 1, 1, 0, 0, 0, 11, 0, {}},
        {"single link, edition 12", 953, dump, MODE_STATUS, 1, 1, 0, 0, 0, 12, 0, {}},
        {"3G link, level B", 953, dump, MODE_STATUS, 1, 10, 3, 2, 0, 0, 0, {"3G_STREAMS", "OTHER_EDITION"}},
        {"3G link, level B, edition 11", 953, dump, MODE_STATUS, 1, 10, 3, 2, 0, 11, 0, {"3G_STREAMS"}},
        {"3G link, level A", 953, dump, MODE_STATUS, 1, 10, 3, 3, 0, 0, 0, {"OTHER_EDITION"}},
        {"3G link, level A, edition 11", 953, dump, MODE_STATUS, 1, 10, 3, 3, 0, 11, 0, {}},
        {"3G link, manual link A", 953, dump, MODE_STATUS, 1, 10, 4, 2, 1, 0, 0, {"OTHER_EDITION"}},
        {"dual link", 953, dump, MODE_STATUS, 1, 1, 1, 0, 0, 0, 0, {"DUAL_LINK", "OTHER_EDITION"}},
        // The DISPLAY list of a dual link in editions 11 and 12 is the
        // decoded dual-link views' (the remote's DISPLAY runs DISPLAY_DUAL there).
        {"dual link, edition 11", 1120, dump, MODE_STATUS, 1, 1, 1, 0, 0, 11, 0, {"DUAL_LINK_11"}},
        {"2K dual link, edition 12", 1120, dump, MODE_STATUS, 1, 1, 2, 0, 0, 12, 0, {"DUAL_LINK_11"}},
        {"single link", 985, &statusPopIdLinkMenu, MODE_STATUS, 1, 1, 0, 0, 0, 0, 0, {}},
        {"3G link", 985, &statusPopIdLinkMenu, MODE_STATUS, 1, 10, 3, 2, 0, 0, 0, {"3G_LINK"}},
        {"single link, edition 1", 1045, &statusPopExtRefrence, MODE_STATUS, 1, 1, 0, 0, 0, 1, 0, {}},
        {"3G link", 1045, &statusPopExtRefrence, MODE_STATUS, 1, 10, 3, 2, 0, 0, 0, {"DUAL_3G_LINK"}},
        {"dual link", 1045, &statusPopExtRefrence, MODE_STATUS, 1, 1, 1, 0, 0, 0, 0, {"DUAL_3G_LINK"}},
        {"screen capture", 952, &statusPopDumpModeMenu, MODE_STATUS, 1, 1, 0, 0, 0, 0, 0, {}, 0, 0},
        {"frame capture, a frame waiting", 952, &statusPopDumpModeMenu, MODE_STATUS, 1, 1, 0, 0, 0, 0, 0, {}, 1, 1},
        {"frame capture", 952, &statusPopDumpModeMenu, MODE_STATUS, 1, 1, 0, 0, 0, 0, 0, {"FRM_CAP"}, 1, 0},
    };
    std::map<int, TableRow> table;
    for (const TableRow &r : table_rows(REMOTE_FUNC_TSV))
        if (r.handler == "c_core_rem_enum_func" && r.id > 662)
            table.emplace(r.id, r);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.what);
        const TableRow &row = table.at(c.id);
        unit(0, c.type, c.real);
        T_SDI_CONFIG &config = last_mem_area.lstConfigInput[0].pstSdiConfig;
        config.linkFormat = tSdiConfigD.linkFormat = c.linkFormat;
        config.dualLinkSystem = tSdiConfigD.dualLinkSystem = 1;  // YCbCr stays offered on a 3G link
        config.manualFormat = c.manualFormat, config.manLink = 0;
        comm->det3gLevel[0] = c.det3gLevel;
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        tWaveD.clrMatrix = tMpegWfmD.clrMatrix = c.matrix;
        last_mem_area.lstCapture.target = c.capture;
        comm->frmCapStoreEnable[0][0] = comm->frmCapStoreEnable[0][1] = (char)c.waiting;
        mode(0, c.mode);
        if (c.mode != MODE_WFM)
            window->TagStatusDispExec(0, nullptr);
        else if (c.type == 6)
            window->TagMpegWfmDispExec(0, nullptr);
        else
            window->TagWaveDispExec(0, nullptr);
        ASSERT_EQ(c.id == 1581 ? tMpegWfmD.clrMatrix : tWaveD.clrMatrix, c.matrix) << "the matrix the list is drawn for";
        const std::map<int, std::string> labels = drawn(c.list);
        size_t values = row.words.size();
        for (const UnitWord &u : row.unit_words)
            values = std::max(values, (size_t)u.value + 1);
        int compared = 0;
        for (size_t v = 0; v < values; v++) {
            const auto l = labels.find((int)v);
            EXPECT_EQ(row.taken(v, c.whens), l != labels.end()) << "the value " << v << " drawn and taken alike";
            if (l == labels.end())
                continue;
            EXPECT_EQ(row.word_in(v, c.whens), menu_word(l->second)) << "the value " << v;
            compared++;
        }
        EXPECT_GE(compared, 2) << "labels drawn";
    }
}

}  // namespace
