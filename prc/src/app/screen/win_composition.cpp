// Composition of the window layers onto the screen. Each shown window's
// scale layer is copied into its parameter layer, the readouts are drawn
// over it, and the result goes into the composed screen at the window's
// frame, two pixels in. Caption, audio and log-like status windows are
// composed only on every second, third or fourth refresh, so that c_core can
// refresh their data first.
//
// Qt paints a widget only inside its paint event: the composed screen is a
// pixmap of the main window, and each frame paints its part of it, so that
// any repaint shows the last composed picture, also while a key or the
// status bars hold the idle flag.

#include "win_main.h"

#include <QBackingStore>
#include <QFrame>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <qdrawutil.h>

#include <cstdio>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "mpeg_pid.h"

namespace {

enum { LAYOUT_ONE = 0, LAYOUT_TWO = 1, LAYOUT_FOUR = 2 };
enum { CC_STD_SMPTE = 1, CC_STD_ARIB = 2 };
enum { EDITION_SOURCE_ID = 1 };
const unsigned short P_READOUT_REFRESH = 1176;

} // namespace

void MainWindow::redraw_play()
{
    tDispQt.idle = 0;
    composedWindows = 0;
    if (GetEdition() == EDITION_SOURCE_ID)
        GetKamData();
    if (tPanel.displayMultiSel == 1)
        redraw_play_Sub_1();
    else if (tPanel.displayMultiMode == 0)
        redraw_play_Sub_2();
    else if (tPanel.displayMultiMode == 1)
        redraw_play_Sub_4();
    tDispQt.idle = 1;
}

void MainWindow::redraw_play_Sub_1()
{
    const short w = tPanel.displayNo;
    if (w >= 0 && w <= 3)
        ComposeWindow(w, 12, 13, LAYOUT_ONE);
}

void MainWindow::redraw_play_Sub_2()
{
    const short no = tPanel.displayNo;
    if (no < 0 || no > 3)
        return;
    const short first = no < 2 ? 0 : 2;
    ComposeWindow(first, 8, 10, LAYOUT_TWO);
    ComposeWindow(first + 1, 9, 11, LAYOUT_TWO);
}

void MainWindow::redraw_play_Sub_4()
{
    for (short w = 0; w < 4; w++)
        ComposeWindow(w, w, 4 + w, LAYOUT_FOUR);
}

// One window: the pacing rules first, each of which may skip the window for
// this refresh, then the copy, the readouts and the blit.
void MainWindow::ComposeWindow(short w, int scale, int parameter, char layout)
{
    const short mode = GetDispMode(1, w);
    const PRESET_DATA_ST &d = window_data(w);

    if (mode == MODE_STATUS) {
        const short page = GetStatusModeSet(w);
        const short netQ = d.pstStatSdi.ancNetQDisp;
        struct HalfRate {
            bool applies;
            uint8_t *toggle;
        } rules[] = {
            {page == 14, &backupLogStatus[w]},
            {page == 8 && (netQ == 2 || netQ == 4), &backupNetQ_LogStatus[w]},
            {page == 8 && netQ == 3, &backupNetQ_StatusStatus[w]},
            {page == 21, &backupAncViewStatus[w]},
        };
        for (HalfRate &r : rules) {
            if (r.applies && *r.toggle == 0) {
                *r.toggle = 1;
                return;
            }
            *r.toggle = 0;
        }
    }

    if (mode == MODE_PICTURE) {
        const short page = GetPictureModeSet(w);
        const T_PICTURE &pic = d.pstPicture;
        const bool smpte = page == 1 && pic.ccStd == CC_STD_SMPTE;
        if (tDispQt.ccCount608[w] < 1 && smpte && pic.ccFmt_Smpte != 3) {
            send_parameter(P_READOUT_REFRESH, w, 0);
            tDispQt.ccCount608[w]++;
            AfdMakeDisp((unsigned char)Module1_FormatCheck(w), w, 0);
            return;
        }
        tDispQt.ccCount608[w] = 0;
        if (tDispQt.ccCount708[w] <= 2 && smpte && pic.ccFmt_Smpte == 3) {
            send_parameter(P_READOUT_REFRESH, w, 0);
            tDispQt.ccCount708[w]++;
            AfdMakeDisp((unsigned char)Module1_FormatCheck(w), w, 0);
            return;
        }
        tDispQt.ccCount708[w] = 0;
    }

    if (ccJpDisp(mode, w, layout) == 0)
        return;

    if (mode == MODE_AUDIO || d.pstAudio.dispMode8 == 4) {
        if (tDispQt.audioSkipCount[w] > 0) {
            tDispQt.audioSkipCount[w]--;
            return;
        }
        tDispQt.audioSkipCount[w] = 2;
    }

    // The readouts are recorded; the window is recomposed only when they,
    // its scale layer or its frame changed since its last composition.
    QPixmap *scaleLayer = layerPixmap[scale], *parameterLayer = layerPixmap[parameter];
    recordedLayer = parameterLayer;
    recordedReadouts.clear();
    WriteParam(w);
    recordedLayer = nullptr;
    recordingReadouts = false;
    composedWindows |= 1u << w;
    const QRect frame = GetFrame(w)->geometry();
    ComposedPicture &last = composedPicture[w];
    if (last.scale == scaleLayer && last.scaleKey == scaleLayer->cacheKey() && last.frame == frame) {
        if (last.readouts == recordedReadouts)
            return;
        if (last.readouts.size() == recordedReadouts.size()) {
            ComposeChanged(w, scaleLayer, parameterLayer, frame, recordedReadouts);
            return;
        }
    }
    last.scale = scaleLayer;
    last.scaleKey = scaleLayer->cacheKey();
    last.frame = frame;
    last.readouts.swap(recordedReadouts);
    ComposeOnScreen(w, scaleLayer, parameterLayer, frame);
}

