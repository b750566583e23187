// Captions of the status and ANC pages, all rows given for the instrument:
// one table per page and view, {x, y, text} relative to the page origin.

#include "QD_ScaleData.h"

// Supplies the fixed text of the status and ancillary-data pages as records that can be drawn one
// by one. Each caption is a pointer variable, and a table record holds a position and the address
// of that variable, so one caption can serve several pages and a change to the pointer reaches
// every record that names it. Rows lie 28 apart in y, and the status pages have a second column at
// x 592. The seven status tables keep a shared caption at the same height and leave gaps for the
// rows they lack.
char *cap_SDI_Status = const_cast<char *>(" SDI Status");
// Three leading spaces mark a section heading and five an item below it; the title has one. The
// indent is part of the text because left-hand records start at x 0, so a new item in this column
// needs the same five spaces.
char *cap_SDI = const_cast<char *>("   SDI");
char *cap_Signal = const_cast<char *>("     Signal");
// Captions of the right-hand column carry no indent, since x 592 in the record already places
// them. Leading spaces here would push this one out of line with CRC Cch, TRS Code and the others
// below it.
char *cap_Format = const_cast<char *>("Format");
char *cap_CRC_Ych = const_cast<char *>("     CRC Ych");
char *cap_CRC_Cch = const_cast<char *>("CRC Cch");
// Appears at y 150 only in the three single-link status tables. The dual-link tables leave the
// left side of that row empty and put the A/B delay on the right; the 3G table skips the row, so
// its y goes from 122 to 178.
char *cap_EDH = const_cast<char *>("     EDH");
char *cap_TRS_Pos = const_cast<char *>("     TRS Pos");
char *cap_TRS_Code = const_cast<char *>("TRS Code");
char *cap_Illegal_Code = const_cast<char *>("     Illegal Code");
char *cap_Line_Number = const_cast<char *>("Line Number");
// Row y 234 depends on the unit and link: this caption for the plain single link, Optical Power
// for the optical unit, an A and B pair for their dual-link forms, and no record in the three
// 3G-unit tables.
char *cap_Cable_Length = const_cast<char *>("     Cable Length");
char *cap_ANC = const_cast<char *>("   ANC");
char *cap_Checksum = const_cast<char *>("     Checksum");
// One pointer used twice in each status table: at y 290 beside Checksum and at y 458 beside BCH. A
// change meant for just the ANC row or just the audio row needs a caption of its own.
char *cap_Parity = const_cast<char *>("Parity");
char *cap_Video_Quality = const_cast<char *>("   Video Quality");
char *cap_Gamut = const_cast<char *>("     Gamut");
char *cap_Comp_Gamut = const_cast<char *>("Comp Gamut");
// Rows y 374 and 402, from Freeze to Level Cch, exist only in the single-link tables. Dual-link
// and 3G tables go from Gamut at 346 to Embedded Audio at 430, so the audio section has the same
// height in all seven.
char *cap_Freeze = const_cast<char *>("     Freeze");
char *cap_Black = const_cast<char *>("Black");
char *cap_Level_Ych = const_cast<char *>("     Level Ych");
char *cap_Level_Cch = const_cast<char *>("Level Cch");
char *cap_Embedded_Audio = const_cast<char *>("   Embedded Audio");
char *cap_BCH = const_cast<char *>("     BCH");
char *cap_DBN = const_cast<char *>("     DBN");
char *cap_Inhibit = const_cast<char *>("Inhibit");
char *cap_CH = const_cast<char *>("     CH");
// Closes all seven status tables at y 542, yet as record 28 of the plain single-link table and
// record 21 of the 3G one, counting from 0. The place on the page comes from the y in the record
// and not from its index, so rows can be left out without moving those below.
char *cap_From_Reset = const_cast<char *>("   From Reset");
char *cap_Optical_Power = const_cast<char *>("     Optical Power");
char *cap_A_B_Delay = const_cast<char *>("A/B Delay");
char *cap_Cable_Length_A = const_cast<char *>("     Cable Length A");
char *cap_Cable_Length_B = const_cast<char *>("Cable Length B");
char *cap_Optical_Power_A = const_cast<char *>("     Optical Power A");
char *cap_Optical_Power_B = const_cast<char *>("Optical Power B");
// The 3G table has this one caption at y 122 where the others have CRC Ych and CRC Cch. Trailing
// spaces bring it to the 12 characters of the indented CRC Ych: 5 + 3 + 4 against 5 + 7.
char *cap_CRC = const_cast<char *>("     CRC    ");
char *cap_ANC_PACKET_SUMMARY = const_cast<char *>(" ANC PACKET SUMMARY");
char *cap_AUDIO_CONTROL_PACKET = const_cast<char *>("  AUDIO CONTROL PACKET");
// A second EDH caption, because the summary indents its entries by two spaces and the status page
// its items by five. It stands at y 66 in the full summary and the status-Q form; the dual-link
// and 3G summaries leave that row out.
char *cap_EDH_2 = const_cast<char *>("  EDH");
char *cap_LTC = const_cast<char *>("  LTC");
char *cap_VITC = const_cast<char *>("  VITC");
// The row at y 150 has three forms: this one in the full and status-Q summaries, link A with link
// B below it at 178, or stream 1 with stream 2 at 178. Row 178 is free for the second because
// those two summaries list no V-ANC entries.
char *cap_FORMAT_ID = const_cast<char *>("  FORMAT ID");
// Carries the group name and its first entry on one line. The indent, V-ANC, SMPTE and the spaces
// between take 2 + 5 + 1 + 5 + 1 = 14 columns, which is the indent of EIA-608, PROGRAM and the
// later entries, so the names form one column.
char *cap_V_ANC_SMPTE_EIA_708 = const_cast<char *>("  V-ANC SMPTE EIA-708");
char *cap_708_CC = const_cast<char *>("                   708 CC");
char *cap_608_CC = const_cast<char *>("                   608 CC");
char *cap_EIA_608 = const_cast<char *>("              EIA-608");
char *cap_PROGRAM = const_cast<char *>("              PROGRAM");
char *cap_DATA_BROADCAST = const_cast<char *>("              DATA BROADCAST");
char *cap_VBI = const_cast<char *>("              VBI");
// At y 374 in both summaries that list it. The status-Q form has no records from y 206 to 346, a
// gap of six rows, and AFD keeps its height below that gap.
char *cap_AFD = const_cast<char *>("              AFD");
// ARIB is one letter shorter than SMPTE, so two spaces follow it: 2 + 5 + 1 + 4 + 2 = 14 columns
// before CLOSED CAPTION 1, in line with the entries on the rows below.
char *cap_V_ANC_ARIB_CLOSED_CAPTION_1 = const_cast<char *>("  V-ANC ARIB  CLOSED CAPTION 1");
char *cap_CLOSED_CAPTION_2 = const_cast<char *>("              CLOSED CAPTION 2");
char *cap_CLOSED_CAPTION_3 = const_cast<char *>("              CLOSED CAPTION 3");
char *cap_NET_Q = const_cast<char *>("              NET-Q");
char *cap_TRIGGER_PACKET = const_cast<char *>("              TRIGGER PACKET");
char *cap_USER_DATA_1 = const_cast<char *>("              USER DATA 1");
char *cap_USER_DATA_2 = const_cast<char *>("              USER DATA 2");
char *cap_V_ANC_SMPTE = const_cast<char *>("  V-ANC SMPTE");
char *cap_FORMAT_ID_LINK_A = const_cast<char *>("  FORMAT ID (LINK A)");
char *cap_FORMAT_ID_LINK_B = const_cast<char *>("  FORMAT ID (LINK B)");
char *cap_FORMAT_ID_STREAM_1 = const_cast<char *>("  FORMAT ID (STREAM 1)");
char *cap_FORMAT_ID_STREAM_2 = const_cast<char *>("  FORMAT ID (STREAM 2)");
char *cap_CLOSED_CAPTION_DISPLAY_ARIB_STD_B37 = const_cast<char *>(" CLOSED CAPTION DISPLAY  ARIB STD-B37");
// Three captions have this wording and differ only in indent: three spaces here, two and four in
// the variants further down. The ARIB caption, trigger and custom-packet tables use this one;
// picking another would shift the line against the rest of the page.
char *cap_INTERFACE_LINE_No = const_cast<char *>("   INTERFACE LINE No.");
char *cap_CLOSED_CAPTION_TYPE = const_cast<char *>("  CLOSED CAPTION TYPE");
// Gives a row without a caption a record of its own. The EIA-708 table, for one, has 19 records
// from y 10 to 514 with no row skipped, so record n sits at y 10 + 28n. Six tables share this
// pointer, so it must not be given a text meant for a single row.
char *cap_empty = const_cast<char *>("");
char *cap_HEADER_WORD1 = const_cast<char *>("  HEADER WORD1:");
// Shared by the ARIB caption table at y 150 and the data-broadcast trigger table at y 122, as is
// CONTINUITY INDEX one row further down. An edit for one page therefore shows on the other as
// well.
char *cap_ERROR_CORRECTION = const_cast<char *>("   ERROR CORRECTION");
char *cap_CONTINUITY_INDEX = const_cast<char *>("   CONTINUITY INDEX");
char *cap_HEADER_WORD2 = const_cast<char *>("  HEADER WORD2:");
char *cap_HEADER_WORD3 = const_cast<char *>("  HEADER WORD3:");
char *cap_START_PACKET_FLAG = const_cast<char *>("   START PACKET FLAG");
char *cap_END_PACKET_FLAG = const_cast<char *>("   END PACKET FLAG");
char *cap_TRANSMISSION_MODE = const_cast<char *>("   TRANSMISSION MODE");
char *cap_FORMAT_ID_2 = const_cast<char *>("   FORMAT ID");
char *cap_HEADER_WORD4 = const_cast<char *>("  HEADER WORD4:");
char *cap_C_C_DATA_ID = const_cast<char *>("   C.C. DATA ID");
char *cap_LANGUAGE_ID = const_cast<char *>("   LANGUAGE ID");
char *cap_INTER_STATIONARY_CONTROL_DATA_ARIB_STD_B39 =
    const_cast<char *>(" INTER-STATIONARY CONTROL DATA  ARIB STD-B39");
