/*
 * Test base that runs shape toolkit filters the way the host does. SetUp fails the test unless the
 * toolkit registry knows TCleanPolyDataFilter, then creates the snapshot manager over doc, which
 * TearDown deletes, so each test starts with an empty undo history. run wraps VTKUtil::runFilter
 * in a ModalAutoCloser, a Qt message handler and two stream captures, and returns what they saw in
 * one Run. modelData and lastModel read the document back so tests can compare geometry pointers
 * before and after a run.
 */
#ifndef SHAPEFILTERRUNFIXTURE_H
#define SHAPEFILTERRUNFIXTURE_H

#include "ModalAutoCloser.h"
#include "ShapeToolkitTestSupport.h"
#include "StdStreamCapture.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"

#include <QStringList>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A document with undo, and filter runs through VTKUtil::runFilter as the host makes
// them: boxes and dialogs closed and recorded, both standard streams and the Qt
// warnings captured.
class ShapeFilterRunTest : public testing::Test
{
protected:
    struct Run
    {
        QList<ModalAutoCloser::Record> boxes;
        QStringList warnings;
        QStringList debugLines;
        std::string out;
        std::string err;

        bool warned(const QString& text) const { return contains(warnings, text); }
        bool logged(const QString& text) const { return contains(debugLines, text); }

        // Substring match: a line counts when it contains text anywhere.
        static bool contains(const QStringList& lines, const QString& text)
        {
            for (const QString& line : lines)
                if (line.contains(text))
                    return true;
            return false;
        }
    };

    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TCleanPolyDataFilter"))
            << "the shape toolkit was not loaded from bin/plugins";
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    int addModel(const QString& name, vtkPolyData* pd, bool active = false)
    {
        kept.push_back(pd);
        const int id = doc.addPdge(ShapeTest::model(name, pd));
        if (active)
            doc.setActivePdge(id);
        return id;
    }

    // With `edit` the settings dialog opens, is edited by it and accepted.
    Run run(const char* classId, bool replacing = false,
            const std::function<void(QDialog*)>& edit = {})
    {
        Run r;
        ModalAutoCloser closer;
        if (edit)
            closer.setBeforeClose(edit);
        // Set before the handler is installed and cleared only after the previous one is back,
        // because record writes through logged() without checking it.
        logged() = &r;
        const QtMessageHandler previous = qInstallMessageHandler(&record);
        StdStreamCapture out(1);
        StdStreamCapture err(2);
        // The settings dialog is shown exactly when edit is given; the closer accepts every box
        // and dialog.
        VTKUtil::runFilter(classId, &doc, static_cast<bool>(edit), nullptr, replacing);
        r.err = err.finish();
        r.out = out.finish();
        qInstallMessageHandler(previous);
        logged() = nullptr;
        r.boxes = closer.records();
        return r;
    }

    // The title of the filter's boxes.
    static QString filterName(const char* classId)
    {
        // A throwaway instance, deleted on return; empty name when the id is unknown or the object
        // is not a TVelaFilter.
        std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
            TVelaToolkitMananger::getInst()->createObject(classId, nullptr)));
        return filter ? filter->getName() : QString();
    }

    // Each model's geometry in list order: a run that changed nothing leaves it equal.
    std::vector<vtkPolyData*> modelData() const
    {
        std::vector<vtkPolyData*> data;
        for (int i = 0; i < doc.getNumOfPdges(); ++i)
            data.push_back(doc.getPdgeModelPolyData(doc.getPdgeObjId(i)));
        return data;
    }

    vtkPolyData* lastModel() const
    {
        // Needs at least one model in the document.
        return doc.getPdgeModelPolyData(doc.getPdgeObjId(doc.getNumOfPdges() - 1));
    }

    TVelaDocument doc;
    std::vector<vtkSmartPointer<vtkPolyData>> kept;

private:
    static Run*& logged()
    {
        static Run* run = nullptr;
        return run;
    }
    // Other message types are dropped, and nothing is forwarded to the previous handler.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            logged()->warnings.append(text);
        else if (type == QtDebugMsg)
            logged()->debugLines.append(text);
    }
};

#endif
