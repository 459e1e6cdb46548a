/*
 * Builds the entry dialog with a fixed font and a size converted from twips, keeps its widgets by
 * name, and makes unload the only way the form ends.
 */
#include "forms/common/NoticeForm.h"

#include "forms/common/FormBuilder.h"
#include "forms/common/FormLoad.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace forms {

namespace {
constexpr int kClientWidthTwips = 15240;
constexpr int kClientHeightTwips = 10110;
}  // namespace

NoticeForm::NoticeForm(int kind, const ControlTable& controls, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_controls(controls)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    setFont(font);
    setFixedSize(kClientWidthTwips / kTwipsPerPixel, kClientHeightTwips / kTwipsPerPixel);
    m_byName = buildControls(*this, controls);
}

void NoticeForm::unload()
{
    // The flag is set before done(), so the modal show sees the form as unloaded once exec
    // returns.
    m_unloaded = true;
    done(QDialog::Rejected);
}

void NoticeForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // the form has no cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

void NoticeForm::closeEvent(QCloseEvent* event)
{
    // The window's close button ends the form through the same unload path.
    unloadNtcScreen(*this);
    event->accept();
}

}  // namespace forms
