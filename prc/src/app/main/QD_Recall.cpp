// Presets. The preset table `tRecall` pairs every stored parameter id with a
// stable preset address; it is expanded at start from the runs below, one row
// per run of consecutive addresses and ids. A preset reaches the store only
// through the parameter controller in preset mode, and each value it brings
// then gets the range check of a set; no handler runs and nothing is saved
// here: the callers apply and save.

#include "QD_Recall.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "c_core.h"
#include "file_replace.h"
#include "c_core_param.h"
#include "comm.h"
#include "param_dictionary.h"

T_RECALL tRecall[RECALL_TABLE_COUNT];
T_RECALL_BUF tRecallBuf;

namespace {

// Addresses `addres` .. `addres` + (last - first) carry ids first .. last.
struct RECALL_RUN {
    uint16_t addres, first, last;
};

const RECALL_RUN recall_runs[] = {
    // Global ids.
    {0, 0, 14}, {15, 27, 34}, {23, 42, 80}, {118, 81, 84}, {130, 85, 85}, {122, 86, 93}, {131, 94, 94},
    {62, 95, 96}, {134, 97, 97}, {133, 98, 98}, {132, 99, 99}, {135, 119, 119}, {137, 120, 123},
    {141, 124, 171}, {189, 172, 177}, {203, 178, 178}, {202, 179, 179}, {204, 180, 204}, {136, 205, 205},
    {195, 206, 212}, {64, 213, 242}, {105, 243, 243}, {106, 244, 255},
    // Per slot (and the outputs).
    {4096, 257, 258}, {4257, 259, 261}, {4098, 262, 264}, {4314, 265, 265}, {4278, 266, 301},
    {4101, 302, 303}, {4216, 304, 304}, {4103, 305, 316}, {4242, 317, 321}, {4115, 322, 357},
    {4260, 358, 358}, {4343, 359, 428}, {4423, 429, 429}, {4413, 430, 435}, {4424, 436, 436},
    {4419, 437, 440}, {4425, 441, 450}, {4480, 451, 457}, {4151, 458, 458}, {4215, 459, 459},
    {4267, 460, 461}, {4275, 462, 462}, {4269, 463, 467}, {4152, 480, 496}, {4218, 497, 497},
    {4217, 498, 498}, {4169, 499, 501}, {4437, 502, 503}, {4465, 504, 504}, {4439, 505, 514},
    {4464, 515, 515}, {4449, 516, 523}, {4477, 524, 524}, {4457, 525, 530}, {4478, 531, 532},
    {4172, 533, 539}, {4329, 540, 541}, {4436, 542, 542}, {4463, 543, 543}, {4435, 544, 544},
    {4466, 545, 555}, {4179, 556, 569}, {4331, 570, 573}, {4193, 574, 586}, {4335, 587, 590},
    {4315, 591, 603}, {4339, 604, 607}, {4206, 608, 616}, {4219, 617, 639}, {4274, 640, 640},
    {4276, 641, 642}, {4247, 643, 652}, {4261, 657, 659}, {4265, 660, 661}, {4264, 662, 662},
    // Per window.
    {8192, 663, 667}, {9109, 668, 668}, {8680, 669, 669}, {8197, 670, 672}, {9223, 673, 673},
    {9113, 674, 674}, {8200, 675, 712}, {8238, 713, 713}, {8239, 714, 740}, {9101, 741, 741},
    {9111, 742, 742}, {8266, 743, 746}, {8270, 749, 762}, {8284, 763, 763}, {8285, 764, 775},
    {9102, 776, 776}, {8297, 777, 785}, {8837, 786, 786}, {8846, 787, 787}, {9199, 788, 792},
    {9198, 793, 793}, {9187, 794, 800}, {9227, 801, 801}, {9225, 802, 803}, {8306, 805, 812},
    {9136, 813, 814}, {8314, 815, 819}, {9228, 820, 820}, {8319, 821, 831}, {8911, 832, 832},
    {8330, 833, 844}, {9103, 845, 845}, {8342, 846, 847}, {9130, 848, 848}, {8850, 849, 852},
    {9088, 853, 853}, {8854, 854, 905}, {8906, 906, 909}, {9089, 910, 914}, {8910, 915, 915},
    {9204, 916, 916}, {9094, 917, 922}, {9214, 923, 927}, {9222, 928, 928}, {9125, 929, 929},
    {8344, 940, 940}, {9207, 941, 941}, {9209, 942, 942}, {8345, 943, 943}, {9208, 944, 944},
    {9210, 945, 945}, {8346, 946, 947}, {9205, 948, 949}, {9211, 950, 951}, {8348, 952, 953},
    {9194, 954, 955}, {9229, 956, 962}, {8350, 963, 964}, {9221, 965, 965}, {8352, 966, 968},
    {9213, 969, 969}, {8355, 970, 1043}, {8848, 1044, 1044}, {8840, 1045, 1045}, {9100, 1046, 1046},
    {9168, 1047, 1062}, {9139, 1063, 1078}, {8429, 1079, 1110}, {9184, 1111, 1112}, {9155, 1113, 1114},
    {8461, 1115, 1128}, {9131, 1129, 1133}, {9138, 1134, 1134}, {8475, 1135, 1137}, {8912, 1138, 1138},
    {9110, 1139, 1139}, {8478, 1140, 1148}, {8487, 1179, 1226}, {9197, 1227, 1227}, {8535, 1228, 1247},
    {9219, 1248, 1249}, {9072, 1250, 1265}, {9114, 1266, 1276}, {8555, 1277, 1277}, {8556, 1284, 1289},
    {8562, 1290, 1290}, {8563, 1291, 1340}, {9165, 1341, 1342}, {8843, 1343, 1343}, {8613, 1344, 1353},
    {8841, 1354, 1355}, {8623, 1356, 1357}, {8849, 1358, 1358}, {9167, 1359, 1359}, {8625, 1360, 1360},
    {8681, 1376, 1395}, {8838, 1396, 1397}, {8701, 1398, 1406}, {8710, 1407, 1407}, {8711, 1408, 1434},
    {9104, 1435, 1435}, {9224, 1436, 1436}, {9108, 1437, 1437}, {8844, 1438, 1439}, {8738, 1448, 1461},
    {8752, 1462, 1462}, {8753, 1463, 1474}, {9105, 1475, 1475}, {8765, 1476, 1478}, {8847, 1479, 1479},
    {8768, 1480, 1480}, {8769, 1483, 1512}, {9126, 1513, 1513}, {8799, 1514, 1551}, {8913, 1557, 1622},
    {9106, 1623, 1623}, {9112, 1624, 1624}, {8979, 1625, 1628}, {8983, 1631, 1657}, {9107, 1658, 1658},
    {9010, 1659, 1669}, {9021, 1671, 1708}, {9127, 1709, 1709}, {9059, 1710, 1718}, {9157, 1719, 1722},
    {9068, 1723, 1724}, {9161, 1725, 1725}, {9070, 1726, 1726}, {9162, 1727, 1729}, {9071, 1730, 1730},
    {8626, 1731, 1772}, {8668, 1773, 1784},
};

// Ids whose entries hold 4-byte floats; the float ids 1595 and 1645 have
// 2-byte entries and travel in the float entries of ids 1774 and 1775.
const RECALL_RUN float_ids[] = {
    {0, 244, 255}, {0, 713, 713}, {0, 763, 763}, {0, 906, 914}, {0, 1290, 1290},
    {0, 1407, 1407}, {0, 1462, 1462}, {0, 1773, 1784},
};

// The global STOPLUX calibration words travel four times each.
const uint16_t GLOBAL_GROUP4_FIRST = 124, GLOBAL_GROUP4_LAST = 171;
const uint16_t FIRST_SLOT_ID = 257;

// The MPEG gain floats' entries.
const struct {
    uint16_t addres, id;
} mpeg_gain_entries[] = {{8669, 1595}, {8670, 1645}};

// Addresses whose values are kept from the instrument.
const struct {
    uint16_t first, last;
} skip_list[] = {
    {0, 6}, {25, 61}, {63, 63}, {93, 104}, {122, 129}, {132, 134}, {137, 137}, {189, 193},
    {195, 201}, {203, 221}, {223, 227}, {4169, 4169}, {4179, 4179}, {8951, 8951}, {8997, 8997},
};

bool in_runs(const RECALL_RUN *runs, size_t n, uint16_t id)
{
    for (size_t i = 0; i < n; i++)
        if (id >= runs[i].first && id <= runs[i].last)
            return true;
    return false;
}

bool skipped(uint16_t addres)
{
    for (const auto &s : skip_list)
        if (addres >= s.first && addres <= s.last)
            return true;
    return false;
}

void build_table(void)
{
    int n = 0;
    for (const RECALL_RUN &r : recall_runs)
        for (int id = r.first; id <= r.last; id++) {
            T_RECALL &e = tRecall[n++];
            e.addres = (uint16_t)(r.addres + (id - r.first));
            e.action = (uint16_t)id;
            bool flt = in_runs(float_ids, sizeof(float_ids) / sizeof(float_ids[0]), (uint16_t)id);
            e.paramSize = flt ? 4 : 2;
            e.type = flt ? RECALL_TYPE_FLOAT : RECALL_TYPE_SHORT;
            bool global4 = id >= GLOBAL_GROUP4_FIRST && id <= GLOBAL_GROUP4_LAST;
            e.group = (id >= FIRST_SLOT_ID || global4) ? 4 : 1;
        }
    tRecall[n] = T_RECALL{RECALL_END_ADDRESS, 0, 0, 0, 0};
}

// No preset address may appear twice (the end record included).
void check_table(void)
{
    static bool seen[0x10000];
    memset(seen, 0, sizeof(seen));
    for (const T_RECALL &e : tRecall) {
        if (seen[e.addres]) {
            printf("%04x\n", e.addres);
            printf("***********************************************\n");
            printf("* PRESET: ERROR!! Duplicate Parameter Number. *\n");
            printf("***********************************************\n");
            fflush(stdout);
            abort();
        }
        seen[e.addres] = true;
    }
}

struct TableInit {
    TableInit()
    {
        build_table();
        check_table();
    }
} table_init;

void point_mpeg_gain_entry(T_RECALL &e)
{
    for (const auto &m : mpeg_gain_entries)
        if (e.addres == m.addres)
            e.action = m.id;
}

// The table entry of each preset address (-1: none), the end record's
// address included in none.
const std::vector<int16_t> &entry_index(void)
{
    static const std::vector<int16_t> index = [] {
        std::vector<int16_t> at(0x10000, -1);
        for (size_t i = 0; i < RECALL_TABLE_COUNT; i++)
            if (tRecall[i].addres != RECALL_END_ADDRESS)
                at[tRecall[i].addres] = (int16_t)i;
        return at;
    }();
    return index;
}

const T_RECALL *find_entry(uint16_t addres)
{
    const int16_t i = entry_index()[addres];
    return i < 0 ? nullptr : &tRecall[i];
}

// Copy i of an entry addresses a field of the store: global ids ignore the
// index, the others have only as many copies as their record (the outputs
// have two of the four copies a file carries).
bool copy_in_store(const T_RECALL &e, int i)
{
    const PARAM_DICT_ST &row = PARAM_DICT_TBL[e.action];
    const PARAM_INDEX_ST &copy = PARAM_INDEX_TBL[PARAM_AREA_TBL[row.area].index];
    return copy.copies == 1 || i < copy.copies;
}

uint16_t get16(const unsigned char *p) { return (uint16_t)(p[0] | (p[1] << 8)); }

const size_t END_ANYWHERE = SIZE_MAX;

// The one reading of a record list of `len` bytes: true when every record
// lies within them at an address of the table with that address's count
// (`group` · `paramSize`) and the list ends with the end record (count 0),
// at the offset `end_at` when that is given. `each` sees every record.
template <class Each> bool parse_records(const unsigned char *src, size_t len, size_t end_at, Each each)
{
    size_t pos = 0;
    while (pos + RECALL_RECORD_HEAD <= len && pos <= end_at) {
        const uint16_t addres = get16(src + pos);
        const unsigned count = src[pos + 2];
        if (addres == RECALL_END_ADDRESS)
            return count == 0 && (end_at == END_ANYWHERE || pos == end_at);
        const T_RECALL *e = find_entry(addres);
        if (!e || count != (unsigned)(e->group * e->paramSize) || pos + RECALL_RECORD_HEAD + count > len)
            return false;
        each(*e, src + pos + RECALL_RECORD_HEAD);
        pos += RECALL_RECORD_HEAD + count;
    }
    return false;
}

bool records_whole(const unsigned char *src, size_t len, size_t end_at)
{
    return parse_records(src, len, end_at, [](const T_RECALL &, const unsigned char *) {});
}

std::string preset_path(const char *name) { return std::string(RECALL_DIR) + name; }

// Every preset file name is checked here: names of other forms never reach
// the file system.
bool preset_name_ok(const char *name)
{
    if (recall_name_ok(name, sizeof(COMM_ST::pstName)))
        return true;
    printf("ILLEGAL PRESET FILE NAME !!\n");
    return false;
}

int open_preset(const char *name, int flags)
{
    if (!preset_name_ok(name))
        return -1;
    int fd = open(preset_path(name).c_str(), flags, 0644);
    if (fd < 0)
        printf("DONT OPEN PRESET FILE !!\n");
    return fd;
}

} // namespace

