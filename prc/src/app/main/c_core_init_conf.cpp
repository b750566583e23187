// Board configuration loading.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "c_core.h"
#include "c_core_init.h"

// Sub-CPU firmware of the USB bridge, over the bridge's update node. Only the
// opening of the node is built so far (docs/pending.md): without a node the
// load fails as on the instrument.
int c_core_sub_cpu_conf(void)
{
    c_core_shell("insmod /work/usbupdt.ko");
    sleep(3);
    manage.usbupdt_fd = open("/work/usbupdt_Control", O_RDWR);
    if (manage.usbupdt_fd < 0)
        manage.usbupdt_fd = open("/work/usb2io_Control", O_RDWR);
    if (manage.usbupdt_fd < 0) {
        printf("USB_UPDT:USB-UPDATE OPEN ERROR\n");
        return -1;
    }
    printf("USB_UPDT:USB-UPDATE fd = %x\n", manage.usbupdt_fd);
    close(manage.usbupdt_fd);
    manage.usbupdt_fd = 0;
    c_core_shell("rmmod usbupdt");
    return -1;
}