// The two-space form, shared by seven tables: Net-Q, EDH, both audio control pages and AFD, with
// the EDH and AFD dumps. A change of wording shows on all of them.
char *cap_INTERFACE_LINE_No_2 = const_cast<char *>("  INTERFACE LINE No.");
char *cap_ERROR_CORRECTION_2 = const_cast<char *>(" ERROR CORRECTION");
char *cap_CONTINUITY_INDEX_2 = const_cast<char *>(" CONTINUITY INDEX");
char *cap_STATION_CODE = const_cast<char *>(" STATION CODE");
char *cap_DATE_TIME = const_cast<char *>(" DATE & TIME");
// The blanks in the string set the columns. The first part with its colon takes 16 characters and
// 14 spaces follow, so NEXT starts at column 30, counting from 0. The AUDIO line has the same
// layout, so both lines can use the same offsets for their values.
char *cap_VIDEO_CURRENT_NEXT_COUNTDOWN =
    const_cast<char *>(" VIDEO CURRENT :              NEXT:              COUNTDOWN:");
char *cap_AUDIO_CURRENT_NEXT_COUNTDOWN =
    const_cast<char *>(" AUDIO CURRENT :              NEXT:              COUNTDOWN:");
// DOWN MIX CURRENT: with its leading space is 18 characters, two more than the VIDEO and AUDIO
// parts, so only 12 spaces follow it and NEXT still starts at column 30. This line has no
// COUNTDOWN part.
char *cap_DOWN_MIX_CURRENT_NEXT = const_cast<char *>(" DOWN MIX CURRENT:            NEXT:");
char *cap_TRIGGER_SIGNAL = const_cast<char *>(" TRIGGER SIGNAL");
// After a first field of seven characters each field is six wide with its colon last, so the
// colons stand at columns 6, 12, 18 and so on to 48, counting from 0. The four Q rows and the two
// S rows keep these columns, so a value's offset depends only on its place in the row.
char *cap_Q1_Q2_Q3_Q4_Q5_Q6_Q7_Q8 = const_cast<char *>("    Q1:   Q2:   Q3:   Q4:   Q5:   Q6:   Q7:   Q8:");
// Two-digit numbers take up one of the padding spaces, so Q10: has two blanks before it where Q2:
// has three. That leaves two columns for a value after the colon; a wider one would run into the
// next name.
char *cap_Q9_Q10_Q11_Q12_Q13_Q14_Q15_Q16 = const_cast<char *>("    Q9:  Q10:  Q11:  Q12:  Q13:  Q14:  Q15:  Q16:");
char *cap_Q17_Q18_Q19_Q20_Q21_Q22_Q23_Q24 = const_cast<char *>("   Q17:  Q18:  Q19:  Q20:  Q21:  Q22:  Q23:  Q24:");
char *cap_Q25_Q26_Q27_Q28_Q29_Q30_Q31_Q32 = const_cast<char *>("   Q25:  Q26:  Q27:  Q28:  Q29:  Q30:  Q31:  Q32:");
// COUNTER is two letters shorter than COUNTDOWN and so has five spaces after it against three: 1 +
// 7 + 5 and 1 + 9 + 3 both give 13. Q1 to Q4 thus start at the same columns on both rows, nine
// apart.
char *cap_COUNTER_Q1_Q2_Q3_Q4 = const_cast<char *>(" COUNTER     Q1:      Q2:      Q3:      Q4:");
char *cap_COUNTDOWN_Q1_Q2_Q3_Q4 = const_cast<char *>(" COUNTDOWN   Q1:      Q2:      Q3:      Q4:");
char *cap_STATUS_SIGNAL = const_cast<char *>(" STATUS SIGNAL");
char *cap_S1_S2_S3_S4_S5_S6_S7_S8 = const_cast<char *>("    S1:   S2:   S3:   S4:   S5:   S6:   S7:   S8:");
char *cap_S9_S10_S11_S12_S13_S14_S15_S16 = const_cast<char *>("    S9:  S10:  S11:  S12:  S13:  S14:  S15:  S16:");
char *cap_ITEM_TOTAL_JUDGE_ACH_BCH_COMPARE =
    const_cast<char *>("   ITEM/TOTAL JUDGE         ACH       BCH       COMPARE");
