#include "platform/qt/WatchedProcess.h"

#include <QObject>
#include <QProcess>

namespace platform {

void startWatched(const QString& program, const QStringList& arguments, const QObject& owner,
                  std::function<void()> failed)
{
    // No parent, and deleted only once it has ended: deleting a running QProcess kills it,
    // and a viewer must outlive the window that started it.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)  // a crash also ends in finished()
            process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // Told through the owner, queued: from the event loop, and to nobody once the owner is gone.
    QObject::connect(process, &QProcess::errorOccurred, &owner, [failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failed();
    }, Qt::QueuedConnection);
    QObject::connect(process, &QProcess::finished, &owner, [failed](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            failed();
    }, Qt::QueuedConnection);
    process->start();
}

}  // namespace platform
