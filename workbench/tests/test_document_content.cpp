// Whole-document operations (copy, import, newFile), VTK reference counts of the
// stored elements and model textures.
#include "DocumentSignalRecorder.h"
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaTexture.h"

#include <gtest/gtest.h>

#include <limits>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>

#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace
{
// A model that holds one of every kind of VTK object an element can hold, with
// the null entries that K/RT lists may have.
TVDPolyDataGroupElement fullModel(FixtureBuilder& fx)
{
    // The poly data, property and name come from fx.model; every other slot is filled here so
    // objectsOf can reach one object of each kind.
    TVDPolyDataGroupElement e = fx.model("full");
    e.modelSelection = fx.selection();
    e.markerPolyData = fx.polyData(2);
    e.imageFramePolyDatas << fx.polyData(1) << fx.polyData(1);
    // The K and RT lists each hold one real matrix, at opposite positions, so objectsOf has to
    // skip exactly one null in each list.
    e.imageFrameKs << fx.adopt(vtkMatrix4x4::New()) << nullptr;
    e.imageFrameRTs << nullptr << fx.adopt(vtkMatrix4x4::New());
    e.imageFrameProperties << fx.property() << fx.property();
    // The frame texture ids name image 1 and no image (0). The self-import case expects them to
    // become {2, 0}, so a 0 is never remapped.
    e.imageFrameTextureObjIds << 1 << 0;
    e.dataArrays.insert("model_ctw", fx.adopt(vtkDoubleArray::New()));
    return e;
}

// Gathers every VTK object the element points at, in a fixed order, so two counts() vectors line
// up position by position. counts() dereferences each entry, so the four single slots must be
// non-null; only the K and RT lists are filtered for nulls.
std::vector<vtkObjectBase*> objectsOf(const TVDPolyDataGroupElement& e)
{
    std::vector<vtkObjectBase*> objs = {e.modelPolyData, e.modelSelection, e.modelProperty,
                                        e.markerPolyData};
    for (auto* o : e.imageFramePolyDatas)
        objs.push_back(o);
    for (auto* o : e.imageFrameKs)
        if (o)
            objs.push_back(o);
    for (auto* o : e.imageFrameRTs)
        if (o)
            objs.push_back(o);
    for (auto* o : e.imageFrameProperties)
        objs.push_back(o);
    // A range-for over the Qt map yields the stored arrays, not their keys.
    for (auto* o : e.dataArrays)
        objs.push_back(o);
    return objs;
}

// Reference counts in the same order as objs. Comparing against uniform() checks every object in
// one assertion, and a failure shows which position is off.
std::vector<int> counts(const std::vector<vtkObjectBase*>& objs)
{
    std::vector<int> result;
    for (vtkObjectBase* o : objs)
        result.push_back(o->GetReferenceCount());
    return result;
}

std::vector<int> uniform(size_t n, int value)
{
    return std::vector<int>(n, value);
}
} // namespace

TEST(DocumentReferences, EachHoldingDocumentAddsOneReference)
{
    FixtureBuilder fx;
    const TVDPolyDataGroupElement model = fullModel(fx);
    const std::vector<vtkObjectBase*> objs = objectsOf(model);
    const TVDImageDataGroupElement image = fx.image();
    vtkImageData* imageData = image.mainImageData;
    // Only one reference exists before any document holds the model, so copying the element value
    // by itself adds none.
    ASSERT_EQ(counts(objs), uniform(objs.size(), 1));

    // Allocated on the heap so it can be destroyed partway through, at the "destroy" step.
    auto* a = new TVelaDocument;
    a->addPdge(model);
    a->addIdge(image);
    // Adding takes one reference per stored object: 1 becomes 2.
    EXPECT_EQ(counts(objs), uniform(objs.size(), 2)) << "add";

    TVelaDocument b;
    b.copy(*a);
    // copy shares the objects rather than duplicating them, so each gains one more holder. The
    // image data is held by the fixture, a and b: 3.
    EXPECT_EQ(counts(objs), uniform(objs.size(), 3)) << "copy";
    EXPECT_EQ(imageData->GetReferenceCount(), 3);

    TVelaDocument c;
    c.import(*a);
    // Each import stores a separate element, and each one takes its own reference: 3 + 2 = 5.
    c.import(*a);
    EXPECT_EQ(counts(objs), uniform(objs.size(), 5)) << "import twice";

    // newFile releases everything b held (5 to 4) and empties its model list.
    b.newFile();
    EXPECT_EQ(counts(objs), uniform(objs.size(), 4)) << "newFile";
    EXPECT_EQ(b.getNumOfPdges(), 0);

    // Deletes only the first of c's two imported models: 4 to 3.
    c.deletePdge(c.getPdgeObjId(0));
    EXPECT_EQ(counts(objs), uniform(objs.size(), 3)) << "delete";
    c.deleteIdge(c.getIdgeObjId(0));
    // The image data was at 4 after newFile; deleting one of c's two image elements brings it back
    // to 3.
    EXPECT_EQ(imageData->GetReferenceCount(), 3);

    // Destroying a document releases its references the same way newFile does: 3 to 2.
    delete a;
    EXPECT_EQ(counts(objs), uniform(objs.size(), 2)) << "destroy";
    c.newFile();
    EXPECT_EQ(counts(objs), uniform(objs.size(), 1));
    EXPECT_EQ(imageData->GetReferenceCount(), 1);
}

