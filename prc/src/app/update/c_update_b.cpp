// c_update: the KT6210's flow.  Its files, screens' title and command lists
// are the KT6210 row of the model table; the dialogue, the operations and
// the installation steps are the main flow's.
#include <unistd.h>

#include "c_update.h"

int16_t kt6210_ChkMedia()
{
    if (access("/tmp/p2/work/model_info_media_kt6210", F_OK) == 0)
        return 1;
    if (access("/tmp/p2/work/model_info_media_kt34a", F_OK) == 0)
        return 2;
    // The main model's update information without a marker: a KT3470 update.
    if (access("/tmp/p2/work/model_info_new", F_OK) == 0)
        return 0;
    return 1;
}

void kt6210_main(int, char **)
{
    InitUpDate();
    if (kt6210_ChkMedia() != 1)
        update_reject();
    chk_level();
    // The edition plays no part on the KT6210.
    so_select = 0;
    update_menu();
}
