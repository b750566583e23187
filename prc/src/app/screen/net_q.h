#pragma once
// The Net-Q bit-mask form (form 5): the ON/OFF mask of each of the 48 Net-Q
// status bits of the active window (`ancNetQ` Q1-Q32, `ancNetS` S1-S16;
// 0 ON, anything else OFF, written back as 0 or 1). One page of 48 rows,
// each the bit's label and its ON and OFF boxes, of which exactly one is
// checked from FlagInit on.

#include "setup_form.h"
#include "last_memory.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;

// The rows in bit order, Q1-Q32 then S1-S16: the bit, its label and its row
// layout. Q1-Q16 go down grid column 0, Q17-Q32 column 2, S1-S16 column 4.
#define NET_Q_ROWS(X)                                                                                                  \
    X(Q1, textLabel89, layout85) X(Q2, textLabel90, layout84) X(Q3, textLabel91, layout83)                             \
    X(Q4, textLabel92, layout82) X(Q5, textLabel93, layout81) X(Q6, textLabel94, layout80)                             \
    X(Q7, textLabel95, layout78) X(Q8, textLabel96, layout77) X(Q9, textLabel97, layout76)                             \
    X(Q10, textLabel98, layout66) X(Q11, textLabel99, layout65) X(Q12, textLabel100, layout64)                         \
    X(Q13, textLabel101, layout63) X(Q14, textLabel102, layout62) X(Q15, textLabel103, layout61)                       \
    X(Q16, textLabel104, layout60)                                                                                     \
    X(Q17, textLabel89_3, layout85_2) X(Q18, textLabel90_3, layout84_2) X(Q19, textLabel91_3, layout83_2)              \
    X(Q20, textLabel92_2, layout82_2) X(Q21, textLabel93_3, layout81_2) X(Q22, textLabel94_3, layout80_2)              \
    X(Q23, textLabel95_3, layout78_2) X(Q24, textLabel96_3, layout77_2) X(Q25, textLabel97_3, layout76_2)              \
    X(Q26, textLabel98_3, layout66_2) X(Q27, textLabel99_3, layout65_2) X(Q28, textLabel100_3, layout64_2)             \
    X(Q29, textLabel101_3, layout63_2) X(Q30, textLabel102_3, layout62_2) X(Q31, textLabel103_3, layout61_2)           \
    X(Q32, textLabel104_3, layout60_2)                                                                                 \
    X(S1, textLabel89_3_2, layout85_2_2) X(S2, textLabel90_3_2, layout84_2_2) X(S3, textLabel91_3_2, layout83_2_2)     \
    X(S4, textLabel92_2_2, layout82_2_2) X(S5, textLabel93_3_2, layout81_2_2) X(S6, textLabel94_3_2, layout80_2_2)     \
    X(S7, textLabel95_3_2, layout78_2_2) X(S8, textLabel96_3_2, layout77_2_2) X(S9, textLabel97_3_2, layout76_2_2)     \
    X(S10, textLabel98_3_2, layout66_2_2) X(S11, textLabel99_3_2, layout65_2_2)                                        \
    X(S12, textLabel100_3_2, layout64_2_2) X(S13, textLabel101_3_2, layout63_2_2)                                      \
    X(S14, textLabel102_3_2, layout62_2_2) X(S15, textLabel103_3_2, layout61_2_2)                                      \
    X(S16, textLabel104_3_2, layout60_2_2)

class NET_Q : public SetupForm {
    Q_OBJECT

public:
    static constexpr int BITS = 48, Q_BITS = 32;

    NET_Q(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // The record with `ancNetQ` and `ancNetS` read from the ON boxes; every
    // other field as given here.
    T_STATUS_SDI FlagExec(T_STATUS_SDI status);
    // Checks each bit's ON or OFF box from the record; the focus goes to Q1's ON box.
    void FlagInit(T_STATUS_SDI status);
    // Every bit, Q and S, ON or OFF; the record changes only through FlagExec.
    void ALL_ON();
    void ALL_OFF();

    QTabWidget *tabMaster = nullptr;
    QWidget *tab = nullptr;
    QWidget *layout1259 = nullptr;
    QGridLayout *layout1259Grid = nullptr;  // the grid of `layout1259`, of the same object name
#define NET_Q_MEMBERS(bit, label, row)                                                                                 \
    QLabel *label = nullptr;                                                                                           \
    QHBoxLayout *row = nullptr;                                                                                        \
    QCheckBox *check##bit##On = nullptr;                                                                               \
    QCheckBox *check##bit##Off = nullptr;
    NET_Q_ROWS(NET_Q_MEMBERS)
#undef NET_Q_MEMBERS

    // Each bit's pair slot: its own box checked, the other unchecked.
#define NET_Q_SLOTS(bit, label, row)                                                                                   \
    void Slot##bit##On();                                                                                              \
    void Slot##bit##Off();
    NET_Q_ROWS(NET_Q_SLOTS)
#undef NET_Q_SLOTS

protected:
    void languageChange();

private:
    struct Row;
    static const Row ROWS[BITS];
};
