// Model and image elements: copies never touch reference counts, and the explicit
// register/unregister pair is balanced even when lists hold gaps.
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TVDImageDataGroupElement.h"
#include "TVDPolyDataGroupElement.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

#include <vector>

namespace
{
// Pairs a model element with the objects it points at, so a test can read their reference counts
// after copying or registering the element.
struct Counted
{
    TVDPolyDataGroupElement e;
    std::vector<vtkObjectBase*> objs;
};

// Builds a model whose frame lists and data-array map mix real objects with null entries; the
// tests expect every object in objs to sit at a reference count of 1 when this returns.
Counted modelWithGaps(FixtureBuilder& fx)
{
    Counted c;
    c.e = fx.model();
    vtkPolyData* frame = fx.polyData(1);
    vtkMatrix4x4* k = fx.adopt(vtkMatrix4x4::New());
    vtkProperty* frameProperty = fx.property();
    vtkDoubleArray* ctw = fx.adopt(vtkDoubleArray::New());
    // Null entries everywhere: a file read later can leave gaps in any list or map.
    c.e.imageFramePolyDatas << frame << nullptr;
    c.e.imageFrameKs << k << nullptr;
    // Both RT entries are null, so no RT object appears in objs.
    c.e.imageFrameRTs << nullptr << nullptr;
    c.e.imageFrameProperties << nullptr << frameProperty;
    // Texture ids are plain ints, not VTK objects, so nothing from this list joins objs.
    c.e.imageFrameTextureObjIds << 0 << 0;
    c.e.dataArrays.insert("model_ctw", ctw);
    c.e.dataArrays.insert("empty", nullptr);
    // The order here fixes the order of the vector that counts returns; null entries are left out
    // because counts dereferences each pointer.
    c.objs = {c.e.modelPolyData, c.e.modelProperty, frame, k, frameProperty, ctw};
    return c;
}

// Reads GetReferenceCount from each object in order, so every entry must be non-null.
std::vector<int> counts(const std::vector<vtkObjectBase*>& objs)
{
    std::vector<int> result;
    for (vtkObjectBase* o : objs)
        result.push_back(o->GetReferenceCount());
    return result;
}
} // namespace

TEST(Elements, DefaultModel)
{
    // A default model is visible with its frames hidden, and every pointer, list and map is empty.
    const TVDPolyDataGroupElement e;
    EXPECT_EQ(e.objId, 0);
    EXPECT_EQ(e.name, "");
    EXPECT_FALSE(e.lockFlag);
    EXPECT_TRUE(e.visibility);
    EXPECT_TRUE(e.modelVisibility);
    EXPECT_FALSE(e.imageFrameVisibility);
    EXPECT_EQ(e.modelTextureObjId, 0);
    EXPECT_EQ(e.modelPolyData, nullptr);
    EXPECT_EQ(e.modelSelection, nullptr);
    EXPECT_EQ(e.modelProperty, nullptr);
    EXPECT_EQ(e.markerPolyData, nullptr);
    EXPECT_TRUE(e.imageFramePolyDatas.isEmpty());
    EXPECT_TRUE(e.imageFrameTextureObjIds.isEmpty());
    EXPECT_TRUE(e.dataArrays.isEmpty());

    const TVDImageDataGroupElement i;
    EXPECT_EQ(i.objId, 0);
    EXPECT_FALSE(i.lockFlag);
    EXPECT_TRUE(i.visibility);
    EXPECT_TRUE(i.mainVisibility);
    EXPECT_EQ(i.mainImageData, nullptr);
    EXPECT_EQ(i.mainTexture, nullptr);
}

// Copy construction, assignment and the QVariant round trip all happen in the inner scope, so
// their destructors have run by the final check; counts still at 1 show that none of them
// registered or released anything.
TEST(Elements, CopiesLeaveCountsAlone)
{
    FixtureBuilder fx;
    Counted c = modelWithGaps(fx);
    {
        TVDPolyDataGroupElement copy(c.e);
        TVDPolyDataGroupElement assigned;
        assigned = copy;
        EXPECT_EQ(assigned.imageFrameKs, c.e.imageFrameKs);
        QVariant v = QVariant::fromValue(assigned);
        EXPECT_EQ(v.value<TVDPolyDataGroupElement>().modelPolyData, c.e.modelPolyData);
    }
    EXPECT_EQ(counts(c.objs), std::vector<int>(c.objs.size(), 1));
}

// Each register call adds one reference to every non-null object (1 to 2 to 3), and each
// unregister call removes one, so two of each return every count to 1; null list and map entries
// are passed over in both directions.
TEST(Elements, RegisterAndUnregisterSkipNullEntriesAndBalance)
{
    FixtureBuilder fx;
    Counted c = modelWithGaps(fx);
    c.e.registerAllVtkObjects();
    EXPECT_EQ(counts(c.objs), std::vector<int>(c.objs.size(), 2));
    c.e.registerAllVtkObjects();
    EXPECT_EQ(counts(c.objs), std::vector<int>(c.objs.size(), 3));
    c.e.unregisterAllVtkObjects();
    c.e.unregisterAllVtkObjects();
    EXPECT_EQ(counts(c.objs), std::vector<int>(c.objs.size(), 1));

    TVDPolyDataGroupElement empty;
    empty.registerAllVtkObjects(); // nothing to take, nothing to crash on
    empty.unregisterAllVtkObjects();
}

// The texture's starting count is read rather than assumed; register must add exactly one to it
// and to the image data (1 to 2), and unregister must take that one back.
TEST(Elements, ImageRegistersImageAndTexture)
{
    FixtureBuilder fx;
    TVDImageDataGroupElement i = fx.image();
    vtkTexture* texture = fx.adopt(vtkTexture::New());
    i.mainTexture = texture;
    const int textureCount = texture->GetReferenceCount();
    i.registerAllVtkObjects();
    EXPECT_EQ(i.mainImageData->GetReferenceCount(), 2);
    EXPECT_EQ(texture->GetReferenceCount(), textureCount + 1);
    i.unregisterAllVtkObjects();
    EXPECT_EQ(i.mainImageData->GetReferenceCount(), 1);
    EXPECT_EQ(texture->GetReferenceCount(), textureCount);
}
