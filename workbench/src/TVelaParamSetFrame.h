#ifndef TVELAPARAMSETFRAME_H
#define TVELAPARAMSETFRAME_H

#include <QFrame>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class TAbstractRepValProcessor;
class TVelaParameter;

// The rows of a parameter list: a label and an editor per parameter that has one.
// Internal to the settings dialog.
class TVelaParamSetFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TVelaParamSetFrame(QWidget* parent);

    // Builds the rows once; the list stays the caller's.
    void setParamSet(QList<TVelaParameter*>* params);
    // Parameter name -> edited value, for every editor the operator changed; labels
    // and editors that cannot hold their parameter's type give no entry.
    QMap<QString, QVariant> getParamValues() const;
    // False while some line edit holds text its validator does not accept.
    bool hasAcceptableInput() const;

signals:
    void valueChanged();

protected:
    virtual TAbstractRepValProcessor* createLabelProcessor(TVelaParameter* param, QObject* parent);
    virtual TAbstractRepValProcessor* createCheckBoxProcessor(TVelaParameter* param,
                                                              QObject* parent);
    virtual TAbstractRepValProcessor* createLineEditProcessor(TVelaParameter* param,
                                                              QObject* parent);
    virtual TAbstractRepValProcessor* createSliderProcessor(TVelaParameter* param, QObject* parent);
    virtual TAbstractRepValProcessor* createComboBoxProcessor(TVelaParameter* param,
                                                              QObject* parent);

private:
    TAbstractRepValProcessor* createProcessor(TVelaParameter* param);

    QList<TVelaParameter*>* paramSet;
    QList<TAbstractRepValProcessor*> processors;
};

#endif