char *cap_FORMAT_ID_DISPLAY = const_cast<char *>("  FORMAT ID DISPLAY ");
// Four spaces, matching the fields of the format ID pages, which stand under BYTE headings
// indented by two. The user data table also uses this form.
char *cap_INTERFACE_LINE_No_3 = const_cast<char *>("    INTERFACE LINE No.");
char *cap_BYTE1 = const_cast<char *>("  BYTE1");
char *cap_VERSION_ID = const_cast<char *>("    VERSION ID");
char *cap_FORMAT_ID_3 = const_cast<char *>("    FORMAT ID");
char *cap_DIGITAL_INTERFACE = const_cast<char *>("    DIGITAL INTERFACE");
char *cap_BYTE2 = const_cast<char *>("  BYTE2");
char *cap_TRANSPORT_STRUCTURE = const_cast<char *>("    TRANSPORT STRUCTURE");
char *cap_PICTURE_STRUCTURE = const_cast<char *>("    PICTURE STRUCTURE");
char *cap_PICTURE_RATE = const_cast<char *>("    PICTURE RATE");
char *cap_BYTE3 = const_cast<char *>("  BYTE3");
// Stands twice in the SMPTE table, at y 318 under BYTE3 and at y 514 under BYTE4, but once in the
// ARIB table, at y 318.
char *cap_ASPECT_RATIO = const_cast<char *>("    ASPECT RATIO");
char *cap_H_SAMPLING = const_cast<char *>("    H SAMPLING");
// Keeps a record in rows where one of the two standards has no caption: y 374 for SMPTE, and y
// 486, 514 and 542 for ARIB. Both format ID tables thereby have 21 records with the same y at each
// index, from 10 to 570.
char *cap_blank19 = const_cast<char *>("                   ");
char *cap_SAMPLING_STRUCTURE = const_cast<char *>("    SAMPLING STRUCTURE");
char *cap_BYTE4 = const_cast<char *>("  BYTE4");
char *cap_CHANNEL_ASSIGNMENT = const_cast<char *>("    CHANNEL ASSIGNMENT");
char *cap_DYNAMIC_RANGE = const_cast<char *>("    DYNAMIC RANGE");
char *cap_MAPPING_MODE = const_cast<char *>("    MAPPING MODE");
char *cap_BIT_DEPTH = const_cast<char *>("    BIT DEPTH");
char *cap_DISP_ASPECT_RATIO = const_cast<char *>("    DISP ASPECT RATIO");
char *cap_EDH_MONITOR_SMPTE_RP165 = const_cast<char *>(" EDH MONITOR    SMPTE RP165");
char *cap_EDH_PACKET = const_cast<char *>("    EDH PACKET");
// Heading for the three rows beneath it, with a name every five columns. FF, AP and ANC are padded
// with 4, 4 and 3 spaces so that their colons all fall at column 12, ahead of the first name.
char *cap_UES_IDA_IDH_EDA_EDH = const_cast<char *>("                UES  IDA  IDH  EDA  EDH");
char *cap_FF = const_cast<char *>("      FF    :");
char *cap_AP = const_cast<char *>("      AP    :");
char *cap_ANC_2 = const_cast<char *>("      ANC   :");
// FF starts at column 21, and the AP caption for the next row has 21 spaces before its letters, so
// the pair lines up under one RECEIVED CRC. Rewording this line means changing the spaces in the
// other too.
char *cap_RECEIVED_CRC_FF = const_cast<char *>("    RECEIVED CRC     FF");
char *cap_AP_2 = const_cast<char *>("                     AP");
char *cap_AUDIO_CONTROL_PACKET_MONITOR_SMPTE_299M = const_cast<char *>(" AUDIO CONTROL PACKET MONITOR  SMPTE 299M");
char *cap_CONTROL_PACKET = const_cast<char *>(" CONTROL PACKET");
// From here on the fields of both audio control pages are padded to 19 characters with the colon
// last: GROUP has 3 + 5 + 10 before it and SAMPLE RATE 3 + 11 + 4, both 18. A new field must keep
// to that or its colon leaves the column.
char *cap_GROUP = const_cast<char *>("   GROUP          :");
char *cap_FRAME_No = const_cast<char *>("   FRAME No.      :");
char *cap_SAMPLE_RATE = const_cast<char *>("   SAMPLE RATE    :");
char *cap_SYNC_MODE = const_cast<char *>("   SYNC MODE      :");
// At y 234 on the HD page but at y 318 on the SD page, where the split frame, rate and sync fields
// take up the rows above. A value drawn beside it needs the y of its own table.
char *cap_ACTIVE_CH = const_cast<char *>("   ACTIVE CH      :");
char *cap_DELAY1_2 = const_cast<char *>("   DELAY1-2       :");
char *cap_DELAY3_4 = const_cast<char *>("   DELAY3-4       :");
char *cap_AUDIO_CONTROL_PACKET_MONITOR_SMPTE_272M = const_cast<char *>(" AUDIO CONTROL PACKET MONITOR  SMPTE 272M");
char *cap_FRAME1_2_No = const_cast<char *>("   FRAME1-2 No.   :");
char *cap_FRAME3_4_No = const_cast<char *>("   FRAME3-4 No.   :");
char *cap_SAMPLE_RATE1_2 = const_cast<char *>("   SAMPLE RATE1-2 :");
char *cap_SYNC_MODE1_2 = const_cast<char *>("   SYNC MODE1-2   :");
char *cap_SAMPLE_RATE3_4 = const_cast<char *>("   SAMPLE RATE3-4 :");
char *cap_SYNC_MODE3_4 = const_cast<char *>("   SYNC MODE3-4   :");
char *cap_DELAY1_1_2 = const_cast<char *>("   DELAY1/1-2     :");
char *cap_DELAY2 = const_cast<char *>("   DELAY2         :");
char *cap_DELAY3_3_4 = const_cast<char *>("   DELAY3/3-4     :");
char *cap_DELAY4 = const_cast<char *>("   DELAY4         :");
// Title of the EIA-708 table; the EIA/CEA-608 and VBI titles are its counterparts. From the second
// record on the three tables are identical, so a row changed in one has to be changed in the
// others to keep the pages alike.
char *cap_EIA_708_CDP_PACKET = const_cast<char *>("EIA-708 CDP PACKET");
char *cap_FRAME_RATE = const_cast<char *>("  FRAME RATE");
char *cap_TIMECODE = const_cast<char *>("  TIMECODE");
char *cap_CC = const_cast<char *>("  CC");
char *cap_SVCINFO = const_cast<char *>("  SVCINFO");
// Nine names four columns apart at y 318, above Caption Data ch at y 346. That caption is 17
// characters long and ends before the first name starts, so marks set under the names do not
// overlap it.
char *cap_CC1_CC2_CC3_CC4_TT1_TT2_TT3_TT4_XDS =
    const_cast<char *>("                   CC1 CC2 CC3 CC4 TT1 TT2 TT3 TT4 XDS");
