// The shared Qt test helpers themselves: the modal auto-closer and the recorder.
#include "DocumentSignalRecorder.h"
#include "FixtureBuilder.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <string>
#include <vector>

TEST(QtTestSupport, RunsWithAWidgetApplication)
{
    // The helpers open widgets and dialogs, so the test binary must run a QApplication rather than
    // a plain core application.
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
}

TEST(ModalAutoCloser, RecordsAndClosesMessageBoxes)
{
    // While the closer exists, each modal message box is recorded with its title, text, icon and
    // class name and then closed, so the static calls return without user input.
    ModalAutoCloser closer;
    QMessageBox::information(nullptr, "Info", "There is no active model.");
    QMessageBox::warning(nullptr, "Warn", "The active model should be visible.");
    ASSERT_EQ(closer.count(), 2);
    EXPECT_EQ(closer.records()[0].title, "Info");
    EXPECT_EQ(closer.records()[0].text, "There is no active model.");
    EXPECT_EQ(closer.records()[0].icon, QMessageBox::Information);
    EXPECT_EQ(closer.records()[1].icon, QMessageBox::Warning);
    EXPECT_EQ(closer.records()[1].className, "QMessageBox");
}

TEST(ModalAutoCloser, ChoosesTheButton)
{
    {
        ModalAutoCloser accept;
        // The default mode accepts, which answers Yes to a question box.
        EXPECT_EQ(QMessageBox::question(nullptr, "Q", "Go?"), QMessageBox::Yes);
    }
    {
        // Reject mode answers No.
        ModalAutoCloser reject(ModalAutoCloser::Reject);
        EXPECT_EQ(QMessageBox::question(nullptr, "Q", "Go?"), QMessageBox::No);
    }
    {
        // Button mode presses the given standard button; Cancel is passed to the question box so
        // that button exists.
        ModalAutoCloser button(ModalAutoCloser::Button, QMessageBox::Cancel);
        EXPECT_EQ(QMessageBox::question(nullptr, "Q", "Go?", QMessageBox::Ok | QMessageBox::Cancel),
                  QMessageBox::Cancel);
    }
}

TEST(ModalAutoCloser, ClosesDialogsAfterTheCallback)
{
    QDialog dialog;
    dialog.setWindowTitle("Settings");
    auto* edit = new QLineEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);

    {
        ModalAutoCloser closer;
        // The callback runs on the open dialog before it is closed, so edits made there are still
        // present after exec returns.
        closer.setBeforeClose([](QDialog* d) { d->findChild<QLineEdit*>()->setText("0.5"); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].title, "Settings");
        EXPECT_EQ(closer.records()[0].className, "QDialog");
        EXPECT_EQ(edit->text(), "0.5");
    }
    {
        ModalAutoCloser closer(ModalAutoCloser::Reject);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    {
        ModalAutoCloser closer(ModalAutoCloser::Button, QMessageBox::Cancel);
        // The dialog ends through its button box's rejected signal, which is connected to reject
        // above.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "the dialog's own Cancel button";
    }
}

TEST(ModalAutoCloser, HandlesAMessageBoxOpenedFromADialog)
{
    QDialog dialog;
    dialog.setWindowTitle("Outer");
    ModalAutoCloser closer;
    // The callback opens a message box while the outer dialog is still open; the closer handles
    // that nested box too and records it after the outer dialog.
    closer.setBeforeClose(
        [](QDialog* d)
        {
            if (d->windowTitle() == "Outer")
                QMessageBox::warning(d, "Inner", "Nested.");
        });
    dialog.exec();
    ASSERT_EQ(closer.count(), 2);
    EXPECT_EQ(closer.records()[1].text, "Nested.");
}

TEST(DocumentSignalRecorder, RecordsKindIdAndModifiedFlagInOrder)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    // The recorder attaches to the document's signals and stores each emission with its kind,
    // object id and modified flag.
    DocumentSignalRecorder rec(&doc);
    doc.addPdge(fx.model());
    doc.setActivePdge(1);
    doc.addIdge(fx.image());
    doc.setFileName("x.vsz");
    doc.newFile();
    // Each string is the signal name, then kind and object id when present, then m1 or m0 for the
    // modified flag; the image group also gets id 1, and newFile clears the flag.
    EXPECT_EQ(rec.strings(),
              (std::vector<std::string>{"modifiedChanged m1", "polyDataGroupUpdated PDG_ADDED 1 m1",
                                        "polyDataGroupUpdated PDG_ACTIVE_CHANGED 1 m1",
                                        "imageDataGroupUpdated IDG_ADDED 1 m1",
                                        "fileNameChanged m1", "documentChanged m0"}));
    ASSERT_EQ(rec.count(), 6);
    EXPECT_EQ(rec.records()[1].signal, DocumentSignalRecorder::PolyDataGroupUpdated);
    EXPECT_EQ(rec.records()[1].kind, PDG_ADDED);
    EXPECT_EQ(rec.records()[1].objId, 1);
    EXPECT_TRUE(rec.records()[1].modified);
    rec.clear();
    EXPECT_EQ(rec.count(), 0);
}
