// Under a Korean locale, set before the toolkit loads, every translated text of every
// filter, the reader and the writer is Korean; internal names and the combo-box
// items stay as they are.
#include "CloudToolkitTestSupport.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaReader.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"

#include <QAction>
#include <QLocale>
#include <QRegularExpression>

#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// True when the text holds at least one precomposed Hangul syllable (U+AC00 to U+D7A3), so a mixed
// Korean and Latin text counts as Korean, and a name checked with EXPECT_FALSE must hold no
// syllable at all.
bool isKorean(const QString& text)
{
    return text.contains(QRegularExpression("[\\x{AC00}-\\x{D7A3}]"));
}

TEST(CloudToolkitLocale, EveryTextIsKoreanButNamesAndComboItems)
{
    // QLocale::setDefault lasts for the rest of the process and nothing here restores it, so tests
    // that run later in the same binary also see the Korean default.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    TVelaToolkit* toolkit = TVelaToolkitMananger::getInst()->getToolkit("TPcdReader");
    ASSERT_TRUE(toolkit) << "the cloud toolkit was not loaded from bin/plugins";

    // The multi-registration builds its rows from the document.
    TVelaDocument doc;
    // Two spheres of different radii become two models, and the second is made active.
    auto a = CloudTest::spherePoints(50, 1.0, true);
    auto b = CloudTest::spherePoints(50, 2.0, true);
    doc.addPdge(CloudTest::model("a", a));
    doc.setActivePdge(doc.addPdge(CloudTest::model("b", b)));

    int texts = 0;
    for (const auto& entry : toolkit->getClassIdList())
    {
        SCOPED_TRACE(entry.first.toStdString());
        // The unique_ptr owns each object made without a parent and deletes it at the end of its
        // iteration, on the continue paths as well.
        std::unique_ptr<QObject> object(toolkit->createObject(entry.first, nullptr));
        ASSERT_TRUE(object);
        if (auto* reader = qobject_cast<TVelaReader*>(object.get()))
        {
            // Only the first description is checked; value(0) gives an empty string for an empty
            // list, which holds no Hangul and so fails.
            EXPECT_TRUE(isKorean(reader->getFileDescriptions().value(0)));
            continue;
        }
        if (auto* writer = qobject_cast<TVelaWriter*>(object.get()))
        {
            QString reason;
            // With a null document the check must refuse, and its reason is the translated text
            // under test.
            EXPECT_FALSE(writer->checkDocument(nullptr, nullptr, reason));
            EXPECT_TRUE(isKorean(reason)) << reason.toStdString();
            EXPECT_TRUE(isKorean(writer->getFileDescriptions().value(0)));
            continue;
        }
        auto* filter = qobject_cast<TVelaFilter*>(object.get());
        // An ASSERT inside the loop ends the whole test, not just this class id, so every
        // remaining entry goes unchecked.
        ASSERT_TRUE(filter);
        if (entry.first == "TPclMultiRegistration")
            ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
        // Four texts per filter count toward the total.
        for (const QString& text : {filter->getName(), filter->getShortDesc(),
                                    filter->getLongDesc(), filter->getAction()->text()})
        {
            EXPECT_TRUE(isKorean(text)) << text.toStdString();
            ++texts;
        }
        for (TVelaParameter* p : *filter->getParamSet())
        {
            // Internal names stay untranslated for every row, including the numbered PolyData rows
            // skipped below.
            EXPECT_FALSE(isKorean(p->getName()));
            // The model-choice rows of the multi-registration are named by number.
            if (p->getName().startsWith("PolyData"))
                continue;
            EXPECT_TRUE(isKorean(p->getDispName())) << p->getName().toStdString();
            EXPECT_TRUE(isKorean(p->getDesc())) << p->getName().toStdString();
            texts += 2;
            if (p->getRepType() == TVP_REP_COMBO_BOX)
                for (const TVPComboBoxItem<int>& item : p->getRepValIntComboBoxItemList())
                    EXPECT_FALSE(isKorean(item.text)) << item.text.toStdString();
        }
    }
    // The lower bound catches a run that checked too few texts to mean anything; only filter and
    // parameter texts are counted, not reader or writer texts.
    EXPECT_GT(texts, 150);
}
} // namespace
