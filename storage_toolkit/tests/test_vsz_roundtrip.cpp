// A whole document through the archive writer and reader of the real plug-in: every
// field of every element, ids, shared objects and textures come back.
#include "VszTestSupport.h"

#include "TVelaTexture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkBitArray.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTexture.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVariant.h>

#include <climits>
#include <cmath>
#include <limits>

namespace
{
// Builds four double-precision points shifted by offset. They include values such as 1/3, -2.5e-7
// and 1e30 that a lossy number format would change. With withTriangles it adds two triangles, an
// int point array, float normals and id-type cell scalars. Otherwise it adds one vertex cell per
// point. Distinct offsets keep the model, marker and frame poly datas apart.
vtkSmartPointer<vtkPolyData> makePolyData(double offset, bool withTriangles)
{
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    // Double points keep their precision through the binary legacy format, and the exact
    // comparison in expectSameArray depends on that.
    points->SetDataTypeToDouble();
    points->InsertNextPoint(offset, 0.1, 1.0 / 3.0);
    points->InsertNextPoint(1 + offset, 0, -2.5e-7);
    points->InsertNextPoint(0, 1 + offset, 1e30);
    points->InsertNextPoint(1, 1, offset);
    pd->SetPoints(points);
    vtkNew<vtkCellArray> cells;
    if (withTriangles)
    {
        const vtkIdType t0[3] = {0, 1, 2};
        const vtkIdType t1[3] = {1, 3, 2};
        cells->InsertNextCell(3, t0);
        cells->InsertNextCell(3, t1);
        pd->SetPolys(cells);
        vtkNew<vtkIntArray> indices;
        indices->SetName("ctw_indices");
        // Points 0 and 1 carry index 0; points 2 and 3 carry index 1.
        for (int v : {0, 0, 1, 1})
            indices->InsertNextValue(v);
        pd->GetPointData()->AddArray(indices);
        vtkNew<vtkFloatArray> normals;
        normals->SetName("Normals");
        normals->SetNumberOfComponents(3);
        for (int i = 0; i < 4; ++i)
            normals->InsertNextTuple3(0, 0.6f, 0.8f);
        // SetNormals makes this the active normals array, and expectSamePolyData checks that its
        // name survives.
        pd->GetPointData()->SetNormals(normals);
        vtkNew<vtkIdTypeArray> faceIds;
        faceIds->SetName("Face IDs");
        // VTK's legacy format keeps id-type values in 32 bits.
        faceIds->InsertNextValue(7);
        faceIds->InsertNextValue(INT_MAX);
        pd->GetCellData()->SetScalars(faceIds);
    }
    else
    {
        for (vtkIdType i = 0; i < 4; ++i)
            cells->InsertNextCell(1, &i);
        pd->SetVerts(cells);
    }
    return pd;
}

// Enough points that their data outweighs the legacy header, with a bit array,
// field data and strings.
vtkSmartPointer<vtkPolyData> makeLargePolyData()
{
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> verts;
    vtkNew<vtkBitArray> flags;
    flags->SetName("flags");
    // 3000 points, each with one vertex. Every third point sets its flag, so the bit array holds a
    // mixed pattern.
    for (vtkIdType i = 0; i < 3000; ++i)
    {
        points->InsertNextPoint(i * 0.25, std::sin(i * 0.1), -i);
        verts->InsertNextCell(1, &i);
        flags->InsertNextValue(i % 3 == 0);
    }
    pd->SetPoints(points);
    pd->SetVerts(verts);
    pd->GetPointData()->AddArray(flags);
    vtkNew<vtkDoubleArray> history;
    history->SetName("history");
    history->SetNumberOfComponents(2);
    // 1e-300 lies near the bottom of the double range, and 123456789.125 needs every mantissa bit.
    // Both must come back exactly.
    history->InsertNextTuple2(1e-300, 123456789.125);
    pd->GetFieldData()->AddArray(history);
    vtkNew<vtkStringArray> names;
    names->SetName("names");
    // String values shaped like legacy section lines. The round trip must return them unchanged,
    // as plain strings.
    names->InsertNextValue("POINTS 99999999999 double");
    names->InsertNextValue("a 100000 100000 double");
    pd->GetFieldData()->AddArray(names);
    return pd;
}

// Fills every component of every pixel with a repeatable pattern. For unsigned char it is (i*37 +
// 11) mod 256, so values 0, 1, 2 become 11, 48, 85. For other types it is (i*20011 + 7) mod 65536.
// Going through vtkVariant lets the same loop set any scalar type.
vtkSmartPointer<vtkImageData> makeImage(int width, int height, int components,
                                        int type = VTK_UNSIGNED_CHAR)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(width, height, 1);
    image->AllocateScalars(type, components);
    vtkDataArray* pixels = image->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < pixels->GetNumberOfValues(); ++i)
        pixels->SetVariantValue(i, vtkVariant(type == VTK_UNSIGNED_CHAR ? (i * 37 + 11) % 256
                                                                        : (i * 20011 + 7) % 65536));
    return image;
}

