// Clock, network, fan and display power: the instrument's Linux system kept
// in step with the system settings. Settings reach command lines only after
// a check against their stored ranges, and those lines run without a shell.

#include "c_core_act0_ctl_sys.h"

#include <fcntl.h>
#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "c_core.h"
#include "file_replace.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_cpuif.h"
#include "c_core_rem.h"
#include "c_core_snmp.h"
#include "c_core_usbio.h"
#include "ipc_msg.h"
#include "number_text.h"
#include "param_dictionary.h"

namespace {

T_SYSTEM &sys() { return last_mem->lstSystem; }

// Parameter ids of the settings checked before they reach a command line.
const int ID_DATE_YEAR = 44;  // year, month, day, hour, minute, second: 44-49
const int ID_TIME_SERVER_IP = 173;
const int ID_TIME_ZONE = 203;

// Whether a stored setting lies in the range its parameter allows.
bool in_range(int id, int value) { return value >= PARAM_DICT_TBL[id].min && value <= PARAM_DICT_TBL[id].max; }

// Whether the four octets stored from parameter `first_id` on are in range.
bool octets_ok(int first_id, const int16_t o[4])
{
    for (int i = 0; i < 4; i++)
        if (!in_range(first_id + i, o[i]))
            return false;
    return true;
}

const char *host_name() { return manage.comm->model == 1 ? "KT6210" : "KT3470"; }

// "/etc/hosts": localhost and the instrument's own address.
int write_hosts(const int16_t ip[4])
{
    const bool ok = replace_file_printed("/etc/hosts", [&](FILE *f) {
        fprintf(f, "127.0.0.1       localhost\n%d.%d.%d.%d   %s\n", ip[0], ip[1], ip[2], ip[3], host_name());
    });
    return ok ? 0 : -1;
}

void print_line(FILE *f, const char *prefix, const int o[4])
{
    fprintf(f, "%s%d.%d.%d.%d\n", prefix, o[0], o[1], o[2], o[3]);
}

// The static address lines of eth0.
void write_static(FILE *f)
{
    const T_SYSTEM &s = sys();
    int ip[4], mask[4], net[4], bcast[4], gw[4], dns[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++) {
        ip[i] = s.etherIp[i];
        mask[i] = s.etherMask[i];
        gw[i] = s.etherGateway[i];
        net[i] = (s.etherIp[i] & s.etherMask[i]) & 0xFF;
        bcast[i] = ((s.etherIp[i] & s.etherMask[i]) | ~s.etherMask[i]) & 0xFF;
    }
    fprintf(f, "iface eth0 inet static\n");
    print_line(f, "      address ", ip);
    print_line(f, "      netmask ", mask);
    print_line(f, "      network ", net);
    print_line(f, "      broadcast ", bcast);
    print_line(f, "      gateway ", gw);
    print_line(f, "#     dns-nameservers ", dns);
}

// One line of the lease file, at most this long with its "\n".
const size_t LEASE_LINE_MAX = 4096;

// Four decimal octets of a lease line, each ended by "." or ";".
bool lease_octets(const char *p, int16_t out[4])
{
    int16_t v[4];
    for (int i = 0; i < 4; i++) {
        const char *end = p + strspn(p, "0123456789");
        unsigned long octet;
        if ((*end != '.' && *end != ';') || !number_text::whole_unsigned({p, (size_t)(end - p)}, 10, 255, octet))
            return false;
        v[i] = (int16_t)octet;
        p = end + 1;
    }
    memcpy(out, v, sizeof(v));
    return true;
}

// Reads up to `delim` (consumed), at most 256 characters; the text read
// without the delimiter goes to `out` when given.
bool read_until(FILE *f, char delim, std::string *out)
{
    for (int n = 0; n < 256; n++) {
        const int c = fgetc(f);
        if (c == EOF)
            return false;
        if (c == delim)
            return true;
        if (out)
            out->push_back((char)c);
    }
    return false;
}

// Fan tachometers and duty register.
const uint32_t FAN1_REG = 0xFFC084, FAN2_REG = 0xFFC086, FAN_DUTY_REG = 0xFFC002;
// A fan runs when its tachometer reads above 5 and has stopped at 4 or
// less; a reading of exactly 5 is neither, and counts as both fans failing.
const uint32_t FAN_RUNNING_ABOVE = 5, FAN_STOPPED_AT = 4;

// Display auto-off limits in seconds, by `displayAutoOff` (0 off).
const int LCD_AUTO_OFF_LIMIT[] = {0, 300, 1800, 3600};

const char NTP_SCRIPT[] = "/var/root/ntpdate.cron";

// Zone name of time-zone index z (offset z - 12 hours from UTC): the Etc
// names invert the sign.
std::string zone_file(int z)
{
    const int east = z - 12;
    return "/usr/share/zoneinfo/Etc/GMT" + std::string(east > 0 ? "-" : "+") + std::to_string(abs(east));
}

// The process reads the zone again at once: its clock texts read it only
// at their first use.
int link_zone(const std::string &zone)
{
    const char *argv[] = {"ln", "-sf", zone.c_str(), "/var/etc/localtime", nullptr};
    const int result = c_core_run(argv);
    tzset();
    return result;
}

} // namespace

