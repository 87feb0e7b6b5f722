/*
 * Default behaviour of a row editor: nothing counts as changed and any input as acceptable, unless
 * a subclass overrides these.
 */
#include "TAbstractRepValProcessor.h"

TAbstractRepValProcessor::TAbstractRepValProcessor(TVelaParameter* param, QObject* parent)
    : QObject(parent), param(param)
{
}

TAbstractRepValProcessor::~TAbstractRepValProcessor() = default;

bool TAbstractRepValProcessor::isChanged() const
{
    return false;
}

bool TAbstractRepValProcessor::hasAcceptableInput() const
{
    return true;
}