char *cap_Caption_Data_ch = const_cast<char *>("  Caption Data ch");
char *cap_XDS_CHECKSUM = const_cast<char *>("  XDS CHECKSUM");
char *cap_CONTENT_ADVISORY = const_cast<char *>("  CONTENT ADVISORY");
char *cap_COPY_MANAGEMENT = const_cast<char *>("  COPY MANAGEMENT");
char *cap_EIA_CEA_608 = const_cast<char *>("EIA/CEA-608");
char *cap_VBI_CEA_EIA_608 = const_cast<char *>("VBI(CEA/EIA-608)");
char *cap_PROGRAM_DESCRIPTION = const_cast<char *>("PROGRAM DESCRIPTION");
// The eleven descriptor captions fill consecutive rows of the program description page: number n,
// counting from 0, is at y 66 + 28n, which puts Redistribution Control, n = 10, at 346. Inserting
// one in the middle means new y values for those after it.
char *cap_Stuffing_Descriptor = const_cast<char *>("  Stuffing Descriptor");
char *cap_AC3_Audio_Descriptor = const_cast<char *>("  AC3 Audio Descriptor");
char *cap_Caption_Service_Descriptor = const_cast<char *>("  Caption Service Descriptor");
char *cap_Content_Advisory_Descriptor = const_cast<char *>("  Content Advisory Descriptor");
char *cap_Extended_Channel_Name_Descriptor = const_cast<char *>("  Extended Channel Name Descriptor");
char *cap_Service_Location_Descriptor = const_cast<char *>("  Service Location Descriptor");
char *cap_Time_Shifted_Service_Descriptor = const_cast<char *>("  Time-Shifted Service Descriptor");
char *cap_Component_Name_Descriptor = const_cast<char *>("  Component Name Descriptor");
char *cap_DCC_Departing_Request_Descriptor = const_cast<char *>("  DCC Departing Request Descriptor");
char *cap_DCC_Arriving_Request_Descriptor = const_cast<char *>("  DCC Arriving Request Descriptor");
char *cap_Redistribution_Control_Descriptor = const_cast<char *>("  Redistribution Control Descriptor");
char *cap_V_ANC_USER_DATA_ARIB_TR_B23 = const_cast<char *>("  V-ANC USER DATA  ARIB TR-B23");
char *cap_DATA_BROADCAST_TRIGGER_ARIB_STD_B35 = const_cast<char *>(" DATA BROADCAST TRIGGER  ARIB STD-B35");
// One leading space, against two on the ARIB caption page, with the fields below it still at
// three. The trigger table has no records for the rows between its groups, y 178, 262 and 346, so
// its index does not follow y.
char *cap_HEADER_WORD1_2 = const_cast<char *>(" HEADER WORD1:");
char *cap_HEADER_WORD2_2 = const_cast<char *>(" HEADER WORD2:");
char *cap_PACKET_NUMBER = const_cast<char *>("   PACKET NUMBER");
char *cap_HEADER_WORD3_2 = const_cast<char *>(" HEADER WORD3:");
char *cap_LAST_PACKET_NUMBER = const_cast<char *>("   LAST PACKET NUMBER");
char *cap_HEADER_WORD4_2 = const_cast<char *>(" HEADER WORD4:");
char *cap_TRIGGER_ID = const_cast<char *>("   TRIGGER ID");
char *cap_CUSTOM_SELECTED_ANC_PACKET = const_cast<char *>(" CUSTOM SELECTED ANC PACKET");
char *cap_NET_Q_CM_CATCH_CODE_MONITOR_for_BOSK_Group =
    const_cast<char *>("  NET-Q & CM CATCH CODE MONITOR for BOSK Group");
char *cap_NET_Q_2 = const_cast<char *>("  NET-Q:");
// Used three times in the same table, at y 94, 318 and 402. Only the caption above tells them
// apart: NET-Q at 66, CM CATCH at 290 and NETWORK at 374, so these rows must stay together when
// the page is rearranged.
char *cap_ID = const_cast<char *>("        ID");
char *cap_DOWNMIX = const_cast<char *>("    DOWNMIX");
char *cap_Q1 = const_cast<char *>("    Q1");
char *cap_CM_CATCH = const_cast<char *>("  CM CATCH:");
char *cap_CM_ID = const_cast<char *>("    CM    ID");
char *cap_NETWORK = const_cast<char *>("    NETWORK");
char *cap_AFD_DISPLAY_SMPTE_2016_3 = const_cast<char *>(" AFD DISPLAY SMPTE 2016-3");
char *cap_AFD_CODE = const_cast<char *>("   AFD CODE");
char *cap_CODED_FRAME = const_cast<char *>("   CODED FRAME");
char *cap_BAR_DATA_FLAGS = const_cast<char *>("   BAR DATA FLAGS");
char *cap_BAR_DATA_VALUE1 = const_cast<char *>("   BAR DATA VALUE1");
char *cap_BAR_DATA_VALUE2 = const_cast<char *>("   BAR DATA VALUE2");
// DID, SDID and DC open the AFD dump in the order of an ancillary packet's header, at y 122, 150
// and 178. They carry no number; counting begins with the first word after DC.
char *cap_DID = const_cast<char *>("     DID");
char *cap_SDID = const_cast<char *>("     SDID");
char *cap_DC = const_cast<char *>("     DC");
// The number in the text is the word's place after DC and must agree with the row: word n stands
// at y 178 + 28n, so word 1 is at 206 and CHECKSUM, number 9, at 430. Each bar data value takes
// two of these words, 5 and 6 or 7 and 8.
char *cap_1_AFD = const_cast<char *>("   1 AFD");
char *cap_2_RESERVED = const_cast<char *>("   2 RESERVED");
char *cap_3_RESERVED = const_cast<char *>("   3 RESERVED");
char *cap_4_BAR_DATA_FLAGS = const_cast<char *>("   4 BAR DATA FLAGS");
char *cap_5_BAR_DATA_VALUE1 = const_cast<char *>("   5 BAR DATA VALUE1");
char *cap_6_BAR_DATA_VALUE1 = const_cast<char *>("   6 BAR DATA VALUE1");
char *cap_7_BAR_DATA_VALUE2 = const_cast<char *>("   7 BAR DATA VALUE2");
char *cap_8_BAR_DATA_VALUE2 = const_cast<char *>("   8 BAR DATA VALUE2");
char *cap_9_CHECKSUM = const_cast<char *>("   9 CHECKSUM");
char *cap_ANC_DATA_VIEWER = const_cast<char *>(" ANC DATA VIEWER");
// Heading at y 66 of the viewer, with its columns set by the blanks in the string. List lines
// below it must use the same character columns; changing one gap moves every heading to its right.
char *cap_STANDARD_DID_SDID_STATUS_LINE_No_PACKET =
    const_cast<char *>("  STANDARD          DID/SDID  STATUS   LINE No.  PACKET");
char *cap_ANC_DUMP = const_cast<char *>(" ANC DUMP");
char *cap_STANDARD = const_cast<char *>("   STANDARD");
char *cap_TYPE = const_cast<char *>("   TYPE");
char *cap_STREAM = const_cast<char *>("   STREAM");
// Two leading spaces against three for STANDARD, TYPE and STREAM, and set apart from them: row y
// 150 has no record and this caption follows at 178.
char *cap_LINE_No = const_cast<char *>("  LINE No.");

