/*
 * Closes modal dialogs on its own during tests. A 5 ms timer polls for the active modal widget,
 * and each QDialog not already being handled is queued once through a zero-delay single shot. That
 * single shot records the dialog, runs the optional beforeClose callback, then presses a button
 * chosen by the action, or accepts or rejects the dialog. The handling list keeps a dialog from
 * being queued twice while its single shot is pending.
 */
#include "ModalAutoCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace
{
// Roles are tried in the order given, so an earlier role wins over button order. For example, an
// Accept-role button beats a Yes button listed before it. Returns null when no button has any
// listed role.
QAbstractButton* buttonWithRole(QMessageBox* box, QList<QMessageBox::ButtonRole> roles)
{
    for (QMessageBox::ButtonRole role : roles)
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role)
                return b;
    return nullptr;
}
} // namespace

ModalAutoCloser::ModalAutoCloser(Action action, QMessageBox::StandardButton button)
    : action(action), button(button), timer(new QTimer)
{
    // The timer fires inside the modal event loop that exec() runs.
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, [this] { poll(); });
    timer->start();
}

ModalAutoCloser::~ModalAutoCloser() = default;

void ModalAutoCloser::setBeforeClose(std::function<void(QDialog*)> callback)
{
    beforeClose = std::move(callback);
}

void ModalAutoCloser::poll()
{
    QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Modal widgets that are not QDialogs are ignored.
    if (!dialog || !dialog->isVisible() || handling.contains(dialog))
        return;
    // Closing runs from a timer of its own: Qt never re-enters a timer's slot, so a
    // modal opened while this one is handled (by the callback or by the dialog's own
    // accept) is still seen by the polling timer.
    handling.append(dialog);
    // The QPointer turns null if the dialog is deleted before the single shot runs, so the lambda
    // never touches a freed dialog.
    QPointer<QDialog> guard(dialog);
    QTimer::singleShot(0, timer.get(),
                       [this, guard]
                       {
                           // The forced close calls QDialog::done directly, which bypasses any
                           // done override in a subclass that might refuse to close.
                           if (guard)
                               close(guard);
                           // A dialog that refused the action must not hang the test.
                           if (guard && guard->isVisible())
                               guard->QDialog::done(QDialog::Rejected);
                           handling.removeAll(guard);
                       });
}

void ModalAutoCloser::close(QDialog* dialog)
{
    // The record is taken before the callback runs, so it shows the dialog as it first appeared.
    // recorded keeps one entry per handled dialog.
    Record r;
    r.className = QString::fromLatin1(dialog->metaObject()->className());
    r.title = dialog->windowTitle();
    r.icon = QMessageBox::NoIcon;
    QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
    if (box)
    {
        r.text = box->text();
        r.icon = box->icon();
    }
    recorded.append(r);

    QPointer<QDialog> guard(dialog);
    if (beforeClose)
        beforeClose(dialog);
    // The callback may itself close or delete the dialog, in which case nothing is left to press.
    if (!guard || !guard->isVisible())
        return;

    if (box)
    {
        QAbstractButton* target = nullptr;
        // Button presses the exact standard button. Accept prefers the default button, then
        // accept, yes or apply roles. Any other action prefers the escape button, then reject or
        // no roles.
        if (action == Button)
            target = box->button(button);
        else if (action == Accept)
            target = box->defaultButton()
                         ? box->defaultButton()
                         : buttonWithRole(box, {QMessageBox::AcceptRole, QMessageBox::YesRole,
                                                QMessageBox::ApplyRole});
        else
            target = box->escapeButton()
                         ? box->escapeButton()
                         : buttonWithRole(box, {QMessageBox::RejectRole, QMessageBox::NoRole});
        if (target)
        {
            target->click();
            return;
        }
    }
    else if (action == Button)
    {
        // The cast relies on QMessageBox and QDialogButtonBox standard buttons sharing the same
        // values.
        for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (QAbstractButton* b =
                    buttons->button(static_cast<QDialogButtonBox::StandardButton>(button)))
            {
                b->click();
                return;
            }
    }
    // Fallback when no button was pressed: Reject rejects, while Accept and an unmatched Button
    // both accept.
    if (action == Reject)
        dialog->reject();
    else
        dialog->accept();
}
