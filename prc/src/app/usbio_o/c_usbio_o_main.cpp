// c_usbio_o: start-up and command loop of the USB I/O output helper.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "command_line.h"
#include "c_usbio_o.h"

int main(int argc, char **argv)
{
    take_no_arguments(argc, argv,
                      "usage: c_usbio_o\n"
                      "The USB I/O output helper: carries c_core's writes to the bridge device.\n"
                      "It takes no arguments; scripts/run starts it once c_core is ready.\n");
    // Lines reach a log or a pipe as they are printed, as on the console.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    printf("c_usbio_o pid = %x\n", getpid());

    manage.usbio_fd = open(USBIO_NODE, O_RDWR);
    if (manage.usbio_fd < 0) {
        printf("USB-I/O OPEN ERROR\n");
        return 1;
    }
    printf("USB-I/O fd = %x\n", manage.usbio_fd);

    if (c_usbio_ipc_init() < 0 || c_usbio_o_drop_stale_requests() < 0)
        return 1;

    manage.interval_wr_counter = 0;
    manage.interval_rd_counter = 0;
    if (send_msg_to_main(USBIO_HW_READY) < 0)
        return 1;
    printf("USBIO:Communication Start.\n");

    for (;;) {
        MSG_BUF msg;
        if (msg_receive_buf(manage.msgid_usbio_o, msg) < 0) {
            if (errno == EINTR)
                continue;
            printf("usbio_o msg error\n");
            break;
        }
        if (c_usbio_o_command(msg) < 0)
            break;
    }
    close(manage.usbio_fd);
    return 0;
}
