// The settings dialog that TVelaFilter builds from its parameter list: rows, editors,
// values written back on Ok, slider mappings, combo preselection, validation.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

namespace
{
// A filter with no work of its own, built up one parameter at a time so each test controls exactly
// which rows the settings dialog gets; name gives the dialog title and longDesc the description
// label.
class ProbeFilter : public TVelaFilter
{
    Q_OBJECT

public:
    ProbeFilter() : TVelaFilter(nullptr)
    {
        name = "Probe";
        longDesc = "What the probe does.";
    }

    // Names come from the index the parameter will take, so the first one is p0, shown as "Param
    // 0" with "Description 0"; the parameter is returned so the caller can chain a setRepVal call
    // for its editor constraint, and a default QVariant leaves the value unset.
    TVelaParameter* add(TVPParamType type, TVPRepresentationType rep,
                        const QVariant& value = QVariant())
    {
        auto* p = new TVelaParameter;
        p->setName(QString("p%1").arg(paramSet.size()));
        p->setDispName(QString("Param %1").arg(paramSet.size()));
        p->setDesc(QString("Description %1").arg(paramSet.size()));
        p->setParamType(type);
        p->setParamVal(value);
        p->setRepType(rep);
        paramSet.append(p);
        return p;
    }

    // Empty because these tests only open the dialog and never run the filter.
    void executeFilter(TVelaDocument*) override {}
};

// The parameter rows live in the QFormLayout of the frame named "paramSetFrame"; qobject_cast
// gives null if that layout is of another kind.
QFormLayout* form(QDialog* dialog)
{
    return qobject_cast<QFormLayout*>(dialog->findChild<QFrame*>("paramSetFrame")->layout());
}

// A row's field is either the editor itself or a container holding it, as with a slider and its
// value label, which both come out of the same row; findChild returns the first match among the
// container's descendants.
template <typename W> W* editorAt(QDialog* dialog, int row)
{
    QWidget* field = form(dialog)->itemAt(row, QFormLayout::FieldRole)->widget();
    if (W* w = qobject_cast<W*>(field))
        return w;
    return field->findChild<W*>();
}

QPushButton* okButton(QDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

// Opens the filter's dialog, lets `edit` work on it, then presses Ok (when asked
// and enabled) or Cancel. Returns the dialog's answer.
struct DialogRun
{
    bool accepted = false;
    bool okEnabled = false;
};

// The callback runs while the dialog's modal loop is active inside showParamSettingDialog, so run
// is filled in before that call returns; when Ok is disabled the dialog is rejected instead and
// accepted comes back false.
DialogRun runDialog(ProbeFilter& filter, const std::function<void(QDialog*)>& edit,
                    bool pressOk = true)
{
    DialogRun run;
    ModalAutoCloser closer;
    closer.setBeforeClose(
        [&](QDialog* dialog)
        {
            if (edit)
                edit(dialog);
            run.okEnabled = okButton(dialog)->isEnabled();
            if (pressOk && run.okEnabled)
                okButton(dialog)->click();
            else
                dialog->reject();
        });
    run.accepted = filter.showParamSettingDialog(nullptr, nullptr);
    // Exactly one modal dialog must have been closed per call.
    EXPECT_EQ(closer.count(), 1);
    return run;
}

// Only the id and the name are set; labels show such an element as "3: scan", and combos and
// checks identify it by objId.
TVDPolyDataGroupElement model(int id, const QString& name)
{
    TVDPolyDataGroupElement e;
    e.objId = id;
    e.name = name;
    return e;
}
} // namespace

TEST(FilterSettingsDialog, RowsFollowTheParameterList)
{
    ProbeFilter filter;
    // A bool with no representation gets no row, so the int label lands in row 0 and carries the
    // display name of paramSet index 1.
    filter.add(TVP_BOOL, TVP_REP_NONE, true);
    filter.add(TVP_INT, TVP_REP_LABEL, 4);
    filter.add(TVP_BOOL, TVP_REP_CHECK_BOX, true);
    // The policy set before opening decides which radio button starts checked.
    filter.setOutputPolicy(TVF_REPLACING);

    runDialog(
        filter,
        [](QDialog* dialog)
        {
            EXPECT_EQ(dialog->windowTitle(), "Probe Setting Dialog");
            EXPECT_EQ(dialog->findChild<QLabel*>("descLabel")->text(), "What the probe does.");
            // Apply is hidden and Ok is the default button, so Enter accepts.
            EXPECT_FALSE(dialog->findChild<QPushButton*>("applyButton")->isVisible());
            EXPECT_TRUE(dialog->findChild<QRadioButton*>("replacingRadioButton")->isChecked());
            ASSERT_EQ(form(dialog)->rowCount(), 2); // no row without an editor
            auto* label =
                qobject_cast<QLabel*>(form(dialog)->itemAt(0, QFormLayout::LabelRole)->widget());
            EXPECT_EQ(label->text(), "Param 1:");
            EXPECT_EQ(label->toolTip(), "Description 1");
            // Row 1 is the check box, opened checked from the value true.
            EXPECT_TRUE(editorAt<QCheckBox>(dialog, 1)->isChecked());
            EXPECT_TRUE(okButton(dialog)->isDefault());
        });
}

TEST(FilterSettingsDialog, LabelsShowValuesByTypeAndAreNeverWrittenBack)
{
    ProbeFilter filter;
    // Labels show each type's value as text: the float 0.1f as "0.1" and 1/3 as "0.333333" through
    // 6 significant digits, a string with its spaces, a model as "id: name", a model list as its
    // ids joined by ", ", and a plane as nothing.
    filter.add(TVP_BOOL, TVP_REP_LABEL, true);
    filter.add(TVP_INT, TVP_REP_LABEL, -42);
    filter.add(TVP_LONG, TVP_REP_LABEL, 7);
    filter.add(TVP_FLOAT, TVP_REP_LABEL, 0.1f);
    filter.add(TVP_DOUBLE, TVP_REP_LABEL, 1.0 / 3.0);
    filter.add(TVP_QSTRING, TVP_REP_LABEL, " text ");
    filter.add(TVP_PDGE, TVP_REP_LABEL)->setParamValPdge(model(3, "scan"));
    filter.add(TVP_PDGE_LIST, TVP_REP_LABEL)->setParamValPdgeList({model(3, "a"), model(7, "b")});
    filter.add(TVP_VTK_PLANE, TVP_REP_LABEL);
    const QStringList expected = {"true",   "-42",     "7",    "0.1", "0.333333",
                                  " text ", "3: scan", "3, 7", ""};

    QStringList shown;
    const DialogRun run = runDialog(filter,
                                    [&](QDialog* dialog)
                                    {
                                        for (int row = 0; row < expected.size(); ++row)
                                            shown << editorAt<QLabel>(dialog, row)->text();
                                    });

    EXPECT_TRUE(run.accepted);
    EXPECT_EQ(shown, expected);
    // Accepting does not write the rounded label text back; the double is still exactly 1/3.
    EXPECT_EQ(filter.getParamSet()->at(4)->getParamVal(), QVariant(1.0 / 3.0));
}

// One editor per kind, changed by the operator; Ok writes each value back with the
// QVariant type of its parameter.
TEST(FilterSettingsDialog, EditedValuesAreReadBackPerEditorKind)
{
    ProbeFilter filter;
    filter.add(TVP_BOOL, TVP_REP_CHECK_BOX, false);
    // Each line-edit constraint gives the lowest and highest accepted value; every value typed
    // below lies inside its range.
    filter.add(TVP_INT, TVP_REP_LINE_EDIT, 1)->setRepValIntLineEdit(0, 100);
    filter.add(TVP_LONG, TVP_REP_LINE_EDIT, 1)->setRepValLongLineEdit(1, 10);
    filter.add(TVP_FLOAT, TVP_REP_LINE_EDIT, 1.0f)->setRepValFloatLineEdit(0.0f, 10.0f);
    filter.add(TVP_DOUBLE, TVP_REP_LINE_EDIT, 1.0)->setRepValDoubleLineEdit(-1.0, 1.0);
    filter.add(TVP_QSTRING, TVP_REP_LINE_EDIT, "old");
    // Combo items are text, value and a flag; choosing index 1 writes that item's value.
    filter.add(TVP_INT, TVP_REP_COMBO_BOX, 1)
        ->setRepValIntComboBoxItemList({{"one", 1, true}, {"two", 2, false}});
    filter.add(TVP_PDGE, TVP_REP_COMBO_BOX)
        ->setRepValPdgeComboBoxItemList({{"a", model(3, "a"), false}, {"b", model(7, "b"), false}});
    // A slider of 0..100 is mapped onto values 0..10, so position 60 gives 0 + 60 * (10 - 0) /
    // (100 - 0) = 6.
    filter.add(TVP_INT, TVP_REP_SLIDER, 0)->setRepValIntSlider(0, 100, 1, 10, 0, 10);

    const DialogRun run = runDialog(filter,
                                    [](QDialog* dialog)
                                    {
                                        editorAt<QCheckBox>(dialog, 0)->setChecked(true);
                                        editorAt<QLineEdit>(dialog, 1)->setText("42");
                                        editorAt<QLineEdit>(dialog, 2)->setText("7");
                                        editorAt<QLineEdit>(dialog, 3)->setText("2.5");
                                        editorAt<QLineEdit>(dialog, 4)->setText("-0.125");
                                        // Surrounding spaces are trimmed when the text is written
                                        // back.
                                        editorAt<QLineEdit>(dialog, 5)->setText("  padded  ");
                                        editorAt<QComboBox>(dialog, 6)->setCurrentIndex(1);
                                        editorAt<QComboBox>(dialog, 7)->setCurrentIndex(1);
                                        editorAt<QSlider>(dialog, 8)->setValue(60);
                                    });

    ASSERT_TRUE(run.accepted);
    const QList<TVelaParameter*>& p = *filter.getParamSet();
    EXPECT_EQ(p[0]->getParamVal(), QVariant(true));
    EXPECT_EQ(p[1]->getParamVal(), QVariant(42));
    EXPECT_EQ(p[2]->getParamVal(), QVariant(7)); // a long is held as a 32-bit int
    EXPECT_EQ(p[3]->getParamVal(), QVariant(2.5f));
    EXPECT_EQ(p[4]->getParamVal(), QVariant(-0.125));
    EXPECT_EQ(p[5]->getParamVal(), QVariant("padded"));
    EXPECT_EQ(p[6]->getParamVal(), QVariant(2));
    // A model combo writes back the whole element, and its objId shows which one.
    EXPECT_EQ(p[7]->getParamValPdge().objId, 7);
    EXPECT_EQ(p[8]->getParamVal(), QVariant(6));
}

// Editors show some values rounded ('g' with 6 digits, slider positions); what the
// operator did not touch keeps its exact value.
TEST(FilterSettingsDialog, UntouchedValuesKeepTheirExactValue)
{
    ProbeFilter filter;
    // Each value here would change on a round trip through its editor: the double shows as
    // "0.333333", and the int slider over 0..7 would open at position 3 * 100 / 7 = 42, which maps
    // back to 42 * 7 / 100 = 2 under integer division. Ok must write none of them back.
    filter.add(TVP_DOUBLE, TVP_REP_LINE_EDIT, 1.0 / 3.0)->setRepValDoubleLineEdit(0.0, 1.0);
    filter.add(TVP_FLOAT, TVP_REP_LINE_EDIT, 1.2345678f)->setRepValFloatLineEdit(0.0f, 2.0f);
    filter.add(TVP_DOUBLE, TVP_REP_SLIDER, 3.33)->setRepValDoubleSlider(0, 100, 1, 10, 0.0, 10.0);
    filter.add(TVP_INT, TVP_REP_SLIDER, 3)->setRepValIntSlider(0, 100, 1, 10, 0, 7);
    // A write-back would trim these spaces, as the previous test shows.
    filter.add(TVP_QSTRING, TVP_REP_LINE_EDIT, " spaced ");
    filter.add(TVP_BOOL, TVP_REP_CHECK_BOX, true);
    // Values are captured before opening so each one can be compared exactly after Ok.
    QList<QVariant> before;
    for (const TVelaParameter* p : *filter.getParamSet())
        before << p->getParamVal();

    QString shownDouble;
    const DialogRun run = runDialog(filter, [&](QDialog* dialog)
                                    { shownDouble = editorAt<QLineEdit>(dialog, 0)->text(); });

    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(shownDouble, "0.333333");
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(filter.getParamSet()->at(i)->getParamVal(), before[i]) << "parameter " << i;
}

TEST(FilterSettingsDialog, SliderMapsValuesToPositionsAndBack)
{
    // smin..smax is the slider range and vmin..vmax the value range; openPosition and openLabel
    // are what the dialog shows at first, newPosition is where the slider is moved, and newValue
    // is what Ok writes.
    struct Case
    {
        const char* what;
        TVPParamType type;
        int smin, smax;
        double vmin, vmax, value;
        int openPosition;
        QString openLabel;
        int newPosition;
        QVariant newValue;
    };
    // As the cases trace it, position = smin + (value - vmin) * (smax - smin) / (vmax - vmin),
    // truncated, and the label shows the value of that position rather than the stored value. In
    // "int, inexact", 2 opens at 2 * 10 / 3 = 6, whose value 6 * 3 / 10 = 1.8 shows as "1" for an
    // int and "1.8" for a double; position 5 writes 1 or 1.5.
    const QList<Case> cases = {
        {"int", TVP_INT, 0, 100, 0, 10, 3, 30, "3", 35, QVariant(3)},
        {"long", TVP_LONG, 0, 100, 0, 10, 3, 30, "3", 35, QVariant(3)},
        {"double", TVP_DOUBLE, 0, 100, 0, 10, 3, 30, "3", 35, QVariant(3.5)},
        {"float", TVP_FLOAT, 0, 100, 0, 10, 3, 30, "3", 35, QVariant(3.5f)},
        // Integer division truncates towards zero, also for negative quotients.
        {"int, reversed values", TVP_INT, 0, 100, 0, -10, -3, 30, "-3", 35, QVariant(-3)},
        {"int, inexact", TVP_INT, 0, 10, 0, 3, 2, 6, "1", 5, QVariant(1)},
        {"double, inexact", TVP_DOUBLE, 0, 10, 0, 3, 2, 6, "1.8", 5, QVariant(1.5)},
        {"float, negative position", TVP_FLOAT, -100, 100, -10, 10, -3.25, -32, "-3.2", -50,
         QVariant(-5.0f)},
        {"double, negative position", TVP_DOUBLE, -100, 100, -10, 10, -3.25, -32, "-3.2", -50,
         QVariant(-5.0)},
    };
    // In the negative cases, -3.25 over -10..10 onto -100..100 gives -100 + 6.75 * 200 / 20 =
    // -32.5, which opens at -32; that position reads back as -3.2, and position -50 reads back as
    // -5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProbeFilter filter;
        TVelaParameter* p = filter.add(c.type, TVP_REP_SLIDER);
        // Each type has its own value and slider setters, and the same double fields of the case
        // feed all four.
        switch (c.type)
        {
        case TVP_INT:
            p->setParamValInt(int(c.value));
            p->setRepValIntSlider(c.smin, c.smax, 1, 10, int(c.vmin), int(c.vmax));
            break;
        case TVP_LONG:
            p->setParamValLong(long(c.value));
            p->setRepValLongSlider(c.smin, c.smax, 1, 10, long(c.vmin), long(c.vmax));
            break;
        case TVP_FLOAT:
            p->setParamValFloat(float(c.value));
            p->setRepValFloatSlider(c.smin, c.smax, 1, 10, float(c.vmin), float(c.vmax));
            break;
        default:
            p->setParamValDouble(c.value);
            p->setRepValDoubleSlider(c.smin, c.smax, 1, 10, c.vmin, c.vmax);
            break;
        }
        int openPosition = 0;
        QString openLabel;
        QString movedLabel;
        const DialogRun run = runDialog(filter,
                                        [&](QDialog* dialog)
                                        {
                                            auto* slider = editorAt<QSlider>(dialog, 0);
                                            auto* label = editorAt<QLabel>(dialog, 0);
                                            openPosition = slider->value();
                                            openLabel = label->text();
                                            // The page step is the fourth argument of the slider
                                            // setter.
                                            EXPECT_EQ(slider->pageStep(), 10);
                                            slider->setValue(c.newPosition);
                                            movedLabel = label->text();
                                        });
        ASSERT_TRUE(run.accepted);
        EXPECT_EQ(openPosition, c.openPosition);
        EXPECT_EQ(openLabel, c.openLabel);
        EXPECT_EQ(p->getParamVal(), c.newValue);
        // After the move, the label shows the new value formatted with 'g' and 6 digits.
        EXPECT_EQ(movedLabel, QString::number(c.newValue.toDouble(), 'g', 6));
    }
}

