// The one runner of c_update's shell lines, its fixed waits and its screen
// text.
#include <curses.h>
#include <errno.h>
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "c_update.h"

int update_shell(const char *line)
{
    // The trace line is written (and closed) before the command runs, so it
    // shows the step even when the command never returns.
    if (FILE *f = fopen(UPDATE_TRACE_FILE, "a")) {
        fprintf(f, "%s\n", line);
        fclose(f);
    }
    // The command shares this stdout, so buffered lines must go out first or they would land in
    // the log after its output.
    fflush(stdout);
    const int status = system(line);
    // A command ended by a signal counts as -1, apart from exit statuses 0 to 255.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void update_wait_ms(unsigned ms)
{
    unsigned percent = 100;
    if (const char *s = getenv(UPDATE_WAIT_SCALE_ENV)) {
        const long v = strtol(s, nullptr, 10);
        if (v > 0 && v <= 100)
            percent = (unsigned)v;
    }
    // 2000 ms at 25 percent gives 500 ms; a setting outside 1 to 100 leaves the full wait.
    const unsigned long scaled = (unsigned long)ms * percent / 100;
    struct timespec t = {(time_t)(scaled / 1000), (long)(scaled % 1000) * 1000000L};
    // An interrupting signal leaves the remaining time in t, so the wait resumes; pause_ms acts on
    // the signal afterwards.
    while (nanosleep(&t, &t) != 0) {
    }
}

void update_clean_text(const char *text, char *out, size_t n)
{
    size_t o = 0;
    // Stops one short of n to keep room for the terminator.
    for (const unsigned char *p = (const unsigned char *)text; *p && o + 1 < n; p++)
        if (!iscntrl(*p))
            out[o++] = (char)*p;
    if (n)
        out[o] = 0;
}

void update_text(int row, int col, const char *text, bool newline)
{
    char clean[512];
    update_clean_text(text, clean, sizeof(clean));
    mvprintw(row, col, newline ? "%s\n" : "%s", clean);
}

namespace {

#define STAGE_TEMPLATE "/tmp/c_update.XXXXXX"
char stage[] = STAGE_TEMPLATE;
bool stage_made = false;

// remove() deletes only empty directories, hence the depth-first walk; a failure stops it.
int remove_entry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

}  // namespace

const char *update_stage()
{
    if (!stage_made) {
        // mkdtemp overwrites the X's, so each new folder needs the template restored.
        snprintf(stage, sizeof(stage), "%s", STAGE_TEMPLATE);
        if (!mkdtemp(stage)) {
            printf("c_update:staging folder cannot be made\n");
            return nullptr;
        }
        stage_made = true;
    }
    return stage;
}

void update_stage_remove()
{
    if (!stage_made)
        return;
    // Depth first, links removed as links.
    if (nftw(stage, remove_entry, 16, FTW_DEPTH | FTW_PHYS) != 0)
        printf("c_update:staging folder %s not removed: %s\n", stage, strerror(errno));
    // Cleared even after a failed removal, so the next update_stage() makes a fresh folder.
    stage_made = false;
}
