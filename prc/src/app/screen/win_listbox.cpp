// The pop-up list boxes: one per soft key, shown directly above the key's
// panel with the current choice highlighted, hidden again by a timer.

#include <QListWidget>
#include <QTimer>

#include "message.h"
#include "win_main.h"

namespace {

const int AUTO_HIDE_MS = 1500;
const int AUTO_HIDE_WEB_MS = 7000;  // while key presses from the web page are pending

} // namespace

void MainWindow::InitListBox()
{
    QListWidget *boxes[7] = {listBox1, listBox2, listBox3, listBox4, listBox5, listBox6, listBox7};
    for (int key = 0; key < 7; key++)
        listBoxTable[key] = boxes[key];
    currentListBox = listBox1;
    for (int key = 0; key < 7; key++) {
        QListWidget *l = listBoxTable[key];
        l->setGeometry(0, 0, 0, 0);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->clear();
        listBoxCount[key] = 0;
    }
    EraseAllListBox();
}

void MainWindow::show_listbox(unsigned char key)
{
    if (key != 255)
        currentListBox = listBoxTable[key];
    ShowListBox(currentListBox);
    listBoxTimer->start(comm->webKeyCounter != 0 ? AUTO_HIDE_WEB_MS : AUTO_HIDE_MS);
}

void MainWindow::ShowListBox(QListWidget *l)
{
    l->raise();
    l->show();
}

void MainWindow::EraseListBox(QListWidget *l) { l->hide(); }

void MainWindow::EraseAllListBox()
{
    for (QListWidget *l : {listBox1, listBox2, listBox3, listBox4, listBox5, listBox6, listBox7})
        EraseListBox(l);
    SetFunctionCharColorDefault(-1);
}

void MainWindow::ClearListBox(unsigned char key) { listBoxTable[key]->clear(); }

void MainWindow::SetListBox(QListWidget *l, const char *text) { l->addItem(QString::fromLatin1(text)); }

void MainWindow::SetListBox(unsigned char key, const char *text, unsigned char flag)
{
    if (flag == 0) {
        ClearListBox(key);
        listBoxCount[key] = 0;
    }
    SetListBox(listBoxTable[key], text);
    listBoxCount[key]++;
}

void MainWindow::SelectListBox(unsigned char key, unsigned char n)
{
    listBoxTable[key]->setCurrentRow(n < listBoxCount[key] ? n : 0);
}

// As wide as a panel, standing on the main row's top edge; 4 pixels more
// than the entries for the frame, so that with the scroll bars off every
// entry shows.
void MainWindow::SetGeometryListBox(unsigned char key)
{
    QListWidget *l = listBoxTable[key];
    const int c = l->count();
    const int h = c > 0 ? l->sizeHintForRow(0) : 0;
    l->setGeometry(funcPosX[key], funcPosY[key] - c * h - 4, 146, c * h + 4);
}

void MainWindow::DisableListBox() { listbox_disable(); }

void MainWindow::FunctionPopChar(unsigned char key, unsigned char n, unsigned char, const char *text, char selected)
{
    SetListBox(key, text, n);
    if (selected != -1)
        SelectListBox(key, n);
}

void MainWindow::FunctionPopDisplay(unsigned char key)
{
    SetGeometryListBox(key);
    show_listbox(key);
}

void MainWindow::FunctionPopClear(unsigned char keep)
{
    DisableListBox();
    if (!keep)
        realPopDisp = nullptr;
}