// Nothing to map onto: the slider is disabled, its label shows the value, and Ok
// leaves the value alone.
TEST(FilterSettingsDialog, SlidersWithoutAUsableConstraintAreDisabled)
{
    ProbeFilter filter;
    // Row 0 has no slider constraint, row 1 an empty slider range, row 2 an empty value range, row
    // 3 an int constraint on a double, and row 4 a bool; none of them has anything to map onto.
    filter.add(TVP_INT, TVP_REP_SLIDER, 5);
    filter.add(TVP_INT, TVP_REP_SLIDER, 5)->setRepValIntSlider(10, 10, 1, 1, 0, 100);
    filter.add(TVP_DOUBLE, TVP_REP_SLIDER, 2.5)->setRepValDoubleSlider(0, 100, 1, 1, 2.0, 2.0);
    filter.add(TVP_DOUBLE, TVP_REP_SLIDER, 2.5)->setRepValIntSlider(0, 100, 1, 1, 0, 10);
    filter.add(TVP_BOOL, TVP_REP_SLIDER, true);
    const QStringList labels = {"5", "5", "2.5", "2.5", ""};

    const DialogRun run =
        runDialog(filter,
                  [&](QDialog* dialog)
                  {
                      for (int row = 0; row < labels.size(); ++row)
                      {
                          auto* slider = editorAt<QSlider>(dialog, row);
                          EXPECT_FALSE(slider->isEnabled()) << "row " << row;
                          EXPECT_EQ(editorAt<QLabel>(dialog, row)->text(), labels[row]);
                          // setValue still moves a disabled slider from code, so the values after
                          // Ok show that the slider is not read back.
                          slider->setValue(3);
                      }
                  });

    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(filter.getParamSet()->at(0)->getParamVal(), QVariant(5));
    EXPECT_EQ(filter.getParamSet()->at(2)->getParamVal(), QVariant(2.5));
    EXPECT_EQ(filter.getParamSet()->at(4)->getParamVal(), QVariant(true));
}

