#include "support/DialogScript.h"

#include "app/window/OstrelStartup.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace testing_support {
namespace {

constexpr int kMenuMs = 20000;  // how long a menu may take to open under the sanitizers

}  // namespace

DialogScript::DialogScript()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

void DialogScript::poll()
{
    if (done() || m_acting)
        return;
    QWidget* w = m_steps[m_next].find();
    if (!w || !w->isVisible())
        return;
    m_acting = true;
    const Act act = m_steps[m_next++].act;
    act(*w);  // may run a loop of its own, in which later steps run
    m_acting = false;
}

DialogScript::Find boxSaying(const std::string& text)
{
    return [text]() -> QWidget* {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->text().toStdString() == text ? box : nullptr;
    };
}

DialogScript::Find boxTitled(const std::string& title)
{
    return [title]() -> QWidget* {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->windowTitle().toStdString() == title ? box : nullptr;
    };
}

void choose(QWidget& dialog, const std::string& path)
{
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    // The whole path in one key event, as an input method gives it: typed a character at a time,
    // the dialog would go into each folder as its "/" comes.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString::fromStdString(path), Qt::NoModifier);
    QTest::keyClick(name, Qt::Key_Return);
}

void clickFileItem(app::OstrelStartup& window, const char* item)
{
    QMenuBar* bar = window.menuBar();
    auto* file = window.findChild<QMenu*>("mnuFile");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, kMenuMs));
    QAction* action = window.findChild<QAction*>(item);
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
}

}  // namespace testing_support
