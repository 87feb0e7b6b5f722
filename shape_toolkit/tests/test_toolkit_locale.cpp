// The toolkit installs the translation of the locale in force when it loads: here
// Korean, set before the toolkit manager loads the plug-ins.
#include "QtGTestPrinters.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(ShapeToolkitLocale, FiltersSpeakTheLocaleOfTheLoad)
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    std::unique_ptr<TVelaFilter> filter(
        qobject_cast<TVelaFilter*>(TVelaToolkitMananger::getInst()->createObject(
            "TVelaQuantizePolyDataPointsFilter", nullptr)));
    ASSERT_TRUE(filter) << "the shape toolkit was not loaded from bin/plugins";
    EXPECT_EQ(filter->getName(), QString::fromUtf8("Vela 폴리데이터 점 양자화 필터"));
    EXPECT_EQ(filter->getAction()->text(),
              QString::fromUtf8("복셀 격자로 점의 x,y,z 좌표를 양자화합니다"));
    const TVelaParameter* grain = filter->getParam("QFactorX");
    ASSERT_TRUE(grain);
    EXPECT_EQ(grain->getDispName(), QString::fromUtf8("X축 양자화 크기"));
    // Internal names are never translated.
    EXPECT_EQ(grain->getName(), "QFactorX");
}
} // namespace