// SDI status, single link
const DISP_SCALE_CHAR_TBL scale_char_status_3470_tbl[SCALE_CHAR_STATUS_3470_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC_Ych},
    {592, 122, &cap_CRC_Cch}, {0, 150, &cap_EDH}, {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code},
    {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number}, {0, 234, &cap_Cable_Length}, {0, 262, &cap_ANC},
    {0, 290, &cap_Checksum}, {592, 290, &cap_Parity}, {0, 318, &cap_Video_Quality}, {0, 346, &cap_Gamut},
    {592, 346, &cap_Comp_Gamut}, {0, 374, &cap_Freeze}, {592, 374, &cap_Black}, {0, 402, &cap_Level_Ych},
    {592, 402, &cap_Level_Cch}, {0, 430, &cap_Embedded_Audio}, {0, 458, &cap_BCH}, {592, 458, &cap_Parity},
    {0, 486, &cap_DBN}, {592, 486, &cap_Inhibit}, {0, 514, &cap_CH}, {0, 542, &cap_From_Reset},
};

// optical unit
const DISP_SCALE_CHAR_TBL scale_char_status_3470_OPT_P_tbl[SCALE_CHAR_STATUS_3470_OPT_P_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC_Ych},
    {592, 122, &cap_CRC_Cch}, {0, 150, &cap_EDH}, {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code},
    {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number}, {0, 234, &cap_Optical_Power}, {0, 262, &cap_ANC},
    {0, 290, &cap_Checksum}, {592, 290, &cap_Parity}, {0, 318, &cap_Video_Quality}, {0, 346, &cap_Gamut},
    {592, 346, &cap_Comp_Gamut}, {0, 374, &cap_Freeze}, {592, 374, &cap_Black}, {0, 402, &cap_Level_Ych},
    {592, 402, &cap_Level_Cch}, {0, 430, &cap_Embedded_Audio}, {0, 458, &cap_BCH}, {592, 458, &cap_Parity},
    {0, 486, &cap_DBN}, {592, 486, &cap_Inhibit}, {0, 514, &cap_CH}, {0, 542, &cap_From_Reset},
};

// dual link
const DISP_SCALE_CHAR_TBL scale_char_status_3470_dual_tbl[SCALE_CHAR_STATUS_3470_DUAL_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC_Ych},
    {592, 122, &cap_CRC_Cch}, {592, 150, &cap_A_B_Delay}, {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code},
    {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number}, {0, 234, &cap_Cable_Length_A},
    {592, 234, &cap_Cable_Length_B}, {0, 262, &cap_ANC}, {0, 290, &cap_Checksum}, {592, 290, &cap_Parity},
    {0, 318, &cap_Video_Quality}, {0, 346, &cap_Gamut}, {592, 346, &cap_Comp_Gamut}, {0, 430, &cap_Embedded_Audio},
    {0, 458, &cap_BCH}, {592, 458, &cap_Parity}, {0, 486, &cap_DBN}, {592, 486, &cap_Inhibit}, {0, 514, &cap_CH},
    {0, 542, &cap_From_Reset},
};

// optical unit, dual link
const DISP_SCALE_CHAR_TBL scale_char_status_3470_dual_OPT_P_tbl[SCALE_CHAR_STATUS_3470_DUAL_OPT_P_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC_Ych},
    {592, 122, &cap_CRC_Cch}, {592, 150, &cap_A_B_Delay}, {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code},
    {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number}, {0, 234, &cap_Optical_Power_A},
    {592, 234, &cap_Optical_Power_B}, {0, 262, &cap_ANC}, {0, 290, &cap_Checksum}, {592, 290, &cap_Parity},
    {0, 318, &cap_Video_Quality}, {0, 346, &cap_Gamut}, {592, 346, &cap_Comp_Gamut}, {0, 430, &cap_Embedded_Audio},
    {0, 458, &cap_BCH}, {592, 458, &cap_Parity}, {0, 486, &cap_DBN}, {592, 486, &cap_Inhibit}, {0, 514, &cap_CH},
    {0, 542, &cap_From_Reset},
};

// 3G unit, single link
const DISP_SCALE_CHAR_TBL scale_char_status_3470_kt34ser06_tbl[SCALE_CHAR_STATUS_3470_KT34SER06_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC_Ych},
    {592, 122, &cap_CRC_Cch}, {0, 150, &cap_EDH}, {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code},
    {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number}, {0, 262, &cap_ANC}, {0, 290, &cap_Checksum},
    {592, 290, &cap_Parity}, {0, 318, &cap_Video_Quality}, {0, 346, &cap_Gamut}, {592, 346, &cap_Comp_Gamut},
    {0, 374, &cap_Freeze}, {592, 374, &cap_Black}, {0, 402, &cap_Level_Ych}, {592, 402, &cap_Level_Cch},
    {0, 430, &cap_Embedded_Audio}, {0, 458, &cap_BCH}, {592, 458, &cap_Parity}, {0, 486, &cap_DBN},
    {592, 486, &cap_Inhibit}, {0, 514, &cap_CH}, {0, 542, &cap_From_Reset},
};

// 3G unit, dual link
const DISP_SCALE_CHAR_TBL scale_char_status_3470_kt34ser06_dual_tbl[SCALE_CHAR_STATUS_3470_KT34SER06_DUAL_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC_Ych},
    {592, 122, &cap_CRC_Cch}, {592, 150, &cap_A_B_Delay}, {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code},
    {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number}, {0, 262, &cap_ANC}, {0, 290, &cap_Checksum},
    {592, 290, &cap_Parity}, {0, 318, &cap_Video_Quality}, {0, 346, &cap_Gamut}, {592, 346, &cap_Comp_Gamut},
    {0, 430, &cap_Embedded_Audio}, {0, 458, &cap_BCH}, {592, 458, &cap_Parity}, {0, 486, &cap_DBN},
    {592, 486, &cap_Inhibit}, {0, 514, &cap_CH}, {0, 542, &cap_From_Reset},
};

// 3G unit, 3G
const DISP_SCALE_CHAR_TBL scale_char_status_3470_kt34ser06_3g_tbl[SCALE_CHAR_STATUS_3470_KT34SER06_3G_TBL_COUNT] = {
    {0, 10, &cap_SDI_Status}, {0, 66, &cap_SDI}, {0, 94, &cap_Signal}, {592, 94, &cap_Format}, {0, 122, &cap_CRC},
    {0, 178, &cap_TRS_Pos}, {592, 178, &cap_TRS_Code}, {0, 206, &cap_Illegal_Code}, {592, 206, &cap_Line_Number},
    {0, 262, &cap_ANC}, {0, 290, &cap_Checksum}, {592, 290, &cap_Parity}, {0, 318, &cap_Video_Quality},
    {0, 346, &cap_Gamut}, {592, 346, &cap_Comp_Gamut}, {0, 430, &cap_Embedded_Audio}, {0, 458, &cap_BCH},
    {592, 458, &cap_Parity}, {0, 486, &cap_DBN}, {592, 486, &cap_Inhibit}, {0, 514, &cap_CH},
    {0, 542, &cap_From_Reset},
};

