#ifndef CORPUSCOMPARISON_H
#define CORPUSCOMPARISON_H

// Side-by-side checks of the corpus tables: what VTK's own reader makes of a file,
// brought to the canonical form, against the model the plug-in's reader hands out.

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
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>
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

inline void expectSameArrays(vtkFieldData* expected, vtkFieldData* actual, const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_EQ(actual->GetNumberOfArrays(), expected->GetNumberOfArrays());
    for (int i = 0; i < expected->GetNumberOfArrays(); ++i)
    {
        vtkDataArray* e = expected->GetArray(i);
        if (!e)
            continue;
        SCOPED_TRACE(e->GetName() ? e->GetName() : "(unnamed)");
        vtkDataArray* a = e->GetName() ? actual->GetArray(e->GetName()) : actual->GetArray(i);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->GetDataType(), e->GetDataType());
        ASSERT_EQ(a->GetNumberOfComponents(), e->GetNumberOfComponents());
        ASSERT_EQ(a->GetNumberOfTuples(), e->GetNumberOfTuples());
        for (vtkIdType t = 0; t < e->GetNumberOfTuples(); ++t)
            for (int c = 0; c < e->GetNumberOfComponents(); ++c)
            {
                const double ev = e->GetComponent(t, c);
                const double av = a->GetComponent(t, c);
                if (!(std::isnan(ev) && std::isnan(av)))
                    ASSERT_EQ(av, ev) << "tuple " << t << " component " << c;
            }
    }
}

// Equal points, cells of each kind and point and cell arrays.
inline void expectSameModel(vtkPolyData* expected, vtkPolyData* actual)
{
    ASSERT_EQ(actual->GetNumberOfPoints(), expected->GetNumberOfPoints());
    for (vtkIdType i = 0; i < expected->GetNumberOfPoints(); ++i)
    {
        double e[3];
        double a[3];
        expected->GetPoint(i, e);
        actual->GetPoint(i, a);
        for (int c = 0; c < 3; ++c)
            if (!(std::isnan(e[c]) && std::isnan(a[c])))
                ASSERT_EQ(a[c], e[c]) << "point " << i;
    }
    EXPECT_EQ(actual->GetNumberOfVerts(), expected->GetNumberOfVerts());
    EXPECT_EQ(actual->GetNumberOfLines(), expected->GetNumberOfLines());
    EXPECT_EQ(actual->GetNumberOfPolys(), expected->GetNumberOfPolys());
    EXPECT_EQ(actual->GetNumberOfStrips(), expected->GetNumberOfStrips());
    expectSameArrays(expected->GetPointData(), actual->GetPointData(), "point data");
    expectSameArrays(expected->GetCellData(), actual->GetCellData(), "cell data");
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
