// Object ids, the order of the document's signals and the handling of ids that
// name no element.
#include "DocumentSignalRecorder.h"
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaTexture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkTexture.h>

#include <functional>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace
{
// Ids in list order. A reused id is appended at the end of the list, so the order matters as much
// as the values.
std::vector<int> pdgeIds(const TVelaDocument& doc)
{
    std::vector<int> ids;
    for (int i = 0; i < doc.getNumOfPdges(); ++i)
        ids.push_back(doc.getPdgeObjId(i));
    return ids;
}

// Builds a list holding exactly the given ids (each given explicitly, which keeps it).
struct IdCase
{
    // Ids given explicitly to one model and one image each, in this order.
    std::vector<int> existing;
    // The id that a following add without an id must receive, for both lists.
    int expected;
};

class IdAllocation : public testing::TestWithParam<IdCase>
{
};
} // namespace

// First adds a model and an image with each listed id, then checks that an add without an id gets
// the lowest free positive id. For example, {3, 1, 2, 5} gives 4.
TEST_P(IdAllocation, ModelsAndImagesReuseTheLowestFreeId)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    for (int id : GetParam().existing)
    {
        TVDPolyDataGroupElement m = fx.model();
        m.objId = id;
        // The ASSERT confirms that a positive unused id is kept, which the table relies on to mean
        // what it says.
        ASSERT_EQ(doc.addPdge(m), id);
        TVDImageDataGroupElement i = fx.image();
        i.objId = id;
        ASSERT_EQ(doc.addIdge(i), id);
    }
    EXPECT_EQ(doc.addPdge(fx.model()), GetParam().expected);
    EXPECT_EQ(doc.addIdge(fx.image()), GetParam().expected);
}

// {7} gives 1 and {1, 7} gives 2: the allocator takes the lowest free id, not the largest plus
// one. {1, 3} shows that a gap is filled.
INSTANTIATE_TEST_SUITE_P(Table, IdAllocation,
                         testing::Values(IdCase{{}, 1}, IdCase{{1}, 2}, IdCase{{2}, 1},
                                         IdCase{{1, 2, 3}, 4}, IdCase{{2, 3}, 1}, IdCase{{1, 3}, 2},
                                         IdCase{{3, 1, 2, 5}, 4}, IdCase{{7}, 1}, IdCase{{1, 7}, 2},
                                         IdCase{{1, 2, 3, 4, 5, 6, 7}, 8}));

TEST(DocumentIds, DeletedIdsAreReusedLowestFirst)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    for (int i = 0; i < 3; ++i)
        doc.addPdge(fx.model());
    EXPECT_EQ(pdgeIds(doc), (std::vector<int>{1, 2, 3}));
    // Deleting 2 frees it, and the next add takes it again while appending the element at the end:
    // {1, 3, 2}.
    doc.deletePdge(2);
    EXPECT_EQ(doc.addPdge(fx.model()), 2);
    EXPECT_EQ(pdgeIds(doc), (std::vector<int>{1, 3, 2}));
    doc.deletePdge(1);
    doc.deletePdge(2);
    // With 1 and 2 both free, the lower one is reused first.
    EXPECT_EQ(doc.addPdge(fx.model()), 1);
}

TEST(DocumentIds, PositiveUnusedIdIsKeptEvenInAnEmptyList)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    TVDPolyDataGroupElement m = fx.model();
    m.objId = 7;
    m.lockFlag = true;
    // Id 7 is kept even though the list is empty, so no id from 1 to 6 is reserved.
    EXPECT_EQ(doc.addPdge(m), 7);
    EXPECT_EQ(doc.getPdgeIndex(7), 0);
    // addPdge ignores the lock flag of the element it is given. setPdge, by contrast, keeps it.
    EXPECT_FALSE(doc.getPdgeLockFlag(7)) << "a stored model starts unlocked";
}

