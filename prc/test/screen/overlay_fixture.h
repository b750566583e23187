// The main window with a fake c_core, for the readouts that draw texts on a
// window's parameter layer: boards, layout and formats set per test, the
// log of the texts drawn, and the sets sent.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fake_core.h"
#include "last_mem.h"
#include "screen_fixture.h"

class OverlayTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        pErrorDetectCheck = errTbl->tErrorDetectCheck;
        pDataId = errTbl->tDataId;
        for (int s = 0; s < 6; s++)
            last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = 63;
        for (int w = 0; w < 4; w++)
            win(w).pstDisplay.inputNo = -1;
        layout(1, 0);
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
    }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    // Single (1, x), dual (0, 0) or quad (0, 1).
    void layout(short sel, short multi)
    {
        last_mem->lstPanel.displayMultiSel = sel;
        last_mem->lstPanel.displayMultiMode = multi;
    }
    // Window w shows slot w holding a unit of `board` (installed as `real`),
    // in display `mode`, on format index `fmt`.
    PRESET_DATA_ST &show(short w, short board, short mode, short fmt, short real = -1)
    {
        last_mem->lstBoadId.idSlot[w] = board;
        last_mem->lstRealBoadId.idSlot[w] = real < 0 ? board : real;
        win(w).pstDisplay.inputNo = w;
        win(w).pstDisplay.mode = mode;
        set_format(w, fmt);
        return win(w);
    }
    std::vector<SentSet> sent() { return sets_sent(*core); }

    // The texts drawn by `draw`, as "x,y,code:text".
    template <typename Draw> std::vector<std::string> texts(Draw draw)
    {
        window->textLog.clear();
        draw();
        std::vector<std::string> out;
        for (const MainWindow::TextCall &t : window->textLog)
            out.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.code) + ":" +
                          t.text);
        return out;
    }

    // The drawn cell at (x, y) of `texts` as "code:text", "" when not drawn.
    static std::string cell(const std::vector<std::string> &drawn, short x, short y)
    {
        const std::string at = std::to_string(x) + "," + std::to_string(y) + ",";
        for (const std::string &t : drawn)
            if (t.rfind(at, 0) == 0)
                return t.substr(at.size());
        return "";
    }
    // The cells drawn in column x, top to bottom, as "code:text".
    static std::vector<std::string> column(const std::vector<std::string> &drawn, short x)
    {
        const std::string at = std::to_string(x) + ",";
        std::vector<std::string> out;
        for (const std::string &t : drawn)
            if (t.rfind(at, 0) == 0)
                out.push_back(t.substr(t.find(',', at.size()) + 1));
        return out;
    }

    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
};

// The same with a fixture register image of each of the four input slots
// (`inputSlotTop`), zero words at first.
class RegisterImageTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        slotImage.assign(4, std::vector<uint8_t>(0x10000));
        for (int s = 0; s < 4; s++)
            inputSlotTop[s] = slotImage[s].data();
    }
    void TearDown() override
    {
        for (int s = 0; s < 4; s++)
            inputSlotTop[s] = nullptr;
        OverlayTest::TearDown();
    }
    // The register word at byte `offset` of the slot's image.
    uint16_t &reg(uint32_t offset, int slot = 0)
    {
        return *reinterpret_cast<uint16_t *>(slotImage[slot].data() + offset);
    }
    // Word k of window 0's dump area of link A.
    uint16_t &word(int k) { return reg(0x2000 + 2 * k); }
    // The texts printer `printer` draws for window w.
    std::vector<std::string> page(void (MainWindow::*printer)(short), short w = 0)
    {
        return texts([&] { (window.get()->*printer)(w); });
    }

    std::vector<std::vector<uint8_t>> slotImage;
};