// Editors that cannot hold their parameter's type show nothing usable and, even
// when typed into, write nothing back.
TEST(FilterSettingsDialog, EditorsOfUnsupportedTypesWriteNothing)
{
    ProbeFilter filter;
    // A line edit for a bool or for a model, and a combo for a model list, cannot hold their
    // values: the edits open empty and the combo has no items.
    filter.add(TVP_BOOL, TVP_REP_LINE_EDIT, true);
    filter.add(TVP_PDGE, TVP_REP_LINE_EDIT)->setParamValPdge(model(3, "scan"));
    filter.add(TVP_PDGE_LIST, TVP_REP_COMBO_BOX)->setParamValPdgeList({model(7, "b")});

    const DialogRun run = runDialog(filter,
                                    [](QDialog* dialog)
                                    {
                                        for (int row : {0, 1})
                                        {
                                            auto* edit = editorAt<QLineEdit>(dialog, row);
                                            EXPECT_TRUE(edit->text().isEmpty());
                                            edit->setText("typed");
                                        }
                                        EXPECT_EQ(editorAt<QComboBox>(dialog, 2)->count(), 0);
                                    });

    ASSERT_TRUE(run.accepted);
    const QList<TVelaParameter*>& p = *filter.getParamSet();
    EXPECT_EQ(p[0]->getParamVal(), QVariant(true));
    // The typed text and the empty combo left all three values as they were.
    EXPECT_EQ(p[1]->getParamValPdge().objId, 3);
    ASSERT_EQ(p[2]->getParamValPdgeList().size(), 1);
    EXPECT_EQ(p[2]->getParamValPdgeList().first().objId, 7);
}

