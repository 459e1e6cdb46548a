/*
 * Stands in for the desktop prompter in tests. Messages and questions are recorded, while answers
 * and picks are taken from the front of deques the test fills beforehand. When the viewer cannot
 * show a file, the failure is reported through a queued call that runEventLoop later delivers.
 */
#include "ScriptedPrompter.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

namespace testing_support {

void ScriptedPrompter::message(const std::string& text, const std::string& title, platform::Icon icon)
{
    messages.push_back({text, title, icon});
}

bool ScriptedPrompter::askYesNo(const std::string& text, const std::string& title, Default byDefault)
{
    questions.push_back({text, title, platform::Icon::Question, byDefault});
    // An unscripted question fails the test but still answers no, so the code under test carries
    // on.
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedPrompter::showTextFile(const std::string& path, std::function<void()> notShown)
{
    if (viewerAvailable) {
        viewed.push_back(path);
        return;
    }
    if (!QCoreApplication::instance()) {
        ADD_FAILURE() << "a viewer's failure is told from the event loop, and there is none";
        return;
    }
    // The QObject is created lazily as the context of queued calls, so destroying the prompter
    // also drops any call not yet run.
    if (!m_callbacks)
        m_callbacks = std::make_shared<QObject>();
    QMetaObject::invokeMethod(m_callbacks.get(), std::move(notShown), Qt::QueuedConnection);
}

void runEventLoop()
{
    // Posted events, such as the queued callbacks, are delivered first, then whatever else is
    // pending.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

std::optional<std::string> ScriptedPrompter::pickOpenFile(const std::string& filter)
{
    filters.push_back(filter);
    if (picks.empty())
        return std::nullopt;
    std::string pick = picks.front();
    picks.pop_front();
    return pick;
}

}  // namespace testing_support