// Takes the system clock from the battery-backed clock, which keeps local time.
int sys_clk_adj(void) { return c_core_shell("hwclock --hctosys --localtime &"); }

int date_set(void)
{
    const T_SYSTEM &s = sys();
    printf("year = %d\nmonth = %d\nday = %d\nhour = %d\nmin = %d\nsec = %d\n", s.dateYear, s.dateMonth, s.dateDay,
           s.dateHour, s.dateMinute, s.dateSecond);
    // The date words are not range-checked at start-up.
    const int16_t words[] = {s.dateYear, s.dateMonth, s.dateDay, s.dateHour, s.dateMinute, s.dateSecond};
    for (int i = 0; i < 6; i++)
        if (!in_range(ID_DATE_YEAR + i, words[i])) {
            printf("date_set: date %d out of range, clock not set\n", words[i]);
            return -1;
        }
    struct tm &t = manage.time_ptr;
    memset(&t, 0, sizeof(t));
    t.tm_year = s.dateYear - 1900;
    t.tm_mon = s.dateMonth - 1;
    t.tm_mday = s.dateDay;
    t.tm_hour = s.dateHour;
    t.tm_min = s.dateMinute;
    t.tm_sec = s.dateSecond;
    char when[32];
    strftime(when, sizeof(when), "%m/%d %H:%M:%S %Y", &t);
    const char *argv[] = {"date", "-s", when, nullptr};
    if (c_core_run(argv) != 0) {
        printf("date_set: the clock was not set\n");
        return -1;
    }
    c_core_shell("hwclock --systohc --localtime &");
    return 0;
}

int network_set(void)
{
    T_SYSTEM &s = sys();
    const bool written = replace_file_printed("/etc/network/interfaces", [&](FILE *f) {
        fprintf(f, "auto lo\niface lo inet loopback\nauto eth0\n");
        if (s.etherSelect == 1)
            write_static(f);
        else
            fprintf(f, "iface eth0 inet dhcp\n");
    });
    if (!written)
        return -1;
    if (s.etherSelect != 1) {
        memset(s.etherDhcpIp, 0, sizeof(s.etherDhcpIp));
        memset(s.etherDhcpMask, 0, sizeof(s.etherDhcpMask));
        memset(s.etherDhcpGateway, 0, sizeof(s.etherDhcpGateway));
    }

    // Rewritten in place: the file's inode keys every queue and segment.
    FILE *f = fopen("/etc/hostname", "w");
    if (!f)
        return -1;
    fprintf(f, "%s\n", host_name());
    fclose(f);
    if (write_hosts(s.etherIp) < 0)
        return -1;

    c_core_shell("touch /etc/resolv.conf");
    c_core_shell("/etc/init.d/networking restart &");
    c_core_shell("/etc/init.d/boa start &");
    c_core_shell(manage.comm->model == 1 ? "cp -a /var/www/index_kt6210.html /var/www/index.html"
                                         : "cp -a /var/www/index_kt3470.html /var/www/index.html");
    return 0;
}