// The scale layer copied into the parameter layer, the readouts played over
// it, and the result into the frame, two pixels in; the rest of the frame's
// inside is black. A window whose frame overlaps the part drawn is composed
// again at its next refresh.
void MainWindow::ComposeOnScreen(short w, QPixmap *scaleLayer, QPixmap *parameterLayer, const QRect &frame)
{
    {
        QPainter p(parameterLayer);
        p.drawPixmap(0, 0, *scaleLayer);
        for (const ReadoutOp &op : composedPicture[w].readouts)
            op.Play(p);
    }
    const QRect inside = frame.adjusted(2, 2, -2, -2);
    const QRect picture = QRect(frame.topLeft() + QPoint(2, 2), parameterLayer->size()) & inside;
    QPainter p(&screenFrame);
    for (const QRect &r : QRegion(inside).subtracted(picture))
        p.fillRect(r, Qt::black);
    p.drawPixmap(picture.topLeft(), *parameterLayer, QRect(QPoint(0, 0), picture.size()));
    recomposedWindows |= 1u << w;
    recomposedRect[w] = QRegion(0, 0, inside.width(), inside.height());
    for (short k = 0; k < 4; k++)
        if (k != w && composedPicture[k].frame.adjusted(2, 2, -2, -2).intersects(inside))
            composedPicture[k] = {};
}

// The readouts that stay keep what was measured of them; the part of the
// layer that the changed ones covered before or cover now is drawn again
// from the scale layer and the readouts that reach into it, in their order.
void MainWindow::ComposeChanged(short w, QPixmap *scaleLayer, QPixmap *parameterLayer, const QRect &frame,
                                std::vector<ReadoutOp> &now)
{
    std::vector<ReadoutOp> &last = composedPicture[w].readouts;
    // The parts that changed, each drawn again on its own: those that
    // overlap are one part, so that no pixel is drawn twice.
    std::vector<QRect> &parts = changedParts;
    parts.clear();
    auto add = [&parts](QRect r) {
        for (size_t i = 0; i < parts.size();)
            if (parts[i].intersects(r)) {
                r |= parts[i];
                parts.erase(parts.begin() + (long)i);
                i = 0;
            } else {
                i++;
            }
        if (!r.isEmpty())
            parts.push_back(r);
    };
    const QRect layer = parameterLayer->rect();
    for (size_t i = 0; i < now.size(); i++) {
        if (now[i] == last[i])
            now[i].bounds = last[i].bounds;
        else if (now[i].kind == ReadoutOp::IMAGE && last[i].kind == ReadoutOp::IMAGE && now[i].image == last[i].image &&
                 now[i].x1 == last[i].x1 + 1)
            add(now[i].rect & layer);
        else
            add((last[i].Bounds() | now[i].Bounds()) & layer);
    }
    last.swap(now);
    if (parts.empty())
        return;
    const QRect inside = frame.adjusted(2, 2, -2, -2);
    QRegion &recomposed = recomposedRect[w];
    if (!(recomposedWindows & (1u << w)))
        recomposed = QRegion();
    recomposedWindows |= 1u << w;
    const QPoint origin = frame.topLeft() + QPoint(2, 2);
    QPainter p(parameterLayer), shown(&screenFrame);
    for (const QRect &changed : parts) {
        const QRect onScreen = changed.translated(origin) & inside;
        recomposed += changed;
        // A picture that holds this scale layer's pixels around its own (the
        // loudness chart), the first readout in the part, is copied there
        // instead of the scale layer and itself over it; with no readout
        // over it in the part, straight onto the screen (the layer is
        // drawn again in any part before that part goes to the screen).
        auto op = last.begin();
        while (op != last.end() && !op->Bounds().intersects(changed))
            op++;
        const bool picture = op != last.end() && op->kind == ReadoutOp::IMAGE && op->under != 0 &&
                             op->under == scaleLayer->cacheKey() && op->image->rect().contains(changed);
        auto over = picture ? op + 1 : op;
        while (over != last.end() && !over->Bounds().intersects(changed))
            over++;
        if (picture && over == last.end()) {
            shown.drawImage(onScreen, *op->image, onScreen.translated(-origin));
            continue;
        }
        p.setClipRect(changed);
        if (picture)
            p.drawImage(changed, *op->image, changed);
        else
            p.drawPixmap(changed, *scaleLayer, changed);
        for (op = over; op != last.end(); op++)
            if (op->Bounds().intersects(changed))
                op->Play(p);
        shown.drawPixmap(onScreen, *parameterLayer, onScreen.translated(-origin));
    }
}