vtkSmartPointer<vtkMatrix4x4> makeMatrix(double seed)
{
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m->SetElement(i, j, seed + i * 4 + j + 1.0 / 7.0);
    return m;
}

// A property whose every stored setting differs from VTK's default; decimal values
// of at most 12 digits (8 for the float settings) come back exactly.
vtkSmartPointer<vtkProperty> makeProperty(double shade)
{
    auto p = vtkSmartPointer<vtkProperty>::New();
    p->SetLighting(false);
    p->SetInterpolation(VTK_PHONG);
    p->SetRepresentation(VTK_WIREFRAME);
    p->SetColor(0.1, 0.2, shade);
    p->SetAmbient(0.25);
    p->SetDiffuse(0.75);
    p->SetSpecular(0.5);
    p->SetSpecularPower(12.5);
    p->SetOpacity(0.8);
    p->SetAmbientColor(0.3, 0.35, 0.4);
    p->SetDiffuseColor(0.45, 0.55, 0.65);
    p->SetSpecularColor(0.7, 0.8, 0.9);
    p->SetEdgeVisibility(1);
    p->SetEdgeColor(0.05, 0.15, 0.95);
    p->SetLineWidth(2.5f);
    // 0x0F0F and repeat factor 3 differ from VTK's defaults of 0xFFFF and 1.
    p->SetLineStipplePattern(0x0F0F);
    p->SetLineStippleRepeatFactor(3);
    p->SetPointSize(4.25f);
    p->SetBackfaceCulling(1);
    p->SetFrontfaceCulling(0);
    return p;
}

// Creates an A with the given components per tuple and fills it from v in order, casting each
// double to A's value type. The tuple count is v.size() / components, so an empty list gives zero
// tuples that the caller can resize afterwards. The name is set, but expectSameArray never
// compares names.
template <typename A> vtkSmartPointer<A> makeArray(int components, std::initializer_list<double> v)
{
    auto a = vtkSmartPointer<A>::New();
    a->SetName("not stored");
    a->SetNumberOfComponents(components);
    a->SetNumberOfTuples(static_cast<vtkIdType>(v.size()) / components);
    vtkIdType i = 0;
    for (double value : v)
    {
        // The cast rounds values that A cannot hold: 16777217.0 becomes 16777216 in a float array.
        // The expected side then holds the rounded value too.
        a->SetValue(i++, static_cast<typename A::ValueType>(value));
    }
    return a;
}

// Compares class name and shape, then every component through GetComponent, which returns a
// double. Exact equality is required, so no step of the round trip may lose bits. A failed ASSERT
// returns from this helper only, not from the calling test.
void expectSameArray(vtkDataArray* expected, vtkDataArray* actual, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_NE(actual, nullptr);
    EXPECT_STREQ(actual->GetClassName(), expected->GetClassName());
    ASSERT_EQ(actual->GetNumberOfComponents(), expected->GetNumberOfComponents());
    ASSERT_EQ(actual->GetNumberOfTuples(), expected->GetNumberOfTuples());
    for (vtkIdType t = 0; t < expected->GetNumberOfTuples(); ++t)
        for (int c = 0; c < expected->GetNumberOfComponents(); ++c)
            EXPECT_EQ(actual->GetComponent(t, c), expected->GetComponent(t, c));
}