int dhcp_result_set(void)
{
    printf("dhcp_result_set()\n");
    T_SYSTEM &s = sys();
    if (FILE *f = fopen("/var/run/dhclient.eth0.leases", "r")) {
        // The three lines are looked for in this order, each after the last.
        const struct {
            const char *prefix;
            int16_t *out;
        } wanted[] = {
            {"  fixed-address ", s.etherDhcpIp},
            {"  option subnet-mask ", s.etherDhcpMask},
            {"  option routers ", s.etherDhcpGateway},
        };
        size_t next = 0;
        char line[LEASE_LINE_MAX + 1];
        while (next < 3 && fgets(line, sizeof(line), f)) {
            const size_t len = strlen(line);
            if (len == 0 || line[len - 1] != '\n') {
                // Too long (skip the rest of it) or the unended last line.
                int c;
                while ((c = fgetc(f)) != EOF && c != '\n')
                    ;
                continue;
            }
            const size_t n = strlen(wanted[next].prefix);
            if (strncmp(line, wanted[next].prefix, n) == 0 && lease_octets(line + n, wanted[next].out))
                next++;
        }
        fclose(f);
    }
    if (write_hosts(s.etherDhcpIp) < 0)
        return -1;
    c_core_shell("rm -fr /var/etc/resolv.conf");
    c_core_shell("touch /var/etc/resolv.conf");
    return 0;
}

int fan_status(void)
{
    uint32_t fan1 = 0, fan2 = 0;
    if (io_read(IO_AREA_DIRECT_RD, FAN1_REG, 2, &fan1, 0) < 0 || io_read(IO_AREA_DIRECT_RD, FAN2_REG, 2, &fan2, 0) < 0) {
        printf("ERROR!:fan_status()\n");
        return -1;
    }
    const bool run1 = fan1 > FAN_RUNNING_ABOVE, run2 = fan2 > FAN_RUNNING_ABOVE;
    const bool stop1 = fan1 <= FAN_STOPPED_AT, stop2 = fan2 <= FAN_STOPPED_AT;
    manage.comm->fanStatus = (int16_t)(run1 && run2 ? 0 : run1 && stop2 ? 1 : stop1 && run2 ? 2 : 3);
    if (manage.comm->fanStatus != 0)
        snmp_trap_request(SNMP_TRAP_FAN);
    fan_control();
    return 0;
}

int fan_control(void)
{
    float mb, cpu;
    if (cpu_temp(&mb, &cpu) < 0) {
        printf("ERROR!:[ Temperature Sensor on CPU Board ]\n");
        manage.comm->cpuTemp = 999;
        return 0;
    }
    manage.comm->cpuTemp = (int16_t)mb;
    int duty = fan_duty(mb);
    if (manage.comm->fanStatus != 0) {
        duty = 98;
        printf("TEMP=%4.1fC  PWM=%d%% (2 - 98%%) [FAN ALARM !!] \n", mb, duty);
    }
    uint32_t v = (uint32_t)(100 - duty);
    if (io_write(IO_AREA_DIRECT_WR, FAN_DUTY_REG, 2, &v, 0) < 0) {
        printf("ERROR!:fan_control()\n");
        return -1;
    }
    return 0;
}

int fan_duty(float temp)
{
    if (temp < 25)
        return 2;
    if (temp > 75)
        return 98;
    return (int)std::min(98.0f, std::max(2.0f, 2 * (temp - 25)));
}

int cpu_temp(float *mb, float *cpu)
{
    struct stat st;
    if (stat("/etc/sensors.conf", &st) != 0)
        return -1;
    c_core_shell("/usr/bin/sensors > /tmp/sensors_info");
    FILE *f = fopen("/tmp/sensors_info", "r");
    if (!f)
        return -1;
    const int r = parse_cpu_temp(f, mb, cpu);
    fclose(f);
    return r;
}

