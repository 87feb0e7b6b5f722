#include "TVelaReader.h"

TVelaReader::TVelaReader(QObject* parent) : QObject(parent) {}

TVelaReader::~TVelaReader() = default;
