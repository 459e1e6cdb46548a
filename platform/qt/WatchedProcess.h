#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace platform {

/// Starts the program with the arguments, without a shell and without waiting for it. `failed`
/// runs from the event loop, never inside this call, when it cannot start, crashes or exits with
/// a non-zero status; it runs only while `owner` lives, so that it is cancelled with its owner.
void startWatched(const QString& program, const QStringList& arguments, const QObject& owner,
                  std::function<void()> failed);

}  // namespace platform
