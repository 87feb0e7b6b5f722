// Filter parameters: typed values, editor constraints and their Qt metatypes.
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TVelaParameter.h"

#include <gtest/gtest.h>

#include <QSequentialIterable>

#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>

#include <climits>
#include <string>

TEST(Parameter, DefaultsAndZeroValues)
{
    // A default-constructed parameter has invalid value and constraint variants, so every typed
    // getter here shows its zero or empty fallback rather than a converted value.
    const TVelaParameter p;
    EXPECT_EQ(p.getName(), "unknown");
    EXPECT_EQ(p.getDispName(), "unknown");
    EXPECT_EQ(p.getDesc(), "");
    EXPECT_EQ(p.getParamType(), TVP_BOOL);
    EXPECT_EQ(p.getRepType(), TVP_REP_NONE);
    EXPECT_FALSE(p.getParamVal().isValid());
    EXPECT_FALSE(p.getRepVal().isValid());
    EXPECT_FALSE(p.getParamValBool());
    EXPECT_EQ(p.getParamValInt(), 0);
    EXPECT_EQ(p.getParamValLong(), 0L);
    EXPECT_EQ(p.getParamValDouble(), 0.0);
    EXPECT_EQ(p.getParamValQString(), "");
    EXPECT_EQ(p.getParamValPdge().objId, 0);
    EXPECT_TRUE(p.getParamValPdgeList().isEmpty());
    EXPECT_EQ(p.getParamValVtkPlane(), nullptr);
}

TEST(Parameter, EnumValuesAreTheContract)
{
    // Fixed numbers are asserted so that inserting or reordering enumerators fails here.
    EXPECT_EQ(TVP_LONG, 2);
    EXPECT_EQ(TVP_QSTRING, 5);
    EXPECT_EQ(TVP_PDGE_LIST, 7);
    EXPECT_EQ(TVP_VTK_PLANE, 8);
    EXPECT_EQ(TVP_REP_SLIDER, 4);
    EXPECT_EQ(TVP_REP_COMBO_BOX, 5);
}

TEST(Parameter, LongValuesAre32BitInts)
{
    TVelaParameter p;
    // Long setters store a QMetaType::Int, so every long value is limited to the 32-bit range.
    p.setParamValLong(5);
    EXPECT_EQ(p.getParamVal().userType(), QMetaType::Int);
    EXPECT_EQ(p.getParamValInt(), 5);
    EXPECT_EQ(p.getParamValLong(), 5L);

    // 5000000000 comes back as 2147483647, and -5000000000 as INT_MIN.
    p.setParamValLong(5000000000L);
    EXPECT_EQ(p.getParamVal().userType(), QMetaType::Int);
    EXPECT_EQ(p.getParamValLong(), 2147483647L) << "clamped, not wrapped";
    p.setParamValLong(-5000000000L);
    EXPECT_EQ(p.getParamValInt(), INT_MIN);

    // Limiting also happens on read: a qlonglong stored directly through setParamVal still comes
    // back as 2147483647.
    p.setParamVal(QVariant(qlonglong(10000000000LL)));
    EXPECT_EQ(p.getParamValLong(), 2147483647L);
    // Strings are parsed as numbers; one that does not parse, such as "many", reads as 0.
    p.setParamVal(QVariant(QStringLiteral("-42")));
    EXPECT_EQ(p.getParamValLong(), -42L);
    p.setParamVal(QVariant(QStringLiteral("many")));
    EXPECT_EQ(p.getParamValLong(), 0L);

    // Constraint setters limit the same way, covering line-edit bounds, the slider's value bounds
    // and each combo-box item value.
    p.setRepValLongLineEdit(-5000000000L, 5000000000L);
    EXPECT_EQ(p.getRepValLongLineEdit().min, -2147483647L - 1);
    EXPECT_EQ(p.getRepValLongLineEdit().max, 2147483647L);
    p.setRepValLongSlider(0, 100, 1, 10, 0L, 1L << 40);
    EXPECT_EQ(p.getRepValLongSlider().valueMax, 2147483647L);
    p.setRepValLongComboBoxItemList({{"big", 1L << 40, true}});
    EXPECT_EQ(p.getRepValLongComboBoxItemList().value(0).value, 2147483647L);
}

