// The graticule goldens: every scale layer of the golden list, as
// `c_screen_shot --scales` writes it, against the pictures kept in the tree
// (exact, pixel for pixel); and a table record changed by one pixel shows
// in them. The labels are drawn in the machine's monospace face; after a
// deliberate change of a graticule, regenerate the goldens as the README's
// testing section says. The composed screens are kept the same way: the
// window frames after a refresh in each layout, as `c_screen_shot --screens`
// writes them; and so are the setup forms, every page of each, as
// `c_screen_shot --forms` writes them.

#include <sys/mman.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>

#include "QD_ScaleData.h"
#include "composed_shots.h"
#include "form_shots.h"
#include "scale_shots.h"
#include "screen_fixture.h"
#include "screen_pixels.h"

namespace {

const QString GOLDEN_DIR = SCALE_GOLDEN_DIR, SCREEN_DIR = SCREEN_GOLDEN_DIR, FORM_DIR = FORM_GOLDEN_DIR;

QImage rgb32(const QImage &img) { return img.convertToFormat(QImage::Format_RGB32); }
QImage golden(const QString &file, const QString &dir = GOLDEN_DIR) { return rgb32(QImage(dir + "/" + file)); }

// The pixels in which two pictures differ; -1 when their sizes do.
int differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for_each_differing_pixel(a, b, [&](int, int) { n++; });
    return n;
}

QString shot_file(const ScaleShot &shot, bool quad)
{
    return QString("%1_%2.png").arg(shot.name, quad ? "quad" : "single");
}

