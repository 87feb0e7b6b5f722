// Damaged archives, built member by member: the reader gives null when the archive
// or its manifest is unusable, otherwise a sound document with the holes filled.
#include "VszTestSupport.h"

#include "TVelaTexture.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <vtkDataObjectWriter.h>
#include <vtkDataSetWriter.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTexture.h>
#include <vtkUnstructuredGrid.h>

#include <zlib.h>

#include <functional>

#include <unistd.h>

namespace
{
// Replaces the bytes of the first member with this name, or appends a new member, so the order of
// existing members stays as it was.
void setMember(QList<ZipMember>& members, const QString& name, const QByteArray& bytes)
{
    for (ZipMember& m : members)
        if (m.name == name)
        {
            m.bytes = bytes;
            return;
        }
    members.append({name, bytes});
}

// Removes every member with this name. The i-- revisits the index after removeAt has shifted the
// later members down.
void removeMember(QList<ZipMember>& members, const QString& name)
{
    for (int i = 0; i < members.size(); ++i)
        if (members[i].name == name)
            members.removeAt(i--);
}

// Expects the manifest to be the first member, as in the base archive. The replace changes every
// occurrence, and if from is absent the ASSERT records a failure and leaves only this helper, not
// the test.
void editManifest(QList<ZipMember>& members, const QString& from, const QString& to)
{
    ZipMember& manifest = members.first();
    const QString text = QString::fromUtf8(manifest.bytes);
    ASSERT_TRUE(text.contains(from)) << from.toStdString();
    manifest.bytes = QString(text).replace(from, to).toUtf8();
}

// The manifest of an archive, with the members of the base archive.
void setManifest(QList<ZipMember>& members, const QString& body)
{
    // Replaces the whole first member with a TVsxmlFile document around the given body.
    members.first().bytes =
        ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TVsxmlFile>" + body + "</TVsxmlFile>\n")
            .toUtf8();
}

// One manifest entry made of a member's file name and its type number.
QString member(const char* name, int type)
{
    return QString("<v><file_name>%1</file_name><file_type>%2</file_type></v>").arg(name).arg(type);
}

// Every member of the base archive, in its order.
const QString allMembers =
    "<vtk_objects><size>15</size>" + member("i0002_main_id.png", 8) +
    member("p0004_model_pd.vtk", 1) + member("p0004_model_prop.xml", 2) +
    member("p0004_marker_pd.vtk", 1) + member("p0004_image_frame_pd_0000.vtk", 1) +
    member("p0004_image_frame_pd_0001.vtk", 1) + member("p0004_image_frame_k_0000.dat", 3) +
    member("p0004_image_frame_k_0001.dat", 3) + member("p0004_image_frame_rt_0000.dat", 3) +
    member("p0004_image_frame_rt_0001.dat", 3) + member("p0004_image_frame_prop_0000.xml", 2) +
    member("p0004_image_frame_prop_0001.xml", 2) + member("p0004_data_array_0000.dat", 5) +
    member("p0004_data_array_0001.dat", 6) + "</vtk_objects>";

// QDataStream writes big-endian by default, so the header is a 4-byte component count followed by
// an 8-byte tuple count, 12 bytes in all.
QByteArray arrayHeader(qint32 components, qint64 tuples)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << components << tuples;
    return b;
}

// A damage step applied to a copy of the base members, and the check that the document read from
// the result must pass.
struct SoundCase
{
    const char* name;
    std::function<void(QList<ZipMember>&)> damage;
    std::function<void(TVelaDocument&)> check;
};

class VszDamaged : public testing::Test
{
protected:
    // Image 2 textured on model 4, which has markers, two full frames and the named
    // arrays "a" (double) and "b" (int).
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A 2x2 RGB image of unsigned chars, filled with zeros.
        image->SetDimensions(2, 2, 1);
        image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
        image->GetPointData()->GetScalars()->Fill(0);
        TVDImageDataGroupElement idge;
        idge.objId = 2;
        idge.name = "tex";
        idge.mainImageData = image;
        doc.addIdge(idge);