short MainWindow::ccJpDisp(short mode, short w, char layout)
{
    if (mode != MODE_PICTURE)
        return -1;
    const short page = GetPictureModeSet(w);
    auto picture_page = [this](short k, short p) {
        return GetDispMode(1, k) == MODE_PICTURE && GetPictureModeSet(k) == p;
    };
    bool allowed = true;
    if (page == 6 && layout == LAYOUT_TWO) {
        const short partner = w ^ 1;
        allowed = !(picture_page(partner, 1) || ((w == 1 || w == 3) && picture_page(partner, 6)));
    } else if (page == 6 && layout == LAYOUT_FOUR) {
        for (short k = 0; k < 4; k++)
            if (k != w && (picture_page(k, 1) || (k > w && picture_page(k, 6))))
                allowed = false;
    }
    const bool arib = (page == 1 || page == 6) && window_data(w).pstPicture.ccStd == CC_STD_ARIB;
    if (tDispQt.ccCountArib[w] < 1 && arib) {
        if (allowed)
            send_parameter(P_READOUT_REFRESH, w, 0);
        tDispQt.ccCountArib[w]++;
        if (page == 1)
            AfdMakeDisp((unsigned char)Module1_FormatCheck(w), w, 0);
        return 0;
    }
    tDispQt.ccCountArib[w] = 0;
    if (arib && allowed)
        send_parameter(P_READOUT_REFRESH, w, 0);
    return -1;
}

void MainWindow::RefreshWindows()
{
    if (tDispQt.idle != 1)
        return;
    recomposedWindows = 0;
    redraw_play();
    // The PID selection form's canvas shows the slot's PID tree.
    if (MPEG_PID *form = IsMpegPidSelectMode() ? MpegPidForm() : nullptr)
        MpegDispPidSelectTree(form->GetTagData(), &form->canvas);
    for (short w = 0; w < 4; w++)
        if (recomposedWindows & (1u << w))
            GetFrame(w)->update(recomposedRect[w].translated(2, 2) & GetFrame(w)->rect().adjusted(2, 2, -2, -2));
    // The first refresh of the window on the screen after the status bars
    // hold the instrument's values (until then they hold the form's
    // placeholders): its whole screen is composed and keys reach it. The
    // window is painted and the X server has the pixels before the line
    // (scripts/run waits for it).
    static bool shown = false;
    if (!shown && statusBarsFilled && windowHandle() && windowHandle()->isExposed()) {
        shown = true;
        repaint();
        QGuiApplication::sync();
        printf("GUI: screen shown\n");
    }
}

// A frame paints its bevel and then its part of the composed screen, which
// covers the inner half of the bevel as the picture always did; a paint
// inside the border (a refresh's) leaves the bevel as it is. The composed
// screen takes the backing store's pixel format at the first paint, so that
// a paint is a plain copy.
bool MainWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::Paint)
        return frm_main::eventFilter(o, e);
    for (QFrame *f : {frame0, frame1, frame2, frame3}) {
        if (o != f)
            continue;
        const QPaintDevice *store = backingStore() ? backingStore()->paintDevice() : nullptr;
        if (store && store->devType() == QInternal::Image && !static_cast<const QImage *>(store)->isNull()) {
            const QImage::Format format = static_cast<const QImage *>(store)->format();
            if (screenFrame.toImage().format() != format)
                screenFrame = QPixmap::fromImage(screenFrame.toImage().convertToFormat(format), Qt::NoFormatConversion);
        }
        QPainter p(f);
        const QPaintEvent *paint = static_cast<QPaintEvent *>(e);
        const QRect inside = f->rect().adjusted(2, 2, -2, -2);
        if (!paint->region().subtracted(inside).isEmpty()) {
            QPalette pal = f->palette();
            pal.setCurrentColorGroup(f->isEnabled() ? QPalette::Active : QPalette::Disabled);
            qDrawShadeRect(&p, f->rect(), pal, f->frameShadow() == QFrame::Sunken, f->lineWidth(), f->midLineWidth());
        }
        // Each part within a clip of its own (under the paint's clip of
        // several parts a copy is blended span by span) and copied, not
        // blended: the composed screen is opaque, and a backing store with
        // an alpha channel would have each pixel blended over the one before.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const bool parts = paint->region().rectCount() > 1;
        for (const QRect &part : paint->region()) {
            const QRect r = part & inside;
            if (parts)
                p.setClipRect(r);
            p.drawPixmap(r, screenFrame, r.translated(f->pos()));
        }
        return true;
    }
    return frm_main::eventFilter(o, e);
}
