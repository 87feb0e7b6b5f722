// The bytes an archive holds: member order and names, the manifest and property
// texts with their number formats, and the binary member layouts.
#include "VszTestSupport.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

#include <cstring>

namespace
{
// Writes v into a zero-filled four-byte buffer, most significant byte first, so be32(1) gives 00
// 00 00 01. Each expected member is assembled from pieces like this.
QByteArray be32(qint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Works like be32 but with eight bytes. Used for the tuple counts in array headers and for id-type
// values such as 1 << 40.
QByteArray be64(qint64 v)
{
    QByteArray b(8, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Copies the double's bit pattern into an integer with memcpy, which avoids reading one type
// through a pointer to another, then writes it big-endian. As a result, -0.0 and 0.0 give
// different bytes.
QByteArray beDouble(double v)
{
    qint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return be64(bits);
}

// Every stored setting given explicitly, so no VTK default shows in the text.
void setProperty(vtkProperty* p)
{
    p->SetLighting(true);
    p->SetInterpolation(VTK_GOURAUD);
    p->SetRepresentation(VTK_SURFACE);
    p->SetAmbient(0);
    p->SetDiffuse(1);
    p->SetSpecular(0);
    // In VTK, SetColor also overwrites the ambient, diffuse and specular colors, so the ambient
    // and specular setters must come after it. The diffuse color is left as SetColor set it, which
    // is why the text shows diffuse_color equal to color.
    p->SetColor(0.1, 0.2, 0.3);
    p->SetSpecularPower(1);
    // 1/3 has no short decimal form; the expected text shows it with twelve significant digits,
    // 0.333333333333.
    p->SetOpacity(1.0 / 3.0);
    p->SetAmbientColor(1, 1, 1);
    // 1e-20 checks that tiny values come out in exponent form, not as 0 or a long run of zeros.
    p->SetSpecularColor(0, 0.5, 1e-20);
    p->SetEdgeVisibility(0);
    p->SetEdgeColor(1, 0, 0);
    p->SetLineWidth(1);
    // The expected text shows 0xFFFF as decimal 65535.
    p->SetLineStipplePattern(0xFFFF);
    p->SetLineStippleRepeatFactor(1);
    // 0.3f is not exactly 0.3. The text shows the float's value to eight significant digits,
    // 0.30000001, so float settings are not printed as if they were doubles.
    p->SetPointSize(0.3f);
    p->SetBackfaceCulling(1);
    p->SetFrontfaceCulling(0);
}

// The exact text expected for a property configured by setProperty. Interpolation 1 and
// representation 2 are the values of VTK_GOURAUD and VTK_SURFACE. Whole-number doubles carry no
// decimal point, each element is indented two spaces, and the text ends with a newline.
const char* const propertyText = R"(<?xml version="1.0" encoding="UTF-8"?>
<TVFVtkProperty>
  <lighting>1</lighting>
  <interpolation>1</interpolation>
  <representation>2</representation>
  <color_0>0.1</color_0>
  <color_1>0.2</color_1>
  <color_2>0.3</color_2>
  <amibient>0</amibient>
  <diffuse>1</diffuse>
  <specular>0</specular>
  <specular_power>1</specular_power>
  <opacity>0.333333333333</opacity>
  <amibient_color_0>1</amibient_color_0>
  <amibient_color_1>1</amibient_color_1>
  <amibient_color_2>1</amibient_color_2>
  <diffuse_color_0>0.1</diffuse_color_0>
  <diffuse_color_1>0.2</diffuse_color_1>
  <diffuse_color_2>0.3</diffuse_color_2>
  <specular_color_0>0</specular_color_0>
  <specular_color_1>0.5</specular_color_1>
  <specular_color_2>1e-20</specular_color_2>
  <edge_visibility>0</edge_visibility>
  <edge_color_0>1</edge_color_0>
  <edge_color_1>0</edge_color_1>
  <edge_color_2>0</edge_color_2>
  <line_width>1</line_width>
  <line_stipple_pattern>65535</line_stipple_pattern>
  <line_stipple_repeat_factor>1</line_stipple_repeat_factor>
  <point_size>0.30000001</point_size>
  <backface_culling>1</backface_culling>
  <frontface_culling>0</frontface_culling>
</TVFVtkProperty>
)";

// The exact manifest expected for the fixture. It has twelve vtk_objects entries, one per member
// after the manifest: image, model poly data, property, two frame poly datas, two RT matrices, two
// frame properties and three arrays. Null K matrices and the missing marker appear as empty
// elements. Array keys come out sorted a, b, c. Model 12345 points at model 5's member names. In
// the name, & and < are escaped but > is not.
const char* const manifestText = R"(<?xml version="1.0" encoding="UTF-8"?>
<TVsxmlFile>
  <doc_version>1</doc_version>
  <vtk_objects>
    <size>12</size>
    <v>
      <file_name>i0003_main_id.png</file_name>
      <file_type>8</file_type>
    </v>
    <v>
      <file_name>p0005_model_pd.vtk</file_name>
      <file_type>1</file_type>
    </v>
    <v>
      <file_name>p0005_model_prop.xml</file_name>
      <file_type>2</file_type>
    </v>
    <v>
      <file_name>p0005_image_frame_pd_0000.vtk</file_name>
      <file_type>1</file_type>
    </v>
    <v>
      <file_name>p0005_image_frame_pd_0001.vtk</file_name>
      <file_type>1</file_type>
    </v>
    <v>
      <file_name>p0005_image_frame_rt_0000.dat</file_name>
      <file_type>3</file_type>
    </v>
    <v>
      <file_name>p0005_image_frame_rt_0001.dat</file_name>
      <file_type>3</file_type>
    </v>
    <v>
      <file_name>p0005_image_frame_prop_0000.xml</file_name>
      <file_type>2</file_type>
    </v>
    <v>
      <file_name>p0005_image_frame_prop_0001.xml</file_name>
      <file_type>2</file_type>
    </v>
    <v>
      <file_name>p0005_data_array_0000.dat</file_name>
      <file_type>6</file_type>
    </v>
    <v>
      <file_name>p0005_data_array_0001.dat</file_name>
      <file_type>4</file_type>
    </v>
    <v>
      <file_name>p0005_data_array_0002.dat</file_name>
      <file_type>7</file_type>
    </v>
  </vtk_objects>
  <pdges>
    <size>2</size>
    <v>
      <obj_id>5</obj_id>
      <name>m &amp; &lt;n></name>
      <visibility>1</visibility>
      <model_pd_file_name>p0005_model_pd.vtk</model_pd_file_name>
      <model_prop_file_name>p0005_model_prop.xml</model_prop_file_name>
      <model_texture_obj_id>3</model_texture_obj_id>
      <model_visibility>1</model_visibility>
      <marker_pd_file_name/>
      <image_frame_pd_file_names>
        <size>2</size>
        <v>p0005_image_frame_pd_0000.vtk</v>
        <v>p0005_image_frame_pd_0001.vtk</v>
      </image_frame_pd_file_names>
      <image_frame_k_file_names>
        <size>2</size>
        <v/>
        <v/>
      </image_frame_k_file_names>
      <image_frame_rt_file_names>
        <size>2</size>
        <v>p0005_image_frame_rt_0000.dat</v>
        <v>p0005_image_frame_rt_0001.dat</v>
      </image_frame_rt_file_names>
      <image_frame_prop_file_names>
        <size>2</size>
        <v>p0005_image_frame_prop_0000.xml</v>
        <v>p0005_image_frame_prop_0001.xml</v>
      </image_frame_prop_file_names>
      <image_frame_texture_obj_ids>
        <size>2</size>
        <v>0</v>
        <v>3</v>
      </image_frame_texture_obj_ids>
      <image_frame_visibility>0</image_frame_visibility>
      <data_array_file_names>
        <size>3</size>
        <k>a</k>
        <v>p0005_data_array_0000.dat</v>
        <k>b</k>
        <v>p0005_data_array_0001.dat</v>
        <k>c</k>
        <v>p0005_data_array_0002.dat</v>
      </data_array_file_names>
    </v>
    <v>
      <obj_id>12345</obj_id>
      <name/>
      <visibility>0</visibility>
      <model_pd_file_name>p0005_model_pd.vtk</model_pd_file_name>
      <model_prop_file_name>p0005_model_prop.xml</model_prop_file_name>
      <model_texture_obj_id>0</model_texture_obj_id>
      <model_visibility>0</model_visibility>
      <marker_pd_file_name>p0005_model_pd.vtk</marker_pd_file_name>
      <image_frame_pd_file_names>
        <size>0</size>
      </image_frame_pd_file_names>
      <image_frame_k_file_names>
        <size>0</size>
      </image_frame_k_file_names>
      <image_frame_rt_file_names>
        <size>0</size>
      </image_frame_rt_file_names>
      <image_frame_prop_file_names>
        <size>0</size>
      </image_frame_prop_file_names>
      <image_frame_texture_obj_ids>
        <size>0</size>
      </image_frame_texture_obj_ids>
      <image_frame_visibility>1</image_frame_visibility>
      <data_array_file_names>
        <size>0</size>
      </data_array_file_names>
    </v>
  </pdges>
  <idges>
    <size>1</size>
    <v>
      <obj_id>3</obj_id>
      <name>tex</name>
      <visibility>1</visibility>
      <main_id_file_name>i0003_main_id.png</main_id_file_name>
      <main_visibility>0</main_visibility>
    </v>
  </idges>
</TVsxmlFile>
)";

// Builds one document, writes it once to job.vsz in a temporary folder and keeps the members read
// back, so each test only inspects bytes. If an assertion in SetUp fails, the test body does not
// run.
class VszManifest : public testing::Test
{
protected:
    // Image 3 textured on model 5, which has two frames without K matrices and three
    // named arrays; model 12345 shares 5's poly data (as its markers too) and property.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A 2x1 three-component image filled with zeros; only its PNG signature is checked.
        image->SetDimensions(2, 1, 1);
        image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
        image->GetPointData()->GetScalars()->Fill(0);
        TVDImageDataGroupElement idge;
        idge.objId = 3;
        idge.name = "tex";
        idge.mainVisibility = false;
        idge.mainImageData = image;
        doc.addIdge(idge);

        setProperty(prop);
        for (int f = 0; f < 2; ++f)
        {
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    rt[f]->SetElement(i, j, f * 100 + i * 4 + j + 0.5);
            // Frame properties are set the same way as the model's, so both frame property members
            // must equal propertyText.
            setProperty(frameProp[f]);
        }
        ints->InsertNextValue(-2);
        ints->InsertNextValue(7);
        floats->SetNumberOfComponents(3);
        // 3e38f lies near the float maximum, and 0.1f is not exact in binary. Both must survive
        // the widening to double unchanged.
        floats->InsertNextTuple3(0.1f, -2.5f, 3e38f);
        // -0.0f must keep its sign bit in the written bytes.
        floats->InsertNextTuple3(1.0f / 3.0f, 0, -0.0f);
        // 1 << 40 does not fit in 32 bits, so this value shows whether id values are written at
        // full 64-bit width.
        ids->InsertNextValue(vtkIdType(1) << 40);

        TVDPolyDataGroupElement m;
        m.objId = 5;
        m.name = "m & <n>";
        m.modelPolyData = pd;
        m.modelProperty = prop;
        m.modelTextureObjId = 3;
        m.imageFramePolyDatas = {framePd[0], framePd[1]};
        // Two null K matrices give two empty names in the manifest and no members.
        m.imageFrameKs = {nullptr, nullptr};
        m.imageFrameRTs = {rt[0], rt[1]};
        m.imageFrameProperties = {frameProp[0], frameProp[1]};
        // Frame 0 has texture id 0 and frame 1 has image 3; both numbers are written as given.
        m.imageFrameTextureObjIds = {0, 3};
        // Added in the order b, a, c. Members are numbered in sorted key order, so a (ints)
        // becomes 0000, b (floats) 0001 and c (ids) 0002.
        m.dataArrays = {{"b", floats}, {"a", ints}, {"c", ids}};
        doc.addPdge(m);

        TVDPolyDataGroupElement shared;
        shared.objId = 12345;
        shared.visibility = false;
        shared.modelVisibility = false;
        shared.imageFrameVisibility = true;
        shared.modelPolyData = pd;
        // Reuses model 5's poly data and property, including as markers, so this element adds no
        // members of its own.
        shared.markerPolyData = pd;
        shared.modelProperty = prop;
        doc.addPdge(shared);

        file = dir.filePath("job.vsz");
        ASSERT_TRUE(writeVsz(file, doc));
        // Members are kept in archive order, which the first test checks.
        members = readZip(file);
    }

    QTemporaryDir dir;
    TVelaDocument doc;
    vtkNew<vtkImageData> image;
    vtkNew<vtkPolyData> pd;
    vtkNew<vtkProperty> prop;
    vtkNew<vtkPolyData> framePd[2];
    vtkNew<vtkMatrix4x4> rt[2];
    vtkNew<vtkProperty> frameProp[2];
    vtkNew<vtkIntArray> ints;
    vtkNew<vtkFloatArray> floats;
    vtkNew<vtkIdTypeArray> ids;
    QString file;
    QList<ZipMember> members;
};
} // namespace

