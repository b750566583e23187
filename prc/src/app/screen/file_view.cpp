// The file list (form 10) for store, recall and delete. Until its list is
// built it keeps the selected position and names the preset of that row.

#include "file_view.h"

void FILE_VIEW::init(short, QString, short, short, T_SYSTEM, short) { position = 0; }

void FILE_VIEW::initList(QString, short, short, T_SYSTEM, char) {}

short FILE_VIEW::posSet(short p)
{
    position = p < 0 ? 0 : p;
    return position;
}

QString FILE_VIEW::GetFileMemory() { return QString::asprintf("%d.ktg", position); }