// ANC summary
const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_tbl[SCALE_CHAR_ANC_PACKET_TBL_COUNT] = {
    {0, 10, &cap_ANC_PACKET_SUMMARY}, {0, 38, &cap_AUDIO_CONTROL_PACKET}, {0, 66, &cap_EDH_2}, {0, 94, &cap_LTC},
    {0, 122, &cap_VITC}, {0, 150, &cap_FORMAT_ID}, {0, 178, &cap_V_ANC_SMPTE_EIA_708}, {0, 206, &cap_708_CC},
    {0, 234, &cap_608_CC}, {0, 262, &cap_EIA_608}, {0, 290, &cap_PROGRAM}, {0, 318, &cap_DATA_BROADCAST},
    {0, 346, &cap_VBI}, {0, 374, &cap_AFD}, {0, 402, &cap_V_ANC_ARIB_CLOSED_CAPTION_1},
    {0, 430, &cap_CLOSED_CAPTION_2}, {0, 458, &cap_CLOSED_CAPTION_3}, {0, 486, &cap_NET_Q},
    {0, 514, &cap_TRIGGER_PACKET}, {0, 542, &cap_USER_DATA_1}, {0, 570, &cap_USER_DATA_2},
};

// ANC summary with the status-Q log
const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_QVB_tbl[SCALE_CHAR_ANC_PACKET_QVB_TBL_COUNT] = {
    {0, 10, &cap_ANC_PACKET_SUMMARY}, {0, 38, &cap_AUDIO_CONTROL_PACKET}, {0, 66, &cap_EDH_2}, {0, 94, &cap_LTC},
    {0, 122, &cap_VITC}, {0, 150, &cap_FORMAT_ID}, {0, 178, &cap_V_ANC_SMPTE}, {0, 374, &cap_AFD},
    {0, 402, &cap_V_ANC_ARIB_CLOSED_CAPTION_1}, {0, 430, &cap_CLOSED_CAPTION_2}, {0, 458, &cap_CLOSED_CAPTION_3},
    {0, 486, &cap_NET_Q}, {0, 514, &cap_TRIGGER_PACKET}, {0, 542, &cap_USER_DATA_1}, {0, 570, &cap_USER_DATA_2},
};

// ANC summary, dual link
const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_DUAL_tbl[SCALE_CHAR_ANC_PACKET_DUAL_TBL_COUNT] = {
    {0, 10, &cap_ANC_PACKET_SUMMARY}, {0, 38, &cap_AUDIO_CONTROL_PACKET}, {0, 94, &cap_LTC}, {0, 122, &cap_VITC},
    {0, 150, &cap_FORMAT_ID_LINK_A}, {0, 178, &cap_FORMAT_ID_LINK_B},
};

// ANC summary, 3G
const DISP_SCALE_CHAR_TBL scale_char_ANC_PACKET_3G_tbl[SCALE_CHAR_ANC_PACKET_3G_TBL_COUNT] = {
    {0, 10, &cap_ANC_PACKET_SUMMARY}, {0, 38, &cap_AUDIO_CONTROL_PACKET}, {0, 94, &cap_LTC}, {0, 122, &cap_VITC},
    {0, 150, &cap_FORMAT_ID_STREAM_1}, {0, 178, &cap_FORMAT_ID_STREAM_2},
};

// ARIB caption
const DISP_SCALE_CHAR_TBL scale_char_ANC_CC_tbl[SCALE_CHAR_ANC_CC_TBL_COUNT] = {
    {0, 10, &cap_CLOSED_CAPTION_DISPLAY_ARIB_STD_B37}, {0, 38, &cap_INTERFACE_LINE_No},
    {0, 66, &cap_CLOSED_CAPTION_TYPE}, {0, 94, &cap_empty}, {0, 122, &cap_HEADER_WORD1},
    {0, 150, &cap_ERROR_CORRECTION}, {0, 178, &cap_CONTINUITY_INDEX}, {0, 206, &cap_empty},
    {0, 234, &cap_HEADER_WORD2}, {0, 262, &cap_empty}, {0, 290, &cap_HEADER_WORD3}, {0, 318, &cap_START_PACKET_FLAG},
    {0, 346, &cap_END_PACKET_FLAG}, {0, 374, &cap_TRANSMISSION_MODE}, {0, 402, &cap_FORMAT_ID_2},
    {0, 430, &cap_empty}, {0, 458, &cap_HEADER_WORD4}, {0, 486, &cap_C_C_DATA_ID}, {0, 514, &cap_LANGUAGE_ID},
};

// Net-Q
const DISP_SCALE_CHAR_TBL scale_char_ANC_NET_Q_tbl[SCALE_CHAR_ANC_NET_Q_TBL_COUNT] = {
    {0, 10, &cap_INTER_STATIONARY_CONTROL_DATA_ARIB_STD_B39}, {0, 38, &cap_INTERFACE_LINE_No_2},
    {0, 66, &cap_ERROR_CORRECTION_2}, {0, 94, &cap_CONTINUITY_INDEX_2}, {0, 122, &cap_STATION_CODE},
    {0, 150, &cap_DATE_TIME}, {0, 178, &cap_VIDEO_CURRENT_NEXT_COUNTDOWN},
    {0, 206, &cap_AUDIO_CURRENT_NEXT_COUNTDOWN}, {0, 234, &cap_DOWN_MIX_CURRENT_NEXT}, {0, 262, &cap_empty},
    {0, 290, &cap_TRIGGER_SIGNAL}, {0, 318, &cap_Q1_Q2_Q3_Q4_Q5_Q6_Q7_Q8},
    {0, 346, &cap_Q9_Q10_Q11_Q12_Q13_Q14_Q15_Q16}, {0, 374, &cap_Q17_Q18_Q19_Q20_Q21_Q22_Q23_Q24},
    {0, 402, &cap_Q25_Q26_Q27_Q28_Q29_Q30_Q31_Q32}, {0, 430, &cap_COUNTER_Q1_Q2_Q3_Q4},
    {0, 458, &cap_COUNTDOWN_Q1_Q2_Q3_Q4}, {0, 486, &cap_STATUS_SIGNAL}, {0, 514, &cap_S1_S2_S3_S4_S5_S6_S7_S8},
    {0, 542, &cap_S9_S10_S11_S12_S13_S14_S15_S16},
};

// Net-Q status
const DISP_SCALE_CHAR_TBL scale_char_ANC_NET_Q_STATUS_tbl[SCALE_CHAR_ANC_NET_Q_STATUS_TBL_COUNT] = {
    {0, 10, &cap_INTER_STATIONARY_CONTROL_DATA_ARIB_STD_B39}, {0, 38, &cap_ITEM_TOTAL_JUDGE_ACH_BCH_COMPARE},
};

