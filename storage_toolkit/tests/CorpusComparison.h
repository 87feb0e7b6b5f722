#ifndef CORPUSCOMPARISON_H
#define CORPUSCOMPARISON_H

// Side-by-side checks of the corpus tables: what VTK's own reader makes of a file,
// brought to the canonical form, against the model the plug-in's reader hands out.

#include "ModelComparison.h"
#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"
#include "TVtkErrorWatch.h"
#include "vtkVelaCanonicalPolyDataFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegExp>
#include <QString>

#include <vtkAlgorithm.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorpusComparison
{
// The files of a corpus folder with one of the endings, by name.
inline std::vector<std::string> files(const QString& folder, const QStringList& patterns)
{
    std::vector<std::string> result;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
        result.push_back(dir.filePath(name).toStdString());
    return result;
}

// A test name made of the file's name.
inline std::string testName(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path))
        .fileName()
        .replace(QRegExp("[^A-Za-z0-9]"), "_")
        .toStdString();
}

// The canonical form of a model; null when the filter reported an error.
inline vtkSmartPointer<vtkPolyData> canonicalForm(vtkPolyData* model)
{
    TVtkErrorWatch errors;
    vtkNew<vtkVelaCanonicalPolyDataFilter> canonical;
    errors.watchAlgorithm(canonical);
    canonical->SetInputData(model);
    canonical->Update();
    if (errors.failed())
        return nullptr;
    auto result = vtkSmartPointer<vtkPolyData>::New();
    result->ShallowCopy(canonical->GetOutput());
    return result;
}

// The canonical form of the reader's output; null when the reader or the filter
// reported an error.
inline vtkSmartPointer<vtkPolyData> canonicalOutput(vtkAlgorithm* reader)
{
    TVtkErrorWatch errors;
    errors.watchAlgorithm(reader);
    reader->Update();
    if (errors.failed())
        return nullptr;
    return canonicalForm(vtkPolyData::SafeDownCast(reader->GetOutputDataObject(0)));
}

// The plug-in's reader of the class id reads the file into the expected model, or
// gives no document where VTK's reader gave none (expected null or empty).
inline void expectReadAs(const char* classId, const QString& file, vtkPolyData* expected)
{
    std::unique_ptr<TVelaReader> reader(qobject_cast<TVelaReader*>(
        TVelaToolkitMananger::getInst()->createObject(classId, nullptr)));
    ASSERT_TRUE(reader) << "the storage toolkit was not loaded from the plugins folder";
    std::unique_ptr<TVelaDocument> doc(reader->read(file));
    if (!expected || expected->GetNumberOfPoints() == 0)
    {
        EXPECT_FALSE(doc) << "VTK's reader refuses the file";
        return;
    }
    ASSERT_TRUE(doc) << "VTK's reader reads the file";
    ASSERT_EQ(doc->getNumOfPdges(), 1);
    expectSameModel(expected, doc->getPdgeModelPolyData(doc->getPdgeObjId(0)));
}
} // namespace CorpusComparison

#endif