TEST_F(VszManifest, ManifestFirstThenOneDeflatedMemberPerObject)
{
    // The manifest comes first, named after the archive's base name. Then the image members
    // follow, then model 5's members in manifest order. Model 12345's shared objects add nothing.
    EXPECT_EQ(memberNames(members),
              (QStringList{"job.vsxml", "i0003_main_id.png", "p0005_model_pd.vtk",
                           "p0005_model_prop.xml", "p0005_image_frame_pd_0000.vtk",
                           "p0005_image_frame_pd_0001.vtk", "p0005_image_frame_rt_0000.dat",
                           "p0005_image_frame_rt_0001.dat", "p0005_image_frame_prop_0000.xml",
                           "p0005_image_frame_prop_0001.xml", "p0005_data_array_0000.dat",
                           "p0005_data_array_0001.dat", "p0005_data_array_0002.dat"}));
    // Method 8 is deflate in the ZIP format. Every member, the manifest included, must use it.
    for (const ZipMember& m : members)
        EXPECT_EQ(m.method, 8) << m.name.toStdString();
}

TEST_F(VszManifest, ManifestTextIsExact)
{
    // Compared as QString so that a mismatch prints both documents as readable text.
    EXPECT_EQ(QString::fromUtf8(memberBytes(members, "job.vsxml")), QString(manifestText));
}