        TVDPolyDataGroupElement m;
        m.objId = 4;
        m.name = "model";
        // Each poly data gets a single point, so one that was lost and replaced shows up as zero
        // points.
        for (vtkPolyData* pd : {modelPd.Get(), markerPd.Get(), framePd[0].Get(), framePd[1].Get()})
        {
            vtkNew<vtkPoints> points;
            points->InsertNextPoint(1, 2, 3);
            pd->SetPoints(points);
        }
        m.modelPolyData = modelPd;
        prop->SetOpacity(0.5);
        m.modelProperty = prop;
        m.modelTextureObjId = 2;
        m.markerPolyData = markerPd;
        m.imageFramePolyDatas = {framePd[0], framePd[1]};
        m.imageFrameKs = {k[0], k[1]};
        m.imageFrameRTs = {rt[0], rt[1]};
        m.imageFrameProperties = {frameProp[0], frameProp[1]};
        // Frame 0 is textured by image 2, and frame 1 by id 0.
        m.imageFrameTextureObjIds = {2, 0};
        doubles->SetNumberOfComponents(2);
        doubles->InsertNextTuple2(1.5, 2.5);
        ints->InsertNextValue(9);
        m.dataArrays = {{"a", doubles}, {"b", ints}};
        doc.addPdge(m);

        // The base archive is written once. Its members, read back in order, are what every damage
        // step starts from.
        ASSERT_TRUE(writeVsz(dir.filePath("base.vsz"), doc));
        base = readZip(dir.filePath("base.vsz"));
        ASSERT_EQ(base.size(), 15);
    }

    std::unique_ptr<TVelaDocument> readDamaged(const std::function<void(QList<ZipMember>&)>& damage)
    {
        // A copy, so one case's damage never reaches base or the next case.
        QList<ZipMember> members = base;
        damage(members);
        const QString file = dir.filePath("damaged.vsz");
        // The file is removed first, so a previous case's damaged archive cannot linger under the
        // same name.
        QFile::remove(file);
        EXPECT_TRUE(writeZip(file, members));
        return readVsz(file);
    }

    QTemporaryDir dir;
    TVelaDocument doc;
    vtkNew<vtkImageData> image;
    // The fixture keeps these objects alive for the whole test while doc refers to them.
    vtkNew<vtkPolyData> modelPd, markerPd, framePd[2];
    vtkNew<vtkProperty> prop, frameProp[2];
    vtkNew<vtkMatrix4x4> k[2], rt[2];
    vtkNew<vtkDoubleArray> doubles;
    vtkNew<vtkIntArray> ints;
    QList<ZipMember> base;
};

// The shape every read model must keep: non-null poly data and property, frame lists of equal
// length, and no null frame poly data, frame property or data array. K and RT may be null.
void expectSoundModel(const TVDPolyDataGroupElement* m)
{
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->modelPolyData, nullptr);
    EXPECT_NE(m->modelProperty, nullptr);
    const int frames = m->imageFramePolyDatas.size();
    EXPECT_EQ(m->imageFrameKs.size(), frames);
    EXPECT_EQ(m->imageFrameRTs.size(), frames);
    EXPECT_EQ(m->imageFrameProperties.size(), frames);
    EXPECT_EQ(m->imageFrameTextureObjIds.size(), frames);
    for (int j = 0; j < frames; ++j)
    {
        EXPECT_NE(m->imageFramePolyDatas[j], nullptr);
        EXPECT_NE(m->imageFrameProperties[j], nullptr);
    }
    for (vtkDataArray* a : m->dataArrays)
        EXPECT_NE(a, nullptr);
}
} // namespace

