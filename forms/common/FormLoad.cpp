/*
 * Finds a form type by kind, then builds, loads and shows entry forms. loadNtcForm makes a
 * NoticeForm from the type's control table and runs initNtcScreen, which applies tool tips,
 * captions and the init step of each type whose notice type matches. Modal showing goes through
 * one replaceable function kept in a function-local static.
 */
#include "forms/common/FormLoad.h"

#include "forms/common/FormTexts.h"
#include "forms/common/NoticeForm.h"

#include <QCheckBox>
#include <QComboBox>

namespace forms {
namespace {

ModalShow& modalShow()
{
    // The default runs the dialog's event loop only for a form not yet unloaded; exec returns once
    // unload calls done.
    static ModalShow show = [](NoticeForm& form) {
        if (!form.isUnloaded())
            form.exec();
    };
    return show;
}

}  // namespace

const FormType* formTypeOf(int kind)
{
    for (const FormType& type : formTypes())
        if (type.kind == kind)
            return &type;
    return nullptr;
}

void initNtcScreen(NoticeForm& form, const std::string& noticeType, app::Language language)
{
    for (const FormType& type : formTypes()) {
        if (noticeType != type.noticeType)
            continue;
        type.setToolTips(form, language);
        type.setCaptions(form, language);
        type.init(form);
        form.setWindowTitle(form.windowTitle() + QString::fromUtf8(app::kVersionText));
    }
}

void unloadNtcScreen(NoticeForm& form)
{
    form.unload();
}

std::unique_ptr<NoticeForm> loadNtcForm(int kind, app::Language language)
{
    const FormType* type = formTypeOf(kind);
    if (!type)
        return nullptr;
    auto form = std::make_unique<NoticeForm>(kind, type->controls());
    form->setObjectName(type->name);
    initNtcScreen(*form, type->noticeType, language);
    return form;
}

void initFormControls(NoticeForm& form)
{
    for (const char* name : {"ChkValidate", "ChkClearFields"})
        form.control<QCheckBox>(name)->setChecked(true);
    for (const ControlRow& row : form.controls()) {
        if (row.kind != Kind::ComboBox)
            continue;
        auto* combo = form.control<QComboBox>(row.name);
        // The empty first item lets a list show no choice, and index -1 leaves nothing selected
        // until code or the user picks one.
        combo->addItem(QString());
        for (const std::string& item : row.items)
            combo->addItem(QString::fromStdString(item));
        combo->setCurrentIndex(-1);
    }
}

ModalShow setModalShow(ModalShow show)
{
    // The old function is moved out before the new one is moved in, so the caller gets back
    // exactly what was installed.
    ModalShow previous = std::move(modalShow());
    modalShow() = std::move(show);
    return previous;
}

void showModal(NoticeForm& form)
{
    modalShow()(form);
}

}  // namespace forms