TEST_F(VszManifest, PropertyTextIsExact)
{
    EXPECT_EQ(QString::fromUtf8(memberBytes(members, "p0005_model_prop.xml")),
              QString(propertyText));
    // Frame indices appear only padded to four digits, so the unpadded name must yield no bytes.
    EXPECT_EQ(memberBytes(members, "p0005_image_frame_prop_1.xml"), QByteArray());
    EXPECT_EQ(QString::fromUtf8(memberBytes(members, "p0005_image_frame_prop_0001.xml")),
              QString(propertyText));
}

TEST_F(VszManifest, NumbersIgnoreTheLocale)
{
    // German formatting uses a comma as the decimal separator, so a locale-dependent writer would
    // print 0,1 here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString again = dir.filePath("de.vsz");
    ASSERT_TRUE(writeVsz(again, doc));
    // Restored before comparing, so the rest of the run uses the C locale again.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(QString::fromUtf8(memberBytes(readZip(again), "p0005_model_prop.xml")),
              QString(propertyText));
}

TEST_F(VszManifest, MatrixIsSixteenBigEndianDoublesRowByRow)
{
    QByteArray expected;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            expected += beDouble(100 + i * 4 + j + 0.5);
    EXPECT_EQ(memberBytes(members, "p0005_image_frame_rt_0001.dat"), expected);
    // Sixteen doubles of eight bytes each, with no header.
    EXPECT_EQ(expected.size(), 128);
}