TEST(DocumentReferences, CopyAndImportOfItselfAreSafe)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    const TVDPolyDataGroupElement model = fullModel(fx);
    const std::vector<vtkObjectBase*> objs = objectsOf(model);
    doc.addPdge(model);
    doc.addIdge(fx.image());
    doc.setActivePdge(1);

    DocumentSignalRecorder rec(&doc);
    // Copying from itself keeps the single model and the current references (still 2). It still
    // emits one documentChanged, with the flag left modified.
    doc.copy(doc);
    EXPECT_EQ(rec.strings(), (Strings{"documentChanged m1"}));
    EXPECT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_EQ(counts(objs), uniform(objs.size(), 2));

    doc.import(doc);
    // Importing from itself doubles both lists. The new model gets id 2, and its frame texture ids
    // {1, 0} follow the image that also became 2. Each object is now held by the fixture and two
    // elements: 3.
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getNumOfIdges(), 2);
    EXPECT_EQ(doc.getPdgeObjId(1), 2);
    EXPECT_EQ(doc.getPdge(2)->imageFrameTextureObjIds, (QList<int>{2, 0}));
    EXPECT_EQ(counts(objs), uniform(objs.size(), 3));
}

TEST(DocumentReferences, ReplacedObjectsAreGivenBack)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    const int id = doc.addPdge(fx.model());
    vtkPolyData* oldPd = doc.getPdgeModelPolyData(id);
    vtkPolyData* newPd = fx.polyData();
    // The setter releases the old poly data, leaving only the fixture's reference, and takes one
    // on the new data.
    doc.setPdgeModelPolyData(id, newPd);
    EXPECT_EQ(oldPd->GetReferenceCount(), 1);
    EXPECT_EQ(newPd->GetReferenceCount(), 2);

    vtkPolyData* marker = fx.polyData();
    doc.setPdgeMarkerPolyData(id, marker);
    // Setting the same marker a second time must not take a second reference.
    doc.setPdgeMarkerPolyData(id, marker);
    EXPECT_EQ(marker->GetReferenceCount(), 2) << "the same marker again keeps one reference";
    // Unlike the model poly data, a null marker is accepted; it releases the old marker and clears
    // the slot.
    doc.setPdgeMarkerPolyData(id, nullptr);
    EXPECT_EQ(marker->GetReferenceCount(), 1);
    EXPECT_EQ(doc.getPdgeMarkerPolyData(id), nullptr);
}

TEST(DocumentCopy, TakesOverEveryFieldOfTheOther)
{
    FixtureBuilder fx;
    TVelaDocument other;
    other.addPdge(fx.model("a"));
    other.addPdge(fx.model("b"));
    other.addIdge(fx.image());
    other.setActivePdge(2);
    other.setActiveIdge(1);
    other.setFileName("/data/other.vsz");
    // The source is unmodified while the target is modified, so this checks that copy takes over
    // the flag as well.
    other.setModified(false);

    TVelaDocument doc;
    doc.addPdge(fx.model("mine"));
    doc.setModified(true);
    doc.copy(other);
    EXPECT_EQ(doc.getFileName(), "/data/other.vsz");
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.getActivePdgeObjId(), 2);
    EXPECT_EQ(doc.getActiveIdgeObjId(), 1);
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeName(1), "a");
    // The element lists are copied by value while the VTK objects inside them are shared.
    EXPECT_EQ(doc.getPdgeModelPolyData(1), other.getPdgeModelPolyData(1)) << "shared, not copied";

    // The element lists are independent.
    doc.setPdgeName(1, "renamed");
    EXPECT_EQ(other.getPdgeName(1), "a");
    // Appending to the copy's texture id list leaves the source's list untouched, which shows the
    // QList is copied too.
    doc.getPdge(1)->imageFrameTextureObjIds << 5;
    EXPECT_TRUE(other.getPdge(1)->imageFrameTextureObjIds.isEmpty());
}

