/*
 * Fills settings dialogs in tests by a field's display name. editor looks for a QLabel whose text
 * is the name plus a colon, then returns the field widget on the same row of its parent's
 * QFormLayout. Each setter changes that widget only when it has the expected type; otherwise it
 * does nothing.
 */
#include "SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace SettingsForm
{
QWidget* editor(QDialog* dialog, const QString& dispName)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
    {
        if (label->text() != dispName + ":")
            continue;
        auto* form = qobject_cast<QFormLayout*>(label->parentWidget()->layout());
        if (!form)
            continue;
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(label, &row, &role);
        // A label that is not in the form leaves row at -1, itemAt then returns null, and the
        // search moves on to the next label.
        if (QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole))
            return item->widget();
    }
    return nullptr;
}

void setLineEdit(QDialog* dialog, const QString& dispName, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor(dialog, dispName)))
        edit->setText(text);
}

void setCheckBox(QDialog* dialog, const QString& dispName, bool checked)
{
    if (auto* box = qobject_cast<QCheckBox*>(editor(dialog, dispName)))
        box->setChecked(checked);
}

void setComboBoxIndex(QDialog* dialog, const QString& dispName, int index)
{
    if (auto* box = qobject_cast<QComboBox*>(editor(dialog, dispName)))
        box->setCurrentIndex(index);
}
} // namespace SettingsForm
