// The file list (form 10) for store, recall and delete (see file_view.h).

#include "file_view.h"

#include <QDir>

namespace {
const short FILE_KIND_STOPLUX = 8;
}

void FILE_VIEW::init(short fileKind, QString, short, short, T_SYSTEM, short)
{
    position = 0;
    kind = fileKind;
    files.clear();
    if (kind == FILE_KIND_STOPLUX)
        files = QDir("/mnt/ext").entryList({"*.slx"}, QDir::Files, QDir::Name);
}

void FILE_VIEW::initList(QString, short, short, T_SYSTEM, char) {}

short FILE_VIEW::posSet(short p)
{
    position = p < 0 ? 0 : p;
    return position;
}

QString FILE_VIEW::GetFileMemory()
{
    if (kind == FILE_KIND_STOPLUX)
        return position < files.size() ? files[position] : QString();
    return QString::asprintf("%d.ktg", position);
}

void FILE_VIEW::writeGammaParam(QString name, short row, short selected)
{
    if (row >= 0 && row < 5)
        gammaRows[row] = name;
    gammaSelected = selected;
}