TEST(DocumentIds, NegativeOrUsedIdGetsAFreshOne)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    TVDPolyDataGroupElement m = fx.model();
    m.objId = 2;
    doc.addPdge(m); // {2}
    m.objId = 2;
    // Id 2 is already in use, so the lowest free id, 1, is given instead.
    EXPECT_EQ(doc.addPdge(m), 1) << "used id";
    m.objId = -5;
    // A negative id also gets a fresh one: 1 and 2 are taken, so 3.
    EXPECT_EQ(doc.addPdge(m), 3) << "negative id";
    EXPECT_EQ(pdgeIds(doc), (std::vector<int>{2, 1, 3}));

    TVDImageDataGroupElement i = fx.image();
    i.objId = -1;
    // Images follow the same rule: -1 gets 1, and the then-used 1 gets 2.
    EXPECT_EQ(doc.addIdge(i), 1);
    i.objId = 1;
    EXPECT_EQ(doc.addIdge(i), 2);
}

TEST(DocumentIds, AddingDoesNotActivateOrChangeVisibility)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    TVDPolyDataGroupElement m = fx.model();
    m.visibility = false;
    m.modelVisibility = false;
    const int id = doc.addPdge(m);
    // Adding leaves no active model and stores both visibility flags as they were given.
    EXPECT_EQ(doc.getActivePdgeObjId(), 0);
    EXPECT_EQ(doc.getActivePdge(), nullptr);
    EXPECT_FALSE(doc.getPdgeVisibility(id));
    EXPECT_FALSE(doc.getPdgeModelVisibility(id));
}

// ------------------------------------------------------------------ signal order

namespace
{
// Three models (1, 2, 3; 1 active), three images (1, 2, 3; image 1 textures model 1).
struct Fixture
{
    FixtureBuilder fx;
    TVelaDocument doc;
    Fixture()
    {
        for (int i = 0; i < 3; ++i)
        {
            // Adding the models and images in turn gives both lists the ids 1, 2 and 3.
            doc.addPdge(fx.model());
            doc.addIdge(fx.image());
        }
        doc.setActivePdge(1);
        // Model 1 uses image 1's texture. The image cases that delete image 1 or replace its data
        // rely on this.
        doc.setPdgeModelTextureObjId(1, 1);
    }
};

struct SignalCase
{
    std::string name;
    // Applied before the recorder attaches, so this setModified is not recorded.
    bool startModified;
    std::function<void(Fixture&)> op;
    // Each entry has the form "signal kind id mN", where N is the modified flag at the moment the
    // signal is emitted.
    Strings expected;
};

// std::function cannot be printed, so gtest prints the case's name for failures and test names.
void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SignalOrder : public testing::TestWithParam<SignalCase>
{
};

const char* const M0 = " m0";
} // namespace