TEST_F(VszDamaged, UnusableArchivesGiveNull)
{
    // The bytes of the intact archive, used to build the truncated case.
    const QByteArray valid = [this]
    {
        QFile f(dir.filePath("base.vsz"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(valid.isEmpty());
    const QString validManifest = QString::fromUtf8(base.first().bytes);

    struct NullCase
    {
        const char* name;
        std::function<void(const QString& file)> make;
    };
    const NullCase cases[] = {
        {"missing file", [](const QString&) {}},
        {"empty file", [](const QString& f) { writeTextFile(f, ""); }},
        {"not a zip", [](const QString& f) { writeTextFile(f, "<TVsxmlFile/>\n"); }},
        {"truncated zip",
         [&](const QString& f) { writeTextFile(f, valid.left(valid.size() / 2)); }},
        {"a folder", [](const QString& f) { QDir().mkpath(f); }},
        {"no manifest",
         [&](const QString& f) {
             // A readable zip whose members include no manifest.
             writeZip(f, {base[1], base[2], {"job.xml", "<TVsxmlFile/>"}});
         }},
        {"manifest that does not parse",
         [&](const QString& f) {
             // The first 200 characters of the real manifest, which stop in the middle of the XML.
             writeZip(f, {{"case.vsxml", validManifest.left(200).toUtf8()}, base[1]});
         }},
        {"manifest of binary junk",
         [&](const QString& f) {
             writeZip(f, {{"case.vsxml", QByteArray("\0\x01\xff", 3)}});
         }},
        {"manifest with another root",
         [&](const QString& f) {
             writeZip(f, {{"case.vsxml", "<?xml version=\"1.0\"?>\n<TVFVtkProperty/>\n"}});
         }},
    };
    for (const NullCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // &c - cases is the case's index, so each case gets its own file. The "missing file" case
        // creates nothing at that path.
        const QString file = dir.filePath(QString("case_%1.vsz").arg(&c - cases));
        c.make(file);
        // A new log for each case, so the counts cover only this one read.
        MessageLog log;
        std::unique_ptr<TVelaDocument> back = readVsz(file);
        EXPECT_EQ(back, nullptr);
        // Exactly one warning mentioning both the reader and the file.
        EXPECT_EQ(log.count(QtWarningMsg, {"TVszReader::read", file}), 1) << c.name;
    }
}

TEST_F(VszDamaged, DamagedMembersLeaveASoundDocument)
{
    const SoundCase cases[] = {
        {"missing members",
         [](QList<ZipMember>& m)
         {
             // This removes the image, the model's poly data and property, frame 1's K, frame 0's
             // poly data, and array "a".
             for (const char* name : {"i0002_main_id.png", "p0004_model_pd.vtk",
                                      "p0004_model_prop.xml", "p0004_image_frame_k_0001.dat",
                                      "p0004_image_frame_pd_0000.vtk", "p0004_data_array_0000.dat"})
                 removeMember(m, name);
         },
         [](TVelaDocument& d)
         {
             ASSERT_EQ(d.getNumOfIdges(), 1);
             EXPECT_EQ(d.getIdgeMainImageData(2), nullptr);
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_NE(m, nullptr);
             // The model's poly data is an empty object, not null; expectSoundModel has already
             // required it to be non-null.
             EXPECT_EQ(m->modelPolyData->GetNumberOfPoints(), 0);
             // A default look, not VTK's zero opacity.
             EXPECT_EQ(m->modelProperty->GetOpacity(), 1.0);
             // No image data, so no texture, but the model keeps the id.
             EXPECT_EQ(m->modelTextureObjId, 2);
             EXPECT_EQ(m->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0), nullptr);
             // Frame 0 lost its poly data and goes; frame 1 keeps a null K.
             ASSERT_EQ(m->imageFramePolyDatas.size(), 1);
             EXPECT_EQ(m->imageFrameKs[0], nullptr);
             EXPECT_NE(m->imageFrameRTs[0], nullptr);
             EXPECT_EQ(m->imageFrameTextureObjIds[0], 0);
             // Member 0000 held array "a", so only "b" is left.
             EXPECT_EQ(m->dataArrays.keys(), QStringList{"b"});
         }},
        {"members of garbage",
         [](QList<ZipMember>& m)
         {
             // A header that stops right after DATASET.
             setMember(m, "p0004_model_pd.vtk", "# vtk DataFile Version 3.0\nx\nBINARY\nDATASET");
             setMember(m, "p0004_marker_pd.vtk", QByteArray(300, '\xee'));
             // Claims 2000000000 points but holds only two bytes of data.
             setMember(m, "p0004_image_frame_pd_0000.vtk",
                       "# vtk DataFile Version 3.0\nx\nBINARY\nDATASET POLYDATA\n"
                       "POINTS 2000000000 float\n\x01\x02");
             setMember(m, "p0004_model_prop.xml", "<TVFVtkProperty><opacity>");
             setMember(m, "p0004_image_frame_prop_0001.xml", "<TVsxmlFile/>");
             setMember(m, "i0002_main_id.png", "\x89PNG\r\n\x1a\nnot really");
         },
         [](TVelaDocument& d)
         {
             EXPECT_EQ(d.getIdgeMainImageData(2), nullptr);
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->modelPolyData->GetNumberOfPoints(), 0);
             EXPECT_EQ(m->markerPolyData, nullptr);
             EXPECT_TRUE(m->imageFramePolyDatas.isEmpty());
         }},
        {"array and matrix sizes that do not match",
         [](QList<ZipMember>& m)
         {
             // Claims 2 x 5 tuples but is followed by only 16 bytes.
             setMember(m, "p0004_data_array_0000.dat", arrayHeader(2, 5) + QByteArray(16, 0));
             // 2^61 tuples of 4-byte values would need 2^63 bytes, one more than a qint64 can
             // hold.
             setMember(m, "p0004_data_array_0001.dat",
                       arrayHeader(1, qint64(1) << 61) + QByteArray(4, 0));
             // Frame 0's RT and K lengths are 127 and 129 bytes. Both are refused, while frame 1's
             // members stay intact.
             setMember(m, "p0004_image_frame_rt_0000.dat", QByteArray(127, 0));
             setMember(m, "p0004_image_frame_k_0000.dat", QByteArray(129, 0));
         },
         [](TVelaDocument& d)
         {
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_NE(m, nullptr);
             EXPECT_TRUE(m->dataArrays.isEmpty());
             ASSERT_EQ(m->imageFramePolyDatas.size(), 2);
             EXPECT_EQ(m->imageFrameRTs[0], nullptr);
             EXPECT_EQ(m->imageFrameKs[0], nullptr);
             EXPECT_NE(m->imageFrameRTs[1], nullptr);
         }},
        {"array headers with no components or negative tuples",
         [](QList<ZipMember>& m)
         {
             // Zero components with zero tuples, and -1 components with -4 tuples.
             setMember(m, "p0004_data_array_0000.dat", arrayHeader(0, 0));
             setMember(m, "p0004_data_array_0001.dat", arrayHeader(-1, -4) + QByteArray(16, 0));
         },
         [](TVelaDocument& d) { EXPECT_TRUE(d.getPdge(4)->dataArrays.isEmpty()); }},
        {"members of the wrong kind and unknown types",
         [](QList<ZipMember>& m)
         {
             // The model points at a property member, and array "a" at a K matrix. Because
             // editManifest replaces every occurrence, every type 1 entry becomes 99.
             editManifest(m, "<model_pd_file_name>p0004_model_pd.vtk",
                          "<model_pd_file_name>p0004_model_prop.xml");
             editManifest(m, "<k>a</k>\n        <v>p0004_data_array_0000.dat",
                          "<k>a</k>\n        <v>p0004_image_frame_k_0000.dat");
             editManifest(m, "<file_type>1</file_type>", "<file_type>99</file_type>");
         },
         [](TVelaDocument& d)
         {
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->modelPolyData->GetNumberOfPoints(), 0);
             EXPECT_EQ(m->dataArrays.keys(), QStringList{"b"});
         }},
        {"unequal frame lists",
         [](QList<ZipMember>& m)
         {
             // Frame 1 loses its RT entry and the property list gains an extra item, so the frame
             // lists no longer agree. One frame is kept, with texture id 2.
             editManifest(m, "<v>p0004_image_frame_rt_0001.dat</v>", "");
             editManifest(m, "<v>p0004_image_frame_prop_0001.xml</v>",
                          "<v>p0004_image_frame_prop_0001.xml</v><v>p0004_model_prop.xml</v>");
         },
         [](TVelaDocument& d)
         {
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_EQ(m->imageFramePolyDatas.size(), 1);
             EXPECT_EQ(m->imageFrameTextureObjIds, QList<int>{2});
         }},
        {"list items that are not v elements",
         [](QList<ZipMember>& m)
         {
             // Around and between the v items go a false size of 9, loose text, foreign elements,
             // a comment, a processing instruction, and an empty <v/>. Only the two v elements
             // become models.
             editManifest(m, "<pdges>\n    <size>1</size>\n    <v>",
                          "<pdges><size>9</size>text<x><obj_id>7</obj_id></x><!-- c --><v>");
             editManifest(m, "</v>\n  </pdges>",
                          "</v>stray<item><obj_id>8</obj_id></item><?pi x?><v/></pdges>");
         },
         [](TVelaDocument& d)
         {
             ASSERT_EQ(d.getNumOfPdges(), 2);
             EXPECT_EQ(d.getPdgeObjId(0), 4);
             // The empty item is a model of defaults under a fresh id.
             expectSoundModel(d.getPdge(d.getPdgeObjId(1)));
             // The empty item takes 1, the lowest id not already held.
             EXPECT_EQ(d.getPdgeObjId(1), 1);
         }},
        {"texts that are not numbers",
         [](QList<ZipMember>& m)
         {
             // The texture id "two" reads as 0, visibility 2 reads as true, and the missing
             // model_visibility reads as false. The image's obj_id now holds an element instead of
             // text.
             editManifest(m, "<model_texture_obj_id>2</model_texture_obj_id>",
                          "<model_texture_obj_id>two</model_texture_obj_id>");
             editManifest(m, "<visibility>1</visibility>\n      <model_pd",
                          "<visibility>2</visibility>\n      <model_pd");
             editManifest(m, "<model_visibility>1</model_visibility>", "");
             editManifest(m, "<obj_id>2</obj_id>", "<obj_id><b>2</b></obj_id>");
         },
         [](TVelaDocument& d)
         {
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->modelTextureObjId, 0);
             EXPECT_EQ(m->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0), nullptr);
             EXPECT_TRUE(m->visibility);
             EXPECT_FALSE(m->modelVisibility);
             // The image's id text is no text: it gets a fresh id, frames follow it.
             EXPECT_EQ(d.getIdgeObjId(0), 1);
             EXPECT_EQ(m->imageFrameTextureObjIds[0], 2);
         }},
        {"repeated map keys", [](QList<ZipMember>& m) { editManifest(m, "<k>b</k>", "<k>a</k>"); },
         [](TVelaDocument& d)
         {
             const TVDPolyDataGroupElement* m = d.getPdge(4);
             ASSERT_EQ(m->dataArrays.keys(), QStringList{"a"});
             EXPECT_TRUE(vtkIntArray::SafeDownCast(m->dataArrays["a"]));
         }},
    };
    // Every case must give a document that is not marked modified and whose every model keeps the
    // sound shape, before its own check runs.
    for (const SoundCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TVelaDocument> back = readDamaged(c.damage);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->isModified());
        for (int i = 0; i < back->getNumOfPdges(); ++i)
            expectSoundModel(back->getPdge(back->getPdgeObjId(i)));
        c.check(*back);
    }
}

