// The toolkit installs the translation of the locale in force when it loads: here
// Korean, set before the toolkit manager loads the plug-ins. The message boxes shown
// once steps are offered are in test_toolkit_locale_refusals.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"
#include "TVtkPolyDataProperty.h"
#include "WorkflowTestSupport.h"

#include <QAction>
#include <QLocale>

#include <gtest/gtest.h>

namespace
{
TEST(WorkflowToolkitLocale, FiltersAndThePageSpeakTheLocaleOfTheLoad)
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    std::unique_ptr<TVelaFilter> filter =
        WorkflowTest::createFilter("TAutoRefinementCompositeFilter");
    ASSERT_TRUE(filter) << "the workflow toolkit was not loaded";
    EXPECT_EQ(filter->getLongDesc(),
              QString::fromUtf8("이상점을 제거하고 점의 법선을 계산한 뒤 삼각화하여 점군을 "
                                "자동으로 정제합니다"));
    const TVelaParameter* voxel = filter->getParam("VoxelSize");
    ASSERT_TRUE(voxel);
    EXPECT_TRUE(voxel->getDesc().contains(QString::fromUtf8("복셀")));
    EXPECT_EQ(voxel->getName(), "VoxelSize");

    // The plane finder's shared rows, in this toolkit's own translation.
    std::unique_ptr<TVelaFilter> bottom =
        WorkflowTest::createFilter("TVelaTransformByBottomPlaneFilter");
    ASSERT_TRUE(bottom);
    const TVelaParameter* share = bottom->getParam("InlierShareRatio");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->getDispName(), QString::fromUtf8("인라이어 공유 비율"));
    EXPECT_EQ(share->getDesc(), QString::fromUtf8("평면에 속하는 인라이어의 비율입니다."));

    std::unique_ptr<QObject> page(
        TVelaToolkitMananger::getInst()->createObject("TBasicVtkPolyDataProperty", nullptr));
    auto* property = qobject_cast<TVtkPolyDataProperty*>(page.get());
    ASSERT_TRUE(property);
    EXPECT_EQ(property->getTitle(), QString::fromUtf8("모델 정보"));

    // Here no toolkit offers the steps: the box that says so speaks Korean too.
    TVelaDocument doc;
    ModalAutoCloser closer;
    EXPECT_FALSE(filter->updateParamsFromEnv(&doc));
    ASSERT_EQ(closer.count(), 1);
    EXPECT_TRUE(closer.records()[0].text.startsWith(
        QString::fromUtf8("다음 필터가 필요하지만 불러온 툴킷 중 제공하는 것이 없습니다:\n")))
        << closer.records()[0].text.toStdString();
}
} // namespace