TEST_F(VszManifest, ArraysAreAHeaderAndBigEndianValues)
{
    // The header is the component count in 32 bits, then the tuple count in 64 bits. The int
    // values follow as 32-bit big-endian, for 4 + 8 + 2*4 = 20 bytes.
    const QByteArray intArray = be32(1) + be64(2) + be32(-2) + be32(7);
    EXPECT_EQ(memberBytes(members, "p0005_data_array_0000.dat"), intArray);

    QByteArray floatArray = be32(3) + be64(2);
    // Float values are written as doubles, tuple by tuple and component by component. The loop
    // variable is a float so the widening matches the writer's.
    for (float v : {0.1f, -2.5f, 3e38f, 1.0f / 3.0f, 0.0f, -0.0f})
        floatArray += beDouble(v);
    // 4 + 8 + 6*8 = 60 bytes.
    EXPECT_EQ(floatArray.size(), 60);
    EXPECT_EQ(memberBytes(members, "p0005_data_array_0001.dat"), floatArray);

    // A single id-type value, written as a full 64-bit integer.
    EXPECT_EQ(memberBytes(members, "p0005_data_array_0002.dat"),
              be32(1) + be64(1) + be64(qint64(1) << 40));
}

TEST_F(VszManifest, PolyDataIsBinaryLegacyVtkAndImagesArePng)
{
    const QByteArray vtk = memberBytes(members, "p0005_model_pd.vtk");
    // Legacy VTK files begin with this line. If the check fails, the first 40 bytes are shown.
    EXPECT_TRUE(vtk.startsWith("# vtk DataFile Version")) << vtk.left(40).toStdString();
    // The format line must read BINARY, not ASCII.
    EXPECT_TRUE(vtk.contains("\nBINARY\n"));
    EXPECT_TRUE(vtk.contains("DATASET POLYDATA"));
    // The standard eight-byte PNG signature.
    EXPECT_TRUE(memberBytes(members, "i0003_main_id.png").startsWith("\x89PNG\r\n\x1a\n"));
}