TEST(Parameter, TypedSettersStoreTheirQVariantType)
{
    TVelaParameter p;
    p.setParamValBool(true);
    EXPECT_EQ(p.getParamVal().userType(), QMetaType::Bool);
    // Float and double are stored as their own types, and the getters convert between them.
    p.setParamValFloat(1.5f);
    EXPECT_EQ(p.getParamVal().userType(), QMetaType::Float);
    EXPECT_EQ(p.getParamValDouble(), 1.5);
    p.setParamValDouble(2.25);
    EXPECT_EQ(p.getParamValFloat(), 2.25f);
    // 2.25 read as an int gives 2 under QVariant's conversion.
    EXPECT_EQ(p.getParamValInt(), 2) << "Qt's conversion rules";
    p.setParamValQString("3");
    EXPECT_EQ(p.getParamValInt(), 3);
    vtkNew<vtkPlane> plane;
    // Only the raw pointer is stored; the reference count staying at 1 shows no VTK reference is
    // taken, so the plane must outlive every read of it.
    p.setParamValVtkPlane(plane);
    EXPECT_EQ(p.getParamValVtkPlane(), plane.Get());
    EXPECT_EQ(plane->GetReferenceCount(), 1) << "the pointer only";
    // A value that is not a model reads back as a model with objId 0.
    EXPECT_EQ(p.getParamValPdge().objId, 0);
}

TEST(Parameter, ModelValuesShareTheirVtkObjects)
{
    FixtureBuilder fx;
    TVDPolyDataGroupElement m = fx.model("scan");
    m.objId = 3;
    TVelaParameter p;
    p.setParamValPdge(m);
    // Copying the parameter copies the element but shares its modelPolyData pointer, and the count
    // of 1 shows neither copy holds a VTK reference.
    const TVelaParameter copy = p;
    EXPECT_EQ(copy.getParamValPdge().objId, 3);
    EXPECT_EQ(copy.getParamValPdge().modelPolyData, m.modelPolyData);
    EXPECT_EQ(m.modelPolyData->GetReferenceCount(), 1);

    p.setParamValPdgeList({m, fx.model("other")});
    EXPECT_EQ(p.getParamValPdgeList().size(), 2);
    EXPECT_EQ(p.getParamValPdgeList()[0].name, "scan");
    EXPECT_EQ(p.getParamValPdge().objId, 0) << "a list is not one model";

    // Any later typed setter replaces the whole value, so both model getters fall back to their
    // empty results.
    p.setParamValInt(4);
    EXPECT_EQ(p.getParamValPdge().objId, 0);
    EXPECT_TRUE(p.getParamValPdgeList().isEmpty());
}

TEST(Parameter, ConstraintGettersGiveZerosForAnotherType)
{
    TVelaParameter p;
    p.setRepValIntLineEdit(1, 9);
    EXPECT_EQ(p.getRepValIntLineEdit().min, 1);
    EXPECT_EQ(p.getRepValIntLineEdit().max, 9);
    // Reading constraints as another type yields a value-initialised struct, so every slider field
    // is 0.
    const TVPSlider<int> s = p.getRepValIntSlider();
    EXPECT_EQ(s.sliderMin, 0);
    EXPECT_EQ(s.sliderMax, 0);
    EXPECT_EQ(s.singleStep, 0);
    EXPECT_EQ(s.pageStep, 0);
    EXPECT_EQ(s.valueMin, 0);
    EXPECT_EQ(s.valueMax, 0);
    EXPECT_EQ(p.getRepValDoubleLineEdit().max, 0.0) << "int bounds are not double bounds";
    EXPECT_TRUE(p.getRepValIntComboBoxItemList().isEmpty());
    EXPECT_EQ(p.getRepType(), TVP_REP_NONE) << "constraint setters leave the kind alone";

    p.setRepValDoubleSlider(0, 1000, 1, 100, -0.5, 0.5);
    EXPECT_EQ(p.getRepValDoubleSlider().sliderMax, 1000);
    EXPECT_EQ(p.getRepValDoubleSlider().valueMin, -0.5);
    // Float and double sliders are distinct types, so double bounds do not read back as float
    // ones.
    EXPECT_EQ(p.getRepValFloatSlider().valueMin, 0.0f);

    p.setRepValQStringLineEdit("a", "z");
    EXPECT_EQ(p.getRepValQStringLineEdit().max, "z");
    EXPECT_EQ(p.getRepValIntLineEdit().max, 0);

    // Each combo-box item is given as text, value and selected flag, in that order.
    p.setRepValQStringComboBoxItemList({{"One", "1", false}, {"Two", "2", true}});
    const auto items = p.getRepValQStringComboBoxItemList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].text, "Two");
    EXPECT_EQ(items[1].value, "2");
    EXPECT_TRUE(items[1].selected);
    EXPECT_TRUE(p.getRepValIntComboBoxItemList().isEmpty());
}

// ------------------------------------------------------------------ metatypes

namespace
{
// One table row: a metatype id and the exact name it must be registered under.
struct NameCase
{
    int id;
    const char* name;
};

// Lets gtest print each row by its type name in test output instead of as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class MetaTypeName : public testing::TestWithParam<NameCase>
{
};
} // namespace

