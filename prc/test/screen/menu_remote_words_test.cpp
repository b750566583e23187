// The lists whose lines follow the unit's link, drawn by the display
// program's own page handlers in each state (the scale units of a 3G-SDI
// unit, the data dump's streams and links, the status pages' stream names):
// each value's label is the remote table's word for the value in that state,
// the words the remote answers and takes there (the c_core side:
// RemoteSwitch.EveryRowAMenuOrAFormShowsAnswersTheLabelShownInEachState).

#include <map>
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

TEST_F(MenuRemoteWords, EachStateDrawsTheWordsTheRemoteAnswersInIt)
{
    struct Case {
        const char *what;
        int id;
        const SUB_POP *list;
        short mode, real, linkFormat, det3gLevel, manualFormat, edition, matrix;
        const char *when;
        short capture = 0, waiting = 0;  // capture mode (1 FRAME), a frame waiting to be stored
    };
    const Case cases[] = {
        {"SDI unit, GBR", 699, &wavePopScaleUnitMenu, MODE_WFM, 1, 0, 0, 0, 0, 1, ""},
        {"SDI unit, YCbCr", 699, &wavePopScaleUnitMenu, MODE_WFM, 1, 0, 0, 0, 0, 0, ""},
        {"3G-SDI unit on a 3G link, GBR", 699, &wavePopScaleUnitMenu, MODE_WFM, 10, 3, 0, 0, 0, 1, "3G_SCALE"},
        {"3G-SDI unit on a dual link, RGB", 699, &wavePopScaleUnitMenu, MODE_WFM, 10, 1, 0, 0, 0, 2, "3G_SCALE"},
        {"single link", 953, &statusPopDisplayMenu2, MODE_STATUS, 1, 0, 0, 0, 0, 0, ""},
        {"3G link, level B", 953, &statusPopDisplayMenu2, MODE_STATUS, 10, 3, 2, 0, 0, 0, "3G_STREAMS"},
        {"3G link, level A", 953, &statusPopDisplayMenu2, MODE_STATUS, 10, 3, 3, 0, 0, 0, ""},
        {"3G link, manual link A", 953, &statusPopDisplayMenu2, MODE_STATUS, 10, 4, 2, 1, 0, 0, ""},
        {"dual link", 953, &statusPopDisplayMenu2, MODE_STATUS, 1, 1, 0, 0, 0, 0, "DUAL_LINK"},
        {"dual link, edition 11", 953, &statusPopDisplayMenu2, MODE_STATUS, 1, 1, 0, 0, 11, 0, "DUAL_LINK_11"},
        {"single link", 985, &statusPopIdLinkMenu, MODE_STATUS, 1, 0, 0, 0, 0, 0, ""},
        {"3G link", 985, &statusPopIdLinkMenu, MODE_STATUS, 10, 3, 2, 0, 0, 0, "3G_LINK"},
        {"single link, edition 1", 1045, &statusPopExtRefrence, MODE_STATUS, 1, 0, 0, 0, 1, 0, ""},
        {"3G link", 1045, &statusPopExtRefrence, MODE_STATUS, 10, 3, 2, 0, 0, 0, "DUAL_3G_LINK"},
        {"dual link", 1045, &statusPopExtRefrence, MODE_STATUS, 1, 1, 0, 0, 0, 0, "DUAL_3G_LINK"},
        {"screen capture", 952, &statusPopDumpModeMenu, MODE_STATUS, 1, 0, 0, 0, 0, 0, "", 0, 0},
        {"frame capture, a frame waiting", 952, &statusPopDumpModeMenu, MODE_STATUS, 1, 0, 0, 0, 0, 0, "", 1, 1},
        {"frame capture", 952, &statusPopDumpModeMenu, MODE_STATUS, 1, 0, 0, 0, 0, 0, "FRM_CAP", 1, 0},
    };
    std::map<int, TableRow> table;
    for (const TableRow &r : table_rows(REMOTE_FUNC_TSV))
        if (r.handler == "c_core_rem_enum_func" && r.id > 662)
            table.emplace(r.id, r);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.what);
        const TableRow &row = table.at(c.id);
        unit(0, 1, c.real);
        T_SDI_CONFIG &config = last_mem_area.lstConfigInput[0].pstSdiConfig;
        config.linkFormat = tSdiConfigD.linkFormat = c.linkFormat;
        config.manualFormat = c.manualFormat, config.manLink = 0;
        comm->det3gLevel[0] = c.det3gLevel;
        tDebugMenu[DEBUG_MENU_EDITION] = c.edition;
        tWaveD.clrMatrix = c.matrix;
        last_mem_area.lstCapture.target = c.capture;
        comm->frmCapStoreEnable[0][0] = comm->frmCapStoreEnable[0][1] = (char)c.waiting;
        mode(0, c.mode);
        if (c.mode == MODE_WFM)
            window->TagWaveDispExec(0, nullptr);
        else
            window->TagStatusDispExec(0, nullptr);
        const std::map<int, std::string> labels = drawn(c.list);
        int compared = 0;
        for (const auto &[value, label] : labels) {
            if (row.word(value, c.when).empty())
                continue;  // past the values the store keeps
            EXPECT_EQ(row.word(value, c.when), menu_word(label)) << "the value " << value;
            compared++;
        }
        EXPECT_GE(compared, 2) << "labels drawn";
        // The places of the words of every unit whose value the state's list
        // does not draw are the ones the table holds hidden in that state
        // (where the window shows the numeric scale units: their own states).
        if (*c.when)
            for (size_t v = 0; v < row.words.size() && (c.id != 699 || v < 3); v++) {
                const auto h = row.hidden.find(v);
                EXPECT_EQ(!labels.count((int)v), h != row.hidden.end() && h->second.count(c.when)) << "the value " << v;
            }
    }
}

}  // namespace