TEST_F(VszDamaged, BrokenPngImagesAreRefusedWithoutEndingTheProgram)
{
    const QByteArray png = memberBytes(base, "i0002_main_id.png");
    ASSERT_GT(png.size(), 40);
    QByteArray flipped = png;
    // The XOR with 0x5a changes bits of the byte in the middle of the PNG.
    flipped[png.size() / 2] = static_cast<char>(flipped[png.size() / 2] ^ 0x5a);
    // A header that claims 100000 x 100000 pixels, with a correct checksum.
    QByteArray huge = png;
    // In PNG the IHDR data follows the 4-byte type: width, then height, as big-endian 32-bit
    // values. The CRC over the type and the 13 data bytes comes right after them.
    const int ihdr = huge.indexOf("IHDR");
    ASSERT_GT(ihdr, 0);
    for (int i = 0; i < 2; ++i)
        qToBigEndian<quint32>(100000, huge.data() + ihdr + 4 + 4 * i);
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(huge.constData() + ihdr), 4 + 13)),
        huge.data() + ihdr + 4 + 13);

    const QList<QPair<const char*, QByteArray>> images = {
        {"empty", QByteArray()},
        {"signature only", png.left(8)},
        {"cut in half", png.left(png.size() / 2)},
        {"cut before the end chunk", png.left(png.size() - 12)},
        {"one byte changed", flipped},
        {"huge", huge},
    };
    for (const auto& image : images)
    {
        SCOPED_TRACE(image.first);
        std::unique_ptr<TVelaDocument> back = readDamaged(
            [&](QList<ZipMember>& m) { setMember(m, "i0002_main_id.png", image.second); });
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->getNumOfIdges(), 1);
        // The image cut just before the end chunk is not required to fail.
        if (image.first != QByteArray("cut before the end chunk"))
            EXPECT_EQ(back->getIdgeMainImageData(2), nullptr);
        expectSoundModel(back->getPdge(4));
    }
}