TEST_P(MetaTypeName, IsRegisteredUnderItsExactName)
{
    // Both directions are checked, so the id must map to that name and the name back to the same
    // id.
    EXPECT_STREQ(QMetaType::typeName(GetParam().id), GetParam().name);
    EXPECT_EQ(QMetaType::type(GetParam().name), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MetaTypeName,
    testing::Values(
        NameCase{qMetaTypeId<TVPLineEdit<int>>(), "TVPIntLineEdit"},
        NameCase{qMetaTypeId<TVPLineEdit<long>>(), "TVPLongLineEdit"},
        NameCase{qMetaTypeId<TVPLineEdit<float>>(), "TVPFloatLineEdit"},
        NameCase{qMetaTypeId<TVPLineEdit<double>>(), "TVPDoubleLineEdit"},
        NameCase{qMetaTypeId<TVPLineEdit<QString>>(), "TVPQStringLineEdit"},
        NameCase{qMetaTypeId<TVPSlider<int>>(), "TVPIntSlider"},
        NameCase{qMetaTypeId<TVPSlider<long>>(), "TVPLongSlider"},
        NameCase{qMetaTypeId<TVPSlider<float>>(), "TVPFloatSlider"},
        NameCase{qMetaTypeId<TVPSlider<double>>(), "TVPDoubleSlider"},
        NameCase{qMetaTypeId<TVPComboBoxItem<int>>(), "TVPIntComboBoxItem"},
        NameCase{qMetaTypeId<TVPComboBoxItem<long>>(), "TVPLongComboBoxItem"},
        NameCase{qMetaTypeId<TVPComboBoxItem<float>>(), "TVPFloatComboBoxItem"},
        NameCase{qMetaTypeId<TVPComboBoxItem<double>>(), "TVPDoubleComboBoxItem"},
        NameCase{qMetaTypeId<TVPComboBoxItem<QString>>(), "TVPQStringComboBoxItem"},
        NameCase{qMetaTypeId<TVPComboBoxItem<TVDPolyDataGroupElement>>(), "TVPPdgeComboBoxItem"},
        NameCase{qMetaTypeId<QList<TVPComboBoxItem<int>>>(), "QList<TVPIntComboBoxItem>"},
        NameCase{qMetaTypeId<QList<TVPComboBoxItem<long>>>(), "QList<TVPLongComboBoxItem>"},
        NameCase{qMetaTypeId<QList<TVPComboBoxItem<float>>>(), "QList<TVPFloatComboBoxItem>"},
        NameCase{qMetaTypeId<QList<TVPComboBoxItem<double>>>(), "QList<TVPDoubleComboBoxItem>"},
        NameCase{qMetaTypeId<QList<TVPComboBoxItem<QString>>>(), "QList<TVPQStringComboBoxItem>"},
        NameCase{qMetaTypeId<QList<TVPComboBoxItem<TVDPolyDataGroupElement>>>(),
                 "QList<TVPPdgeComboBoxItem>"},
        NameCase{qMetaTypeId<TVDPolyDataGroupElement>(), "TVDPolyDataGroupElement"},
        NameCase{qMetaTypeId<QList<TVDPolyDataGroupElement>>(), "QList<TVDPolyDataGroupElement>"},
        NameCase{qMetaTypeId<vtkPlane*>(), "vtkPlane*"}));

TEST(MetaTypes, ListsAreIterableSequences)
{
    TVelaParameter p;
    p.setRepValIntComboBoxItemList({{"a", 1, false}, {"b", 2, true}, {"c", 3, false}});
    const QVariant& v = p.getRepVal();
    // The combo-box list must be viewable as a sequence by code that only holds the QVariant.
    ASSERT_TRUE(v.canConvert<QVariantList>());
    const QSequentialIterable it = v.value<QSequentialIterable>();
    ASSERT_EQ(it.size(), 3);
    int sum = 0;
    for (const QVariant& item : it)
    {
        ASSERT_EQ(item.userType(), qMetaTypeId<TVPComboBoxItem<int>>());
        // Item values 1, 2 and 3 add up to 6.
        sum += item.value<TVPComboBoxItem<int>>().value;
    }
    EXPECT_EQ(sum, 6);

    FixtureBuilder fx;
    p.setParamValPdgeList({fx.model("a"), fx.model("b")});
    ASSERT_TRUE(p.getParamVal().canConvert<QVariantList>());
    const QSequentialIterable models = p.getParamVal().value<QSequentialIterable>();
    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models.at(1).value<TVDPolyDataGroupElement>().name, "b");

    // Every list type, found by name alone.
    for (const char* name :
         {"QList<TVPIntComboBoxItem>", "QList<TVPLongComboBoxItem>", "QList<TVPFloatComboBoxItem>",
          "QList<TVPDoubleComboBoxItem>", "QList<TVPQStringComboBoxItem>",
          "QList<TVPPdgeComboBoxItem>", "QList<TVDPolyDataGroupElement>"})
    {
        // Builds a default value of each type looked up by name only; an unregistered name would
        // give an unknown id, an invalid variant and a failed canConvert.
        const QVariant empty(QMetaType::type(name), nullptr);
        EXPECT_TRUE(empty.canConvert<QVariantList>()) << name;
    }
}
