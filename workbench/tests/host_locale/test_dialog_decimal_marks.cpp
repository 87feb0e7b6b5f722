// Numbers typed into a filter's settings dialog under the desktop locale that LC_ALL
// names: the locale's decimal mark and '.' read alike, and a text that shows no number
// (a second mark, a group separator) stays as typed and keeps Ok disabled.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "SettingsForm.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A Float and a Double line edit over the same bounds.
class DecimalProbeFilter : public TVelaFilter
{
    Q_OBJECT

public:
    DecimalProbeFilter() : TVelaFilter(nullptr)
    {
        name = "Decimal Probe";
        add("float", TVP_FLOAT, 0.5f)->setRepValFloatLineEdit(-100.0f, 100.0f);
        add("double", TVP_DOUBLE, 2.5)->setRepValDoubleLineEdit(-100.0, 100.0);
    }

    void executeFilter(TVelaDocument*) override {}

private:
    TVelaParameter* add(const QString& paramName, TVPParamType type, const QVariant& value)
    {
        auto* p = new TVelaParameter;
        p->setName(paramName);
        p->setDispName(paramName);
        p->setParamType(type);
        p->setParamVal(value);
        p->setRepType(TVP_REP_LINE_EDIT);
        paramSet.append(p);
        return p;
    }
};

// Typed text (UTF-8); when `acceptable`, the number it must give.
struct Case
{
    const char* keys;
    bool acceptable;
    double value;
};

// In every locale: '.' is a decimal mark, a comma after it or a space is not part of
// a number, the bounds and the scientific notation hold.
const std::vector<Case> everywhere = {
    {"0.25", true, 0.25},     {".75", true, 0.75}, {"-1.5", true, -1.5}, {"2.5e1", true, 25.0},
    {"0.2,5", false, 0},      {"0,2,5", false, 0}, {"0.2.5", false, 0},  {"1 000", false, 0},
    {"1\u00A0000", false, 0}, {"150", false, 0},   {"1e3", false, 0},    {"0.2'5", false, 0}};

// A desktop these tests run under: the marks Qt's own locale data gives for it and the
// cases of its own. Where '.' is the group separator (German) it is still read as the
// decimal mark: "1.000" is one, as "0.25" is a quarter.
struct HostLocale
{
    const char* lcAll;
    QChar decimalPoint;
    QChar groupSeparator;
    std::vector<Case> cases;
};

const std::vector<HostLocale> hostLocales = {
    {"fr_FR.UTF-8",
     QChar(','),
     QChar(0x202F),
     {{"0,25", true, 0.25},
      {",75", true, 0.75},
      {"-1,5e1", true, -15.0},
      {"1\u202F000", false, 0},
      {"0\u066B25", false, 0},
      {"1,000.5", false, 0}}},
    {"de_DE.UTF-8",
     QChar(','),
     QChar('.'),
     {{"0,25", true, 0.25},
      {",75", true, 0.75},
      {"1.000", true, 1.0},
      {"1.000,5", false, 0},
      {"0\u066B25", false, 0}}},
    {"fa_IR.UTF-8",
     QChar(0x066B),
     QChar(0x066C),
     {{"0\u066B25", true, 0.25},
      {"\u066B75", true, 0.75},
      {"-2\u066B5e1", true, -25.0},
      {"0,25", false, 0},
      {"1\u066C000", false, 0},
      {"0\u066B2\u066B5", false, 0},
      {"0.2\u066B5", false, 0}}},
    {"en_US.UTF-8", QChar('.'), QChar(','), {{"1,000", false, 0}, {"0,25", false, 0}}},
    {"C", QChar('.'), QChar(','), {{"0,25", false, 0}, {",75", false, 0}, {"1,5", false, 0}}}};

const HostLocale* hostLocale()
{
    for (const HostLocale& l : hostLocales)
        if (qEnvironmentVariable("LC_ALL") == QLatin1String(l.lcAll))
            return &l;
    return nullptr;
}