TEST(FilterSettingsDialog, ComboBoxesOpenOnTheLastFlaggedItem)
{
    ProbeFilter filter;
    // Two items are flagged, and the last of them, index 2, is preselected.
    filter.add(TVP_DOUBLE, TVP_REP_COMBO_BOX, 30.0)
        ->setRepValDoubleComboBoxItemList(
            {{"Value 1", 0.25, false}, {"Value 2", 39.0, true}, {"Value 3", 30.0, true}});
    // Nothing is flagged, so the combo opens on index 0 although the value "b" matches index 1,
    // and Ok then writes "a".
    filter.add(TVP_QSTRING, TVP_REP_COMBO_BOX, "b")
        ->setRepValQStringComboBoxItemList({{"A", "a", false}, {"B", "b", false}});
    // An empty list opens at -1, and Ok keeps the value 6.
    filter.add(TVP_INT, TVP_REP_COMBO_BOX, 6)->setRepValIntComboBoxItemList({});
    // A filter that sets no value relies on the flagged item.
    filter.add(TVP_INT, TVP_REP_COMBO_BOX)
        ->setRepValIntComboBoxItemList({{"LARGEST", 4, false}, {"CLOSEST", 6, true}});
    // The flagged item wins over the matching value: index 1 opens although 0 matches index 0, so
    // Ok writes 9.
    filter.add(TVP_LONG, TVP_REP_COMBO_BOX, 0)
        ->setRepValLongComboBoxItemList({{"zero", 0, false}, {"nine", 9, true}});
    // A bool has no combo items, so the index is -1 and the value stays true.
    filter.add(TVP_BOOL, TVP_REP_COMBO_BOX, true);
    const QList<int> openIndices = {2, 0, -1, 1, 1, -1};

    QList<int> indices;
    const DialogRun run = runDialog(filter,
                                    [&](QDialog* dialog)
                                    {
                                        for (int row = 0; row < openIndices.size(); ++row)
                                            indices
                                                << editorAt<QComboBox>(dialog, row)->currentIndex();
                                    });

    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(indices, openIndices);
    const QList<TVelaParameter*>& p = *filter.getParamSet();
    EXPECT_EQ(p[0]->getParamVal(), QVariant(30.0));
    EXPECT_EQ(p[1]->getParamVal(), QVariant("a"));
    EXPECT_EQ(p[2]->getParamVal(), QVariant(6));
    EXPECT_EQ(p[3]->getParamVal(), QVariant(6));
    EXPECT_EQ(p[4]->getParamVal(), QVariant(9));
    EXPECT_EQ(p[5]->getParamVal(), QVariant(true));
}