TEST_P(SignalOrder, MatchesTheOperationFamily)
{
    Fixture f;
    // Setting the flag before the recorder exists keeps it out of the expected list, so only the
    // operation's signals are compared.
    f.doc.setModified(GetParam().startModified);
    DocumentSignalRecorder rec(&f.doc);
    GetParam().op(f);
    EXPECT_EQ(rec.strings(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Models, SignalOrder,
    testing::Values(SignalCase{"AddOnUnmodified",
                               false,
                               [](Fixture& f) { f.doc.addPdge(f.fx.model()); },
                               {"modifiedChanged m1", "polyDataGroupUpdated PDG_ADDED 4 m1"}},
                    SignalCase{"AddOnModified",
                               true,
                               [](Fixture& f) { f.doc.addPdge(f.fx.model()); },
                               {"polyDataGroupUpdated PDG_ADDED 4 m1"}},
                    SignalCase{"SetPdgeAlwaysReports",
                               false,
                               [](Fixture& f) { f.doc.setPdge(*f.doc.getPdge(2)); },
                               {"modifiedChanged m1", "polyDataGroupUpdated PDG_CHANGED 2 m1"}},
                    SignalCase{"DeleteActive",
                               false,
                               [](Fixture& f) { f.doc.deletePdge(1); },
                               {"polyDataGroupUpdated PDG_ACTIVE_CHANGED 0 m0",
                                "modifiedChanged m1", "polyDataGroupUpdated PDG_DELETED 1 m1"}},
                    SignalCase{"DeleteOther",
                               true,
                               [](Fixture& f) { f.doc.deletePdge(3); },
                               {"polyDataGroupUpdated PDG_DELETED 3 m1"}},
                    SignalCase{"SetActive",
                               false,
                               [](Fixture& f)
                               {
                                   f.doc.setActivePdge(2);
                                   f.doc.setActivePdge(2);
                               },
                               {"polyDataGroupUpdated PDG_ACTIVE_CHANGED 2 m0"}},
                    SignalCase{"RenameMarks",
                               false,
                               [](Fixture& f)
                               {
                                   f.doc.setPdgeName(2, "scan");
                                   f.doc.setPdgeName(2, "scan");
                               },
                               {"modifiedChanged m1", "polyDataGroupUpdated PDG_CHANGED 2 m1"}},
                    SignalCase{"FlagsSignalOnly",
                               false,
                               [](Fixture& f)
                               {
                                   f.doc.setPdgeVisibility(2, false);
                                   f.doc.setPdgeVisibility(2, false);
                                   f.doc.setPdgeModelVisibility(2, false);
                                   f.doc.setPdgeImageFrameVisibility(2, true);
                                   f.doc.setPdgeLockFlag(2, true);
                                   f.doc.setPdgeLockFlag(2, false);
                               },
                               {"polyDataGroupUpdated PDG_CHANGED 2 m0",
                                "polyDataGroupUpdated PDG_CHANGED 2 m0",
                                "polyDataGroupUpdated PDG_CHANGED 2 m0",
                                "polyDataGroupUpdated PDG_CHANGED 2 m0",
                                "polyDataGroupUpdated PDG_CHANGED 2 m0"}},
                    SignalCase{"ModelPolyDataMarks",
                               false,
                               [](Fixture& f)
                               {
                                   vtkPolyData* pd = f.fx.polyData();
                                   f.doc.setPdgeModelPolyData(2, pd);
                                   f.doc.setPdgeModelPolyData(2, pd);
                               },
                               {"modifiedChanged m1", "polyDataGroupUpdated PDG_CHANGED 2 m1"}},
                    SignalCase{"SameMarkerAgainMarks",
                               false,
                               [](Fixture& f)
                               {
                                   vtkPolyData* pd = f.fx.polyData();
                                   f.doc.setPdgeMarkerPolyData(2, pd);
                                   f.doc.setModified(false);
                                   f.doc.setPdgeMarkerPolyData(2, pd);
                               },
                               {"modifiedChanged m1", "polyDataGroupUpdated PDG_CHANGED 2 m1",
                                "modifiedChanged m0", "modifiedChanged m1",
                                "polyDataGroupUpdated PDG_CHANGED 2 m1"}},
                    SignalCase{"PropertyAndSelectionSignalOnly",
                               false,
                               [](Fixture& f)
                               {
                                   vtkProperty* p = f.fx.property();
                                   f.doc.setPdgeModelProperty(2, p);
                                   f.doc.setPdgeModelProperty(2, p);
                                   vtkSelection* s = f.fx.selection();
                                   f.doc.setPdgeModelSelection(2, s);
                                   f.doc.setPdgeModelSelection(2, s);
                                   f.doc.setPdgeModelSelection(2, nullptr);
                               },
                               {"polyDataGroupUpdated PDG_CHANGED 2 m0",
                                "polyDataGroupUpdated PDG_CHANGED 2 m0",
                                "polyDataGroupUpdated PDG_CHANGED 2 m0"}},
                    SignalCase{"TextureChangesThenMarks",
                               false,
                               [](Fixture& f)
                               {
                                   f.doc.setPdgeModelTextureObjId(2, 3);
                                   f.doc.setPdgeModelTextureObjId(2, 3);
                               },
                               {"polyDataGroupUpdated PDG_CHANGED 2 m0", "modifiedChanged m1"}}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Images, SignalOrder,
    testing::Values(SignalCase{"Add",
                               false,
                               [](Fixture& f) { f.doc.addIdge(f.fx.image()); },
                               {"modifiedChanged m1", "imageDataGroupUpdated IDG_ADDED 4 m1"}},
                    SignalCase{"SetIdgeOfUnchangedTexture",
                               false,
                               [](Fixture& f) { f.doc.setIdge(*f.doc.getIdge(1)); },
                               {"modifiedChanged m1", "imageDataGroupUpdated IDG_CHANGED 1 m1"}},
                    SignalCase{"DeleteTexturingImage",
                               false,
                               [](Fixture& f) { f.doc.deleteIdge(1); },
                               {"modifiedChanged m1", "imageDataGroupUpdated IDG_DELETED 1 m1",
                                "polyDataGroupUpdated PDG_CHANGED 1 m1"}},
                    SignalCase{"DeleteBeforeActive",
                               true,
                               [](Fixture& f)
                               {
                                   f.doc.setActiveIdge(3);
                                   f.doc.deleteIdge(2);
                               },
                               {"imageDataGroupUpdated IDG_ACTIVE_CHANGED 3 m1",
                                "imageDataGroupUpdated IDG_ACTIVE_CHANGED 0 m1",
                                "imageDataGroupUpdated IDG_DELETED 2 m1"}},
                    SignalCase{"NameAndLockMark",
                               false,
                               [](Fixture& f)
                               {
                                   f.doc.setIdgeLockFlag(2, true);
                                   f.doc.setIdgeName(2, "photo");
                                   f.doc.setIdgeName(2, "photo");
                               },
                               {"modifiedChanged m1", "imageDataGroupUpdated IDG_CHANGED 2 m1",
                                "imageDataGroupUpdated IDG_CHANGED 2 m1"}},
                    SignalCase{"VisibilitySignalOnly",
                               false,
                               [](Fixture& f)
                               {
                                   f.doc.setIdgeMainVisibility(2, false);
                                   f.doc.setIdgeMainVisibility(2, false);
                               },
                               {"imageDataGroupUpdated IDG_CHANGED 2 m0"}},
                    SignalCase{"NewImageDataRetexturesModels",
                               false,
                               [](Fixture& f)
                               { f.doc.setIdgeMainImageData(1, f.fx.imageData(4, 4)); },
                               {"modifiedChanged m1", "imageDataGroupUpdated IDG_CHANGED 1 m1",
                                "polyDataGroupUpdated PDG_CHANGED 1 m1"}},
                    SignalCase{"NewImageDataOfUnusedImage",
                               false,
                               [](Fixture& f)
                               { f.doc.setIdgeMainImageData(2, f.fx.imageData(4, 4)); },
                               {"modifiedChanged m1", "imageDataGroupUpdated IDG_CHANGED 2 m1"}}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(WholeDocument, SignalOrder,
                         testing::Values(SignalCase{"NewFile",
                                                    true,
                                                    [](Fixture& f) { f.doc.newFile(); },
                                                    {"documentChanged m0"}},
                                         SignalCase{"CopyTakesTheOtherFlag",
                                                    true,
                                                    [](Fixture& f)
                                                    {
                                                        TVelaDocument other;
                                                        f.doc.copy(other);
                                                    },
                                                    {"documentChanged m0"}},
                                         SignalCase{"ImportMarksSilently",
                                                    false,
                                                    [](Fixture& f)
                                                    {
                                                        TVelaDocument other;
                                                        other.addPdge(f.fx.model());
                                                        f.doc.import(other);
                                                    },
                                                    {"documentChanged m1"}},
                                         SignalCase{"FileNameAndModified",
                                                    false,
                                                    [](Fixture& f)
                                                    {
                                                        f.doc.setFileName("a.vsz");
                                                        f.doc.setFileName("a.vsz");
                                                        f.doc.setModified(true);
                                                        f.doc.setModified(true);
                                                    },
                                                    {"fileNameChanged m0", "modifiedChanged m1"}}),
                         [](const testing::TestParamInfo<SignalCase>& info)
                         { return info.param.name; });

TEST(DocumentSignals, ListenersSeeTheNewStateDuringTheSignal)
{
    Fixture f;
    int activeSeen = -1;
    int countSeen = -1;
    QObject::connect(&f.doc, &TVelaDocument::polyDataGroupUpdated,
                     [&](TVelaDocument* doc, TPolyDataGroupSignal sig, int)
                     {
                         if (sig == PDG_ACTIVE_CHANGED)
                             activeSeen = doc->getActivePdgeObjId();
                         if (sig == PDG_DELETED)
                             countSeen = doc->getNumOfPdges();
                     });
    f.doc.deletePdge(1);
    // By the time PDG_ACTIVE_CHANGED is delivered, the active id is already 0.
    EXPECT_EQ(activeSeen, 0);
    // During PDG_DELETED the model is already gone from the list: 3 become 2.
    EXPECT_EQ(countSeen, 2);
}

// A save of a document that was unmodified already changes no flag, yet the undo
// manager must hear it.
TEST(DocumentSignals, EveryClearingOfTheFlagIsHeardAfterTheFlag)
{
    TVelaDocument doc;
    std::vector<std::string> heard;
    QObject::connect(&doc, &TVelaDocument::modifiedChanged,
                     [&] { heard.push_back("modifiedChanged"); });
    QObject::connect(&doc, &TVelaDocument::markedUnmodified,
                     [&] { heard.push_back("markedUnmodified"); });
    // The document is already unmodified, so the flag does not change. markedUnmodified is still
    // emitted.
    doc.setModified(false);
    doc.setModified(true);
    doc.setModified(true);
    doc.setModified(false);
    // Setting true again is silent. Clearing a set flag emits modifiedChanged first and
    // markedUnmodified after it.
    EXPECT_EQ(heard, (Strings{"markedUnmodified", "modifiedChanged", "modifiedChanged",
                              "markedUnmodified"}));
}

TEST(DocumentSignals, ElementKindsAreMetatypesForSpiesAndQueuedConnections)
{
    FixtureBuilder fx;
    TVelaDocument doc;
    // QSignalSpy stores the arguments as QVariant, so the signal's argument types must be
    // registered metatypes for the spy to be valid.
    QSignalSpy spy(&doc, &TVelaDocument::polyDataGroupUpdated);
    ASSERT_TRUE(spy.isValid());
    doc.addPdge(fx.model());
    ASSERT_EQ(spy.count(), 1);
    // Argument 1 is the kind and argument 2 is the element id.
    EXPECT_EQ(spy[0][1].value<TPolyDataGroupSignal>(), PDG_ADDED);
    EXPECT_EQ(spy[0][2].toInt(), 1);
    // The image signal kind is registered under its own name as well.
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<TImageDataGroupSignal>()),
                 "TImageDataGroupSignal");
}

// ------------------------------------------------------------------ active image on delete

namespace
{
struct ActiveImageCase
{
    int active;   // id of the active image before (ids 1, 2, 3 at positions 0, 1, 2)
    int deleted;  // id deleted
    int expected; // active id after
};

class DeleteIdgeActive : public testing::TestWithParam<ActiveImageCase>
{
};
} // namespace

// The active image is cleared whenever the deleted image stands at or before it in the list.
// Deleting an image placed after the active one keeps it.
TEST_P(DeleteIdgeActive, ClearsWhenTheRemovedImageStandsAtOrBeforeTheActiveOne)
{
    Fixture f;
    f.doc.setActiveIdge(GetParam().active);
    f.doc.deleteIdge(GetParam().deleted);
    EXPECT_EQ(f.doc.getActiveIdgeObjId(), GetParam().expected);
}

// {1, 3, 1} and {2, 3, 2} delete an image after the active one, so the active id survives. {9, 1,
// 9} keeps an active id that names no image.
INSTANTIATE_TEST_SUITE_P(Table, DeleteIdgeActive,
                         testing::Values(ActiveImageCase{3, 1, 0}, ActiveImageCase{3, 3, 0},
                                         ActiveImageCase{2, 1, 0}, ActiveImageCase{1, 3, 1},
                                         ActiveImageCase{2, 3, 2},
                                         // an active id that names no image is no active image
                                         ActiveImageCase{9, 1, 9}, ActiveImageCase{0, 1, 0}));

// ------------------------------------------------------------------ ids of no element

TEST(DocumentMissingIds, EverySetterIgnoresAnIdOfNoElement)
{
    Fixture f;
    f.doc.setModified(false);
    vtkPolyData* pd = f.fx.polyData();
    vtkProperty* property = f.fx.property();
    vtkSelection* selection = f.fx.selection();
    // Taken before any setter call, so the final check shows that none of them took or released a
    // reference.
    const int pdCount = pd->GetReferenceCount();
    DocumentSignalRecorder rec(&f.doc);

    TVDPolyDataGroupElement m = f.fx.model();
    m.objId = 42;
    // setPdge with an unknown id neither adds nor replaces an element.
    f.doc.setPdge(m);
    f.doc.deletePdge(42);
    // Id 0, which no element can hold, is ignored too.
    f.doc.deletePdge(0);
    f.doc.setPdgeName(42, "x");
    f.doc.setPdgeVisibility(42, false);
    f.doc.setPdgeModelVisibility(42, false);
    f.doc.setPdgeImageFrameVisibility(42, true);
    f.doc.setPdgeLockFlag(42, true);
    f.doc.setPdgeModelPolyData(42, pd);
    f.doc.setPdgeMarkerPolyData(42, pd);
    f.doc.setPdgeModelProperty(42, property);
    f.doc.setPdgeModelSelection(42, selection);
    f.doc.setPdgeModelTextureObjId(42, 1);
    f.doc.setPdgeModelTextureObjId(2, 42); // an image id of no image
    TVDImageDataGroupElement i = f.fx.image();
    i.objId = 42;
    f.doc.setIdge(i);
    f.doc.deleteIdge(42);
    f.doc.setIdgeName(42, "x");
    f.doc.setIdgeLockFlag(42, true);
    f.doc.setIdgeMainVisibility(42, false);
    f.doc.setIdgeMainImageData(42, f.fx.imageData());

    // Not a single signal may be emitted. On failure, the recorded strings are printed.
    EXPECT_EQ(rec.count(), 0) << testing::PrintToString(rec.strings());
    EXPECT_FALSE(f.doc.isModified());
    EXPECT_EQ(f.doc.getNumOfPdges(), 3);
    EXPECT_EQ(f.doc.getNumOfIdges(), 3);
    // Model 2 stays without a texture, because image id 42 names no image.
    EXPECT_EQ(f.doc.getPdgeModelTextureObjId(2), 0);
    EXPECT_EQ(pd->GetReferenceCount(), pdCount);
    // For an unknown id, the Safe getter returns null instead of building a texture.
    EXPECT_EQ(f.doc.getIdgeMainTextureSafe(42), nullptr);
}

TEST(DocumentMissingIds, GettersGiveZeroValues)
{
    Fixture f;
    f.doc.setPdgeVisibility(1, true);
    EXPECT_EQ(f.doc.getPdge(42), nullptr);
    EXPECT_EQ(static_cast<const TVelaDocument&>(f.doc).getPdge(42), nullptr);
    EXPECT_EQ(f.doc.getPdgeIndex(42), -1);
    // These arguments are list positions, not ids. Position 3 is past the three models, and
    // out-of-range positions give 0.
    EXPECT_EQ(f.doc.getPdgeObjId(3), 0);
    EXPECT_EQ(f.doc.getPdgeObjId(-1), 0);
    EXPECT_EQ(f.doc.getPdgeName(42), QString());
    EXPECT_FALSE(f.doc.getPdgeVisibility(42));
    EXPECT_FALSE(f.doc.getPdgeModelVisibility(42));
    EXPECT_FALSE(f.doc.getPdgeLockFlag(42));
    EXPECT_FALSE(f.doc.getPdgeImageFrameVisibility(42));
    EXPECT_EQ(f.doc.getPdgeModelPolyData(42), nullptr);
    EXPECT_EQ(f.doc.getPdgeMarkerPolyData(42), nullptr);
    EXPECT_EQ(f.doc.getPdgeModelSelection(42), nullptr);
    EXPECT_EQ(f.doc.getPdgeModelProperty(42), nullptr);
    EXPECT_EQ(f.doc.getPdgeModelTextureObjId(42), 0);
    // No model matches a null or unknown poly data, and 0 is returned for it.
    EXPECT_EQ(f.doc.findPdgeObjIdByModelPd(nullptr), 0);
    EXPECT_EQ(f.doc.findPdgeObjIdByModelPd(f.fx.polyData()), 0);
    // A model's own poly data leads back to its id.
    EXPECT_EQ(f.doc.findPdgeObjIdByModelPd(f.doc.getPdgeModelPolyData(2)), 2);

    EXPECT_EQ(f.doc.getIdge(42), nullptr);
    EXPECT_EQ(f.doc.getIdgeIndex(42), -1);
    EXPECT_EQ(f.doc.getIdgeObjId(3), 0);
    EXPECT_EQ(f.doc.getIdgeName(42), QString());
    EXPECT_FALSE(f.doc.getIdgeLockFlag(42));
    EXPECT_FALSE(f.doc.getIdgeMainVisibility(42));
    EXPECT_EQ(f.doc.getIdgeMainImageData(42), nullptr);
    EXPECT_EQ(f.doc.getIdgeMainTexture(42), nullptr);

    f.doc.setActivePdge(42); // accepted as it is, but names no model
    EXPECT_EQ(f.doc.getActivePdgeObjId(), 42);
    EXPECT_EQ(f.doc.getActivePdge(), nullptr);
    EXPECT_EQ(f.doc.getActivePdgeIndex(), -1);
}

TEST(DocumentMissingIds, NullDataIsRefusedWithoutAChange)
{
    Fixture f;
    vtkPolyData* pd = f.doc.getPdgeModelPolyData(2);
    vtkProperty* property = f.doc.getPdgeModelProperty(2);
    f.doc.setModified(false);
    DocumentSignalRecorder rec(&f.doc);
    // Null model poly data, a null property and null image data are all refused: nothing is
    // emitted and the old objects stay. A marker and a selection, by contrast, may be set to null.
    f.doc.setPdgeModelPolyData(2, nullptr);
    f.doc.setPdgeModelProperty(2, nullptr);
    f.doc.setIdgeMainImageData(2, nullptr);
    EXPECT_EQ(rec.count(), 0);
    EXPECT_EQ(f.doc.getPdgeModelPolyData(2), pd);
    EXPECT_EQ(f.doc.getPdgeModelProperty(2), property);
    EXPECT_NE(f.doc.getIdgeMainImageData(2), nullptr);
}

TEST(DocumentSetters, NewModelPolyDataDropsTheSelection)
{
    Fixture f;
    vtkSelection* selection = f.fx.selection();
    f.doc.setPdgeModelSelection(2, selection);
    // The document holds one reference on the selection, in addition to the fixture's.
    EXPECT_EQ(selection->GetReferenceCount(), 2);
    // Replacing the model poly data also drops the selection and releases its reference.
    f.doc.setPdgeModelPolyData(2, f.fx.polyData());
    EXPECT_EQ(f.doc.getPdgeModelSelection(2), nullptr);
    EXPECT_EQ(selection->GetReferenceCount(), 1);
}

TEST(DocumentSetters, LockingModelsNeverMarksButLockingImagesDoes)
{
    Fixture f;
    f.doc.setModified(false);
    // Locking a model changes the flag but leaves the document unmodified.
    f.doc.setPdgeLockFlag(1, true);
    EXPECT_TRUE(f.doc.getPdgeLockFlag(1));
    EXPECT_FALSE(f.doc.isModified());
    f.doc.setIdgeLockFlag(1, true);
    EXPECT_TRUE(f.doc.getIdgeLockFlag(1));
    EXPECT_TRUE(f.doc.isModified());
}

TEST(DocumentSetters, SetPdgeOverwritesEveryFieldIncludingTheLock)
{
    Fixture f;
    TVDPolyDataGroupElement e = *f.doc.getPdge(2);
    e.name = "replaced";
    e.lockFlag = true;
    e.modelPolyData = f.fx.polyData();
    vtkPolyData* old = f.doc.getPdgeModelPolyData(2);
    // setPdge copies every field, the lock included. It takes a reference on the new poly data and
    // releases the old one.
    f.doc.setPdge(e);
    EXPECT_EQ(f.doc.getPdgeName(2), "replaced");
    EXPECT_TRUE(f.doc.getPdgeLockFlag(2));
    EXPECT_EQ(e.modelPolyData->GetReferenceCount(), 2);
    EXPECT_EQ(old->GetReferenceCount(), 1);
}

TEST(DocumentSetters, StoredElementPointersSurviveOtherChanges)
{
    Fixture f;
    TVDPolyDataGroupElement* third = f.doc.getPdge(3);
    for (int i = 0; i < 20; ++i)
        f.doc.addPdge(f.fx.model());
    f.doc.deletePdge(1);
    // The pointer to model 3 stays valid after 20 adds and a deletion, so the document keeps each
    // stored element at a fixed address.
    EXPECT_EQ(third, f.doc.getPdge(3));
    EXPECT_EQ(third->objId, 3);
}

TEST(DocumentSetters, FileNameAndUntitled)
{
    TVelaDocument doc;
    // A new document starts with this name and unmodified.
    EXPECT_EQ(doc.getFileName(), "untitled.vsz");
    EXPECT_TRUE(doc.isUntitledFileName());
    EXPECT_FALSE(doc.isModified());
    doc.setFileName("/tmp/scan.vsz");
    EXPECT_FALSE(doc.isUntitledFileName());
    EXPECT_FALSE(doc.isModified()) << "the file name leaves the modified flag alone";
}
