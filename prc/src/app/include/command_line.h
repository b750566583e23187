#pragma once
// The command line's -h and --help, as every program answers them: its
// usage on standard output, and the program ends there (status 0) before
// it has done anything else.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void answer_help(int argc, char **argv, const char *usage)
{
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            fputs(usage, stdout);
            exit(0);
        }
}

// A command line refused: what is wrong, naming the word refused (none when
// `word` is null), then the usage, on standard error; status 2.
[[noreturn]] inline void refuse_argument(const char *program, const char *what, const char *word, const char *usage)
{
    if (word)
        fprintf(stderr, "%s: %s \"%s\"\n%s", program, what, word, usage);
    else
        fprintf(stderr, "%s: %s\n%s", program, what, usage);
    exit(2);
}

// A program that takes no arguments: -h and --help answered, any other
// argument refused with the usage on standard error (status 2).
inline void take_no_arguments(int argc, char **argv, const char *usage)
{
    answer_help(argc, argv, usage);
    if (argc > 1)
        refuse_argument(argv[0], "unknown argument", argv[1], usage);
}

// An option's value: a whole decimal number from `low` to `high`, nothing
// before or after it; false for anything else ("abc", "70000", "-5", "").
inline bool number_in(const char *text, long low, long high, long &value)
{
    char *end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || (text[0] != '-' && (text[0] < '0' || text[0] > '9')) ||
        v < low || v > high)
        return false;
    value = v;
    return true;
}