TEST(FilterSettingsDialog, CancelChangesNothingAndOkTakesThePolicy)
{
    ProbeFilter filter;
    TVelaParameter* p = filter.add(TVP_INT, TVP_REP_LINE_EDIT, 5);
    p->setRepValIntLineEdit(0, 10);
    // The same edit runs twice, first cancelled and then accepted.
    auto edit = [](QDialog* dialog)
    {
        editorAt<QLineEdit>(dialog, 0)->setText("9");
        dialog->findChild<QRadioButton*>("replacingRadioButton")->setChecked(true);
    };

    // Cancel keeps both the value and the default adding policy.
    EXPECT_FALSE(runDialog(filter, edit, false).accepted);
    EXPECT_EQ(p->getParamVal(), QVariant(5));
    EXPECT_EQ(filter.getOutputPolicy(), TVF_ADDING);

    EXPECT_TRUE(runDialog(filter, edit, true).accepted);
    EXPECT_EQ(p->getParamVal(), QVariant(9));
    EXPECT_EQ(filter.getOutputPolicy(), TVF_REPLACING);
}

// Int and Long line edits validate alike.
TEST(FilterSettingsDialog, OkIsDisabledWhileALineEditHoldsUnacceptableText)
{
    // The bounds are 1..10: "12" is above the range, "0" is below it and an empty field is no
    // number, so only "7" enables Ok.
    for (TVPParamType type : {TVP_INT, TVP_LONG})
    {
        SCOPED_TRACE(type == TVP_INT ? "int" : "long");
        ProbeFilter filter;
        TVelaParameter* bounded = filter.add(type, TVP_REP_LINE_EDIT, 5);
        if (type == TVP_INT)
            bounded->setRepValIntLineEdit(1, 10);
        else
            bounded->setRepValLongLineEdit(1L, 10L);
        // An empty string edit sits beside the number, and the accepted run shows that an empty
        // text does not block Ok.
        filter.add(TVP_QSTRING, TVP_REP_LINE_EDIT, "");

        QList<bool> enabled;
        QString typed;
        bool okAfterTyping = true;
        const DialogRun run = runDialog(filter,
                                        [&](QDialog* dialog)
                                        {
                                            auto* edit = editorAt<QLineEdit>(dialog, 0);
                                            for (const char* text : {"12", "", "0", "7"})
                                            {
                                                edit->setText(text);
                                                enabled << okButton(dialog)->isEnabled();
                                            }
                                            // 12 can be typed on the way to a number in
                                            // range, a third digit not.
                                            edit->clear();
                                            QTest::keyClicks(edit, "123");
                                            typed = edit->text();
                                            okAfterTyping = okButton(dialog)->isEnabled();
                                            // The number edit gets a valid value and the string
                                            // edit is emptied before Ok is pressed.
                                            edit->setText("9");
                                            editorAt<QLineEdit>(dialog, 1)->setText("");
                                        });

        EXPECT_EQ(enabled, (QList<bool>{false, false, false, true}));
        EXPECT_EQ(typed, "12");
        EXPECT_FALSE(okAfterTyping);
        ASSERT_TRUE(run.accepted);
        // Even a long parameter reads back as QVariant(9), an int.
        EXPECT_EQ(filter.getParamSet()->at(0)->getParamVal(), QVariant(9));
    }
}

