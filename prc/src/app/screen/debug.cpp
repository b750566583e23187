// The debug page (setup form 13): a grid of 13 rows by five columns
// (titles, stored links A and B, working links A and B), the calibration
// status block and the format warning line.

#include "debug.h"

#include <QLabel>

#include "last_mem.h"
#include "message.h"

namespace {

enum { ABSENT = 1023, HD_POINTS = 8, SD_POINTS = 6 };

const char *const NOT_SHOWN = "---";

// The column headings' light blue, in place of the designed pure blue that
// reads at 1.9:1 on the form's dark grey (this one at 6:1), and the status
// heading's dark olive on its light grey, in place of the designed
// (170,170,0) at 1.4:1 (this one at 5.9:1).
const QColor HEAD_BLUE(80, 160, 255), STATUS_HEAD_OLIVE(64, 64, 0);

// One column of the grid: its labels' names, place and colours.
struct ColumnLook {
    const char *head, *prefix, *suffix;  // row 0's name; rows 1-12 are prefix + row + suffix
    int x, width;
    QColor headColour, valueColour;  // invalid: the form's white
    bool centred;
};
const ColumnLook COLUMN_LOOKS[DEBUG::COLUMNS] = {
    {"text_1", "text_", "", 60, 130, QColor(0, 255, 127), QColor(), false},
    {"ach_", "ach_", "", 190, 78, HEAD_BLUE, QColor(231, 255, 166), true},
    {"bch_", "bch_", "", 270, 78, HEAD_BLUE, QColor(231, 255, 166), true},
    {"ach_13", "ach_", "_2", 390, 78, HEAD_BLUE, QColor(), true},
    {"bch_13", "bch_", "_2", 470, 78, HEAD_BLUE, QColor(), true},
};

// The labels beside the grid, with their designed texts.
struct LabelLook {
    const char *name;
    int x, y, width, height;
    QColor colour;
    const char *text;
};
const LabelLook STATUS_LOOKS[] = {
    {"textLabel1", 660, 160, 154, 22, STATUS_HEAD_OLIVE, "キャリブレーション"},
    {"textLabel2", 690, 200, 78, 22, QColor(0, 255, 0), "HD Ach"},
    {"textLabel3", 690, 230, 78, 22, QColor(0, 255, 0), "HD Bch"},
    {"textLabel4", 690, 260, 78, 22, QColor(0, 255, 0), "SD Ach"},
    {"textLabel5", 690, 290, 78, 22, QColor(0, 255, 0), "SD Bch"},
    {"statusA_Hd", 770, 200, 78, 22, QColor(255, 0, 0), ""},
    {"statusB_Hd", 770, 230, 78, 22, QColor(255, 0, 0), ""},
    {"statusA_Sd", 770, 260, 78, 22, QColor(255, 0, 0), ""},
    {"statusB_Sd", 770, 290, 78, 22, QColor(255, 0, 0), ""},
    {"statusFormat", 630, 350, 250, 30, QColor(255, 0, 0), ""},
};

// The row titles of each class, row 0 to 12; the designed ones carry colons.
const char *const HD_TITLES[DEBUG::ROWS] = {"HD_SDI", "HD_CLI", "TEMP", "REF_TEMP_HD", "HD_CLI_TEMP", "HD_5M", "HD_20M",
                                            "HD_40M", "HD_60M", "HD_80M", "HD_100M", "HD_120M", "HD_140M"};
const char *const SD_TITLES[DEBUG::ROWS] = {"SD_SDI", "SD_CLI", "TEMP", "REF_TEMP_SD", "SD_CLI_TEMP", "SD_50M",
                                            "SD_100M", "SD_150M", "SD_200M", "SD_250M", "SD_300M", "", ""};

QString label_name(int column, int row)
{
    const ColumnLook &c = COLUMN_LOOKS[column];
    return row == 0 ? QString(c.head) : QString("%1%2%3").arg(c.prefix).arg(column == 0 ? row + 1 : row).arg(c.suffix);
}

void colour(QWidget *widget, const QColor &text)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
}

} // namespace

DEBUG::DEBUG(QWidget *parent, const char *name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(name ? name : "DEBUG");
    setFixedSize(1024, 652);
    colour(this, Qt::white);
    for (int c = 0; c < COLUMNS; c++)
        for (int r = 0; r < ROWS; r++) {
            const ColumnLook &look = COLUMN_LOOKS[c];
            QLabel *l = new QLabel(this);
            l->setObjectName(label_name(c, r));
            l->setGeometry(look.x, 80 + 30 * r, look.width, 22);
            const QColor &text = r == 0 ? look.headColour : look.valueColour;
            if (text.isValid())
                colour(l, text);
            if (look.centred)
                l->setAlignment(Qt::AlignCenter);
        }
    for (const LabelLook &look : STATUS_LOOKS) {
        QLabel *l = new QLabel(this);
        l->setObjectName(look.name);
        l->setGeometry(look.x, look.y, look.width, look.height);
        colour(l, look.colour);
    }
    QLabel *heading = findChild<QLabel *>("textLabel1");
    QPalette p = heading->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::WindowText, STATUS_HEAD_OLIVE);
        p.setColor(g, QPalette::Window, QColor(192, 192, 192));
    }
    heading->setPalette(p);
    heading->setAutoFillBackground(true);
    statusA_Hd = findChild<QLabel *>("statusA_Hd");
    statusB_Hd = findChild<QLabel *>("statusB_Hd");
    statusA_Sd = findChild<QLabel *>("statusA_Sd");
    statusB_Sd = findChild<QLabel *>("statusB_Sd");
    statusFormat = findChild<QLabel *>("statusFormat");
    QFont f(QStringLiteral("Kochi Gothic"));
    f.setPointSize(18);
    statusFormat->setFont(f);
    statusFormat->setAlignment(Qt::AlignCenter);
    languageChange();
    resize(QSize(1024, 652).expandedTo(minimumSizeHint()));
}