void expectSameFieldArrays(vtkFieldData* expected, vtkFieldData* actual)
{
    // Arrays are looked up by name, so the reader may reorder them, but the counts must match.
    ASSERT_EQ(actual->GetNumberOfArrays(), expected->GetNumberOfArrays());
    for (int i = 0; i < expected->GetNumberOfArrays(); ++i)
    {
        vtkDataArray* e = expected->GetArray(i);
        expectSameArray(e, actual->GetArray(e->GetName()), e->GetName());
    }
}

void expectSameCells(vtkCellArray* expected, vtkCellArray* actual)
{
    // ExportLegacyFormat flattens cells into count-prefixed id lists; the two triangles become 3 0
    // 1 2 3 1 3 2. Comparing the two id arrays therefore compares connectivity, whatever the
    // internal storage.
    vtkNew<vtkIdTypeArray> e;
    vtkNew<vtkIdTypeArray> a;
    expected->ExportLegacyFormat(e);
    actual->ExportLegacyFormat(a);
    expectSameArray(e, a, "cells");
}

void expectSamePolyData(vtkPolyData* expected, vtkPolyData* actual)
{
    ASSERT_NE(actual, nullptr);
    ASSERT_EQ(actual->GetNumberOfPoints(), expected->GetNumberOfPoints());
    expectSameArray(expected->GetPoints()->GetData(), actual->GetPoints()->GetData(), "points");
    expectSameCells(expected->GetVerts(), actual->GetVerts());
    expectSameCells(expected->GetPolys(), actual->GetPolys());
    expectSameFieldArrays(expected->GetPointData(), actual->GetPointData());
    expectSameFieldArrays(expected->GetCellData(), actual->GetCellData());
    // Only the large poly data carries a names array. For it, the string values and the
    // two-component history array are checked too.
    auto* names = vtkStringArray::SafeDownCast(expected->GetFieldData()->GetAbstractArray("names"));
    if (names)
    {
        auto* back =
            vtkStringArray::SafeDownCast(actual->GetFieldData()->GetAbstractArray("names"));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetNumberOfValues(), names->GetNumberOfValues());
        for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
            EXPECT_EQ(back->GetValue(i), names->GetValue(i));
        expectSameArray(expected->GetFieldData()->GetArray("history"),
                        actual->GetFieldData()->GetArray("history"), "history");
    }
    // The normals must come back as the active normals under the same name, not merely as a plain
    // point array.
    if (expected->GetPointData()->GetNormals())
        EXPECT_STREQ(actual->GetPointData()->GetNormals()->GetName(), "Normals");
}

void expectSameImage(vtkImageData* expected, vtkImageData* actual)
{
    ASSERT_NE(actual, nullptr);
    // Only the x and y extents are compared, since every test image has depth 1. The scalar type
    // and every pixel component are checked after that.
    int de[3], da[3];
    expected->GetDimensions(de);
    actual->GetDimensions(da);
    EXPECT_EQ(da[0], de[0]);
    EXPECT_EQ(da[1], de[1]);
    EXPECT_EQ(actual->GetScalarType(), expected->GetScalarType());
    expectSameArray(expected->GetPointData()->GetScalars(), actual->GetPointData()->GetScalars(),
                    "pixels");
}