// A parameter without a line-edit constraint validates against 0 .. 0.
TEST(FilterSettingsDialog, LineEditsWithoutBoundsAcceptOnlyZero)
{
    ProbeFilter filter;
    filter.add(TVP_DOUBLE, TVP_REP_LINE_EDIT, 0.0);
    filter.add(TVP_INT, TVP_REP_LINE_EDIT, 5);

    QStringList typed;
    bool okAtOpening = true;
    const DialogRun run = runDialog(filter,
                                    [&](QDialog* dialog)
                                    {
                                        okAtOpening = okButton(dialog)->isEnabled();
                                        auto* edit = editorAt<QLineEdit>(dialog, 0);
                                        // A typed minus sign is refused, a ninth decimal digit is
                                        // refused, and 0.5 can be typed although it lies outside
                                        // the range.
                                        for (const char* keys : {"-", "0.123456789", "0.5"})
                                        {
                                            edit->clear();
                                            QTest::keyClicks(edit, keys);
                                            typed << edit->text();
                                        }
                                        // Setting the int to 0 makes that row valid, so the
                                        // disabled Ok at the end comes from the 0.5 alone.
                                        editorAt<QLineEdit>(dialog, 1)->setText("0");
                                    });

    EXPECT_FALSE(okAtOpening); // 5 is outside 0 .. 0
    EXPECT_EQ(typed, (QStringList{"", "0.12345678", "0.5"}));
    EXPECT_FALSE(run.okEnabled); // 0.5 can be typed but not applied
    EXPECT_FALSE(run.accepted);
}