// Real key presses, one a character; QTest::keyClicks takes Latin-1 only.
void typeKeys(QWidget* widget, const QString& keys)
{
    for (QChar ch : keys)
    {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

struct Typed
{
    QString openedFloat;
    QString openedDouble;
    QString shownFloat;
    QString shownDouble;
    bool okEnabled = false;
    bool accepted = false;
};

// Types the keys into both editors of a fresh dialog, then presses Ok when it can.
Typed typeIntoDialog(DecimalProbeFilter& filter, const QString& keys)
{
    Typed typed;
    ModalAutoCloser closer;
    closer.setBeforeClose(
        [&](QDialog* dialog)
        {
            const QList<QLineEdit*> edits = {
                qobject_cast<QLineEdit*>(SettingsForm::editor(dialog, "float")),
                qobject_cast<QLineEdit*>(SettingsForm::editor(dialog, "double"))};
            if (edits.contains(nullptr))
                return dialog->reject();
            typed.openedFloat = edits[0]->text();
            typed.openedDouble = edits[1]->text();
            for (QLineEdit* edit : edits)
            {
                edit->clear();
                typeKeys(edit, keys);
            }
            typed.shownFloat = edits[0]->text();
            typed.shownDouble = edits[1]->text();
            QPushButton* ok =
                dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
            typed.okEnabled = ok->isEnabled();
            if (typed.okEnabled)
                ok->click();
            else
                dialog->reject();
        });
    typed.accepted = filter.showParamSettingDialog(nullptr, nullptr);
    EXPECT_EQ(closer.count(), 1);
    return typed;
}
} // namespace

TEST(DialogDecimalMarks, TheHostLocaleIsTheOneTheEnvironmentNames)
{
    const HostLocale* expected = hostLocale();
    ASSERT_NE(expected, nullptr) << "run with LC_ALL set to one of fr_FR.UTF-8, de_DE.UTF-8, "
                                    "fa_IR.UTF-8, en_US.UTF-8 or C, not \""
                                 << qEnvironmentVariable("LC_ALL").toStdString() << "\"";
    EXPECT_EQ(QLocale().decimalPoint(), expected->decimalPoint);
    EXPECT_EQ(QLocale().groupSeparator(), expected->groupSeparator);
}

TEST(DialogDecimalMarks, TypedTextReadsAsTheNumberItShowsOrIsNotAcceptable)
{
    const HostLocale* host = hostLocale();
    ASSERT_NE(host, nullptr) << "LC_ALL names no locale of these tests";
    std::vector<Case> cases = everywhere;
    cases.insert(cases.end(), host->cases.begin(), host->cases.end());
    for (const Case& c : cases)
    {
        const QString keys = QString::fromUtf8(c.keys);
        SCOPED_TRACE(std::string(host->lcAll) + ": " + c.keys);
        DecimalProbeFilter filter;
        const Typed typed = typeIntoDialog(filter, keys);

        // Values show as '.' numbers in every locale, and what was typed stays whole.
        EXPECT_EQ(typed.openedFloat, "0.5");
        EXPECT_EQ(typed.openedDouble, "2.5");
        EXPECT_EQ(typed.shownFloat, keys);
        EXPECT_EQ(typed.shownDouble, keys);
        EXPECT_EQ(typed.okEnabled, c.acceptable);
        EXPECT_EQ(typed.accepted, c.acceptable);
        const QVariant floatValue = filter.getParam("float")->getParamVal();
        const QVariant doubleValue = filter.getParam("double")->getParamVal();
        if (c.acceptable)
        {
            EXPECT_EQ(floatValue, QVariant(static_cast<float>(c.value)));
            EXPECT_EQ(doubleValue, QVariant(c.value));
        }
        else
        {
            EXPECT_EQ(floatValue, QVariant(0.5f));
            EXPECT_EQ(doubleValue, QVariant(2.5));
        }
    }
}

// The Part's own refusals stay: a ninth decimal is not taken, whichever mark precedes it.
TEST(DialogDecimalMarks, ANinthDecimalIsRefusedAfterEitherMark)
{
    const HostLocale* host = hostLocale();
    ASSERT_NE(host, nullptr) << "LC_ALL names no locale of these tests";
    for (const QChar mark : {QChar('.'), host->decimalPoint})
    {
        const QString keys = QString("0") + mark + "123456789";
        SCOPED_TRACE(keys.toStdString());
        DecimalProbeFilter filter;
        const Typed typed = typeIntoDialog(filter, keys);
        EXPECT_EQ(typed.shownDouble, keys.chopped(1));
        ASSERT_TRUE(typed.accepted);
        EXPECT_EQ(filter.getParam("double")->getParamVal(), QVariant(0.12345678));
    }
}

#include "test_dialog_decimal_marks.moc"
