/*
 * Carries the desktop prompter's requests out through Qt: modal boxes, the open-file dialog and an
 * external viewer. Each box runs its own event loop in exec() and is put over the modal window up
 * at the time, else over the set parent. The filter string is converted to Qt's form on every
 * pick, and a text file goes to xdg-open through startWatched, with m_callbacks as the owner of
 * its failure callback.
 */
#include "platform/qt/QtPrompter.h"

#include "platform/qt/WatchedProcess.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>

namespace platform {
namespace {

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    // Icon::None, and any value the switch does not name, gives no icon.
    return QMessageBox::NoIcon;
}

// "Text Files (*.txt)|*.txt|Updated Files (*.upd)|*.upd" as Qt's "a;;b".
QString toQtFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList names;
    // Even parts are the names, e.g. "Text Files (*.txt)|*.txt" keeps "Text Files (*.txt)"; Qt
    // takes the pattern from the parentheses in the name.
    for (qsizetype i = 0; i < parts.size(); i += 2)
        names << parts[i];
    return names.join(";;");
}

}  // namespace

void QtPrompter::beep()
{
    QApplication::beep();
}

QWidget* QtPrompter::boxParent() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : m_parent;
}

void QtPrompter::message(const std::string& text, const std::string& title, Icon icon)
{
    QMessageBox box(toQt(icon), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    boxParent());
    box.exec();
}

bool QtPrompter::askYesNo(const std::string& text, const std::string& title, Default byDefault)
{
    // A question shows no icon.
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setDefaultButton(byDefault == Default::No ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtPrompter::pickOpenFile(const std::string& filter)
{
    const QString path = QFileDialog::getOpenFileName(m_parent, QString(), QString(), toQtFilter(filter));
    // An empty path is what the dialog returns when it is cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

void QtPrompter::showTextFile(const std::string& path, std::function<void()> notShown)
{
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    // Queued onto m_callbacks as startWatched reports its failures, so notShown runs from the
    // event loop in both cases and is dropped with the prompter.
    if (opener.isEmpty())
        QMetaObject::invokeMethod(&m_callbacks, std::move(notShown), Qt::QueuedConnection);
    else
        startWatched(opener, {QString::fromStdString(path)}, m_callbacks, std::move(notShown));
}

}  // namespace platform
