// The SDI data dump page of the main window (in this test process) against
// the real c_core on a simulated SDI unit: the line the simulator composes
// in the display board's dump buffers comes through c_core's dump read to
// the page's rows.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <string>

#include "last_mem.h"
#include "live_window.h"
#include "process_support.h"
#include "test_wait.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

// A locked 1080i/59.94 input on link A.
class DumpPageCore : public LiveWindowTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        start("dump_page.scn", "slot 0 sdi\nlink 0 A 0xA900\n", 1);
    }
};

// Window 0 alone on slot 0's data dump page (16 samples, hexadecimal), set
// in c_core as the menus set it and in the window's mirror; the knob moves
// the address 4 samples past the EAV. The page's refreshes ask c_core for
// the dump read until the rows show the composed ANC packet: ADF, DID 0x41,
// SDID 0x05, DC 2, the user words 0x10 and 0x20, the checksum.
TEST_F(DumpPageCore, ComposedLineReachesThePageRows)
{
    const struct {
        unsigned short id;
        short value;
        short *mirror;
    } sets[] = {
        {11, 1, &last_mem->lstPanel.displayMultiSel},
        {10, 0, &last_mem->lstPanel.displayNo},
        {663, 0, &last_mem->lstPresetData[0].pstDisplay.inputNo},
        {666, 4, &last_mem->lstPresetData[0].pstDisplay.mode},
        {1119, 1, &last_mem->lstPresetData[0].pstStatSdi.statusMode},
        {952, 0, &last_mem->lstPresetData[0].pstStatSdi.dumpMode},
        {953, 0, &last_mem->lstPresetData[0].pstStatSdi.dumpDisplay},
        {966, 0, &last_mem->lstPresetData[0].pstStatSdi.dumpFdValueSample},
    };
    for (const auto &s : sets) {
        ASSERT_EQ(send_parameter(s.id, 0, s.value), 0) << s.id;
        *s.mirror = s.value;
    }
    ASSERT_EQ(sim_control("dumpline 0 hd 2200 1920 0x41 0x05 0x10 0x20"), "ok");
    window->DumpAddresSet(4, 0);
    ASSERT_EQ(last_mem->lstPresetData[0].pstStatSdi.dumpFdValueSample, 4);

    // Row i at y 92 + 28 i holds buffer index 4 + i: label at x 48, sample
    // number at x 240, Y word at x 400, C word at x 560.
    const struct {
        short row;
        const char *label, *sample, *luma;
    } rows[] = {{4, "ADF", "<1928>", "000"},  {5, "ADF", "<1929>", "3FF"},  {7, "DID", "<1931>", "241"},
                {8, "SDID", "<1932>", "205"}, {9, "DC", "<1933>", "102"},   {10, "UDW", "<1934>", "110"},
                {11, "UDW", "<1935>", "120"}, {12, "CS", "<1936>", "178"}};
    auto shown = [&] {
        for (const auto &r : rows) {
            const short y = (short)(92 + 28 * r.row);
            if (drawn_text(*window, 48, y) != r.label || drawn_text(*window, 240, y) != r.sample ||
                drawn_text(*window, 400, y) != r.luma || drawn_text(*window, 560, y) != "200")
                return false;
        }
        return true;
    };
    const bool reached = test_wait::until(
        [&] {
            read_format(0);
            window->textLog.clear();
            window->dump_data_regular(0);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return shown();
        },
        60s);
    std::string drawn;
    for (const MainWindow::TextCall &t : window->textLog)
        drawn += std::to_string(t.x) + "," + std::to_string(t.y) + ":" + t.text + "\n";
    EXPECT_TRUE(reached) << drawn << chain->core->output();
    EXPECT_FALSE(chain->core->has_line("ERR[")) << chain->core->output();
}

} // namespace
