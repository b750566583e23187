// Construction of the main window.

#include "win_main.h"
#include "QD_Stoplux.h"

#include <QFrame>

#include <cstdio>
#include <cstring>

namespace {

// Layer pixmaps: 0-3 scale and 4-7 parameter layers of the four-window
// layout, 8/9 scale and 10/11 parameter layers of the even and the odd
// window of the two-window layout, 12/13 scale and parameter layer of the
// one-window layout; 14 and 15 stay null.
const QSize QUARTER(506, 320), HALF(506, 646), FULL(1018, 646);
const int SCALE_LAYERS[] = {0, 1, 2, 3, 8, 9, 12};
const int PARAMETER_LAYERS[] = {4, 5, 6, 7, 10, 11, 13};

QSize layer_size(int entry) { return entry < 8 ? QUARTER : entry < 12 ? HALF : FULL; }

// Layers are 32-bit RGB whatever the screen's depth: the painter has its
// fast paths for it, where on other formats it hands each fill to a pool of
// threads.
QPixmap *new_layer(QSize size)
{
    return new QPixmap(QPixmap::fromImage(QImage(size, QImage::Format_RGB32), Qt::NoFormatConversion));
}

} // namespace

MainWindow::MainWindow(QWidget *parent, const char *name, bool modal)
    : frm_main(parent, name, modal, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
{
    memset(bakScan, 255, sizeof(bakScan));
    memset(bakFreq, 255, sizeof(bakFreq));
    memset(bakSignal, 255, sizeof(bakSignal));
    memset(bakFt, 255, sizeof(bakFt));
    memset(bakId, 255, sizeof(bakId));
    memset(bakLink, 255, sizeof(bakLink));
    memset(bak3gLevel, 255, sizeof(bak3gLevel));
    memset(bakDual, 255, sizeof(bakDual));
    memset(_frmErrorCaptureForGui, 0xFF, sizeof(_frmErrorCaptureForGui));
    for (int k = 0; k < 4; k++)
        _frmErrorCaptureForGuiSlot[k] = _frmErrorCaptureForGuiCh[k] = 255;
    memset(bSlotAb, 255, sizeof(bSlotAb));

    printf("== [win_main] is running ==\n\r");

    frmMainInit();
    InitListBox();
    InitTimerSet();

    // Scale layers first, then the backgrounds, then the parameter layers.
    for (int entry : SCALE_LAYERS)
        layerPixmap[entry] = new_layer(layer_size(entry));
    cieBackground[0] = new_layer(QUARTER);
    cieBackground[1] = new_layer(HALF);
    cieBackground[2] = new_layer(FULL);
    for (int entry : PARAMETER_LAYERS)
        layerPixmap[entry] = new_layer(layer_size(entry));

    move(0, 0);

    // The composed layers cover the four display-window frames: each frame
    // paints its part of the composed screen, black until the first refresh.
    setAttribute(Qt::WA_OpaquePaintEvent);
    screenFrame = QPixmap(size());
    screenFrame.fill(Qt::black);
    for (QFrame *f : {frame0, frame1, frame2, frame3}) {
        f->setAutoFillBackground(false);
        f->setAttribute(Qt::WA_OpaquePaintEvent);
        f->installEventFilter(this);
    }

    // Every scale layer starts black; nothing is composed yet.
    for (int entry : SCALE_LAYERS)
        layerPixmap[entry]->fill(Qt::black);

    TabInit();
    InitFrame();
    InitButton();
    InitDrawFonts();
    clear_audio_meas_data();
    FunctionDispOnAndTimerOn();

    for (short k = 0; k < 5; k++)
        LoadS_logGet(&tSlog, k);
}

// The one window lives as long as the program; its layers go with it.
MainWindow::~MainWindow()
{
    for (QPixmap *p : layerPixmap)
        delete p;
    for (QPixmap *p : cieBackground)
        delete p;
}

void MainWindow::function_1_pressed() { show_listbox(0); }
void MainWindow::function_2_pressed() { show_listbox(1); }
void MainWindow::function_3_pressed() { show_listbox(2); }
void MainWindow::function_4_pressed() { show_listbox(3); }
void MainWindow::function_5_pressed() { show_listbox(4); }
void MainWindow::function_6_pressed() { show_listbox(5); }
void MainWindow::function_7_pressed() { show_listbox(6); }