// ------------------------------------------------------------------ import

TEST(DocumentImport, RemapsModelAndImageIdsWithTextures)
{
    FixtureBuilder fx;
    TVelaDocument other; // models 1, 2 and image 1; model 1 textured by image 1
    other.addPdge(fx.model("o1"));
    other.addPdge(fx.model("o2"));
    other.addIdge(fx.image("oi1"));
    other.setPdgeModelTextureObjId(1, 1);
    other.getPdge(2)->imageFrameTextureObjIds << 1 << 0;
    other.setPdgeLockFlag(2, true);
    other.setIdgeLockFlag(1, true);

    TVelaDocument doc; // models 1, 5 and images 1, 2
    doc.addPdge(fx.model("d1"));
    TVDPolyDataGroupElement five = fx.model("d5");
    // A positive id that is not in use is kept, which leaves a gap at 2 to 4.
    five.objId = 5;
    doc.addPdge(five);
    doc.addIdge(fx.image());
    doc.addIdge(fx.image());
    doc.setActivePdge(5);
    // The active model is hidden so the final checks can show that import makes it visible again.
    doc.setPdgeVisibility(5, false);
    doc.setModified(false);

    DocumentSignalRecorder rec(&doc);
    doc.import(other);
    // Import emits only documentChanged, with the flag already set (m1). No modifiedChanged is
    // heard, even though the flag went from false to true.
    EXPECT_EQ(rec.strings(), (Strings{"documentChanged m1"}));
    EXPECT_TRUE(doc.isModified());

    std::vector<int> modelIds, imageIds;
    for (int i = 0; i < doc.getNumOfPdges(); ++i)
        modelIds.push_back(doc.getPdgeObjId(i));
    for (int i = 0; i < doc.getNumOfIdges(); ++i)
        imageIds.push_back(doc.getIdgeObjId(i));
    // Each imported id is offset by the largest id already present, not by the lowest free one.
    // Models: 1 + 5 = 6 and 2 + 5 = 7. Image: 1 + 2 = 3.
    EXPECT_EQ(modelIds, (std::vector<int>{1, 5, 6, 7}));
    EXPECT_EQ(imageIds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(doc.getPdgeName(6), "o1");
    // Texture ids follow their image: model texture 1 becomes 3. In the frame list, {1, 0} becomes
    // {3, 0}.
    EXPECT_EQ(doc.getPdgeModelTextureObjId(6), 3);
    EXPECT_EQ(doc.getPdge(7)->imageFrameTextureObjIds, (QList<int>{3, 0}));
    EXPECT_EQ(doc.getPdgeModelProperty(6)->GetTexture(TVELA_TEXTURE_UNIT0),
              doc.getIdgeMainTexture(3))
        << "the imported texture object is the imported image's one";
    EXPECT_TRUE(doc.getPdgeLockFlag(7)) << "lock flags travel unchanged";
    EXPECT_TRUE(doc.getIdgeLockFlag(3));

    // The active id 5 still names a model, so import leaves it active.
    EXPECT_EQ(doc.getActivePdgeObjId(), 5);
    EXPECT_TRUE(doc.getPdgeVisibility(5)) << "the active model is made visible";
}

// Ids near INT_MAX (a crafted archive) cannot be shifted: they get fresh ids and the
// texture ids follow their image, so no id overflows into a negative one.
TEST(DocumentImport, IdsThatWouldOverflowGetFreshIds)
{
    FixtureBuilder fx;
    const int huge = std::numeric_limits<int>::max();
    TVelaDocument other;
    TVDImageDataGroupElement image = fx.image("big image");
    image.objId = huge;
    other.addIdge(image);
    TVDPolyDataGroupElement model = fx.model("big model");
    model.objId = huge;
    other.addPdge(model);
    // The model is textured by the image whose id is INT_MAX.
    other.setPdgeModelTextureObjId(huge, huge);

    TVelaDocument doc;
    doc.addPdge(fx.model("d1"));
    doc.addPdge(fx.model("d2"));
    doc.addIdge(fx.image());
    // Offsetting INT_MAX by 2 (models) or 1 (images) would overflow, so the model gets 3 and the
    // image gets 2.
    doc.import(other);

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    ASSERT_EQ(doc.getNumOfIdges(), 2);
    EXPECT_EQ(doc.getPdgeObjId(2), 3);
    EXPECT_EQ(doc.getIdgeObjId(1), 2);
    EXPECT_EQ(doc.getPdgeName(3), "big model");
    // The texture id follows the image to its fresh id 2 and does not stay at INT_MAX.
    EXPECT_EQ(doc.getPdgeModelTextureObjId(3), 2);
}

TEST(DocumentImport, ActivatesTheLastModelWhenTheActiveIdNamesNone)
{
    FixtureBuilder fx;
    TVelaDocument other;
    other.addPdge(fx.model());
    other.addPdge(fx.model());
    TVelaDocument doc;
    doc.addPdge(fx.model());
    doc.setActivePdge(9);
    doc.import(other);
    // Active id 9 names no model, so import activates the last model in the list. The imported 1
    // and 2 became 2 and 3, so that is 3, and it is also made visible.
    EXPECT_EQ(doc.getActivePdgeObjId(), 3);
    EXPECT_TRUE(doc.getPdgeVisibility(3));
}

TEST(DocumentImport, TakesTheFileNameOnlyIntoAnUntitledEmptyDocument)
{
    FixtureBuilder fx;
    TVelaDocument other;
    other.setFileName("/data/scan.vsz");
    other.addPdge(fx.model());

    TVelaDocument fresh;
    fresh.addIdge(fx.image()); // images do not count
    DocumentSignalRecorder rec(&fresh);
    fresh.import(other);
    // fresh had no model and the untitled name, so it takes the source's file name. It does so
    // without emitting fileNameChanged.
    EXPECT_EQ(fresh.getFileName(), "/data/scan.vsz");
    EXPECT_EQ(rec.strings(), (Strings{"documentChanged m1"})) << "no fileNameChanged";

    TVelaDocument holding;
    holding.addPdge(fx.model());
    holding.import(other);
    // A document that already holds a model keeps its own name.
    EXPECT_EQ(holding.getFileName(), "untitled.vsz");
}

TEST(DocumentImport, SignalsAreOffDuringDocumentChangedAndBackAfter)
{
    FixtureBuilder fx;
    TVelaDocument other;
    other.addPdge(fx.model());
    TVelaDocument doc;
    int signalsDuring = 0;
    QObject::connect(&doc, &TVelaDocument::documentChanged,
                     [&](TVelaDocument* d) { d->setPdgeName(1, "during"); });
    QObject::connect(&doc, &TVelaDocument::polyDataGroupUpdated, [&] { ++signalsDuring; });
    doc.import(other);
    // That rename emitted no polyDataGroupUpdated, so element signals stay blocked during
    // documentChanged. The rename itself still took effect.
    EXPECT_EQ(signalsDuring, 0);
    EXPECT_EQ(doc.getPdgeName(1), "during");
    doc.setPdgeName(1, "after");
    // Once import returns, element signals are delivered again.
    EXPECT_EQ(signalsDuring, 1);
}

// ------------------------------------------------------------------ textures

TEST(DocumentTexture, TexturingSharesTheImagesTextureOnUnitZero)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    const int m = doc.addPdge(fx.model());
    const int i = doc.addIdge(fx.image());
    vtkProperty* before = doc.getPdgeModelProperty(m);
    before->SetColor(0.25, 0.5, 0.75);
    // An image's main texture is built lazily, so it stays null until something asks for it.
    EXPECT_EQ(doc.getIdgeMainTexture(i), nullptr) << "built on first use";

    doc.setPdgeModelTextureObjId(m, i);
    vtkProperty* after = doc.getPdgeModelProperty(m);
    // Texturing installs a new property, so anyone still holding the old one keeps it unchanged.
    // The old property drops back to the fixture's reference and gets no texture.
    ASSERT_NE(after, before) << "a new property, so snapshots keep the old one";
    EXPECT_EQ(before->GetReferenceCount(), 1);
    EXPECT_EQ(before->GetNumberOfTextures(), 0);
    vtkTexture* texture = doc.getIdgeMainTexture(i);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetInput(), doc.getIdgeMainImageData(i));
    EXPECT_EQ(after->GetTexture(TVELA_TEXTURE_UNIT0), texture);
    // The new property keeps the settings of the old one, shown here by the blue channel set just
    // before texturing.
    EXPECT_EQ(after->GetDiffuseColor()[2], 0.75) << "deep copy of the old property";
    // Once the texture exists, the Safe getter returns the same object.
    EXPECT_EQ(doc.getIdgeMainTextureSafe(i), texture);
}

