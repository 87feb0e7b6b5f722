/*
 * Builds a form of label and editor rows from a parameter list. Each parameter's representation
 * type selects a processor through virtual factory methods. The processor creates the editor
 * widget, and its valueChanged signal is forwarded as the frame's own. The stored processors are
 * then polled by getParamValues and hasAcceptableInput, which reach the parameters through the
 * processors, so those parameters must stay alive while the frame is used.
 */
#include "TVelaParamSetFrame.h"

#include "TRepValCheckBoxProcessor.h"
#include "TRepValComboBoxProcessor.h"
#include "TRepValLabelProcessor.h"
#include "TRepValLineEditProcessor.h"
#include "TRepValSliderProcessor.h"
#include "TVelaParameter.h"

#include <QFormLayout>
#include <QLabel>

TVelaParamSetFrame::TVelaParamSetFrame(QWidget* parent) : QFrame(parent), paramSet(nullptr) {}

void TVelaParamSetFrame::setParamSet(QList<TVelaParameter*>* params)
{
    // Only the first call with a non-null list does anything; later calls return early, so the
    // rows are never built twice.
    if (paramSet || !params)
        return;
    paramSet = params;
    // Constructing the layout with this as parent makes it the frame's layout.
    auto* form = new QFormLayout(this);
    form->setContentsMargins(2, 2, 2, 2);
    form->setSpacing(4);
    for (TVelaParameter* param : *paramSet)
    {
        TAbstractRepValProcessor* processor = createProcessor(param);
        // A parameter whose representation type has no processor, for example TVP_REP_NONE, gets
        // no row and no entry in processors.
        if (!processor)
            continue;
        QWidget* editor = processor->createWidget(this);
        // The parameter's long description becomes the label's tooltip, not visible text.
        auto* label = new QLabel(param->getDispName() + ":", this);
        label->setToolTip(param->getDesc());
        form->addRow(label, editor);
        connect(processor, &TAbstractRepValProcessor::valueChanged, this,
                &TVelaParamSetFrame::valueChanged);
        processors.append(processor);
    }
    // Resizes the frame to fit the rows just added.
    adjustSize();
}

TAbstractRepValProcessor* TVelaParamSetFrame::createProcessor(TVelaParameter* param)
{
    // Unknown representation types fall through to null, which setParamSet skips; every processor
    // created here is parented to this frame.
    switch (param->getRepType())
    {
    case TVP_REP_LABEL:
        return createLabelProcessor(param, this);
    case TVP_REP_CHECK_BOX:
        return createCheckBoxProcessor(param, this);
    case TVP_REP_LINE_EDIT:
        return createLineEditProcessor(param, this);
    case TVP_REP_SLIDER:
        return createSliderProcessor(param, this);
    case TVP_REP_COMBO_BOX:
        return createComboBoxProcessor(param, this);
    default:
        return nullptr;
    }
}

QMap<QString, QVariant> TVelaParamSetFrame::getParamValues() const
{
    QMap<QString, QVariant> values;
    for (TAbstractRepValProcessor* processor : processors)
    {
        // Labels only display a value, and editors the operator left alone are skipped, so the
        // result holds only edits.
        if (processor->getParam()->getRepType() == TVP_REP_LABEL || !processor->isChanged())
            continue;
        const QVariant value = processor->getValue();
        // An invalid QVariant means the editor had no value it could give for the parameter's
        // type, so that parameter gets no entry.
        if (value.isValid())
            values.insert(processor->getParam()->getName(), value);
    }
    return values;
}

bool TVelaParamSetFrame::hasAcceptableInput() const
{
    // A single editor that rejects its input makes the whole form unacceptable; an empty form is
    // acceptable.
    for (TAbstractRepValProcessor* processor : processors)
        if (!processor->hasAcceptableInput())
            return false;
    return true;
}

// The factories are virtual, so a subclass can supply its own processor for one representation
// type; setParamSet passes this frame as parent.
TAbstractRepValProcessor* TVelaParamSetFrame::createLabelProcessor(TVelaParameter* param,
                                                                   QObject* parent)
{
    return new TRepValLabelProcessor(param, parent);
}

TAbstractRepValProcessor* TVelaParamSetFrame::createCheckBoxProcessor(TVelaParameter* param,
                                                                      QObject* parent)
{
    return new TRepValCheckBoxProcessor(param, parent);
}

TAbstractRepValProcessor* TVelaParamSetFrame::createLineEditProcessor(TVelaParameter* param,
                                                                      QObject* parent)
{
    return new TRepValLineEditProcessor(param, parent);
}

TAbstractRepValProcessor* TVelaParamSetFrame::createSliderProcessor(TVelaParameter* param,
                                                                    QObject* parent)
{
    return new TRepValSliderProcessor(param, parent);
}

TAbstractRepValProcessor* TVelaParamSetFrame::createComboBoxProcessor(TVelaParameter* param,
                                                                      QObject* parent)
{
    return new TRepValComboBoxProcessor(param, parent);
}