void expectSameMatrix(vtkMatrix4x4* expected, vtkMatrix4x4* actual)
{
    // A null expected matrix means none may be read back, as for a frame without K or RT.
    if (!expected)
    {
        EXPECT_EQ(actual, nullptr);
        return;
    }
    ASSERT_NE(actual, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(actual->GetElement(i, j), expected->GetElement(i, j));
}

void expectSameRgb(const double* expected, const double* actual, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << what << "[" << i << "]";
}

void expectSameProperty(vtkProperty* e, vtkProperty* a)
{
    // Checks each stored setting in turn. Textures are checked separately by the tests.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetLighting(), e->GetLighting());
    EXPECT_EQ(a->GetInterpolation(), e->GetInterpolation());
    EXPECT_EQ(a->GetRepresentation(), e->GetRepresentation());
    expectSameRgb(e->GetColor(), a->GetColor(), "color");
    EXPECT_EQ(a->GetAmbient(), e->GetAmbient());
    EXPECT_EQ(a->GetDiffuse(), e->GetDiffuse());
    EXPECT_EQ(a->GetSpecular(), e->GetSpecular());
    EXPECT_EQ(a->GetSpecularPower(), e->GetSpecularPower());
    EXPECT_EQ(a->GetOpacity(), e->GetOpacity());
    expectSameRgb(e->GetAmbientColor(), a->GetAmbientColor(), "ambient");
    expectSameRgb(e->GetDiffuseColor(), a->GetDiffuseColor(), "diffuse");
    expectSameRgb(e->GetSpecularColor(), a->GetSpecularColor(), "specular");
    EXPECT_EQ(a->GetEdgeVisibility(), e->GetEdgeVisibility());
    expectSameRgb(e->GetEdgeColor(), a->GetEdgeColor(), "edge");
    EXPECT_EQ(a->GetLineWidth(), e->GetLineWidth());
    EXPECT_EQ(a->GetLineStipplePattern(), e->GetLineStipplePattern());
    EXPECT_EQ(a->GetLineStippleRepeatFactor(), e->GetLineStippleRepeatFactor());
    EXPECT_EQ(a->GetPointSize(), e->GetPointSize());
    EXPECT_EQ(a->GetBackfaceCulling(), e->GetBackfaceCulling());
    EXPECT_EQ(a->GetFrontfaceCulling(), e->GetFrontfaceCulling());
}

// Builds a rich document without writing it; each test writes it under its own name in the
// temporary folder. The members keep smart pointers to every object handed to the document, so the
// results can be compared against the originals.
class VszRoundTrip : public testing::Test
{
protected:
    // Images 3, 8 and 1; models 5 (everything), 12345 (sharing 5's poly data) and 2.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TVDImageDataGroupElement tex;
        tex.objId = 3;
        tex.name = "texture";
        tex.visibility = false;
        tex.mainImageData = texImage = makeImage(4, 3, 3);
        doc.addIdge(tex);
        TVDImageDataGroupElement frameTex;
        frameTex.objId = 8;
        // A non-ASCII name checks UTF-8 handling in the manifest.
        frameTex.name = QString::fromUtf8("프레임 텍스처");
        frameTex.mainVisibility = false;
        frameTex.mainImageData = frameImage = makeImage(2, 2, 4);
        doc.addIdge(frameTex);
        TVDImageDataGroupElement gray;
        gray.objId = 1;
        gray.name = "gray";
        // A one-component unsigned short image checks that 16-bit pixels survive the image member.
        gray.mainImageData = grayImage = makeImage(3, 1, 1, VTK_UNSIGNED_SHORT);
        doc.addIdge(gray);

        TVDPolyDataGroupElement scan;
        scan.objId = 5;
        // Characters that need escaping in XML, including a double quote.
        scan.name = "scan <&> \"5\"";
        scan.modelPolyData = scanPd = makePolyData(0.5, true);
        scan.modelProperty = scanProp = makeProperty(0.3);
        scan.modelVisibility = false;
        scan.markerPolyData = markerPd = makePolyData(9, false);
        // A selection is set, but the test expects modelSelection to read back as null.
        selectionNode->SetContentType(vtkSelectionNode::INDICES);
        selection->AddNode(selectionNode);
        scan.modelSelection = selection;
        frame0Pd = makePolyData(2, true);
        frame1Pd = makePolyData(3, false);
        frame0K = makeMatrix(0.5);
        frame1RT = makeMatrix(-100);
        frame0Prop = makeProperty(0.6);
        frame1Prop = makeProperty(0.9);
        scan.imageFramePolyDatas = {frame0Pd, frame1Pd};
        // Frame 0 has only K and frame 1 only RT. The null positions must come back null without
        // shifting the lists.
        scan.imageFrameKs = {frame0K, nullptr};
        scan.imageFrameRTs = {nullptr, frame1RT};
        scan.imageFrameProperties = {frame0Prop, frame1Prop};
        // Frame 0 is textured with image 8. The 0 on frame 1 must give no texture after reading.
        scan.imageFrameTextureObjIds = {8, 0};
        scan.imageFrameVisibility = true;
        ctw = makeArray<vtkDoubleArray>(16, {});
        ctw->SetNumberOfTuples(2);
        for (int i = 0; i < 32; ++i)
            ctw->SetValue(i, std::pow(-1.7, i) / 3.0);
        // 1e-7 and 3.4e38 sit near the ends of the float range, and the cast stores 16777217 as
        // 16777216.
        floats = makeArray<vtkFloatArray>(3, {0.1, 1e-7, 3.4e38, -0.3, 16777217.0, 1.0 / 3.0});
        // INT_MAX and INT_MIN are exact as doubles, so the int array holds the true extremes.
        ints = makeArray<vtkIntArray>(1, {-5, INT_MAX, INT_MIN});
        // 2^52 is still an exact double and exceeds 32 bits; -1 checks negative ids.
        idValues = makeArray<vtkIdTypeArray>(2, {double(vtkIdType(1) << 52), -1, 0, 42});
        scan.dataArrays = {{"model_ctw", ctw},
                           {"floats", floats},
                           {"ints", ints},
                           {QString::fromUtf8("아이디"), idValues}};
        doc.addPdge(scan);
        // The model texture is set through the document after the element is added.
        doc.setPdgeModelTextureObjId(5, 3);

        TVDPolyDataGroupElement shared;
        shared.objId = 12345;
        shared.name = "shared";
        shared.visibility = false;
        // The same object as model 5's, so reading back must keep one shared object.
        shared.modelPolyData = scanPd;
        shared.modelProperty = sharedProp = makeProperty(0.1);
        doc.addPdge(shared);

        TVDPolyDataGroupElement plain;
        plain.objId = 2;
        plain.modelPolyData = plainPd = makeLargePolyData();
        // A default property, so the round trip also covers VTK's default values.
        plain.modelProperty = plainProp = vtkSmartPointer<vtkProperty>::New();
        doc.addPdge(plain);
        // The lock flag and active ids are set here, but the test expects them absent after
        // reading.
        doc.setPdgeLockFlag(2, true);
        doc.setActivePdge(5);
        doc.setActiveIdge(8);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TVelaDocument doc;
    vtkSmartPointer<vtkImageData> texImage, frameImage, grayImage;
    vtkSmartPointer<vtkPolyData> scanPd, markerPd, frame0Pd, frame1Pd, plainPd;
    vtkSmartPointer<vtkProperty> scanProp, frame0Prop, frame1Prop, sharedProp, plainProp;
    vtkSmartPointer<vtkMatrix4x4> frame0K, frame1RT;
    vtkSmartPointer<vtkDoubleArray> ctw;
    vtkSmartPointer<vtkFloatArray> floats;
    vtkSmartPointer<vtkIntArray> ints;
    vtkSmartPointer<vtkIdTypeArray> idValues;
    vtkNew<vtkSelection> selection;
    vtkNew<vtkSelectionNode> selectionNode;
};
} // namespace