TEST(DocumentTexture, ModelWithoutPropertyStartsFromADefaultOne)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    TVDPolyDataGroupElement bare;
    bare.modelPolyData = fx.polyData();
    const int m = doc.addPdge(bare);
    const int i = doc.addIdge(fx.image());
    // The bare element has no property, so texturing has to create one. The count of 1 shows only
    // the document holds it.
    doc.setPdgeModelTextureObjId(m, i);
    ASSERT_NE(doc.getPdgeModelProperty(m), nullptr);
    EXPECT_EQ(doc.getPdgeModelProperty(m)->GetTexture(TVELA_TEXTURE_UNIT0),
              doc.getIdgeMainTexture(i));
    EXPECT_EQ(doc.getPdgeModelProperty(m)->GetReferenceCount(), 1) << "the document's only";
}

TEST(DocumentTexture, DeletingTheImageUntexturesItsModels)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    const int m1 = doc.addPdge(fx.model());
    const int m2 = doc.addPdge(fx.model());
    const int i = doc.addIdge(fx.image());
    doc.setPdgeModelTextureObjId(m1, i);
    doc.setPdgeModelTextureObjId(m2, i);
    vtkSmartPointer<vtkTexture> texture = doc.getIdgeMainTexture(i);
    // Taken while both models' properties and the image element hold the texture.
    const int textureCount = texture->GetReferenceCount();

    doc.deleteIdge(i);
    for (int m : {m1, m2})
    {
        // Deleting the image resets each model it textured to texture id 0 and clears unit 0 of
        // that model's property.
        EXPECT_EQ(doc.getPdgeModelTextureObjId(m), 0);
        EXPECT_EQ(doc.getPdgeModelProperty(m)->GetTexture(TVELA_TEXTURE_UNIT0), nullptr);
    }
    // Two properties and the image element let go; only our smart pointer is left
    // (plus whatever VTK's executive keeps).
    EXPECT_EQ(texture->GetReferenceCount(), textureCount - 3);
}