// Values show in C notation whatever the default locale; a typed number takes its
// decimal mark as well as '.'.
TEST(FilterSettingsDialog, NumbersShowInCNotationAndReadTheDefaultLocalesMark)
{
    const QLocale saved;
    // The saved locale is restored before any assertion, so a failed ASSERT cannot leave the
    // German default in place for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ProbeFilter filter;
    filter.add(TVP_DOUBLE, TVP_REP_LINE_EDIT, 2.5)->setRepValDoubleLineEdit(0.0, 100.0);
    // A float bound such as 0.1 can itself be typed.
    filter.add(TVP_FLOAT, TVP_REP_LINE_EDIT, 0.5f)->setRepValFloatLineEdit(0.1f, 1.0f);

    QString shown;
    QString typed;
    const DialogRun run = runDialog(filter,
                                    [&](QDialog* dialog)
                                    {
                                        auto* edit = editorAt<QLineEdit>(dialog, 0);
                                        shown = edit->text();
                                        edit->clear();
                                        // Typed with the German decimal comma, which reads back as
                                        // 1.5.
                                        QTest::keyClicks(edit, "1,5");
                                        typed = edit->text();
                                        // '.' is also accepted: the float bound 0.1 typed this way
                                        // gives exactly 0.1f.
                                        editorAt<QLineEdit>(dialog, 1)->setText("0.1");
                                    });
    QLocale::setDefault(saved);

    EXPECT_EQ(shown, "2.5");
    EXPECT_EQ(typed, "1,5");
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(filter.getParamSet()->at(0)->getParamVal(), QVariant(1.5));
    EXPECT_EQ(filter.getParamSet()->at(1)->getParamVal(), QVariant(0.1f));
}

#include "test_filter_settings_dialog.moc"