TEST_F(VszDamaged, MissingMembersAreLoggedAndTheElementsStay)
{
    // Removing the marker member must leave the model in place and log exactly two debug messages
    // naming the member.
    MessageLog log;
    std::unique_ptr<TVelaDocument> back =
        readDamaged([](QList<ZipMember>& m) { removeMember(m, "p0004_marker_pd.vtk"); });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumOfPdges(), 1);
    EXPECT_EQ(back->getPdge(4)->markerPolyData, nullptr);
    EXPECT_EQ(log.count(QtDebugMsg, {"voi error", "p0004_marker_pd.vtk"}), 2);
}

namespace
{
// What VTK's legacy writer `Writer` makes of `data` in binary, as a member's bytes.
template <typename Writer> QByteArray legacyBytes(vtkDataObject* data)
{
    // The writer writes into memory. An empty array means the write failed, and the ASSERT below
    // catches that.
    vtkNew<Writer> writer;
    writer->SetInputData(data);
    writer->SetFileTypeToBinary();
    writer->WriteToOutputStringOn();
    if (writer->Write() != 1)
        return {};
    return QByteArray(writer->GetOutputString(), int(writer->GetOutputStringLength()));
}
} // namespace

TEST_F(VszDamaged, PolyDataMembersHoldingAnotherKindAreLoggedByTheirKind)
{
    // Three kinds of data that are not poly data: image data, an unstructured grid, and a bare
    // data object that holds only field data.
    vtkNew<vtkImageData> grid;
    grid->SetDimensions(2, 2, 1);
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    vtkNew<vtkUnstructuredGrid> cloud;
    cloud->SetPoints(points);
    vtkNew<vtkDataObject> field;
    vtkNew<vtkIntArray> values;
    values->SetName("values");
    values->InsertNextValue(1);
    field->GetFieldData()->AddArray(values);
    const std::pair<QByteArray, const char*> cases[] = {
        {legacyBytes<vtkDataSetWriter>(grid), "holds STRUCTURED_POINTS data, not poly data."},
        {legacyBytes<vtkDataSetWriter>(cloud), "holds UNSTRUCTURED_GRID data, not poly data."},
        {legacyBytes<vtkDataObjectWriter>(field),
         "can't be read: its FIELD data is not a point set or mesh."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        ASSERT_FALSE(c.first.isEmpty());
        MessageLog log;
        std::unique_ptr<TVelaDocument> back =
            readDamaged([&c](QList<ZipMember>& m) { setMember(m, "p0004_model_pd.vtk", c.first); });
        ASSERT_NE(back, nullptr);
        expectSoundModel(back->getPdge(4));
        EXPECT_EQ(back->getPdge(4)->modelPolyData->GetNumberOfPoints(), 0);
        // The debug message must be exactly this one, naming the member and its kind. On failure,
        // every debug message is printed.
        EXPECT_EQ(log.count(QtDebugMsg, {"TVszReader::loadVtkObjectInfo(): 'p0004_model_pd.vtk' " +
                                         QString(c.second)}),
                  1)
            << log.texts(QtDebugMsg).join("\n").toStdString();
    }
}

TEST_F(VszDamaged, DuplicateAndNonPositiveIdsAreReassignedWithTheirTextures)
{
    std::unique_ptr<TVelaDocument> back = readDamaged(
        [](QList<ZipMember>& m)
        {
            const QString image = "<v><obj_id>%1</obj_id><name>%2</name>"
                                  "<main_id_file_name>i0002_main_id.png</main_id_file_name></v>";
            const QString model = "<v><obj_id>%1</obj_id><name>%2</name>"
                                  "<model_pd_file_name>p0004_model_pd.vtk</model_pd_file_name>"
                                  "<model_prop_file_name>%3</model_prop_file_name>"
                                  "<model_texture_obj_id>%4</model_texture_obj_id></v>";
            // The models carry ids 4, 4, 0 and 1, and the images 2, 2, -1 and 0. Model 4 and model
            // 1 are valid and kept, so "dup" takes 2 and "zero" takes 3. Image 2 is kept, so
            // "dup", "neg" and "zero" take 1, 3 and 4.
            setManifest(m,
                        allMembers + "<pdges>" +
                            model.arg(4).arg("first").arg("p0004_model_prop.xml").arg(2) +
                            model.arg(4).arg("dup").arg("p0004_image_frame_prop_0000.xml").arg(-1) +
                            model.arg(0).arg("zero").arg("p0004_image_frame_prop_0001.xml").arg(2) +
                            model.arg(1).arg("one").arg("").arg(0) + "</pdges><idges>" +
                            image.arg(2).arg("first") + image.arg(2).arg("dup") +
                            image.arg(-1).arg("neg") + image.arg(0).arg("zero") + "</idges>");
        });
    ASSERT_NE(back, nullptr);
    // Ids the archive holds first stay; the others take the lowest free ones.
    ASSERT_EQ(back->getNumOfIdges(), 4);
    EXPECT_EQ(back->getIdgeObjId(0), 2);
    EXPECT_EQ(back->getIdgeObjId(1), 1);
    EXPECT_EQ(back->getIdgeObjId(2), 3);
    EXPECT_EQ(back->getIdgeObjId(3), 4);
    EXPECT_EQ(back->getIdgeName(3), "neg");
    ASSERT_EQ(back->getNumOfPdges(), 4);
    const int modelIds[4] = {4, 2, 3, 1};
    const char* names[4] = {"first", "dup", "zero", "one"};
    // A texture id follows its image to the image's new id.
    const int textures[4] = {2, 3, 2, 0};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(back->getPdgeObjId(i), modelIds[i]);
        const TVDPolyDataGroupElement* m = back->getPdge(modelIds[i]);
        EXPECT_EQ(m->name, names[i]);
        EXPECT_EQ(m->modelTextureObjId, textures[i]);
        vtkTexture* expected = textures[i] ? back->getIdgeMainTexture(textures[i]) : nullptr;
        ASSERT_NE(m->modelProperty, nullptr);
        EXPECT_EQ(m->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0), expected);
    }
}