TEST_F(VszRoundTrip, EveryFieldOfEveryElementComesBack)
{
    const QString file = path("rich.vsz");
    ASSERT_TRUE(writeVsz(file, doc));
    // The writer must not leave file.tmp beside the archive.
    EXPECT_FALSE(QFile::exists(file + ".tmp"));
    std::unique_ptr<TVelaDocument> back = readVsz(file);
    ASSERT_NE(back, nullptr);

    // The document that is read takes the archive path as its file name and starts unmodified.
    EXPECT_EQ(back->getFileName(), file);
    EXPECT_FALSE(back->isModified());
    // Neither active id is stored.
    EXPECT_EQ(back->getActivePdgeObjId(), 0);
    EXPECT_EQ(back->getActiveIdgeObjId(), 0);

    // Image elements come back in insertion order 3, 8, 1, not sorted by id.
    ASSERT_EQ(back->getNumOfIdges(), 3);
    const int imageIds[3] = {3, 8, 1};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(imageIds[i]);
        ASSERT_EQ(back->getIdgeObjId(i), imageIds[i]);
        const TVDImageDataGroupElement* e = doc.getIdge(imageIds[i]);
        const TVDImageDataGroupElement* a = back->getIdge(imageIds[i]);
        EXPECT_EQ(a->name, e->name);
        EXPECT_EQ(a->visibility, e->visibility);
        EXPECT_EQ(a->mainVisibility, e->mainVisibility);
        EXPECT_FALSE(a->lockFlag);
        expectSameImage(e->mainImageData, a->mainImageData);
    }

    ASSERT_EQ(back->getNumOfPdges(), 3);
    EXPECT_EQ(back->getPdgeObjId(0), 5);
    EXPECT_EQ(back->getPdgeObjId(1), 12345);
    EXPECT_EQ(back->getPdgeObjId(2), 2);

    const TVDPolyDataGroupElement* e = doc.getPdge(5);
    const TVDPolyDataGroupElement* a = back->getPdge(5);
    EXPECT_EQ(a->name, e->name);
    EXPECT_TRUE(a->visibility);
    EXPECT_FALSE(a->modelVisibility);
    EXPECT_FALSE(a->lockFlag);
    // The selection is not stored in the archive.
    EXPECT_EQ(a->modelSelection, nullptr);
    expectSamePolyData(scanPd, a->modelPolyData);
    expectSameProperty(e->modelProperty, a->modelProperty);
    EXPECT_EQ(a->modelTextureObjId, 3);
    ASSERT_NE(back->getIdgeMainTexture(3), nullptr);
    // Reading reattaches textures. Unit 0 of the model property holds image 3's main texture,
    // whose input is the image read back.
    EXPECT_EQ(a->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0), back->getIdgeMainTexture(3));
    EXPECT_EQ(back->getIdgeMainTexture(3)->GetInput(), back->getIdgeMainImageData(3));
    expectSamePolyData(markerPd, a->markerPolyData);

    ASSERT_EQ(a->imageFramePolyDatas.size(), 2);
    ASSERT_EQ(a->imageFrameKs.size(), 2);
    ASSERT_EQ(a->imageFrameRTs.size(), 2);
    ASSERT_EQ(a->imageFrameProperties.size(), 2);
    // Texture ids come back as stored. The 0 on frame 1 leaves no texture, which is checked below.
    EXPECT_EQ(a->imageFrameTextureObjIds, (QList<int>{8, 0}));
    EXPECT_TRUE(a->imageFrameVisibility);
    expectSamePolyData(frame0Pd, a->imageFramePolyDatas[0]);
    expectSamePolyData(frame1Pd, a->imageFramePolyDatas[1]);
    expectSameMatrix(frame0K, a->imageFrameKs[0]);
    expectSameMatrix(nullptr, a->imageFrameKs[1]);
    expectSameMatrix(nullptr, a->imageFrameRTs[0]);
    expectSameMatrix(frame1RT, a->imageFrameRTs[1]);
    expectSameProperty(frame0Prop, a->imageFrameProperties[0]);
    expectSameProperty(frame1Prop, a->imageFrameProperties[1]);
    EXPECT_EQ(a->imageFrameProperties[0]->GetTexture(TVELA_TEXTURE_UNIT0),
              back->getIdgeMainTexture(8));
    EXPECT_EQ(a->imageFrameProperties[1]->GetTexture(TVELA_TEXTURE_UNIT0), nullptr);

    // The keys must match in the same order, the Korean key included. Each array is then compared
    // value by value.
    EXPECT_EQ(a->dataArrays.keys(), e->dataArrays.keys());
    for (const QString& key : e->dataArrays.keys())
        expectSameArray(e->dataArrays[key], a->dataArrays.value(key), key.toStdString());

    const TVDPolyDataGroupElement* shared = back->getPdge(12345);
    EXPECT_EQ(shared->name, "shared");
    EXPECT_FALSE(shared->visibility);
    // modelVisibility and imageFrameVisibility were never set on this element, so these are the
    // values it reads back with.
    EXPECT_TRUE(shared->modelVisibility);
    EXPECT_FALSE(shared->imageFrameVisibility);
    // Still one object for both models; held only by the two elements.
    EXPECT_EQ(shared->modelPolyData, a->modelPolyData);
    EXPECT_EQ(a->modelPolyData->GetReferenceCount(), 2);
    expectSameProperty(sharedProp, shared->modelProperty);
    // The shared element had no marker, frames or arrays, and none are borrowed from model 5.
    EXPECT_EQ(shared->markerPolyData, nullptr);
    EXPECT_TRUE(shared->imageFramePolyDatas.isEmpty());
    EXPECT_TRUE(shared->dataArrays.isEmpty());

    const TVDPolyDataGroupElement* plain = back->getPdge(2);
    EXPECT_EQ(plain->name, "");
    // setPdgeLockFlag(2, true) does not survive the archive.
    EXPECT_FALSE(plain->lockFlag);
    EXPECT_EQ(plain->modelTextureObjId, 0);
    expectSamePolyData(plainPd, plain->modelPolyData);
    expectSameProperty(plainProp, plain->modelProperty);
}

