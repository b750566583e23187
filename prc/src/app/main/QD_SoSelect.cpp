// The edition selector. The edition is read once, at start-up, from the
// edition file; the marker file makes it edition 4 whatever the file says.
// This is the one reader of the edition: the copy in the management record
// is taken from here too.

#include "QD_SoSelect.h"

#include <cstdio>

int soSelectNo;

void SoSelectRead(void)
{
    FILE *edition = fopen(SO_SELECT_FILE, "r");
    FILE *only = fopen(SO_SELECT_ONLY_FILE, "r");
    if (edition) {
        int n;
        if (fscanf(edition, "%d", &n) == 1)
            soSelectNo = n;
    } else {
        printf("DONT OPEN SO SELECT FILE !!\n");
    }
    if (only)
        soSelectNo = 4;
    printf("SO SELECT NO %d !!\n", soSelectNo);
    if (edition)
        fclose(edition);
    if (only)
        fclose(only);
}

void InitSoSelect(void)
{
    soSelectNo = 0;
    SoSelectRead();
}

unsigned char GetSoSelect(void) { return (unsigned char)(soSelectNo & 0xFF); }