TEST_F(VszDamaged, PropertyKeysMissingFromTheMemberKeepVtkDefaults)
{
    std::unique_ptr<TVelaDocument> back = readDamaged(
        [](QList<ZipMember>& m)
        {
            // The member has only colour keys and a point size, so every other setting must match
            // a fresh vtkProperty.
            setMember(m, "p0004_model_prop.xml",
                      "<?xml version=\"1.0\"?>\n<TVFVtkProperty>"
                      "<color_0>1</color_0><color_1>0</color_1><color_2>0</color_2>"
                      "<diffuse_color_0>0</diffuse_color_0><diffuse_color_1>1</diffuse_color_1>"
                      "<diffuse_color_2>0</diffuse_color_2><point_size>7</point_size>"
                      "</TVFVtkProperty>");
        });
    ASSERT_NE(back, nullptr);
    vtkProperty* p = back->getPdgeModelProperty(4);
    ASSERT_NE(p, nullptr);
    vtkNew<vtkProperty> fresh;
    EXPECT_EQ(p->GetOpacity(), fresh->GetOpacity());
    EXPECT_EQ(p->GetLighting(), fresh->GetLighting());
    EXPECT_EQ(p->GetRepresentation(), fresh->GetRepresentation());
    EXPECT_EQ(p->GetDiffuse(), fresh->GetDiffuse());
    EXPECT_EQ(p->GetLineWidth(), fresh->GetLineWidth());
    EXPECT_EQ(p->GetPointSize(), 7.0f);
    // The component colours come after the colour, which alone would make all red.
    const double* diffuse = p->GetDiffuseColor();
    EXPECT_EQ(diffuse[0], 0.0);
    EXPECT_EQ(diffuse[1], 1.0);
    EXPECT_EQ(diffuse[2], 0.0);
}

