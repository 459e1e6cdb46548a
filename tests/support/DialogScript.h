#pragma once

#include <QApplication>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace app { class OstrelStartup; }

namespace testing_support {

// Steps run from whatever event loop runs, modal or not: each waits until its window is up, then
// acts on it with real input events.
class DialogScript {
public:
    using Find = std::function<QWidget*()>;
    using Act = std::function<void(QWidget&)>;

    DialogScript();
    void then(std::string what, Find find, Act act) { m_steps.push_back({std::move(what), find, act}); }
    bool done() const { return m_next == m_steps.size(); }
    /// The step waited for; "" when all were taken.
    std::string waiting() const { return done() ? std::string() : m_steps[m_next].what; }

private:
    struct Step {
        std::string what;
        Find find;
        Act act;
    };
    void poll();

    QTimer m_timer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_acting = false;
};

/// The modal dialog up now, of that type.
template <class T>
QWidget* modal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

/// The message box up now showing `text`.
DialogScript::Find boxSaying(const std::string& text);
/// The message box up now titled `title`.
DialogScript::Find boxTitled(const std::string& title);

/// Types the path into the file dialog's name box and presses Return.
void choose(QWidget& dialog, const std::string& path);

/// File > the item, clicked with the mouse.
void clickFileItem(app::OstrelStartup& window, const char* item);

}  // namespace testing_support
