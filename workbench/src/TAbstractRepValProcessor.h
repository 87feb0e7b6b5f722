#ifndef TABSTRACTREPVALPROCESSOR_H
#define TABSTRACTREPVALPROCESSOR_H

#include <QObject>
#include <QVariant>

class QWidget;
class TVelaParameter;

// Builds the editor of one parameter row and reads the edited value back.
// Internal to the settings dialog.
class TAbstractRepValProcessor : public QObject
{
    Q_OBJECT

public:
    TAbstractRepValProcessor(TVelaParameter* param, QObject* parent);
    ~TAbstractRepValProcessor() override;

    // The editor's current value; invalid when the editor cannot hold this type.
    virtual QVariant getValue() = 0;
    // Builds the editor as a child of parent and remembers the parts it needs.
    virtual QWidget* createWidget(QWidget* parent) = 0;
    // True when the operator changed the editor since it opened. Untouched editors
    // write nothing back, so a value the editor shows rounded keeps its exact value.
    virtual bool isChanged() const;
    // False while the editor holds text its validator does not accept.
    virtual bool hasAcceptableInput() const;

    TVelaParameter* getParam() const { return param; }

signals:
    void valueChanged();

protected:
    TVelaParameter* param;
};

#endif
