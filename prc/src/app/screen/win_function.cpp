// The soft-key panels: two rows of seven push buttons along the bottom edge
// with the labels of the front-panel keys F1 to F7, and their index labels.

#include <QLabel>
#include <QPushButton>

#include "message.h"
#include "win_main.h"

namespace {

const QColor SELECTED(0, 85, 255);
const QColor TOP_PAGE_DEFAULT(0, 0, 80);  // main row on the waveform and vector top pages
const QColor DEFAULT(32, 32, 32);

const int MAIN_ROW_Y = 680, SECOND_ROW_Y = 593;

// The second instrument model shows index labels over the panels and keeps
// the label text clear of them with a blank first line.
bool index_labels() { return comm->model == 1; }

} // namespace

const short MainWindow::funcPosX[7] = {1, 147, 293, 439, 585, 731, 877};
const short MainWindow::funcPosY[7] = {680, 680, 680, 680, 680, 680, 680};

void MainWindow::InitButton()
{
    SetGeometryFunction(-1);
    ShowFunction(-1);
    SetGeometryFunction(0);
    EraseFunction(0);
}

QPushButton *MainWindow::GetFunctionPos(unsigned char key, short row)
{
    QPushButton *main[] = {function_1, function_2, function_3, function_4, function_5, function_6, function_7};
    QPushButton *second[] = {function_1_2, function_2_2, function_3_2, function_4_2,
                             function_5_2, function_6_2, function_7_2};
    if (key > 6)
        key = 0;
    return row == -1 ? main[key] : second[key];
}

void MainWindow::SetGeometryFunction(short row)
{
    for (unsigned char key = 0; key < 7; key++)
        GetFunctionPos(key, row)->setGeometry(1 + 146 * key, row == -1 ? MAIN_ROW_Y : SECOND_ROW_Y, 146, 87);

    QLabel *labels[] = {function_index_1, function_index_2, function_index_3, function_index_4,
                        function_index_5, function_index_6, function_index_7};
    for (int i = 0; i < 7; i++) {
        if (index_labels()) {
            labels[i]->setGeometry(6 + 146 * i, 684, 26, 18);
            labels[i]->show();
        } else {
            labels[i]->hide();
        }
    }
}

void MainWindow::ShowFunction(short row)
{
    if (row != -1)
        for (unsigned char key = 0; key < 7; key++)
            GetFunctionPos(key, row)->raise();
    for (unsigned char key = 0; key < 7; key++)
        GetFunctionPos(key, row)->show();
}

void MainWindow::EraseFunction(short row)
{
    for (unsigned char key = 0; key < 7; key++)
        GetFunctionPos(key, row)->hide();
}

void MainWindow::SetFunctionDisp(unsigned char hide, short row)
{
    if (hide)
        EraseFunction(row);
    else
        ShowFunction(row);
}

void MainWindow::SetFunctionColorSelect(unsigned char key, short row)
{
    SetPaletteBackground(GetFunctionPos(key, row), SELECTED);
}

void MainWindow::SetFunctionCharColorDefault(short row)
{
    QColor c = DEFAULT;
    if (row == -1 && (realDisp == waveTopMenu || realDisp == vectorTopMenu))
        c = TOP_PAGE_DEFAULT;
    for (unsigned char key = 0; key < 7; key++)
        SetPaletteBackground(GetFunctionPos(key, row), c);
}

// Each arg() fills the lowest-numbered placeholder still present, as the
// instrument's labels were always composed.
void MainWindow::SetFunctionChar(unsigned char key, const char *line1, const char *line2, short row)
{
    const QString l1 = QString::fromLatin1(line1), l2 = QString::fromLatin1(line2);
    QString text = index_labels() ? QString("%1\n%2\n%3\n%4").arg(" ").arg(l1).arg(l2).arg(" ")
                                  : QString("%1\n%2\n%3").arg(l1).arg(l2).arg(" ");
    GetFunctionPos(key, row)->setText(text);
}

void MainWindow::SetFunctionChar(unsigned char key, const QString &text, short row)
{
    GetFunctionPos(key, row)->setText(text);
}

void MainWindow::SetFunctionParam(unsigned char key, short value, short row)
{
    SetFunctionParamSet(key, QString("%1\n").arg(value), row);
}

void MainWindow::SetFunctionParam(unsigned char key, float value, short row)
{
    SetFunctionParamSet(key, QString::asprintf("%3.2f", value), row);
}

void MainWindow::SetFunctionParam(unsigned char key, const unsigned char *text, short row)
{
    SetFunctionParamSet(key, QString("%1\n").arg(QString::fromLatin1(reinterpret_cast<const char *>(text))), row);
}

void MainWindow::SetFunctionParam_Hm(unsigned char key, float value, short row)
{
    SetFunctionParamSet(key, QString::asprintf("%3.1f", value), row);
}

// A preset name takes the last two lines: its first ten characters and the
// next ten.
void MainWindow::SetFunctionParamRecall(unsigned char key, const unsigned char *name, short row)
{
    const QString n = QString::fromLatin1(reinterpret_cast<const char *>(name));
    QString a = n.mid(0, 10), b = n.mid(10, 10);
    if (a.isEmpty())
        a = " ";
    if (b.isEmpty())
        b = " ";
    SetFunctionParamSetRecall(key, QString("%1\n%2\n").arg(a).arg(b), row);
}

// Replaces the value line: everything after the label's last line break (a
// break at position 0 does not count). The value is shown stripped, with
// its first "&" doubled so that it shows as an ampersand.
void MainWindow::SetFunctionParamSet(unsigned char key, const QString &value, short row)
{
    QPushButton *b = GetFunctionPos(key, row);
    const QString text = b->text();
    const int last = text.lastIndexOf('\n');
    if (last < 1)
        return;
    QString v = value.trimmed();
    const int amp = v.indexOf('&');
    if (amp >= 0)
        v.insert(amp, '&');
    b->setText(QString("%1\n%2").arg(text.left(last)).arg(v));
}

// Replaces the last two lines; every "&" of the value is doubled.
void MainWindow::SetFunctionParamSetRecall(unsigned char key, const QString &value, short row)
{
    QPushButton *b = GetFunctionPos(key, row);
    const QString text = b->text();
    const int last = text.lastIndexOf('\n');
    if (last < 1)
        return;
    const int before = text.lastIndexOf('\n', last - 1);
    if (before < 1)
        return;
    QString v = value;
    v.replace("&", "&&");
    b->setText(QString("%1\n%2").arg(text.left(before)).arg(v));
}
