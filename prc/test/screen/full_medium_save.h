#pragma once
// A file save of the display program on a full USB memory: the write cut
// short at no room and at half the file fails, the file keeps what the save
// before wrote, and the page shows "File not written." in red meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dialog.h"
#include "full_medium.h"
#include "win_main.h"

namespace full_medium {

inline std::string file_text(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// `save` writes `path` (0 when it succeeds); `failed` is its failure result.
inline void expect_full_medium_fails_the_save(MainWindow &window, const std::function<int()> &save,
                                              const std::string &path, int failed)
{
    ASSERT_EQ(save(), 0);
    const std::string good = file_text(path);
    ASSERT_GT(good.size(), 2u);
    for (rlim_t room : {rlim_t(0), rlim_t(good.size() / 2)}) {
        SCOPED_TRACE(room);
        QString text;
        long red = 0;
        // While the message box is up: its text and its red pixels (the
        // probe goes with this scope, box or not).
        QTimer probe;
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            for (DIALOG *d : window.findChildren<DIALOG *>()) {
                text = d->text();
                const QImage shot = d->grab().toImage();
                for (int y = 0; y < shot.height(); y++)
                    for (int x = 0; x < shot.width(); x++)
                        red += shot.pixelColor(x, y) == QColor(255, 43, 43);
            }
        });
        probe.start(0);
        int r = 0;
        with_room_for(room, [&] { r = save(); });
        EXPECT_EQ(r, failed);
        EXPECT_EQ(text, "File not written.");
        EXPECT_GT(red, 20) << "the message is not drawn in red";
        EXPECT_EQ(file_text(path), good) << "the file that was there is not whole";
    }
}

}  // namespace full_medium