TEST_F(VszRoundTrip, WritingLeavesTheDocumentAsItWas)
{
    // Set so the test can show that writing does not clear it.
    doc.setModified(true);
    // The count is taken before writing. Seeing the same count afterwards shows that the writer
    // dropped every reference it took.
    const int scanCount = scanPd->GetReferenceCount();
    ASSERT_TRUE(writeVsz(path("a.vsz"), doc));
    EXPECT_TRUE(doc.isModified());
    // writeVsz does not rename the document after the archive.
    EXPECT_EQ(doc.getFileName(), "untitled.vsz");
    EXPECT_EQ(doc.getActivePdgeObjId(), 5);
    EXPECT_EQ(scanPd->GetReferenceCount(), scanCount);
}

TEST_F(VszRoundTrip, ARenamedArchiveFindsItsManifestBySuffix)
{
    ASSERT_TRUE(writeVsz(path("job.vsz"), doc));
    // The manifest keeps its old name inside the archive. The reader must find it by its .vsxml
    // suffix, not by the archive's new base name.
    ASSERT_TRUE(QFile::rename(path("job.vsz"), path("copy.VSZ")));
    EXPECT_EQ(memberNames(readZip(path("copy.VSZ"))).first(), "job.vsxml");
    std::unique_ptr<TVelaDocument> back = readVsz(path("copy.VSZ"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumOfPdges(), 3);
    EXPECT_EQ(back->getNumOfIdges(), 3);
    // The file name is the renamed path, upper-case suffix included.
    EXPECT_EQ(back->getFileName(), path("copy.VSZ"));
}

TEST_F(VszRoundTrip, SavingAgainReplacesTheArchive)
{
    const QString file = path("again.vsz");
    ASSERT_TRUE(writeVsz(file, doc));
    doc.deletePdge(12345);
    doc.deletePdge(2);
    // The second write replaces the archive written first, which held three models.
    ASSERT_TRUE(writeVsz(file, doc));
    std::unique_ptr<TVelaDocument> back = readVsz(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumOfPdges(), 1);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"again.vsz"});
}