TEST(DocumentTexture, NewImageDataRebuildsTheTexture)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    const int m = doc.addPdge(fx.model());
    const int i = doc.addIdge(fx.image());
    doc.setPdgeModelTextureObjId(m, i);
    vtkTexture* oldTexture = doc.getIdgeMainTexture(i);

    vtkImageData* newImage = fx.imageData(4, 4);
    // New image data makes a new texture whose input is the new image. That texture is pushed to
    // every model that uses the image, and the models keep their texture id.
    doc.setIdgeMainImageData(i, newImage);
    vtkTexture* newTexture = doc.getIdgeMainTexture(i);
    ASSERT_NE(newTexture, nullptr);
    EXPECT_NE(newTexture, oldTexture);
    EXPECT_EQ(newTexture->GetInput(), newImage);
    EXPECT_EQ(doc.getPdgeModelProperty(m)->GetTexture(TVELA_TEXTURE_UNIT0), newTexture);
    EXPECT_EQ(doc.getPdgeModelTextureObjId(m), i);
}

TEST(DocumentTexture, ReplacingTexturedPropertiesLeavesTextureCountsBalanced)
{
    FixtureBuilder fx;
    vtkSmartPointer<vtkTexture> texture;
    int baseline = 0;
    {
        TVelaDocument doc;
        const int m = doc.addPdge(fx.model());
        const int i1 = doc.addIdge(fx.image());
        const int i2 = doc.addIdge(fx.image());
        texture = doc.getIdgeMainTextureSafe(i1);
        // getIdgeMainTextureSafe builds the texture even though no model uses it yet. The baseline
        // includes the image element's reference and this smart pointer.
        baseline = texture->GetReferenceCount();
        // Each switch deep-copies a property that holds the texture.
        doc.setPdgeModelTextureObjId(m, i1);
        doc.setPdgeModelTextureObjId(m, i2);
        doc.setPdgeModelTextureObjId(m, i1);
        // After switching i1, i2, i1, only the final property holds the texture. The properties
        // copied along the way leave no extra references behind.
        EXPECT_EQ(texture->GetReferenceCount(), baseline + 1);
        // Texture id 0 removes the texture and releases the property's reference.
        doc.setPdgeModelTextureObjId(m, 0);
        EXPECT_EQ(texture->GetReferenceCount(), baseline);
        doc.setPdgeModelTextureObjId(m, i1);
        doc.getPdgeModelProperty(m)->SetOpacity(0.5);
    }
    // At the end of the scope the document drops both the property and the image element. One
    // reference fewer than the baseline remains, because the baseline already counted the image
    // element.
    EXPECT_EQ(texture->GetReferenceCount(), baseline - 1) << "the image element let go";
}
