// The on-screen keyboard (form 21); its constructor and languageChange()
// are generated from comment_form.txt.

#include "comment.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const int UNIT_NAME_CELLS = 5;
const char FIRST_CHARACTER = 0x20;

} // namespace

void COMMENT::init(QString text) { init(text, -1); }

void COMMENT::init(QString text, char mode)
{
    QLabel *const cells[CELLS] = {textName,    textName_2,  textName_3,  textName_4,  textName_5,
                                  textName_6,  textName_7,  textName_8,  textName_9,  textName_10,
                                  textName_11, textName_12, textName_13, textName_14, textName_15,
                                  textName_16, textName_17, textName_18, textName_19, textName_20};
    std::copy(std::begin(cells), std::end(cells), cellList);
    for (int k = 0; k < KEYS; k++)
        keyList[k] = findChild<QPushButton *>(QString("pushButton_%1").arg(k + 1), Qt::FindDirectChildrenOnly);
    const QRect first = cellList[0]->geometry();
    for (int i = 1; i < CELLS; i++)
        cellList[i]->setGeometry(first.x() + 16 * i, first.y(), first.width(), first.height());
    textCount = CELLS;
    textPos = 0;
    for (int i = 0; i < CELLS; i++)
        cellList[i]->setText(text.mid(i, 1));
    if (mode != -1) {
        for (int i = UNIT_NAME_CELLS; i < CELLS; i++)
            cellList[i]->hide();
        labelTitle->setText(QCoreApplication::translate("COMMENT", "SETUP  NAME COMMENT"));
        textCount = UNIT_NAME_CELLS;
    }
    Position();
    pushButton_1->setFocus();
}

void COMMENT::Position()
{
    for (int i = 0; i < textCount; i++)
        PaintCell(cellList[i], i == textPos);
}

void COMMENT::PushPos()
{
    for (int k = 0; k < KEYS; k++) {
        if (keyList[k] && keyList[k]->hasFocus()) {
            cellList[textPos]->setText(QCoreApplication::translate("COMMENT", QByteArray(1, char(FIRST_CHARACTER + k))));
            break;
        }
    }
    TextRight();
}

void COMMENT::TextRight()
{
    if (++textPos > textCount - 1)
        textPos = short(textCount - 1);
    Position();
}

void COMMENT::TextLeft()
{
    if (--textPos < 0)
        textPos = 0;
    Position();
}

void COMMENT::TextDel()
{
    for (int i = textPos; i < textCount - 1; i++)
        cellList[i]->setText(cellList[i + 1]->text());
    cellList[textCount - 1]->setText(" ");
}

void COMMENT::TextIns()
{
    for (int i = textCount - 1; i > textPos; i--)
        cellList[i]->setText(cellList[i - 1]->text());
    cellList[textPos]->setText(" ");
}

void COMMENT::TextClr()
{
    for (int i = 0; i < textCount; i++)
        cellList[i]->setText(" ");
}

QString COMMENT::FlagExec()
{
    QString text;
    for (int i = 0; i < textCount; i++)
        text += cellList[i]->text();
    return text;
}