int parse_cpu_temp(FILE *f, float *mb, float *cpu)
{
    if (!read_until(f, '\n', nullptr) || !read_until(f, '\n', nullptr))
        return -1;
    float value[2];
    for (float &v : value) {
        if (!read_until(f, ' ', nullptr) || !read_until(f, ' ', nullptr))
            return -1;
        int c, skipped = 0;
        while ((c = fgetc(f)) == ' ')
            if (++skipped == 256)
                return -1;
        if (c == EOF)
            return -1;
        std::string text(1, (char)c);
        if (!read_until(f, ' ', &text) || !read_until(f, '\n', nullptr))
            return -1;
        // "+35.0\302\260C"; "N/A" (a sensor the tool cannot read), "nan" or
        // any other text is a failed read.
        double t;
        if (!number_text::whole_decimal(text, t, "\302\260C"))
            return -1;
        v = (float)t;
    }
    *mb = value[0];
    *cpu = value[1];
    return 0;
}

void lcd_auto_off_init(void) { manage.lcd_auto_off_counter = 0; }

void lcd_auto_off_check(void)
{
    const int sel = sys().displayAutoOff;
    if (sel <= 0 || sel > 3)
        return;
    const int limit = LCD_AUTO_OFF_LIMIT[sel];
    if (manage.lcd_auto_off_counter >= limit) {
        manage.lcd_auto_off_counter = limit;
        ctl_usbkey(-1, 1);
    }
}

void picture_menu_off(void)
{
    if (last_mem->lstPanel.displayFullSize == 1) {
        c_core_disp_menu_ctrl(1);
        c_core_rem_web_key_done();
    } else {
        c_core_disp_menu_ctrl(0);
    }
}

void c_core_disp_4y_wfm(void)
{
    manage.count_4y_wfm = 0;
    for (int w = 0; w < 4; w++) {
        const bool wfm = last_mem->lstPresetData[w].pstDisplay.mode == 0;
        manage.disp_4y_wfm[w] = wfm ? 1 : 0;
        if (wfm)
            manage.count_4y_wfm++;
    }
}

// The error beep: 3500 Hz for 100 ms.
int error_beep(void) { return c_core_shell("beep -f 3500 -l 100"); }

void NtpInit(void)
{
    NtpCronMake();
    NtpExec();
    sys_clk_adj();
}

// The script replaces the old one whole (file_replace.h), and only root may
// run or change it.
void NtpCronMake(void)
{
    const T_SYSTEM &s = sys();
    const int16_t *ip = s.etherTimeServerIp;
    const bool bad = s.etherTimeServerSelect == 1 && !octets_ok(ID_TIME_SERVER_IP, ip);
    if (bad)
        printf("NtpCronMake: time server address out of range, no time server used\n");
    const bool written = replace_file_printed(NTP_SCRIPT, [&](FILE *f) {
        if (s.etherTimeServerSelect == 1 && !bad)
            fprintf(f,
                    "#!/bin/sh\n"
                    "/usr/sbin/ntpdate -b %d.%d.%d.%d > /dev/null 2>&1\n"
                    "RETVAL=$?\n"
                    "if [ $RETVAL -eq 0 ]; then\n"
                    "\t/sbin/hwclock --systohc --localtime\n"
                    "\trm -f /var/root/TimeServerError\n"
                    "else\n"
                    "\ttouch /var/root/TimeServerError\n"
                    "fi\n",
                    ip[0], ip[1], ip[2], ip[3]);
    }, 0700);
    if (!written)
        printf("NtpCronMake: %s not written\n", NTP_SCRIPT);
    c_core_shell("sync");
}

void NtpExec(void)
{
    const T_SYSTEM &s = sys();
    if (s.etherTimeServerSelect != 1) {
        link_zone("/usr/share/zoneinfo/Asia/Tokyo");
        return;
    }
    if (!in_range(ID_TIME_ZONE, s.etherTimeZone)) {
        printf("NtpExec: time zone %d out of range, zone kept\n", s.etherTimeZone);
        return;
    }
    link_zone(zone_file(s.etherTimeZone));
    c_core_shell("/var/root/ntpdate.cron &");
}