TEST_F(VszDamaged, MemberNamesNeverBecomePaths)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // TMPDIR is pointed at a new empty folder, so any temporary file the reader leaves behind can
    // be seen afterwards.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString escape = dir.filePath("escape.png");
    const QString absolute = dir.filePath("absolute.vtk");
    const QString inner = QDir(dir.path()).filePath("inner");
    ASSERT_TRUE(QDir().mkpath(inner));
    QList<ZipMember> members = base;
    const QByteArray png = memberBytes(base, "i0002_main_id.png");
    const QByteArray vtk = memberBytes(base, "p0004_model_pd.vtk");
    members.append({"../escape.png", png});
    members.append({absolute, vtk});
    // The manifest now refers to the image as "../escape.png" and to the model poly data by an
    // absolute path inside dir.
    editManifest(members, "i0002_main_id.png</main", "../escape.png</main");
    editManifest(members, "<file_name>i0002_main_id.png", "<file_name>../escape.png");
    editManifest(members, "<model_pd_file_name>p0004_model_pd.vtk",
                 "<model_pd_file_name>" + absolute);
    editManifest(members, "<file_name>p0004_model_pd.vtk", "<file_name>" + absolute);
    // The archive sits one level below dir, so a "../" taken from the archive's folder would land
    // exactly where escape is checked.
    const QString file = QDir(inner).filePath("paths.vsz");
    ASSERT_TRUE(writeZip(file, members));

    std::unique_ptr<TVelaDocument> back = readVsz(file);
    // Restored before the ASSERTs, so a failed assertion cannot leave TMPDIR changed for later
    // tests.
    qputenv("TMPDIR", oldTemp);
    ASSERT_NE(back, nullptr);
    // Both members were read by name alone.
    ASSERT_NE(back->getIdgeMainImageData(2), nullptr);
    EXPECT_EQ(back->getPdgeModelPolyData(4)->GetNumberOfPoints(), 1);
    EXPECT_NE(back->getPdgeModelProperty(4)->GetTexture(TVELA_TEXTURE_UNIT0), nullptr);
    EXPECT_FALSE(QFile::exists(escape));
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("../escape.png")));
    // The image went through a temporary file, which is gone again.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(VszDamaged, ArchivesThatCannotBeOpenedAreReportedAsSuch)
{
    // This local folder shadows the fixture's dir.
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder.vsz");
    QDir().mkpath(folder);
    QStringList names = {dir.filePath("missing.vsz"), folder};
    // Root can open a file even without permissions, so the locked case is added only for other
    // users.
    if (geteuid() != 0)
    {
        const QString locked = dir.filePath("locked.vsz");
        writeTextFile(locked, "PK");
        // Clearing every permission makes the file unreadable to its owner.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        names.append(locked);
    }
    for (const QString& name : names)
    {
        SCOPED_TRACE(name.toStdString());
        MessageLog log;
        EXPECT_EQ(readVsz(name), nullptr);
        // The only warning must be the "cannot be opened" message for this name.
        EXPECT_EQ(log.warnings(), QStringList("TVszReader::read(): can't read " + name +
                                              ": it cannot be opened for reading"));
    }
}

TEST_F(VszDamaged, ReadableFilesThatAreNoZipAreReportedAsMalformed)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty.vsz", QByteArray()},
                 {"text.vsz", "<TVsxmlFile/>\n"},
                 {"zip_signature_only.vsz", "PK\x03\x04"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString name = dir.filePath(c.name);
        writeTextFile(name, c.bytes);
        MessageLog log;
        EXPECT_EQ(readVsz(name), nullptr);
        EXPECT_EQ(log.count(QtWarningMsg,
                            {"TVszReader::load(): can't read " + name + ": malformed file"}),
                  1)
            << log.warnings().join('\n').toStdString();
        // These files open fine, so the "cannot be opened" message must not appear at all.
        EXPECT_EQ(log.count(QtWarningMsg, {"for reading"}), 0);
    }
}
