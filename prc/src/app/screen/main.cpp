// c_screen, the display program: waits for c_core, loads the parameter
// mirror and runs the main window.

#include <QApplication>
#include <cstdio>

#include "command_line.h"
#include "display_look.h"
#include "file_replace.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// The folders this program writes its files in whole (file_replace.h): the
// remote log and dump, the edition file, the USB memory's log, dump and
// option-key files. What a kill left under the writer's temporary names
// goes at start.
const char *const WRITTEN_FOLDERS[] = {"/run/kt3470", "/mnt/pst", "/mnt/ext/LOG", "/mnt/ext/DUMP", "/mnt/ext/PST"};

} // namespace

int main(int argc, char *argv[])
{
    take_no_arguments(argc, argv,
                      "usage: c_screen\n"
                      "The display program: shows the instrument's screen on the X display (DISPLAY)\n"
                      "and takes the front panel's keys. It takes no arguments; scripts/run starts it\n"
                      "once c_core is ready.\n");
    // Line by line, as on the instrument's console, also into a pipe or log.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    for (const char *folder : WRITTEN_FOLDERS)
        remove_left_temp_names(folder);

    PinDisplayMetrics();
    QApplication *a = new QApplication(argc, argv);
    err = init_msg_que();
    if (err < 0) {
        // Without queue 2 there is no start message to wait for.
        fprintf(stderr, "c_screen: cannot attach to c_core; exiting\n");
        delete a;
        return 1;
    }
    get_start_msg();
    c_core_nsleep(10000000);
    read_kt3470_parameter();

    c_mainWindow = new MainWindow(nullptr, "topWidget", false);
    c_a = a;
    UseDisplayStyle();
    // The one window is the main widget: the program ends when it closes,
    // as Qt's application does when its last window closes.
    c_mainWindow->makeBackGroundImg(1);
    c_mainWindow->show();
    c_mainWindow->ini_pcb();

    int result = a->exec();
    delete c_mainWindow;
    delete a;
    return result;
}