TEST(VszEmptyDocument, GivesAnArchiveOfTheManifestAloneAndReadsBackEmpty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("empty.vsz");
    TVelaDocument doc;
    std::unique_ptr<TVelaWriter> writer = vszWriter();
    ASSERT_NE(writer, nullptr);
    QString reason = "untouched";
    // checkDocument with a null first argument accepts an empty document and leaves reason as it
    // was.
    EXPECT_TRUE(writer->checkDocument(nullptr, &doc, reason));
    EXPECT_EQ(reason, "untouched");
    ASSERT_TRUE(writer->write(file, &doc));
    // The archive holds just the manifest, named after empty.vsz.
    EXPECT_EQ(memberNames(readZip(file)), QStringList{"empty.vsxml"});

    std::unique_ptr<TVelaDocument> back = readVsz(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumOfPdges(), 0);
    EXPECT_EQ(back->getNumOfIdges(), 0);
    EXPECT_EQ(back->getFileName(), file);
    EXPECT_FALSE(back->isModified());
}

TEST(VszClasses, OfferTheArchiveFormat)
{
    std::unique_ptr<TVelaReader> reader = vszReader();
    std::unique_ptr<TVelaWriter> writer = vszWriter();
    // A null reader here means the plug-in was not loaded, and the message says where it was
    // looked for.
    ASSERT_NE(reader, nullptr) << "the storage toolkit was not loaded from the plugins folder";
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(reader->getFileFilters(), QStringList{"*.vsz"});
    EXPECT_EQ(reader->getFileDescriptions(), QStringList{"Vela Scan File"});
    EXPECT_EQ(writer->getFileFilters(), QStringList{"*.vsz"});
    EXPECT_EQ(writer->getFileDescriptions(), QStringList{"Vela Scan File"});
    // Suffix matching ignores case and any directory part.
    for (const char* name : {"a.vsz", "/d/B.VSZ", "c.Vsz"})
    {
        EXPECT_TRUE(reader->canRead(name)) << name;
        EXPECT_TRUE(writer->canWrite(name)) << name;
    }
    // Only names ending in .vsz pass. The bare word vsz, other suffixes and .vsz followed by more
    // text do not.
    for (const char* name : {"a.vsxml", "vsz", "a.vsz.bak", "a.zip"})
    {
        EXPECT_FALSE(reader->canRead(name)) << name;
        EXPECT_FALSE(writer->canWrite(name)) << name;
    }
}

