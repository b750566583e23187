// The surround channel-mapping form (form 18); its constructor,
// languageChange() and per-box slots are generated from sound_ch_form.txt.

#include "sound_ch.h"

#include <QCheckBox>

namespace {

const char *const ROW_NAMES[SOUND_CH::ROWS] = {"L", "R", "C", "LFE", "LS", "RS", "RL", "RR"};
// ROW_NAMES, FIELDS and RowName share one order, as the row number indexes all three; the LS and
// RS rows belong to audImgSL and audImgSR.
int16_t T_AUDIO::*const FIELDS[SOUND_CH::ROWS] = {&T_AUDIO::audImgL,  &T_AUDIO::audImgR,   &T_AUDIO::audImgC,
                                                   &T_AUDIO::audImgLFE, &T_AUDIO::audImgSL, &T_AUDIO::audImgSR,
                                                   &T_AUDIO::audImgRL,  &T_AUDIO::audImgRR};
// The order in which FlagInit checks the rows.
const SOUND_CH::RowName INIT_ORDER[] = {SOUND_CH::L,   SOUND_CH::R,   SOUND_CH::LS, SOUND_CH::RS,
                                        SOUND_CH::C,   SOUND_CH::LFE, SOUND_CH::RL, SOUND_CH::RR};

} // namespace

const std::vector<QCheckBox *> &SOUND_CH::Row(int r)
{
    // The boxes are looked up by object name at the first call, such as "checkImage_LS_3ch" for
    // row LS and column 3, and kept for later calls. The names in the widget table must match this
    // pattern.
    std::vector<QCheckBox *> &boxes = rows[r];
    if (boxes.empty())
        for (int n = 1; n <= 8; n++)
            boxes.push_back(findChild<QCheckBox *>(QString::asprintf("checkImage_%s_%dch", ROW_NAMES[r], n)));
    return boxes;
}

void SOUND_CH::FlagInit(T_AUDIO audio)
{
    // The caption sets: CH1-CH8, CH9-CH16, or the decoder's D1-D8.
    const char *format = "CH%d";
    int first = 1;
    if (audio.noCh == 0 && audio.audDolby != 1)
        format = "D%d";
    else if (audio.noCh == 0 && audio.dispCh != 0)
        first = 9;
    for (int n = 0; n < 8; n++)
        for (int r = 0; r < ROWS; r++)
            Row(r)[n]->setText(QString::asprintf(format, first + n));
    checkImage_L_1ch->setFocus();
    for (RowName r : INIT_ORDER) {
        // The unsigned cast turns negative values into large ones, so a single comparison catches
        // both ends: -1 becomes 65535 and checks column 8.
        const uint16_t v = static_cast<uint16_t>(audio.*FIELDS[r]);
        Exclusive(Row(r), v <= 7 ? v : 7);
    }
}

T_AUDIO SOUND_CH::FlagExec(T_AUDIO audio)
{
    // The record is a copy, so the caller's own stays unchanged until it takes the returned one.
    for (int r = 0; r < ROWS; r++)
        audio.*FIELDS[r] = int16_t(LastChecked(Row(r), audio.*FIELDS[r]));
    return audio;
}
