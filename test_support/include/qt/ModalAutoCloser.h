#ifndef MODALAUTOCLOSER_H
#define MODALAUTOCLOSER_H

#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

// Closes every modal message box or dialog opened while it exists (by
// QMessageBox::information/warning/question or QDialog::exec) and records its
// title and text. Create it before the code that opens them:
//   ModalAutoCloser closer;                 // accept each one
//   filter->updateParamsFromEnv(...);
//   ASSERT_EQ(closer.count(), 1);
//   EXPECT_EQ(closer.records()[0].text, "There is no active model.");
// Actions: Accept (the box's default/accepting button, QDialog::accept), Reject
// (its escape/rejecting button, QDialog::reject) or Button (click the given
// standard button of a message box or of a dialog's QDialogButtonBox).
class ModalAutoCloser
{
public:
    enum Action
    {
        Accept,
        Reject,
        Button
    };

    struct Record
    {
        QString className; // "QMessageBox", or the dialog's class
        QString title;
        QString text;           // a message box's text; a dialog's is empty
        QMessageBox::Icon icon; // NoIcon for dialogs
    };

    explicit ModalAutoCloser(Action action = Accept,
                             QMessageBox::StandardButton button = QMessageBox::NoButton);
    ~ModalAutoCloser();
    ModalAutoCloser(const ModalAutoCloser&) = delete;
    ModalAutoCloser& operator=(const ModalAutoCloser&) = delete;

    // Called with each dialog before it is closed, e.g. to fill in its editors.
    void setBeforeClose(std::function<void(QDialog*)> callback);

    const QList<Record>& records() const { return recorded; }
    int count() const { return recorded.size(); }
    void clear() { recorded.clear(); }

private:
    void poll();
    void close(QDialog* dialog);

    Action action;
    QMessageBox::StandardButton button;
    std::function<void(QDialog*)> beforeClose;
    std::unique_ptr<QTimer> timer;
    QList<Record> recorded;
    QList<QPointer<QDialog>> handling;
};

#endif