// Runs c_screen_shot with `option` into `dir`.
void run_tool(const char *option, const QTemporaryDir &dir)
{
    ASSERT_TRUE(dir.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(C_SCREEN_SHOT_PATH, {option, dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The PNG files of a directory, by name.
std::vector<std::string> pictures(const QString &path)
{
    std::vector<std::string> out;
    for (const QString &f : QDir(path).entryList({"*.png"}, QDir::Files, QDir::Name))
        out.push_back(f.toStdString());
    return out;
}

// The goldens `want`, kept in `keptDir`, against the pictures drawn into
// `drawnDir`: the same files (no golden left over from a shot that is
// gone), each the same pixels at the size `size` gives for its name; no two
// goldens the same picture (each shot's settings take effect) and none of
// one colour (a black golden would catch nothing).
void expect_as_kept(std::vector<std::string> want, const QString &keptDir, const QString &drawnDir,
                    const std::function<QSize(const QString &)> &size)
{
    std::sort(want.begin(), want.end());
    EXPECT_EQ(pictures(keptDir), want);
    EXPECT_EQ(pictures(drawnDir), want);
    std::vector<QImage> kept;
    for (const std::string &file : want) {
        const QString name = QString::fromStdString(file);
        kept.push_back(golden(name, keptDir));
        const QImage &k = kept.back(), drawn = rgb32(QImage(drawnDir + "/" + name));
        ASSERT_FALSE(k.isNull()) << file;
        EXPECT_EQ(k.size(), size(name)) << file;
        EXPECT_EQ(differing(k, drawn), 0) << file << " differs from its golden";
    }
    for (size_t i = 0; i < kept.size(); i++) {
        QImage plain(kept[i].size(), QImage::Format_RGB32);
        plain.fill(kept[i].pixel(0, 0));
        EXPECT_NE(kept[i], plain) << want[i];
        for (size_t j = i + 1; j < kept.size(); j++)
            EXPECT_NE(kept[i], kept[j]) << want[i] << " and " << want[j];
    }
}

TEST(ScaleGolden, ToolDrawsEveryGoldenAsKept)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(run_tool("--scales", dir));
    std::vector<std::string> want;
    for (int i = 0; i < SCALE_SHOT_COUNT; i++)
        for (bool quad : {false, true})
            want.push_back(shot_file(SCALE_SHOTS[i], quad).toStdString());
    expect_as_kept(want, GOLDEN_DIR, dir.path(), [](const QString &name) {
        return name.endsWith("_quad.png") ? QSize(506, 320) : QSize(1018, 646);
    });
}

// Every composed screen as kept, pixel for pixel.
TEST(ScreenGolden, ToolComposesEveryScreenAsKept)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(run_tool("--screens", dir));
    std::vector<std::string> want;
    for (int i = 0; i < COMPOSED_SHOT_COUNT; i++)
        want.push_back(std::string(COMPOSED_SHOTS[i].name) + ".png");
    expect_as_kept(want, SCREEN_DIR, dir.path(), [](const QString &) { return QSize(1024, 652); });
}

// Every page of every setup form as kept, pixel for pixel.
class FormGolden : public ScreenTest {};

TEST_F(FormGolden, ToolDrawsEveryFormPageAsKept)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(run_tool("--forms", dir));
    make_window();
    std::vector<std::string> want;
    for (int i = 0; i < FORM_SHOT_COUNT; i++)
        for (int page = 0, n = OpenFormShot(*window, FORM_SHOTS[i]); page < n; page++)
            want.push_back(ShowFormPage(*window, FORM_SHOTS[i], page).toStdString());
    expect_as_kept(want, FORM_DIR, dir.path(), [](const QString &) { return QSize(1024, 652); });
}

// Lets a test change a record of a constant table in place, and puts the
// page back read-only at the end of its scope.
class WritableRecord {
public:
    explicit WritableRecord(const void *record, size_t size)
    {
        const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
        start = (void *)((uintptr_t)record & ~(page - 1));
        length = ((uintptr_t)record + size - (uintptr_t)start + page - 1) / page * page;
        ok = mprotect(start, length, PROT_READ | PROT_WRITE) == 0;
    }
    ~WritableRecord() { mprotect(start, length, PROT_READ); }
    bool ok;

private:
    void *start;
    size_t length;
};

class ScaleGoldenRecord : public ScreenTest {
protected:
    const ScaleShot &shot(const char *name)
    {
        for (int i = 0; i < SCALE_SHOT_COUNT; i++)
            if (strcmp(SCALE_SHOTS[i].name, name) == 0)
                return SCALE_SHOTS[i];
        ADD_FAILURE() << "no shot " << name;
        return SCALE_SHOTS[0];
    }
};

// One record of the eye table (a time tick moved 1 logical pixel right, 2
// in the quad layout, whose pixels are two logical ones wide) and one label
// text of the 0.7 V scale: each shows in its golden, and the golden holds
// again once the record is back.
TEST_F(ScaleGoldenRecord, ChangedTableRecordShowsAsPixelDifference)
{
    make_window();
    DISP_SCALE_TBL &tick = const_cast<DISP_SCALE_TBL &>(scale_eye_tbl[13]);
    ASSERT_EQ(tick.x1, 101);
    struct Case {
        const char *shot;
        bool quad;
        std::function<void()> change, restore;
    } cases[] = {
        {"eye", false, [&] { tick.x1 = tick.x2 = 102; }, [&] { tick.x1 = tick.x2 = 101; }},
        {"eye", true, [&] { tick.x1 = tick.x2 = 103; }, [&] { tick.x1 = tick.x2 = 101; }},
        {"wfm_07v", false, [] { scale_p7 = const_cast<char *>(" .8"); },
         [] { scale_p7 = const_cast<char *>(" .7"); }},
    };
    WritableRecord writable(&tick, sizeof tick);
    ASSERT_TRUE(writable.ok) << strerror(errno);
    for (const Case &c : cases) {
        const ScaleShot &s = shot(c.shot);
        const QImage kept = golden(shot_file(s, c.quad));
        EXPECT_EQ(differing(RenderScaleShot(*window, s, c.quad), kept), 0) << c.shot;
        c.change();
        EXPECT_GT(differing(RenderScaleShot(*window, s, c.quad), kept), 0) << c.shot << " changed";
        c.restore();
        EXPECT_EQ(differing(RenderScaleShot(*window, s, c.quad), kept), 0) << c.shot << " restored";
    }
}

} // namespace
