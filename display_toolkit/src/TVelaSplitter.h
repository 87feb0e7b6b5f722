#ifndef TVELASPLITTER_H
#define TVELASPLITTER_H

#include <QSplitter>

// An inner splitter, made when a view is split a second time.
class TVelaSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit TVelaSplitter(Qt::Orientation orientation, QWidget* parent = nullptr)
        : QSplitter(orientation, parent)
    {
    }
};

#endif
