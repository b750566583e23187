// One application object on the offscreen platform for the whole test
// program, as the display program has one. Before each case the display
// program's process-wide records (the menus' working copies, the pages of
// the soft keys, the display state) are put back as the program starts with
// them, and the sandbox's USB memory and preset folders are emptied, so that
// no case inherits them from the one before.

#include <gtest/gtest.h>

#include <QApplication>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "display_look.h"
#include "start_state.h"

namespace {

class StartStateListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        start_.restore();
        if (getenv("SANDBOX_STATE"))  // never the host's folders
            for (const char *folder : {"/mnt/ext", "/mnt/pst"})
                for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator(folder))
                    std::filesystem::remove_all(e.path());
    }

private:
    const StartState start_;
};

} // namespace

int main(int argc, char **argv)
{
    mkdir("/tmp/runtime", 0700);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
    PinDisplayMetrics();
    QApplication app(argc, argv);
    UseDisplayStyle();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartStateListener);
    return RUN_ALL_TESTS();
}
