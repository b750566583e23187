// What the screen shows, read from its pixels: the picture that
// c_screen_shot writes, and the window grabbed as the paint system draws it.

#include <cstdio>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>

#include "screen_fixture.h"
#include "screen_pixels.h"
#include "screen_shot.h"
#include "test_wait.h"

namespace {

// What c_screen_shot answers for a model, off screen (with the given
// fontconfig file when not empty): its exit status, its standard error and
// the picture it wrote, removed again (null when none was written).
struct Shot {
    int exit = -1;
    std::string err;
    QImage image;
};
Shot screen_shot(const QString &path, const QString &model, const QString &fontconfig = QString())
{
    QFile::remove(path);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!fontconfig.isEmpty())
        env.insert("FONTCONFIG_FILE", fontconfig);
    p.setProcessEnvironment(env);
    p.start(C_SCREEN_SHOT_PATH, {path, model});
    Shot s;
    if (!p.waitForFinished(test_wait::scaled_ms(30000)))
        return s;
    s.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.err = p.readAllStandardError().toStdString();
    s.image = QImage(path);
    QFile::remove(path);
    return s;
}

// The program's picture of the screen half a second after its start.
TEST(ScreenShot, ProgramPicturesTheSoftKeyRowAtItsPlace)
{
    const Shot shot = screen_shot("/tmp/screen_shot_test.png", "0");
    ASSERT_EQ(shot.exit, 0) << shot.err;
    const QImage &img = shot.image;
    ASSERT_EQ(img.size(), QSize(1024, 768));
    // The zero mirror's layout: two windows, every frame with the near-black
    // bevel of window marker 0, whose bottom edge lies just above the keys.
    const QColor dark(20, 20, 10);
    expect_soft_key_row(img, QColor(32, 32, 32), dark);
    EXPECT_TRUE(pixel_is(img, 10, 679, dark));
    EXPECT_TRUE(pixel_is(img, 600, 679, dark));
    EXPECT_TRUE(pixel_is(img, 300, 300, Qt::black));
    // The status bars have written their texts: no input, so only the clock;
    // the soft keys keep their captions until the menus come.
    EXPECT_FALSE(has_text(img, 0, 0, 140, 27));
    EXPECT_TRUE(has_text(img, 640, 0, 160, 27));
    EXPECT_FALSE(has_text(img, 2, 30, 323, 13));
    EXPECT_TRUE(has_text(img, 1, 680 + 30, 146, 30));
    // Index labels only on the second model: here the panel shows through.
    EXPECT_FALSE(has_text(img, 6 + 146 * 3, 684, 26, 18));
}

// The models of the list, 0 to 2, are pictured, the second one (1) with the
// soft keys' index labels; the next number, 3, is no model: refused with
// the usage and no picture.
TEST(ScreenShot, EveryModelOfTheListIsPicturedAndTheNextNumberRefused)
{
    const struct {
        const char *model;
        bool pictured, indexLabels;
    } cases[] = {{"0", true, false}, {"1", true, true}, {"2", true, false}, {"3", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("model ") + c.model);
        const Shot shot = screen_shot("/tmp/screen_shot_model.png", c.model);
        if (!c.pictured) {
            EXPECT_EQ(shot.exit, 2);
            EXPECT_NE(shot.err.find("usage: c_screen_shot"), std::string::npos) << shot.err;
            EXPECT_TRUE(shot.image.isNull()) << "a picture was written";
            continue;
        }
        ASSERT_EQ(shot.exit, 0) << shot.err;
        ASSERT_EQ(shot.image.size(), QSize(1024, 768));
        EXPECT_TRUE(has_text(shot.image, 640, 0, 160, 27)) << "the clock";
        EXPECT_EQ(has_text(shot.image, 6 + 146 * 3, 684, 26, 18), c.indexLabels);
    }
}

// The program's picture, off screen, with the fontconfig of the machine or
// with one whose desktop fonts (the generic sans-serif and monospace
// families) are a serif face: the form, its bars, frames and lists are the
// same pixels, but for the clock, which moves on. (The windows' insides are
// the graticule layers' own drawing.)
QImage picture(const QString &path, const QString &fontconfig)
{
    const Shot shot = screen_shot(path, "0", fontconfig);
    if (shot.exit != 0)
        return QImage();
    QImage img = shot.image;
    QPainter mask(&img);
    mask.fillRect(640, 0, 160, 27, Qt::black);
    mask.fillRect(2, 30, 1020, 648, Qt::black);
    mask.end();
    return img;
}

TEST(ScreenShot, SamePixelsWithAnotherDesktopFont)
{
    const char *conf = "/tmp/serif_desktop.conf";
    FILE *f = fopen(conf, "w");
    ASSERT_NE(f, nullptr);
    fputs("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
          "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n", f);
    for (const char *generic : {"sans-serif", "Sans Serif", "Sans", "monospace", "Monospace"})
        fprintf(f, "  <alias binding=\"strong\"><family>%s</family><prefer><family>DejaVu Serif</family></prefer></alias>\n",
                generic);
    fputs("</fontconfig>\n", f);
    fclose(f);
    const QImage plain = picture("/tmp/plain.png", QString()), serif = picture("/tmp/serif.png", conf);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(serif.isNull());
    EXPECT_TRUE(plain == serif) << "the screen changed with the desktop's fonts";
}

class Grab : public ScreenTest {};

// The selected panel shows the selection blue, the others their default;
// with the second model each panel carries its cyan index text.
TEST_F(Grab, SelectedKeyIsBlueAndIndexLabelsShowOnTheSecondModel)
{
    MainWindow &w = make_window(1);
    w.SetFunctionColorSelect(2, -1);
    const QImage img = w.grab().toImage();
    ASSERT_EQ(img.size(), QSize(1024, 768));
    EXPECT_TRUE(pixel_is(img, 293 + 20, 750, QColor(0, 85, 255)));
    EXPECT_TRUE(pixel_is(img, 147 + 20, 750, QColor(32, 32, 32)));
    for (int k = 0; k < 7; k++) {
        bool cyan = false;
        for (int y = 684; y < 702 && !cyan; y++)
            for (int x = 6 + 146 * k; x < 32 + 146 * k && !cyan; x++) {
                QColor c = img.pixelColor(x, y);
                cyan = c.red() < 80 && c.green() > 150 && c.blue() > 150;
            }
        EXPECT_TRUE(cyan) << "index label of key " << k;
    }
}

// On the waveform top page the main row's default is dark blue.
TEST_F(Grab, SaveScreenShotWritesWhatTheWindowShows)
{
    MainWindow &w = make_window();
    const QString path = "/tmp/grab_test.png";
    ASSERT_TRUE(SaveScreenShot(&w, path));
    expect_soft_key_row(QImage(path), QColor(32, 32, 32));
    realDisp = waveTopMenu;
    w.SetFunctionCharColorDefault(-1);
    ASSERT_TRUE(SaveScreenShot(&w, path));
    expect_soft_key_row(QImage(path), QColor(0, 0, 80));
}

} // namespace