TEST_F(VszRoundTrip, ArchivesUnderKoreanNamesKeepTheirManifestName)
{
    const QString file = path(QString::fromUtf8("작업 파일.vsz"));
    ASSERT_TRUE(writeVsz(file, doc));
    // The manifest name follows the archive's Korean base name.
    EXPECT_EQ(memberNames(readZip(file)).first(), QString::fromUtf8("작업 파일.vsxml"));
    std::unique_ptr<TVelaDocument> back = readVsz(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumOfPdges(), 3);
    EXPECT_EQ(back->getIdgeName(8), QString::fromUtf8("프레임 텍스처"));
    // The Korean data array key survives.
    EXPECT_EQ(back->getPdge(5)->dataArrays.count(QString::fromUtf8("아이디")), 1);
}

TEST(VszLineLaserModel, KeepsItsPosesIndicesAndMarkers)
{
    QTemporaryDir dir;
    writeTextFile(dir.filePath("scan_0003.txt"), "1 0 0 0 1 0 0 0 1 10 20 30\n2\n"
                                                 "0.5 1.5 2.5\n-1 -2 -3\n"
                                                 "0 -1 0 1 0 0 0 0 1 -7 8.5 9\n1\n"
                                                 "4 5 6\n");
    writeTextFile(dir.filePath("markers_0003.xyz"), "1 2 3\n");
    // The line-laser reader is looked up by class id; it reads the scan text together with its
    // marker file.
    auto laser = createByClassId<TVelaReader>("TOrloLineLaserReader");
    ASSERT_NE(laser, nullptr);
    std::unique_ptr<TVelaDocument> scanned(laser->read(dir.filePath("scan_0003.txt")));
    ASSERT_NE(scanned, nullptr);

    const QString file = dir.filePath("laser.vsz");
    ASSERT_TRUE(writeVsz(file, *scanned));
    // Pins both the member name and the file type number written for the poses array.
    EXPECT_TRUE(QString::fromUtf8(memberBytes(readZip(file), "laser.vsxml"))
                    .contains("<file_name>p0001_data_array_0000.dat</file_name>\n"
                              "      <file_type>5</file_type>"));
    std::unique_ptr<TVelaDocument> back = readVsz(file);
    ASSERT_NE(back, nullptr);
    const TVDPolyDataGroupElement* e = scanned->getPdge(1);
    const TVDPolyDataGroupElement* a = back->getPdge(1);
    ASSERT_NE(a, nullptr);
    // The element takes its name from the scan file's base name.
    EXPECT_EQ(a->name, "scan_0003");

    ASSERT_EQ(a->dataArrays.keys(), QStringList{"model_ctw"});
    auto* poses = vtkDoubleArray::SafeDownCast(a->dataArrays.value("model_ctw"));
    ASSERT_NE(poses, nullptr);
    expectSameArray(e->dataArrays.value("model_ctw"), poses, "model_ctw");
    // Tuple 1 holds the second pose. Its components 3, 7 and 11 are -7, 8.5 and 9, the last three
    // numbers of the second pose line.
    EXPECT_EQ(poses->GetComponent(1, 3), -7.0);
    EXPECT_EQ(poses->GetComponent(1, 7), 8.5);
    EXPECT_EQ(poses->GetComponent(1, 11), 9.0);

    // The indices travel inside the poly data member with their id type.
    auto* indices =
        vtkIdTypeArray::SafeDownCast(a->modelPolyData->GetPointData()->GetArray("ctw_indices"));
    ASSERT_NE(indices, nullptr);
    expectSameArray(e->modelPolyData->GetPointData()->GetArray("ctw_indices"), indices,
                    "ctw_indices");
    // The third point is tied to pose 1.
    EXPECT_EQ(indices->GetValue(2), 1);
    expectSamePolyData(e->modelPolyData, a->modelPolyData);
    // The markers read from markers_0003.xyz come back intact as well.
    expectSamePolyData(e->markerPolyData, a->markerPolyData);
}
