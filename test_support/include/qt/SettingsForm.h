#ifndef SETTINGSFORM_H
#define SETTINGSFORM_H

#include <QString>

class QDialog;
class QWidget;

// The editors of a filter's settings dialog, found by their row labels.
namespace SettingsForm
{
// The editor in the form row labelled dispName + ":", null when none.
QWidget* editor(QDialog* dialog, const QString& dispName);
void setLineEdit(QDialog* dialog, const QString& dispName, const QString& text);
void setCheckBox(QDialog* dialog, const QString& dispName, bool checked);
void setComboBoxIndex(QDialog* dialog, const QString& dispName, int index);
} // namespace SettingsForm

#endif
