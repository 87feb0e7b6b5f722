/*
 * Writer base whose constructor only sets the Qt parent.
 */
#include "TVelaWriter.h"

TVelaWriter::TVelaWriter(QObject* parent) : QObject(parent) {}

TVelaWriter::~TVelaWriter() = default;