TEST(VszMemberNames, IdsBeyondFourDigitsAreWrittenInFull)
{
    QTemporaryDir dir;
    TVelaDocument doc;
    vtkNew<vtkPolyData> pd;
    vtkNew<vtkProperty> prop;
    vtkNew<vtkImageData> image;
    image->SetDimensions(1, 1, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    image->GetPointData()->GetScalars()->Fill(0);
    TVDImageDataGroupElement idge;
    idge.objId = 100000;
    // Only the image is set, so the name and visibility keep their defaults.
    idge.mainImageData = image;
    doc.addIdge(idge);
    TVDPolyDataGroupElement m;
    m.objId = 54321;
    m.modelPolyData = pd;
    m.modelProperty = prop;
    // No frames or arrays, so only the poly data and property members follow the image.
    doc.addPdge(m);
    const QString file = dir.filePath("big.ids.vsz");
    ASSERT_TRUE(writeVsz(file, doc));
    // Four digits is only a minimum width, so 100000 and 54321 are written in full. In the two-dot
    // archive name, only the final suffix is replaced to form the manifest name.
    EXPECT_EQ(memberNames(readZip(file)),
              (QStringList{"big.ids.vsxml", "i100000_main_id.png", "p54321_model_pd.vtk",
                           "p54321_model_prop.xml"}));
}

TEST(VszMemberNames, EmptyDocumentManifestHoldsThreeEmptyLists)
{
    QTemporaryDir dir;
    TVelaDocument doc;
    const QString file = dir.filePath("empty.vsz");
    ASSERT_TRUE(writeVsz(file, doc));
    // An empty document still writes all three list elements with size zero, under the manifest
    // name derived from empty.vsz.
    EXPECT_EQ(QString::fromUtf8(memberBytes(readZip(file), "empty.vsxml")),
              QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<TVsxmlFile>
  <doc_version>1</doc_version>
  <vtk_objects>
    <size>0</size>
  </vtk_objects>
  <pdges>
    <size>0</size>
  </pdges>
  <idges>
    <size>0</size>
  </idges>
</TVsxmlFile>
)"));
}
