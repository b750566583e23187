#pragma once
// The main screen form: the 1024 x 768 dialog that owns every fixed widget
// of the screen: the status line, the four mini status frames, two rows of
// seven soft-key panels with their index labels, seven pop-up list boxes and
// the USB memory indicator. MainWindow derives from it and uses the widgets
// directly.

#include <QColor>
#include <QFont>
#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class frm_main : public QDialog {
    Q_OBJECT

public:
    // Without a name the form names itself "frm_main".
    frm_main(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
             Qt::WindowFlags fl = Qt::WindowFlags());

    // In construction order, which is also the initial stacking order.
    QListWidget *listBox2, *listBox3, *listBox4, *listBox5, *listBox6, *listBox7;
    QPushButton *function_2, *function_3, *function_4, *function_5, *function_6, *function_6_2,
        *function_7, *function_7_2;
    QPushButton *usbMemory;
    QListWidget *listBox1;
    QPushButton *function_3_2, *function_5_2, *function_4_2, *function_1, *function_2_2, *function_1_2;
    QFrame *frame3;
    QLabel *statusLabelMini4, *statusLabelMini4_Timecode, *statusLabelMini4_MpegPid, *statusLabelMini4_Signal;
    QLabel *function_index_1, *function_index_2, *function_index_3, *function_index_4, *function_index_5,
        *function_index_6, *function_index_7;
    QFrame *frame2;
    QLabel *statusLabelMini3, *statusLabelMini3_MpegPid, *statusLabelMini3_Timecode, *statusLabelMini3_Signal;
    QLabel *statusLabelTime, *statusLabelMpegPid, *statusLabelSignal;
    QFrame *frame1;
    QLabel *statusLabelMini2, *statusLabelMini2_Timecode, *statusLabelMini2_MpegPid, *statusLabelMini2_Signal;
    QLabel *statusLabelDate, *statusLabelInput, *statusLabelMatrix;
    QFrame *frame0;
    QLabel *statusLabelMini1, *statusLabelMini1_MpegPid, *statusLabelMini1_Timecode, *statusLabelMini1_Signal;
    QLabel *statusLabelFormat;

    // USB memory indicator: 1 shows it (green), anything else hides it.
    virtual void usbMemorySet(short state);
    // 1 paints it red (a file is being written), anything else green.
    virtual void usbMemoryColor(short state);

public slots:
    // Run-time preparation, once, right after construction.
    virtual void frmMainInit();
    // Soft-key presses; empty here, MainWindow opens the key's list box.
    virtual void function_1_pressed();
    virtual void function_2_pressed();
    virtual void function_3_pressed();
    virtual void function_4_pressed();
    virtual void function_5_pressed();
    virtual void function_6_pressed();
    virtual void function_7_pressed();

protected slots:
    // Sets every caption of the form.
    virtual void languageChange();
};

// The widget's background and foreground colours in all three colour groups,
// in the roles the widget paints them with (Window/WindowText for labels and
// frames, Button/ButtonText for push buttons).
void SetPaletteBackground(QWidget *w, const QColor &c);
void SetPaletteForeground(QWidget *w, const QColor &c);
// A font of the given family and pixel size, whatever the desktop's fonts.
QFont PinnedFont(const char *family, int pixels);
