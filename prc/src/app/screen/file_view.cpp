// The file list (form 10) for store, recall and delete (see file_view.h).

#include "file_view.h"

#include <QDir>
#include <QFile>

namespace {
const short FILE_KIND_PRESET = 5, FILE_KIND_VE = 7, FILE_KIND_STOPLUX = 8;

// The listed files of a kind: folder and name patterns (no folder: the
// presets, named by row).
struct ListedKind {
    short kind;
    const char *directory;
    QStringList patterns;
};
const ListedKind LISTED[] = {
    {FILE_KIND_STOPLUX, "/mnt/ext/", {"*.slx"}},
    {FILE_KIND_VE, "/mnt/ext/pst/", {"*.ve"}},
    {2, "/mnt/ext/bmp/", {"*.bmp", "*.bsg"}},
    {3, "/mnt/ext/bmp/", {"*.bmp"}},
    {4, "/mnt/ext/bmp/", {"*.bsg"}},
    {6, "/mnt/ext/bmp/", {"*.frm"}},
    {9, "/mnt/ext/bmp/", {"*.dpx", "*.tif", "*.frm"}},
    {10, "/mnt/ext/bmp/", {"*.dpx"}},
    {11, "/mnt/ext/bmp/", {"*.tif"}},
    {12, "/mnt/ext/bmp/", {"*.dpx", "*.frm"}},
    {13, "/mnt/ext/bmp/", {"*.tif", "*.frm"}},
    {14, "/mnt/ext/bmp/", {"*.dpx", "*.tif"}},
};

// The kinds whose name field holds a numbered ".TXT" name: the logs and the dump.
struct TextKind {
    short kind;
    const char *directory;
};
const TextKind TEXT_KINDS[] = {{0, "/mnt/ext/log/"}, {1, "/mnt/ext/dump/"}, {15, "/mnt/ext/log/"},
                               {16, "/mnt/ext/log/"}, {17, "/mnt/ext/log/"}};

const TextKind *Text(short kind)
{
    for (const TextKind &t : TEXT_KINDS)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

const ListedKind *Listed(short kind)
{
    for (const ListedKind &l : LISTED)
        if (l.kind == kind)
            return &l;
    return nullptr;
}
} // namespace

void FILE_VIEW::init(short fileKind, QString baseName, short off, short count, T_SYSTEM, short)
{
    position = 0;
    kind = fileKind;
    typedName = baseName;
    numberingOff = off, counter = count;
    files.clear();
    if (const ListedKind *l = Listed(kind))
        files = QDir(l->directory).entryList(l->patterns, QDir::Files, QDir::Name);
}

QString FILE_VIEW::Directory() const
{
    if (const TextKind *t = Text(kind))
        return t->directory;
    const ListedKind *l = Listed(kind);
    return l ? l->directory : kind == FILE_KIND_PRESET ? "/mnt/pst/PST/" : QString();
}

QString FILE_VIEW::GetName() const
{
    if (!Text(kind))
        return typedName;
    return typedName + (numberingOff == 0 ? QString::asprintf("%02d", counter) : QString()) + ".TXT";
}

short FILE_VIEW::SelectFileCheckVe()
{
    return !typedName.isEmpty() && QFile::exists(Directory() + typedName + ".ve") ? -1 : 0;
}

short FILE_VIEW::SelectFileCheckMemory()
{
    const QString name = GetFileMemory();
    return !name.isEmpty() && QFile::exists(Directory() + name) ? -1 : 0;
}

void FILE_VIEW::SelectFileRemove()
{
    const QString name = GetFileMemory();
    if (!name.isEmpty() && !Directory().isEmpty())
        QFile::remove(Directory() + name);
}

void FILE_VIEW::PutFormatMessage(short inputFormat, short fileFormat)
{
    formatInput = inputFormat;
    formatFile = inputFormat == 0 ? 0 : fileFormat;
}

void FILE_VIEW::initList(QString baseName, short off, short count, T_SYSTEM, char)
{
    typedName = baseName;
    numberingOff = off, counter = count;
    if (const ListedKind *l = Listed(kind))
        files = QDir(l->directory).entryList(l->patterns, QDir::Files, QDir::Name);
}

short FILE_VIEW::posSet(short p)
{
    position = p < 0 ? 0 : p;
    return position;
}

QString FILE_VIEW::GetFileMemory()
{
    if (Listed(kind))
        return position < files.size() ? files[position] : QString();
    return QString::asprintf("%d.ktg", position);
}

QString FILE_VIEW::GetFileMemoryNonEx() { return GetFileMemory().section('.', 0, 0).left(20); }

QString FILE_VIEW::GetFileComment()
{
    if (kind != FILE_KIND_PRESET)
        return QString();
    const QString comment = preset_comment(position);
    return comment.isNull() ? QString(20, '-') : comment;
}

QString preset_comment(int n)
{
    QFile f(QString::asprintf("/mnt/pst/PST/%d.ktg", n));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString line = QString::fromLatin1(f.readLine(64).split('\n').first().split('\r').first().left(20));
    return line.isNull() ? QString("") : line;  // an empty first line is still a comment
}

void FILE_VIEW::writeGammaParam(QString name, short row, short selected)
{
    if (row >= 0 && row < 5)
        gammaRows[row] = name;
    gammaSelected = selected;
}
