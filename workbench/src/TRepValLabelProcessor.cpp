/*
 * Read-only row editor: it shows the parameter's value as wrapped label text and hands the
 * parameter's own value back. The inherited isChanged returns false, so nothing is written back.
 */
#include "TRepValLabelProcessor.h"

#include "TVelaParameter.h"

#include <QCoreApplication>
#include <QLabel>

TRepValLabelProcessor::TRepValLabelProcessor(TVelaParameter* param, QObject* parent)
    : TAbstractRepValProcessor(param, parent)
{
}

QVariant TRepValLabelProcessor::getValue()
{
    return param->getParamVal();
}

QWidget* TRepValLabelProcessor::createWidget(QWidget* parent)
{
    auto* label = new QLabel(valueText(param), parent);
    label->setWordWrap(true);
    return label;
}

QString TRepValLabelProcessor::valueText(const TVelaParameter* param)
{
    switch (param->getParamType())
    {
    case TVP_BOOL:
        return param->getParamValBool()
                   ? QCoreApplication::translate("TAbstractRepValProcessor", "true")
                   : QCoreApplication::translate("TAbstractRepValProcessor", "false");
    case TVP_INT:
        return QString::number(param->getParamValInt());
    case TVP_LONG:
        // Cast to 32 bits, as the combo box stores long values.
        return QString::number(static_cast<qint32>(param->getParamValLong()));
    case TVP_FLOAT:
        // Six significant digits, so 0.1234567 reads as 0.123457.
        return QString::number(param->getParamValFloat(), 'g', 6);
    case TVP_DOUBLE:
        return QString::number(param->getParamValDouble(), 'g', 6);
    case TVP_QSTRING:
        return param->getParamValQString();
    case TVP_PDGE:
    {
        const TVDPolyDataGroupElement e = param->getParamValPdge();
        // Shows the element as its id, a colon and its name.
        return QString("%1: %2").arg(e.objId).arg(e.name);
    }
    case TVP_PDGE_LIST:
    {
        QString text;
        const QList<TVDPolyDataGroupElement> list = param->getParamValPdgeList();
        for (int i = 0; i < list.size(); ++i)
            text += QString(i == 0 ? "%1" : ", %1").arg(list.at(i).objId);
        return text;
    }
    default:
        return QString();
    }
}
