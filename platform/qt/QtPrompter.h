#pragma once

#include "platform/Prompter.h"

#include <QObject>

class QWidget;

namespace platform {

// Message boxes, questions, the file picker and the text viewer of the desktop.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    bool askYesNo(const std::string& text, const std::string& title, Default byDefault = Default::Yes) override;
    void beep() override;
    std::optional<std::string> pickOpenFile(const std::string& filter) override;
    /// Hands the file to xdg-open, as one argument and without a shell. `notShown` runs from the
    /// event loop, also when there is no xdg-open, and not once this prompter is gone.
    void showTextFile(const std::string& path, std::function<void()> notShown) override;

private:
    /// The window a box belongs over: the modal one up now (a dialog, a form), else the parent.
    QWidget* boxParent() const;

    QWidget* m_parent;
    QObject m_callbacks;  // the owner of what runs later: cancelled with this prompter

};

}  // namespace platform
