// The system information page (form 16); its constructor and
// languageChange() are generated from info_form.txt.

#include "info.h"

#include <QFile>
#include <QLabel>

#include <cstdio>

#include "message.h"

namespace {

const char *const MODEL_INFO = "/work/model_info";
const int TYPE_SDI = 1, TYPE_AUDIO = 3, TYPE_MPEG = 6, TYPE_AUDIO_A = 7, NO_BOARD = 63;
const short MODEL_KT6210 = 1, EDITION_KT3490 = 4;

// The unit fitted in a slot by its board type; the SDI input unit's
// variants go by its board version, the audio unit's name is completed
// with "Digital Audio Unit".
struct Unit {
    int type;
    const char *name;
};
const Unit UNITS[] = {
    {TYPE_SDI, "KT34SER01 SDI Input Unit"},   {2, "KT34SER20 DVI-I Output Unit"},
    {TYPE_AUDIO, "KT34SER40"},                {4, "KT34SER02 EYE Pattern Unit"},
    {5, "KT34SER03 ANALOG Input Unit"},       {TYPE_MPEG, "KT34SER04 MPEG Decoder Unit"},
    {TYPE_AUDIO_A, "KT34SER40A"},             {8, "KT34SER21 Analog Output Unit"},
    {9, "KT34SER02A EYE PATTERN Unit"},       {10, "KT34SER06 3G-SDI Input Unit"},
    {11, "KT34SER07 3G-SDI EYE Pattern Unit"}, {34, "KT34SER03A ANALOG Input Unit"},
};
const char *const SDI_OPTICAL = "KT34SER05 Optical SDI Input Unit";  // board version bit 2
const char *const SDI_01A = "KT34SER01A SDI Input Unit";             // board version bit 0

// The special-order numbers of the editions (0 and 4 have none) and of the
// audio unit's options: the expansion board (by type) and the Dolby decoder.
const char *const EDITION_NUMBERS[16] = {nullptr,   "3470001", "3470002", "3470003", nullptr,   "3470005",
                                         "3470006", "3470007", "3470008", "3470009", "3470010", "3470011",
                                         "3470012", "3470013", "3470014", "3470015"};
const char *const AUDIO_EXP_NUMBER = "3474001", *const AUDIO_A_EXP_NUMBER = "3474002",
                  *const AUDIO_DOLBY_NUMBER = "3474003";

const Unit *UnitOf(int type)
{
    for (const Unit &u : UNITS)
        if (u.type == type)
            return &u;
    return nullptr;
}

// The firmware version of the model information file: the 5 (KT3470) or 4
// characters after "Version=" and its blank; empty without "Version=".
QString FirmwareVersion(const QByteArray &text, short model)
{
    const int p = int(text.indexOf("Version="));
    if (p < 0)
        return QString();
    return QString::fromLatin1(text.mid(p + 9, model == 0 ? 5 : 4));
}

} // namespace

void INFO::FlagInit(T_BOARD_ID boardId, AUDIO_DATA_ST *audio, unsigned short *sdiBoardVersion, short soSelect,
                    T_UNIT_DEVINFO *unitInfo)
{
    QLabel *const names[6] = {textUnit1, textUnit2, textUnit3, textUnit4, textUnit5, textUnit6};
    QLabel *const comments[6] = {textUnit1Comment, textUnit2Comment, textUnit3Comment,
                                 textUnit4Comment, textUnit5Comment, textUnit6Comment};
    std::copy(std::begin(names), std::end(names), unitName);
    std::copy(std::begin(comments), std::end(comments), unitComment);
    const short model = comm ? comm->model : 0;
    const short cpld = comm ? comm->phone_cpld_ver : 0;

    const bool rasterizer = model == MODEL_KT6210;
    textKtTitle->setText(model == 0 ? "KT3470 :" : model == 2 ? "KT3470A:" : "KT6210 :");
    textKt3470->setText(rasterizer ? "MULTI RASTERIZER" : "MULTI MONITOR");
    textLabel3_6->setText(rasterizer ? "       " : "UNIT5 :");
    textLabel3_7->setText(rasterizer ? "       " : "UNIT6 :");
    for (int s = 0; s < 6; s++) {
        unitName[s]->setText(s >= 4 && rasterizer ? "    " : "NONE");
        unitComment[s]->setText("");
    }
    textKt3470Comment->setText("");

    QByteArray text;
    QFile file(MODEL_INFO);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = file.readAll();
    file.close();
    printf("%s", text.constData());
    const QString version = FirmwareVersion(text, model);
    printf("%s\n", version.toLatin1().constData());

    QString line = QString::asprintf("Board:%1.1f:%1.1f  Firmware:%s  %s %s", ((boardId.idPlatform >> 8) & 3) / 10.0,
                                     cpld / 10.0, version.toLatin1().constData(), "STOPLUX", "NETQ_STATUS");
    if (soSelect == EDITION_KT3490) {
        textKtTitle->setText("KT3490 :");
        textKt3470->setText("SD MULTI MONITOR");
    } else if (soSelect > 0 && soSelect <= 15) {
        line = QString("  So.No.%1  ").arg(EDITION_NUMBERS[soSelect]) + line;
    }
    textKt3470Comment->setText(line);

    for (int s = 0; s < (rasterizer ? 4 : 6); s++) {
        int id = boardId.idSlot[s];
        // The KT6210 shows its output slots 4 and 5 in rows 3 and 4 when
        // slots 2 and 3 are empty.
        if (rasterizer && (s == 2 || s == 3) && (id & 0x3F) == NO_BOARD)
            id = boardId.idSlot[s + 2];
        const int type = id & 0x3F, revision = (id >> 8) & 3;
        const Unit *u = UnitOf(type);
        if (!u)
            continue;
        // The SDI versions and audio flags are of input slots 0-3 only.
        const unsigned short sdi = s < 4 && sdiBoardVersion ? sdiBoardVersion[s] : 0;
        const AUDIO_CFG_INFO_ST flags = s < 4 && audio ? audio->info[s] : AUDIO_CFG_INFO_ST{};
        QString name = u->name;
        QString comment = QString::asprintf("Board:%d  ", revision);
        if (type == TYPE_SDI && (sdi & 4))
            name = SDI_OPTICAL;
        else if (type == TYPE_SDI && (sdi & 1))
            name = SDI_01A;
        if (type == TYPE_AUDIO || type == TYPE_AUDIO_A) {
            name += " Digital Audio Unit";
            const char *number = flags.is_exp_board_exists ? (type == TYPE_AUDIO ? AUDIO_EXP_NUMBER : AUDIO_A_EXP_NUMBER)
                                 : flags.is_dolby_e_exists ? AUDIO_DOLBY_NUMBER
                                                           : nullptr;
            if (number)
                name += QString(" (So.No.%1)").arg(number);
        }
        if (type == TYPE_MPEG && unitInfo) {
            const T_DEVINFO *d = unitInfo[s].device;
            auto dev = [d](int i) { return QString::fromLatin1(d[i].name, int(qstrnlen(d[i].name, sizeof d[i].name))); };
            // The first three devices; the fourth is not shown.
            comment += QString::asprintf("%s:%04x  %s:%04x  %s:%04x", dev(0).toLatin1().constData(), d[0].version,
                                         dev(1).toLatin1().constData(), d[1].version, dev(2).toLatin1().constData(),
                                         d[2].version);
        }
        unitName[s]->setText(name);
        unitComment[s]->setText(comment);
    }
}
