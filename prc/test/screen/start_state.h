// The display program's process-wide records (the menus' working copies, the
// pages of the soft keys, the display state) as the program starts with
// them: kept once, put back before each case so that no case inherits them
// from the one before.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "QD_Stoplux.h"
#include "anc_register.h"
#include "disp_qt.h"
#include "menu_layer.h"
#include "win_main.h"

class StartState {
public:
    // Keeps the records as they are now.
    StartState()
    {
        keep(tDispQt);
        keep(tSlog);
        keep(pictureGammaName);
        keep(tUnitDisp);
        keep(realDisp), keep(chRealDisp), keep(realPopDisp), keep(tEtc), keep(chEtc), keep(eyeBoardVer);
        keep(tDebugMenu);
        keep(tPanel), keep(tCaptureD), keep(tSystemD), keep(tDisplay), keep(tSdiConfigD);
        keep(tWaveD), keep(tCsWfmD), keep(tMpegWfmD), keep(tMpegWfmL);
        keep(tVectorD), keep(tCsVecD), keep(tMpegVecD);
        keep(tPictureD), keep(tCsPicD), keep(tMpegPicD);
        keep(tStatusD), keep(tCsStatD), keep(tMpegStatD);
        keep(tAudioConfigD), keep(tAudioD), keep(tStatusAudioD), keep(tEyeConfigD), keep(tEyeD);
        keep(tAnalogConfigD), keep(tMpegConfigD), keep(tPicConfigD);
        keep(tBackupSystemD), keep(tBackupCaptureD), keep(tBackupPanel), keep(tBackupUnitDisp);
        keep(pBackupSystemD), keep(pBackupCaptureD), keep(pBackupPanel), keep(pBackupUnitDisp);
        keep(tabChangePos);
        // The pointers into the slots' register images: a case's images end
        // with the case, and a page that reads through a pointer its case did
        // not point would read freed memory.
        keep(pErrStatus), keep(pEdhFlag), keep(pQ_Status1), keep(pQ_Status2), keep(pS_Status);
        keep(pAncPacket1), keep(pAncPacket2), keep(pAncCcType), keep(pAncPacket2_DualA), keep(pAncPacket2_DualB);
        keep(pAncData), keep(pAncRam), keep(pAncUserLine), keep(pAncLineW1), keep(pAncLineW2);
        keep(pAncListLine), keep(pAncListSample), keep(pt_CmCatchUdw), keep(pt_CmDataUdw);
        for (uint16_t **q : {&pQvbA_Video, &pQvbB_Video, &pQvbA_Audio, &pQvbB_Audio, &pQvbA_Q_Count, &pQvbB_Q_Count,
                             &pQvbA_StatusCode, &pQvbB_StatusCode, &pQvbA_Error1, &pQvbB_Error1, &pQvbA_Error2,
                             &pQvbB_Error2, &pQvbC_Error, &pQvbA_StationMoji1, &pQvbA_StationMoji2,
                             &pQvbA_StationMoji3, &pQvbB_StationMoji1, &pQvbB_StationMoji2, &pQvbB_StationMoji3,
                             &pAncPacketA1, &pAncPacketB1})
            keep(*q);
        keep(pExtRefV), keep(pExtRefH), keep(pExtRefPcb), keep(pExtRefDual);
        keep(pTimeCodeInfo1), keep(pTimeCodeInfo2), keep(pTimeCodeInfo3);
        for (const MENU_PAGE_NAME &p : menuPageTable) {
            keep(*reinterpret_cast<TOP(*)[MENU_KEYS]>(p.page));
            for (int k = 0; k < MENU_KEYS; k++) {
                keep_menu(p.page[k].flag, p.page[k].value);
                keep_once(p.page[k].knob);
                for (SUB_POP *line = p.page[k].pop; line; line = line->next)
                    if (keep_once(line))
                        keep_menu(line->flag, line->value);
            }
        }
    }

    // Puts the kept records back, and the status bars and the date display.
    void restore() const
    {
        for (const std::function<void()> &r : restores_)
            r();
        reset_status_bars();
        reset_date_display();
    }

private:
    // Keeps `global` as it is now, to be put back by restore().
    template <class T> void keep(T &global)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            auto bytes = std::make_shared<std::vector<char>>(sizeof(T));
            memcpy(bytes->data(), &global, sizeof(T));
            restores_.push_back([&global, bytes] { memcpy(&global, bytes->data(), sizeof(T)); });
        } else {
            auto copy = std::make_shared<T>(global);
            restores_.push_back([&global, copy] { global = *copy; });
        }
    }

    // Keeps `*record` unless kept already; false then.
    template <class T> bool keep_once(T *record)
    {
        if (!record || !kept_.insert(record).second)
            return false;
        keep(*record);
        return true;
    }
    // A key's or line's flag and value with the variables they point at.
    void keep_menu(FLAG *flag, VALUE *value)
    {
        if (keep_once(flag))
            keep_once(flag->state);
        if (keep_once(value))
            keep_once(value->variable);
    }

    std::vector<std::function<void()>> restores_;
    std::set<const void *> kept_;
};