void DEBUG::init()
{
    for (int c = 0; c < COLUMNS; c++)
        for (int r = 0; r < ROWS; r++)
            table[c][r] = findChild<QLabel *>(label_name(c, r));
}

void DEBUG::languageChange()
{
    setWindowTitle(tr("Form2"));
    for (int r = 0; r < ROWS; r++) {
        const QByteArray title = QByteArray(HD_TITLES[r]) + (r == 0 ? "" : ":");
        findChild<QLabel *>(label_name(TITLE, r))->setText(tr(title.constData()));
        for (int c = STORED_A; c < COLUMNS; c++) {
            const bool dashes = (c == STORED_A || c == STORED_B) && (r == 1 || r == 2);
            const char *text = r == 0 ? (c == STORED_A || c == WORKING_A ? "Ach" : "Bch") : dashes ? NOT_SHOWN : "1024";
            findChild<QLabel *>(label_name(c, r))->setText(tr(text));
        }
    }
    for (const LabelLook &look : STATUS_LOOKS)
        findChild<QLabel *>(look.name)->setText(tr(look.text));
}

QString DEBUG::returnChar(short value) { return QString::number(value); }

void DEBUG::put(QLabel *label, const QString &text)
{
    if (label)
        label->setText(tr(text.toUtf8().constData()));
}

void DEBUG::setTitles(bool sd)
{
    for (int r = 0; r < ROWS; r++)
        put(table[TITLE][r], (sd ? SD_TITLES : HD_TITLES)[r]);
}

void DEBUG::setHdTitle() { setTitles(false); }
void DEBUG::setSdTitle() { setTitles(true); }

// The stored or the working columns of one class, both links. Every value
// row starts as "---" (rows past the class's points empty), and a window
// without an input slot shows no more; a point above 1023 is absent.
void DEBUG::setLinks(bool sd, bool working, short slot, const T_DEBUG &record)
{
    const int points = sd ? SD_POINTS : HD_POINTS;
    for (int link = 0; link < 2; link++) {
        QLabel *const *column = table[(working ? WORKING_A : STORED_A) + link];
        for (int r = 1; r < ROWS; r++)
            put(column[r], r <= 4 + points ? NOT_SHOWN : "");
        if (!InputSlot(slot))
            continue;
        const T_SDI_CALIB *cal;
        const int16_t *point;
        if (working) {
            // The live indicator and temperature always; the rest once the
            // working reference temperature has been captured, which is read
            // from the calibration segment itself.
            const T_AD_DATA &ad = record.tAdData[slot];
            put(column[1], returnChar(short(sd ? ad.adSdCli[link] : ad.adHdCli[link])));
            put(column[2], returnChar(short(ad.temp)));
            const T_DEBUG &segment = pDebugD ? *pDebugD : record;
            if ((sd ? segment.tSdiCalibSd_temp : segment.tSdiCalibHd_temp)[slot][link].refTemp > ABSENT)
                continue;
            cal = &(sd ? record.tSdiCalibSd_temp : record.tSdiCalibHd_temp)[slot][link];
            point = sd ? record.calibDataSd_temp[slot][link] : record.calibDataHd_temp[slot][link];
            put(column[4], returnChar(cal->cliTemp));
        } else {
            cal = &(sd ? record.tSdiCalibSd : record.tSdiCalibHd)[slot][link];
            point = sd ? record.calibDataSd[slot][link] : record.calibDataHd[slot][link];
        }
        put(column[3], returnChar(cal->refTemp));
        for (int i = 0; i < points; i++)
            if (point[i] <= ABSENT)
                put(column[5 + i], returnChar(point[i]));
    }
}

void DEBUG::setHd(short slot, T_DEBUG record) { setLinks(false, false, slot, record); }
void DEBUG::setSd(short slot, T_DEBUG record) { setLinks(true, false, slot, record); }
void DEBUG::setHdTemp(short slot, T_DEBUG record) { setLinks(false, true, slot, record); }
void DEBUG::setSdTemp(short slot, T_DEBUG record) { setLinks(true, true, slot, record); }

void DEBUG::setTextA_Hd(short flag) { statusA_Hd->setText(flag == 0 ? "OK" : "ERROR"); }
void DEBUG::setTextB_Hd(short flag) { statusB_Hd->setText(flag == 0 ? "OK" : "ERROR"); }
void DEBUG::setTextA_Sd(short flag) { statusA_Sd->setText(flag == 0 ? "OK" : "ERROR"); }
void DEBUG::setTextB_Sd(short flag) { statusB_Sd->setText(flag == 0 ? "OK" : "ERROR"); }
void DEBUG::setTextFormat(QString text) { statusFormat->setText(text); }
