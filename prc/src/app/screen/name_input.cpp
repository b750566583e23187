// The store-file name entry (form 11): 20 character cells.

#include "name_input.h"

#include <QRegularExpression>

namespace {
const int CELLS = 20;
}

void NAME_INPUT::init(short, QString name, short) { text.Set(name, CELLS); }

QString NAME_INPUT::FlagExec()
{
    const QString cells = text.Text();
    if (cells.isEmpty() || cells[0].isSpace())
        return "LOG";
    QString name = cells;
    name.remove(QRegularExpression("\\s"));
    return name;
}