bool recall_name_ok(const char *name, size_t size)
{
    size_t n = strnlen(name, size);
    if (n == 0 || n == size || name[0] == '.' || strstr(name, "..") != nullptr)
        return false;
    for (size_t i = 0; i < n; i++) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

void RecallMake(void)
{
    check_table();
    uint8_t *buf = tRecallBuf.buf;
    unsigned count = 0;
    tRecallBuf.bufferCount = 0;
    for (T_RECALL &e : tRecall) {
        bool end = e.addres == RECALL_END_ADDRESS;
        unsigned size = end ? 0 : e.group * e.paramSize;
        if (count + RECALL_RECORD_HEAD + size > RECALL_BUF_SIZE) {
            printf("*******************************************\n");
            printf("* PRESET: ERROR!! Preset Buffer Overflow. *\n");
            printf("*******************************************\n");
            return;
        }
        buf[count] = (uint8_t)(e.addres & 0xFF);
        buf[count + 1] = (uint8_t)(e.addres >> 8);
        buf[count + 2] = (uint8_t)size;
        if (end)
            break;
        point_mpeg_gain_entry(e);
        memset(buf + count + RECALL_RECORD_HEAD, 0, size);
        for (int i = 0; i < e.group; i++) {
            if (!copy_in_store(e, i))
                continue;  // travels as zeros
            GUI_MSG_UNI cell;
            memset(&cell, 0, sizeof(cell));
            if (c_core_parm_cont(PARM_PRESET, e.action, 1, i, &cell) < 0)
                break;
            memcpy(buf + count + RECALL_RECORD_HEAD + i * e.paramSize, &cell, e.paramSize);
        }
        count += RECALL_RECORD_HEAD + size;
        tRecallBuf.bufferCount = (uint16_t)count;
    }
}

int RecallSave(const char *name, const char *comment)
{
    if (!preset_name_ok(name))
        return -1;
    memset(tRecallBuf.comment, 0, sizeof(tRecallBuf.comment));
    strncpy(tRecallBuf.comment, comment, sizeof(tRecallBuf.comment) - 1);
    tRecallBuf.fileVersion = RECALL_FILE_VERSION;
    // Whole or not at all: a full or failing medium keeps the preset it had.
    const int dir = open(RECALL_DIR, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        printf("DONT OPEN PRESET FILE !!\n");
        return -1;
    }
    const bool ok = replace_file_at(dir, name, &tRecallBuf, sizeof(tRecallBuf), 0644);
    close(dir);
    if (!ok) {
        printf("DONT WRITE PRESET FILE !!\n");
        return -1;
    }
    return 0;
}

int RecallLoad(const char *name)
{
    int fd = open_preset(name, O_RDONLY);
    if (fd < 0)
        return -1;
    // Read into a copy first: a broken file leaves the image in memory as it was.
    static T_RECALL_BUF file;
    memset(&file, 0, sizeof(file));
    size_t got = 0;
    while (got < sizeof(file)) {
        ssize_t n = read(fd, reinterpret_cast<uint8_t *>(&file) + got, sizeof(file) - got);
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    if (!RecallImageWhole(reinterpret_cast<const uint8_t *>(&file), got)) {
        printf("BROKEN PRESET FILE !!\n");
        return -1;
    }
    const size_t data = got - offsetof(T_RECALL_BUF, buf);
    tRecallBuf = file;
    return RecallLoadExec(tRecallBuf.buf, data, tRecallBuf.fileVersion);
}

bool RecallImageWhole(const uint8_t *file, size_t size)
{
    const size_t head = offsetof(T_RECALL_BUF, buf);
    if (size <= head || size > sizeof(T_RECALL_BUF))
        return false;
    const size_t end_at = get16(file + offsetof(T_RECALL_BUF, bufferCount));
    return records_whole(file + head, size - head, end_at);
}

namespace {

// The preset files ("*.ktg", bare names, regular files) of the open folder.
std::vector<std::string> preset_names(int dfd)
{
    std::vector<std::string> names;
    DIR *d = fdopendir(dup(dfd));
    for (dirent *e; d && (e = readdir(d)) != nullptr;) {
        const std::string n = e->d_name;
        struct stat st;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".ktg") == 0 && recall_name_ok(n.c_str(), n.size() + 1) &&
            fstatat(dfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.push_back(n);
    }
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The whole file `name` of the open folder, at most `max` bytes; false when
// it cannot be read whole.
bool read_preset_file(int dfd, const std::string &name, size_t max, std::vector<uint8_t> &data)
{
    const int fd = openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    bool ok = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (uint64_t)st.st_size <= max;
    if (ok) {
        data.resize((size_t)st.st_size);
        ok = read_up_to(fd, data.data(), data.size()) == data.size();
    }
    if (fd >= 0)
        close(fd);
    return ok;
}

struct Folder {
    int fd;
    explicit Folder(const char *path) : fd(open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder()
    {
        if (fd >= 0)
            close(fd);
    }
};

}  // namespace

PresetCopy RecallCopyAll(const char *from, const char *to, bool check)
{
    const Folder src(from), dst(to);
    if (src.fd < 0 || dst.fd < 0)
        return PRESET_COPY_FAILED;
    const std::vector<std::string> names = preset_names(src.fd);
    if (names.empty())
        return PRESET_COPY_FAILED;  // nothing to copy: the destination keeps its presets
    // A preset is never larger than the image; a larger file is no preset.
    const size_t max = check ? sizeof(T_RECALL_BUF) : 0x100000;
    std::vector<std::vector<uint8_t>> data(names.size());
    std::vector<FileBytes> files;
    for (size_t i = 0; i < names.size(); i++) {
        const bool read = read_preset_file(src.fd, names[i], max, data[i]);
        if (!read && !check)
            return PRESET_COPY_FAILED;
        if (check && (!read || !RecallImageWhole(data[i].data(), data[i].size()))) {
            printf("BROKEN PRESET FILE !! %s\n", names[i].c_str());
            return PRESET_COPY_BROKEN;
        }
        files.push_back({names[i].c_str(), data[i].data(), data[i].size()});
    }
    // Each copy whole beside its name, then all renamed into place: a copy
    // that cannot be made leaves every file of the destination as it was.
    if (!replace_files_at(dst.fd, files, 0644))
        return PRESET_COPY_FAILED;
    // Only then do the presets the source does not hold go.
    const std::set<std::string> copied(names.begin(), names.end());
    for (const std::string &n : preset_names(dst.fd))
        if (!copied.count(n))
            unlinkat(dst.fd, n.c_str(), 0);
    fsync(dst.fd);
    return PRESET_COPY_DONE;
}

int RecallLoadExec(const unsigned char *src, size_t len, uint16_t fileVersion)
{
    // Taken whole or not at all: a record list that does not parse changes nothing.
    if (!records_whole(src, len, END_ANYWHERE))
        return -1;
    struct Applied {
        int action, copy;
    };
    std::vector<Applied> applied;
    applied.reserve(4 * RECALL_TABLE_COUNT);
    bool stop = false;
    parse_records(src, len, END_ANYWHERE, [&](const T_RECALL &found, const unsigned char *values) {
        if (stop || skipped(found.addres))
            return;
        T_RECALL &e = tRecall[&found - tRecall];
        point_mpeg_gain_entry(e);
        for (int i = 0; i < e.group; i++) {
            if (!copy_in_store(e, i))
                continue;
            GUI_MSG_UNI cell;
            memset(&cell, 0, sizeof(cell));
            memcpy(&cell, values + i * e.paramSize, e.paramSize);
            if (c_core_parm_cont(PARM_PRESET, e.action, 0, i, &cell) < 0)
                stop = true;
            else
                applied.push_back({e.action, i});
        }
    });
    RecallFileVersion(fileVersion);
    // Every value taken from the preset gets the range check of a set, the
    // ids the store's check leaves alone included.
    int repaired = 0;
    for (const Applied &a : applied)
        repaired += c_core_param_repair(a.action, a.copy, false);
    if (repaired > 0)
        printf("PRESET: %d VALUES OUT OF RANGE SET TO THEIR DEFAULTS.\n", repaired);
    return 0;
}

void RecallFileVersion(uint16_t v)
{
    if (v >= RECALL_FILE_VERSION)
        return;
    if (v == 0) {
        for (CONFIG_INPUT_ST &in : last_mem->lstConfigInput) {
            T_SDI_CONFIG &c = in.pstSdiConfig;
            if (c.errLvlLumaUpper < -51 || c.errLvlLumaUpper > 766)
                c.errLvlLumaUpper = 766;
            if (c.errLvlLumaLower < -51 || c.errLvlLumaLower > 766)
                c.errLvlLumaLower = -51;
            if (c.errLvlChromaUpper < -400 || c.errLvlChromaUpper > 399)
                c.errLvlChromaUpper = 399;
            if (c.errLvlChromaLower < -400 || c.errLvlChromaLower > 399)
                c.errLvlChromaLower = -400;
        }
        for (PRESET_DATA_ST &w : last_mem->lstPresetData) {
            if (w.pstWfm.sweepMagH > 1)
                w.pstWfm.sweepMagH++;
            if (w.pstAnalogWfm.sweepMagH > 1)
                w.pstAnalogWfm.sweepMagH++;
        }
    }
    for (PRESET_DATA_ST &w : last_mem->lstPresetData) {
        if (v <= 1 && w.pstMpegWfm.scaleUnit > 5)
            w.pstMpegWfm.scaleUnit = 0;
        if (w.pstPicture.mkrSafeAction == 1)
            w.pstPicture.mkrSafeAction = 2;
        if (w.pstPicture.mkrSafeTitle == 1)
            w.pstPicture.mkrSafeTitle = 2;
    }
}

std::vector<uint8_t> CaptureBsg(const uint8_t *bmp, size_t size)
{
    std::vector<uint8_t> bsg(bmp, bmp + size);
    memset(tRecallBuf.comment, 0, sizeof(tRecallBuf.comment));
    strcpy(tRecallBuf.comment, "CAPTURE             ");
    tRecallBuf.fileVersion = RECALL_FILE_VERSION;
    const uint8_t *tail = reinterpret_cast<const uint8_t *>(&tRecallBuf);
    bsg.insert(bsg.end(), tail, tail + sizeof(tRecallBuf));
    return bsg;
}

int CaptureLoad(const unsigned char *buf, size_t len)
{
    const size_t head = offsetof(T_RECALL_BUF, buf);
    if (!RecallImageWhole(buf, std::min(len, sizeof(T_RECALL_BUF)))) {
        printf("BROKEN PRESET FILE !!\n");
        return -1;
    }
    uint16_t version = get16(buf + offsetof(T_RECALL_BUF, fileVersion));
    if (RecallLoadExec(buf + head, len - head, version) < 0) {
        printf("BROKEN PRESET FILE !!\n");
        return -1;
    }
    return 0;
}
