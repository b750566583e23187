// Titles of the SDI status and ANC pages.

#include "win_main.h"

// Placeholders until the page titles are built (docs/pending.md).
void MainWindow::disp_multi_scale_status() {}
void MainWindow::disp_multi_scale_data() {}
void MainWindow::disp_anc_packet_title_status() {}
void MainWindow::disp_edh_title_status() {}
void MainWindow::disp_format_id_title_status() {}
void MainWindow::disp_multi_audio_scale_status() {}
void MainWindow::disp_anc_cc_title_status() {}
void MainWindow::disp_anc_net_q_title_status() {}
void MainWindow::disp_anc_user_data_title_status() {}
void MainWindow::disp_cc708_title_status() {}
void MainWindow::disp_cc608_title_status() {}
void MainWindow::disp_pd_title_status() {}
void MainWindow::disp_vbi_title_status() {}
void MainWindow::DispTitleTrigger() {}
void MainWindow::DispTitleCustom() {}
void MainWindow::DispTitleCmCatch() {}
void MainWindow::DispTitleAfd() {}
void MainWindow::DispTitleAncList() {}
void MainWindow::DispTitleAncListDump() {}
