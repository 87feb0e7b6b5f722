#ifndef LOCALETESTSUPPORT_H
#define LOCALETESTSUPPORT_H

// What the comma-locale tables share: documents compared model by model, and the
// process switched to the C locale for the reference run.

#include "CommaLocale.h"
#include "ModelComparison.h"
#include "StorageTestSupport.h"
#include "TVelaDocument.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vtkDataArray.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// Runs body with the whole process in the C locale, as a host that never sets one.
template <typename Body> auto inCLocale(Body body)
{
    const CommaLocale::ProcessCLocale c;
    return body();
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether some coordinate of the model has a fraction: a fixture whose numbers are
// all whole would read the same cut at the decimal point.
inline bool hasFraction(vtkPolyData* pd)
{
    for (vtkIdType i = 0; pd && i < pd->GetNumberOfPoints(); ++i)
    {
        double p[3];
        pd->GetPoint(i, p);
        for (double v : p)
            if (v != std::floor(v))
                return true;
    }
    return false;
}

inline void expectSameProperty(vtkProperty* expected, vtkProperty* actual)
{
    ASSERT_EQ(!expected, !actual);
    if (!expected)
        return;
    double e[3];
    double a[3];
    expected->GetColor(e);
    actual->GetColor(a);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a[k], e[k]) << "colour component " << k;
    EXPECT_EQ(actual->GetOpacity(), expected->GetOpacity());
    EXPECT_EQ(actual->GetPointSize(), expected->GetPointSize());
}

// The same models in the same order: poly data value for value, the archive's
// properties and named arrays too.
inline void expectSameDocument(const TVelaDocument& expected, const TVelaDocument& actual,
                               bool properties)
{
    ASSERT_EQ(actual.getNumOfPdges(), expected.getNumOfPdges());
    for (int i = 0; i < expected.getNumOfPdges(); ++i)
    {
        SCOPED_TRACE("model " + std::to_string(i));
        const TVDPolyDataGroupElement* e = expected.getPdge(expected.getPdgeObjId(i));
        const TVDPolyDataGroupElement* a = actual.getPdge(actual.getPdgeObjId(i));
        ASSERT_TRUE(e && a);
        EXPECT_EQ(a->name, e->name);
        expectSameModel(e->modelPolyData, a->modelPolyData);
        if (properties)
            expectSameProperty(e->modelProperty, a->modelProperty);
        ASSERT_EQ(a->dataArrays.keys(), e->dataArrays.keys());
        for (const QString& key : e->dataArrays.keys())
        {
            SCOPED_TRACE(key.toStdString());
            expectSameArray(e->dataArrays.value(key), a->dataArrays.value(key));
        }
    }
}

#endif
