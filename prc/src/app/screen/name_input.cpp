// The store-file name entry (form 11); its constructor and languageChange()
// are generated from name_input_form.txt.

#include "name_input.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The position in this string is the key number: pushButton_1 enters 0, pushButton_11 A and
// pushButton_37 the underscore.
const char KEY_CHARACTERS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
// The extension starts at cell 20. The prefix width is seven cells of 16 pixels: six prefix labels
// and one cell of space before the name.
const int EXTENSION_FIRST = 20, PREFIX_WIDTH = 112;
const short CS_LOG = 17;

// The file kinds with a row: title, default name, extension cells. Kinds 5
// and 8 and kinds above 18 have none.
struct FileKindRow {
    short kind;
    bool csLoud;  // kind 17 with the loudness log stored beside the CS log
    // The extension is for display only, one character per cell, and FlagExec does not return it.
    const char *title, *name, *extension;
};
const FileKindRow FILE_KINDS[] = {
    {0, false, "LOG     STORE FILE NAME", "LOG", ".TXT"},
    {1, false, "DUMP     STORE FILE NAME", "DUMP", ".TXT"},
    {2, false, "CAPTURE     STORE FILE NAME", "BMP", ".BMP&BSG"},
    {3, false, "CAPTURE     STORE FILE NAME", "BMP", ".BMP"},
    {4, false, "CAPTURE     STORE FILE NAME", "BMP", ".BSG"},
    {6, false, "CAPTURE     STORE FILE NAME", "FRM", ".FRM"},
    {7, false, "VE      STORE FILE NAME", "VE", ".VE"},
    {9, false, "CAPTURE     STORE FILE NAME", "FRM", ".DPX&TIF&FRM"},
    {10, false, "CAPTURE     STORE FILE NAME", "FRM", ".DPX"},
    {11, false, "CAPTURE     STORE FILE NAME", "FRM", ".TIF"},
    {12, false, "CAPTURE     STORE FILE NAME", "FRM", ".DPX&FRM"},
    {13, false, "CAPTURE     STORE FILE NAME", "FRM", ".TIF&FRM"},
    {14, false, "CAPTURE     STORE FILE NAME", "FRM", ".DPX&TIF"},
    {15, false, "QLOG    STORE FILE NAME", "QLOG", ".TXT"},
    {16, false, "NETQ    STORE FILE NAME", "NETQ", ".CSV"},
    {17, false, "CS LOG  STORE FILE NAME", "CSLOG", ".TXT"},
    {17, true, "CS LOG & LOUDNESS  STORE FILE NAME", "CSLOG", ".TXT&CSV"},
    {18, false, "LOUDNESS     STORE FILE NAME", "LOUDNESS", ".CSV"},
};

// Both keys must match. Only kind 17 has a row with csLoud true, so the caller must pass false for
// every other kind.
const FileKindRow *Row(short kind, bool csLoud)
{
    for (const FileKindRow &r : FILE_KINDS)
        if (r.kind == kind && r.csLoud == csLoud)
            return &r;
    return nullptr;
}

QString TrNameInput(const char *text) { return QCoreApplication::translate("NAME_INPUT", text); }

} // namespace

