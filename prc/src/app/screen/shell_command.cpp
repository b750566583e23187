// System commands as child processes (see shell_command.h).

#include "shell_command.h"

#include <QDebug>
#include <QProcess>

bool is_bare_file_name(const QString &name)
{
    // The ".." test looks at the whole name, so "a..b" is refused as well.
    return !name.isEmpty() && !name.contains('/') && !name.contains("..") && !name.startsWith('.') &&
           !name.startsWith('-');
}

bool is_store_file_name(const QString &name)
{
    if (!is_bare_file_name(name) || name.size() > STORE_NAME_MAX)
        return false;
    // isLetterOrNumber() also accepts letters outside ASCII, hence the limit of 128 beside it.
    for (QChar c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == '_' || c == '-' || c == '.')))
            return false;
    return true;
}

SHELL_COMMAND::~SHELL_COMMAND() { Release(); }

// Destroying a running QProcess kills its child: a copy cut off would leave
// a half-written file. A child still running keeps its object until it ends.
void SHELL_COMMAND::Release()
{
    if (!process)
        return;
    if (process->state() == QProcess::NotRunning) {
        delete process;
    } else {
        // The handlers need their own pointer, as the member is cleared below.
        QProcess *running = process;
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        // A process that fails to start never emits finished, so this case needs its own deletion.
        QObject::connect(running, &QProcess::errorOccurred, running, [running](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                running->deleteLater();
        });
    }
    process = nullptr;
}

void SHELL_COMMAND::Start(const QString &program, const QStringList &arguments, const char *startError)
{
    // An earlier command that still runs goes on beside the new one; Finished() and ExitStatus()
    // then speak of the new one only.
    Release();
    process = new QProcess();
    if (startError)
        QObject::connect(process, &QProcess::errorOccurred, [startError](QProcess::ProcessError e) {
            // The handler keeps the bare pointer, so the text must outlive the process; the
            // callers pass string literals.
            if (e == QProcess::FailedToStart)
                qDebug("%s", startError);
        });
    process->start(program, arguments);
}

void SHELL_COMMAND::DiskSync() { Start("sync", {}, nullptr); }

void SHELL_COMMAND::DiskCopy(const QString &source, const QString &destination)
{
    Start("cp", {source, destination}, "ERROR CP");
}

void SHELL_COMMAND::DiskDelete(const QString &path) { Start("rm", {path}, "ERROR DELETE"); }

// Before the first command there is no process: this gives true, while ExitStatus() gives -1.
bool SHELL_COMMAND::Finished() const { return !process || process->state() == QProcess::NotRunning; }

int SHELL_COMMAND::ExitStatus() const
{
    if (!process || process->state() != QProcess::NotRunning || process->error() == QProcess::FailedToStart ||
        process->exitStatus() != QProcess::NormalExit)
        return -1;
    return process->exitCode();
}
