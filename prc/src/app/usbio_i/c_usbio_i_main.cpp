// c_usbio_i: start-up and packet loop of the USB I/O input helper.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "command_line.h"
#include "c_usbio_i.h"

int main(int argc, char **argv)
{
    take_no_arguments(argc, argv,
                      "usage: c_usbio_i\n"
                      "The USB I/O input helper: carries the bridge device's packets to c_core.\n"
                      "It takes no arguments; scripts/run starts it once c_core is ready.\n");
    // Lines reach a log or a pipe as they are printed, as on the console.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    printf("USB_IO:c_usbio pid = %x\n", getpid());

    manage.usbio_fd = open(USBIO_NODE, O_RDWR);
    if (manage.usbio_fd < 0) {
        printf("USB_IO:USB-I/O OPEN ERROR\n");
        return 1;
    }
    printf("USB_IO:USB-I/O fd = %x\n", manage.usbio_fd);

    if (c_usbio_ipc_init() < 0)
        return 1;
    c_usbio_i_reset();

    for (;;) {
        pollfd p = {manage.usbio_fd, POLLIN, 0};
        const int wait = c_usbio_i_wait_ms();
        const int ready = poll(&p, 1, wait);
        if (ready == 0 && c_usbio_i_timeout(wait) < 0)
            break;
        if (ready <= 0)
            continue;
        // The device returns one packet per read; a read that brings
        // nothing is simply repeated.
        const ssize_t n = read(manage.usbio_fd, manage.rb, USBIO_PKT_SIZE);
        if (n <= 0)
            continue;
        if (c_usbio_i_packet(manage.rb, (int)n) < 0)
            break;
    }
    close(manage.usbio_fd);
    return 0;
}
