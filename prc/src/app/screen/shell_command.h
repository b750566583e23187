#pragma once
// The system commands "cp", "rm" and "sync" that the memory files and the
// STOPLUX tables use, each started as a child with its words as an argument
// list (no shell: a path with blanks or shell characters stays one word).
// The caller waits for Finished() on the event loop and reads ExitStatus().
// A child still running when its object goes is left to finish on its own.

#include <QString>
#include <QStringList>

class QProcess;

// A name that can only address a file of the folder it is joined to: not
// empty, no "/", no "..", not starting with "." or "-".
bool is_bare_file_name(const QString &name);
// A bare file name that a store, recall or hand-over to c_core accepts:
// letters, digits, "_", "-" and "." only, at most STORE_NAME_MAX characters.
const int STORE_NAME_MAX = 64;
bool is_store_file_name(const QString &name);

class SHELL_COMMAND {
public:
    SHELL_COMMAND() = default;
    ~SHELL_COMMAND();
    SHELL_COMMAND(const SHELL_COMMAND &) = delete;
    SHELL_COMMAND &operator=(const SHELL_COMMAND &) = delete;

    void DiskSync();
    void DiskCopy(const QString &source, const QString &destination);
    void DiskDelete(const QString &path);

    // The last command has ended, or could not start.
    bool Finished() const;
    // Its exit code; -1 when it could not start, crashed or still runs.
    int ExitStatus() const;

private:
    void Start(const QString &program, const QStringList &arguments, const char *startError);
    void Release();

    QProcess *process = nullptr;
};