// Collects the widgets, lays the cells out in a line and fills them for the file kind. A kind
// without a row keeps the title and cell texts it had; only the cursor and focus are set.
void NAME_INPUT::init(short kind, QString name, short flag)
{
    csLoudFlag = flag;
    // Widget names count from 1. A name that is not found gives a null pointer, which PushPos
    // checks for.
    for (int k = 0; k < KEYS; k++)
        charKey[k] = findChild<QPushButton *>(QString("pushButton_%1").arg(k + 1), Qt::FindDirectChildrenOnly);
    // The first cell has no number in its name; the others run from textName_2.
    nameCell[0] = textName;
    for (int i = 1; i < CELLS; i++)
        nameCell[i] = findChild<QLabel *>(QString("textName_%1").arg(i + 1), Qt::FindDirectChildrenOnly);
    QLabel *const prefix[PREFIX] = {textCs_1, textCs_2, textCs_3, textCs_4, textCs_5, textCs_6};
    for (int k = 0; k < PREFIX; k++) {
        csLabel[k] = prefix[k];
        csLabel[k]->hide();
    }
    cursorPos = 0;
    // Every position below is worked out from this rectangle, read once before any cell is moved.
    const QRect first = nameCell[0]->geometry();
    for (int i = 1; i < CELLS; i++)
        nameCell[i]->setGeometry(first.x() + 16 * i, first.y(), first.width(), first.height());

    const bool csLoud = kind == CS_LOG && csLoudFlag != 0;
    if (const FileKindRow *row = Row(kind, csLoud)) {
        // The name up to its "." (the kind's default for none), blanks after.
        const QString shown = name.isEmpty() ? QString(row->name) : name;
        // Stays true once the first dot is met, so ABC.TXT fills three cells and blanks the rest.
        // A name longer than the name cells is cut off.
        bool dot = false;
        for (int i = 0; i < NAME_CELLS; i++) {
            dot = dot || (i < shown.size() && shown[i] == '.');
            nameCell[i]->setText(dot || i >= shown.size() ? QString(" ") : shown.mid(i, 1));
        }
        const QString extension = row->extension;
        // For .TXT the cells 20 to 23 are filled and the later ones hidden.
        for (int i = EXTENSION_FIRST; i < CELLS; i++) {
            const int e = i - EXTENSION_FIRST;
            if (e < extension.size())
                nameCell[i]->setText(extension.mid(e, 1));
            else
                nameCell[i]->hide();
        }
        if (csLoud) {
            for (int k = 0; k < PREFIX; k++) {
                csLabel[k]->setGeometry(first.x() + 16 * k, first.y(), first.width(), first.height());
                csLabel[k]->show();
            }
            // The whole line, extension included, moves right to make room for the prefix labels.
            for (int i = 0; i < CELLS; i++)
                nameCell[i]->setGeometry(first.x() + PREFIX_WIDTH + 16 * i, first.y(), first.width(), first.height());
        }
        labelTitle->setText(TrNameInput(row->title));
    }
    Position();
    pushButton_1->setFocus();
}

// Goes through all cells, so the cell the cursor has left loses its mark as the new one gains it.
void NAME_INPUT::Position()
{
    for (int i = 0; i < CELLS; i++)
        PaintCell(nameCell[i], i == cursorPos);
}

// The pressed key is recognised by having the focus; its character replaces the one under the
// cursor. The cursor then moves on, even if no key had the focus.
void NAME_INPUT::PushPos()
{
    for (int k = 0; k < KEYS; k++) {
        if (charKey[k] && charKey[k]->hasFocus()) {
            nameCell[cursorPos]->setText(TrNameInput(QByteArray(1, KEY_CHARACTERS[k])));
            break;
        }
    }
    TextRight();
}

void NAME_INPUT::TextRight()
{
    // The cursor stops at the last name cell and never enters the extension, so further keys
    // overwrite that last character.
    if (++cursorPos > NAME_CELLS - 1)
        cursorPos = NAME_CELLS - 1;
    Position();
}

void NAME_INPUT::TextLeft()
{
    if (--cursorPos < 0)
        cursorPos = 0;
    Position();
}

// Closes the gap from the right: with the cursor on B, ABCD becomes ACD. The cursor stays where it
// is.
void NAME_INPUT::TextDel()
{
    for (int i = cursorPos; i < NAME_CELLS - 1; i++)
        nameCell[i]->setText(nameCell[i + 1]->text());
    nameCell[NAME_CELLS - 1]->setText(" ");
}

void NAME_INPUT::TextIns()
{
    // Runs from the right so that each character is copied before it is overwritten. With the
    // cursor on B, ABC becomes A_BC; the character in the last cell is lost.
    for (int i = NAME_CELLS - 1; i > cursorPos; i--)
        nameCell[i]->setText(nameCell[i - 1]->text());
    nameCell[cursorPos]->setText("_");
}

// Clears the name cells only; the extension and the cursor position remain.
void NAME_INPUT::TextClr()
{
    for (int i = 0; i < NAME_CELLS; i++)
        nameCell[i]->setText(" ");
}

QString NAME_INPUT::FlagExec()
{
    // A blank first cell counts as no name, whatever follows it, and gives LOG for every file
    // kind.
    if (nameCell[0]->text() == " ")
        return "LOG";
    QString name;
    for (int i = 0; i < NAME_CELLS; i++)
        name += nameCell[i]->text();
    // Takes out blanks inside the name as well as the padding: AB C is returned as ABC.
    name.remove(QRegularExpression("\\s"));
    return name;
}