// format ID, SMPTE
const DISP_SCALE_CHAR_TBL scale_char_format_id_tbl_smpte[SCALE_CHAR_FORMAT_ID_TBL_SMPTE_COUNT] = {
    {0, 10, &cap_FORMAT_ID_DISPLAY}, {0, 38, &cap_INTERFACE_LINE_No_3}, {0, 66, &cap_BYTE1}, {0, 94, &cap_VERSION_ID},
    {0, 122, &cap_FORMAT_ID_3}, {0, 150, &cap_DIGITAL_INTERFACE}, {0, 178, &cap_BYTE2},
    {0, 206, &cap_TRANSPORT_STRUCTURE}, {0, 234, &cap_PICTURE_STRUCTURE}, {0, 262, &cap_PICTURE_RATE},
    {0, 290, &cap_BYTE3}, {0, 318, &cap_ASPECT_RATIO}, {0, 346, &cap_H_SAMPLING}, {0, 374, &cap_blank19},
    {0, 402, &cap_SAMPLING_STRUCTURE}, {0, 430, &cap_BYTE4}, {0, 458, &cap_CHANNEL_ASSIGNMENT},
    {0, 486, &cap_DYNAMIC_RANGE}, {0, 514, &cap_ASPECT_RATIO}, {0, 542, &cap_MAPPING_MODE}, {0, 570, &cap_BIT_DEPTH},
};

// format ID, ARIB
const DISP_SCALE_CHAR_TBL scale_char_format_id_tbl_arib[SCALE_CHAR_FORMAT_ID_TBL_ARIB_COUNT] = {
    {0, 10, &cap_FORMAT_ID_DISPLAY}, {0, 38, &cap_INTERFACE_LINE_No_3}, {0, 66, &cap_BYTE1}, {0, 94, &cap_VERSION_ID},
    {0, 122, &cap_FORMAT_ID_3}, {0, 150, &cap_DIGITAL_INTERFACE}, {0, 178, &cap_BYTE2},
    {0, 206, &cap_TRANSPORT_STRUCTURE}, {0, 234, &cap_PICTURE_STRUCTURE}, {0, 262, &cap_PICTURE_RATE},
    {0, 290, &cap_BYTE3}, {0, 318, &cap_ASPECT_RATIO}, {0, 346, &cap_H_SAMPLING}, {0, 374, &cap_DISP_ASPECT_RATIO},
    {0, 402, &cap_SAMPLING_STRUCTURE}, {0, 430, &cap_BYTE4}, {0, 458, &cap_CHANNEL_ASSIGNMENT},
    {0, 486, &cap_blank19}, {0, 514, &cap_blank19}, {0, 542, &cap_blank19}, {0, 570, &cap_BIT_DEPTH},
};

// EDH
const DISP_SCALE_CHAR_TBL scale_char_edh_status_tbl[SCALE_CHAR_EDH_STATUS_TBL_COUNT] = {
    {32, 128, &cap_EDH_MONITOR_SMPTE_RP165}, {32, 156, &cap_INTERFACE_LINE_No_2}, {32, 212, &cap_EDH_PACKET},
    {32, 268, &cap_UES_IDA_IDH_EDA_EDH}, {32, 296, &cap_FF}, {32, 324, &cap_AP}, {32, 352, &cap_ANC_2},
    {32, 408, &cap_RECEIVED_CRC_FF}, {32, 436, &cap_AP_2},
};

// EDH dump
const DISP_SCALE_CHAR_TBL scale_char_edh_status_dump_tbl[SCALE_CHAR_EDH_STATUS_DUMP_TBL_COUNT] = {
    {0, 10, &cap_EDH_MONITOR_SMPTE_RP165}, {0, 38, &cap_INTERFACE_LINE_No_2},
};

// audio control packet, HD
const DISP_SCALE_CHAR_TBL scale_char_audio_status_hd_tbl[SCALE_CHAR_AUDIO_STATUS_HD_TBL_COUNT] = {
    {0, 10, &cap_AUDIO_CONTROL_PACKET_MONITOR_SMPTE_299M}, {0, 38, &cap_INTERFACE_LINE_No_2},
    {0, 94, &cap_CONTROL_PACKET}, {0, 122, &cap_GROUP}, {0, 150, &cap_FRAME_No}, {0, 178, &cap_SAMPLE_RATE},
    {0, 206, &cap_SYNC_MODE}, {0, 234, &cap_ACTIVE_CH}, {0, 262, &cap_DELAY1_2}, {0, 290, &cap_DELAY3_4},
};

// audio control packet, SD
const DISP_SCALE_CHAR_TBL scale_char_audio_status_sd_tbl[SCALE_CHAR_AUDIO_STATUS_SD_TBL_COUNT] = {
    {0, 10, &cap_AUDIO_CONTROL_PACKET_MONITOR_SMPTE_272M}, {0, 38, &cap_INTERFACE_LINE_No_2},
    {0, 94, &cap_CONTROL_PACKET}, {0, 122, &cap_GROUP}, {0, 150, &cap_FRAME1_2_No}, {0, 178, &cap_FRAME3_4_No},
    {0, 206, &cap_SAMPLE_RATE1_2}, {0, 234, &cap_SYNC_MODE1_2}, {0, 262, &cap_SAMPLE_RATE3_4},
    {0, 290, &cap_SYNC_MODE3_4}, {0, 318, &cap_ACTIVE_CH}, {0, 346, &cap_DELAY1_1_2}, {0, 374, &cap_DELAY2},
    {0, 402, &cap_DELAY3_3_4}, {0, 430, &cap_DELAY4},
};

// EIA-708
const DISP_SCALE_CHAR_TBL scale_char_cc708_tbl[SCALE_CHAR_CC708_TBL_COUNT] = {
    {0, 10, &cap_EIA_708_CDP_PACKET}, {0, 38, &cap_empty}, {0, 66, &cap_FRAME_RATE}, {0, 94, &cap_TIMECODE},
    {0, 122, &cap_empty}, {0, 150, &cap_CC}, {0, 178, &cap_SVCINFO}, {0, 206, &cap_empty}, {0, 234, &cap_empty},
    {0, 262, &cap_empty}, {0, 290, &cap_empty}, {0, 318, &cap_CC1_CC2_CC3_CC4_TT1_TT2_TT3_TT4_XDS},
    {0, 346, &cap_Caption_Data_ch}, {0, 374, &cap_empty}, {0, 402, &cap_XDS_CHECKSUM},
    {0, 430, &cap_CONTENT_ADVISORY}, {0, 458, &cap_COPY_MANAGEMENT}, {0, 486, &cap_empty}, {0, 514, &cap_empty},
};

// EIA-608
const DISP_SCALE_CHAR_TBL scale_char_cc608_tbl[SCALE_CHAR_CC608_TBL_COUNT] = {
    {0, 10, &cap_EIA_CEA_608}, {0, 38, &cap_empty}, {0, 66, &cap_FRAME_RATE}, {0, 94, &cap_TIMECODE},
    {0, 122, &cap_empty}, {0, 150, &cap_CC}, {0, 178, &cap_SVCINFO}, {0, 206, &cap_empty}, {0, 234, &cap_empty},
    {0, 262, &cap_empty}, {0, 290, &cap_empty}, {0, 318, &cap_CC1_CC2_CC3_CC4_TT1_TT2_TT3_TT4_XDS},
    {0, 346, &cap_Caption_Data_ch}, {0, 374, &cap_empty}, {0, 402, &cap_XDS_CHECKSUM},
    {0, 430, &cap_CONTENT_ADVISORY}, {0, 458, &cap_COPY_MANAGEMENT}, {0, 486, &cap_empty}, {0, 514, &cap_empty},
};

