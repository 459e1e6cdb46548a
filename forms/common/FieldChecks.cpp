/*
 * Makes an entry form's text boxes turn typed letters into capitals and hold the focus while their
 * text fails its check. The constructor installs this object as an event filter on each control
 * that can take the focus and records the boxes that upper-case. eventFilter then checks the box
 * being left on Tab or Backtab and rewrites key and input-method text into capitals. For clicks, a
 * mouse focus-out records which box lost the focus and which control took it, so the next press on
 * that control can be refused and the focus sent back.
 */
#include "forms/common/FieldChecks.h"

#include "forms/common/NoticeForm.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFocusEvent>
#include <QPointer>

#include <algorithm>

namespace forms {
namespace {

// Controls whose click always takes effect, even while the box left fails its check: Close
// drops what was typed since the last update, and unticking ChkValidate turns the checks off.
constexpr std::string_view kNeverHeld[] = {"Button_Reset", "ChkValidate"};

bool neverHeld(const QObject* control)
{
    const QString name = control->objectName();
    return std::any_of(std::begin(kNeverHeld), std::end(kNeverHeld),
                       [&name](std::string_view n) { return name == QLatin1String(n.data(), qsizetype(n.size())); });
}

// The controls that take the focus from a box when clicked, and so check it first.
bool takesFocus(Kind kind)
{
    return kind == Kind::TextBox || kind == Kind::CommandButton || kind == Kind::OptionButton ||
           kind == Kind::ComboBox || kind == Kind::CheckBox;
}

QString upper(const QString& text)
{
    return QString::fromStdString(platform::upperCp1252(text.toStdString()));
}

}  // namespace

FieldChecks::FieldChecks(NoticeForm& form, platform::Prompter& prompter)
    : QObject(&form), m_form(form), m_prompter(prompter)
{
    // Needs the form to have built a widget for every row name before this runs.
    for (const ControlRow& row : form.controls()) {
        if (row.upperCase)
            m_upperCased.push_back(form.control(row.name));
        if (takesFocus(row.kind))
            form.control(row.name)->installEventFilter(this);
    }
}

const BoxCheck* FieldChecks::checkOf(const QWidget& box) const
{
    // The row is found by the widget's objectName on each call, so a box whose name matches no
    // row, or whose row has no check, is never held.
    const ControlRow* row = findRow(m_form.controls(), box.objectName().toStdString());
    return row && row->check ? &*row->check : nullptr;
}

const BoxCheck* FieldChecks::failedCheck(const QWidget& box) const
{
    const auto* on = m_form.control<QCheckBox>("ChkValidate");
    const auto* edit = qobject_cast<const QLineEdit*>(&box);
    const BoxCheck* check = checkOf(box);
    // The check is off when there is no ChkValidate box, it is unticked, the widget is not a
    // QLineEdit (such as a combo box or button), or the row has no check.
    if (!on || !on->isChecked() || !edit || !check)
        return nullptr;
    const std::string text = edit->text().toStdString();
    // Empty text always passes, so any box may be left blank whatever its rule.
    return text.empty() || rulePasses(check->rule, text) ? nullptr : check;
}

void FieldChecks::warn(const BoxCheck& check)
{
    if (ruleBeeps(check.rule))
        m_prompter.beep();
    m_prompter.message(std::string(ruleMessage(check.rule)), check.title, platform::Icon::Warning);
}

bool FieldChecks::mayLeave(const QWidget& box)
{
    const BoxCheck* failed = failedCheck(box);
    if (failed)
        warn(*failed);
    return !failed;
}

bool FieldChecks::upperCase(QObject* box, QEvent* event)
{
    // Only boxes collected in the constructor are rewritten; others keep what is typed.
    if (std::find(m_upperCased.begin(), m_upperCased.end(), box) == m_upperCased.end())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString capitals = upper(key->text());
        // Text that capitalising leaves as it is, such as digits or keys without text, goes
        // through untouched.
        if (capitals == key->text())
            return false;
        QKeyEvent replaced(key->type(), key->key(), key->modifiers(), capitals, key->isAutoRepeat(),
                           quint16(key->count()));
        // The resent event passes through this filter again, where its text is already capitals
        // and it goes on; returning true swallows the original.
        QCoreApplication::sendEvent(box, &replaced);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString capitals = upper(input->commitString());
        if (capitals == input->commitString())
            return false;
        // The preedit text and attributes are kept; only the committed text is capitalised, over
        // the same replacement range.
        QInputMethodEvent replaced(input->preeditString(), input->attributes());
        replaced.setCommitString(capitals, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(box, &replaced);
        return true;
    }
    return false;
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !mayLeave(*static_cast<QWidget*>(watched)))
            return true;
        // Other keys, and a Tab allowed to leave, go on to the capitals rewrite.
        return upperCase(watched, event);
    }
    case QEvent::InputMethod:
        return upperCase(watched, event);
    case QEvent::FocusOut:
        // A click hands the focus over before the control clicked sees the click; the click
        // itself waits until the box left is checked.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            m_left = static_cast<QWidget*>(watched);
            m_leftFor = QApplication::focusWidget();
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        QWidget* left = m_left;
        // The press is held only when it lands on the control that took the focus.
        const bool forThis = m_leftFor == watched && !neverHeld(watched);
        // Cleared first, so the recorded pair serves one event only, whatever the result.
        m_left = m_leftFor = nullptr;
        const BoxCheck* failed = left && forThis ? failedCheck(*left) : nullptr;
        if (!failed)
            return false;
        left->setFocus(Qt::OtherFocusReason);  // back before the warning shows
        warn(*failed);
        // Swallowing the press keeps a button from firing and an option from changing.
        return true;
    }
    default:
        return false;
    }
}

}  // namespace forms