// VBI
const DISP_SCALE_CHAR_TBL scale_char_vbi_tbl[SCALE_CHAR_VBI_TBL_COUNT] = {
    {0, 10, &cap_VBI_CEA_EIA_608}, {0, 38, &cap_empty}, {0, 66, &cap_FRAME_RATE}, {0, 94, &cap_TIMECODE},
    {0, 122, &cap_empty}, {0, 150, &cap_CC}, {0, 178, &cap_SVCINFO}, {0, 206, &cap_empty}, {0, 234, &cap_empty},
    {0, 262, &cap_empty}, {0, 290, &cap_empty}, {0, 318, &cap_CC1_CC2_CC3_CC4_TT1_TT2_TT3_TT4_XDS},
    {0, 346, &cap_Caption_Data_ch}, {0, 374, &cap_empty}, {0, 402, &cap_XDS_CHECKSUM},
    {0, 430, &cap_CONTENT_ADVISORY}, {0, 458, &cap_COPY_MANAGEMENT}, {0, 486, &cap_empty}, {0, 514, &cap_empty},
};

// program description
const DISP_SCALE_CHAR_TBL scale_char_pd_tbl[SCALE_CHAR_PD_TBL_COUNT] = {
    {0, 10, &cap_PROGRAM_DESCRIPTION}, {0, 38, &cap_empty}, {0, 66, &cap_Stuffing_Descriptor},
    {0, 94, &cap_AC3_Audio_Descriptor}, {0, 122, &cap_Caption_Service_Descriptor},
    {0, 150, &cap_Content_Advisory_Descriptor}, {0, 178, &cap_Extended_Channel_Name_Descriptor},
    {0, 206, &cap_Service_Location_Descriptor}, {0, 234, &cap_Time_Shifted_Service_Descriptor},
    {0, 262, &cap_Component_Name_Descriptor}, {0, 290, &cap_DCC_Departing_Request_Descriptor},
    {0, 318, &cap_DCC_Arriving_Request_Descriptor}, {0, 346, &cap_Redistribution_Control_Descriptor},
    {0, 374, &cap_empty}, {0, 402, &cap_empty}, {0, 430, &cap_empty}, {0, 458, &cap_empty}, {0, 486, &cap_empty},
    {0, 514, &cap_empty},
};

// user data
const DISP_SCALE_CHAR_TBL scale_char_ANC_USER_DATA_tbl[SCALE_CHAR_ANC_USER_DATA_TBL_COUNT] = {
    {0, 10, &cap_V_ANC_USER_DATA_ARIB_TR_B23}, {0, 38, &cap_INTERFACE_LINE_No_3},
};

// data-broadcast trigger
const DISP_SCALE_CHAR_TBL scale_char_TRIGGER_tbl[SCALE_CHAR_TRIGGER_TBL_COUNT] = {
    {0, 10, &cap_DATA_BROADCAST_TRIGGER_ARIB_STD_B35}, {0, 38, &cap_INTERFACE_LINE_No}, {0, 94, &cap_HEADER_WORD1_2},
    {0, 122, &cap_ERROR_CORRECTION}, {0, 150, &cap_CONTINUITY_INDEX}, {0, 206, &cap_HEADER_WORD2_2},
    {0, 234, &cap_PACKET_NUMBER}, {0, 290, &cap_HEADER_WORD3_2}, {0, 318, &cap_LAST_PACKET_NUMBER},
    {0, 374, &cap_HEADER_WORD4_2}, {0, 402, &cap_TRIGGER_ID},
};

// custom ANC packet
const DISP_SCALE_CHAR_TBL scale_char_CUSTOM_tbl[SCALE_CHAR_CUSTOM_TBL_COUNT] = {
    {0, 10, &cap_CUSTOM_SELECTED_ANC_PACKET}, {0, 38, &cap_INTERFACE_LINE_No},
};

// Net-Q and CM catch
const DISP_SCALE_CHAR_TBL scale_char_CM_CATCH_tbl[SCALE_CHAR_CM_CATCH_TBL_COUNT] = {
    {0, 10, &cap_NET_Q_CM_CATCH_CODE_MONITOR_for_BOSK_Group}, {0, 66, &cap_NET_Q_2}, {0, 94, &cap_ID},
    {0, 206, &cap_DOWNMIX}, {0, 234, &cap_Q1}, {0, 290, &cap_CM_CATCH}, {0, 318, &cap_ID}, {0, 346, &cap_CM_ID},
    {0, 374, &cap_NETWORK}, {0, 402, &cap_ID},
};

// AFD
const DISP_SCALE_CHAR_TBL scale_char_status_afd_text_tbl[SCALE_CHAR_STATUS_AFD_TEXT_TBL_COUNT] = {
    {0, 10, &cap_AFD_DISPLAY_SMPTE_2016_3}, {0, 38, &cap_INTERFACE_LINE_No_2}, {0, 122, &cap_AFD_CODE},
    {0, 150, &cap_CODED_FRAME}, {0, 178, &cap_BAR_DATA_FLAGS}, {0, 206, &cap_BAR_DATA_VALUE1},
    {0, 234, &cap_BAR_DATA_VALUE2},
};

// AFD dump
const DISP_SCALE_CHAR_TBL scale_char_status_afd_dump_tbl[SCALE_CHAR_STATUS_AFD_DUMP_TBL_COUNT] = {
    {0, 10, &cap_AFD_DISPLAY_SMPTE_2016_3}, {0, 38, &cap_INTERFACE_LINE_No_2}, {0, 122, &cap_DID},
    {0, 150, &cap_SDID}, {0, 178, &cap_DC}, {0, 206, &cap_1_AFD}, {0, 234, &cap_2_RESERVED},
    {0, 262, &cap_3_RESERVED}, {0, 290, &cap_4_BAR_DATA_FLAGS}, {0, 318, &cap_5_BAR_DATA_VALUE1},
    {0, 346, &cap_6_BAR_DATA_VALUE1}, {0, 374, &cap_7_BAR_DATA_VALUE2}, {0, 402, &cap_8_BAR_DATA_VALUE2},
    {0, 430, &cap_9_CHECKSUM},
};

// ANC data viewer
const DISP_SCALE_CHAR_TBL scale_char_status_anc_list_tbl[SCALE_CHAR_STATUS_ANC_LIST_TBL_COUNT] = {
    {0, 10, &cap_ANC_DATA_VIEWER}, {0, 66, &cap_STANDARD_DID_SDID_STATUS_LINE_No_PACKET},
};

// ANC dump
const DISP_SCALE_CHAR_TBL scale_char_status_anc_list_dump_tbl[SCALE_CHAR_STATUS_ANC_LIST_DUMP_TBL_COUNT] = {
    {0, 10, &cap_ANC_DUMP}, {0, 66, &cap_STANDARD}, {0, 94, &cap_TYPE}, {0, 122, &cap_STREAM}, {0, 178, &cap_LINE_No},
};
