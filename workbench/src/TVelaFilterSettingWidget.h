#ifndef TVELAFILTERSETTINGWIDGET_H
#define TVELAFILTERSETTINGWIDGET_H

#include "TVelaFilter.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TVelaParamSetFrame;

// The generated form of a filter: its long description, one editor row per
// parameter and the choice of output policy. Internal to the settings dialog.
class TVelaFilterSettingWidget : public QWidget
{
    Q_OBJECT

public:
    TVelaFilterSettingWidget(TVelaFilter* filter, QWidget* parent);

    TVFOutputPolicy getOutputPolicy() const;
    // Parameter name -> value of every editor the operator changed.
    QMap<QString, QVariant> getParamValues() const;
    // False while some line edit holds text its validator does not accept.
    bool hasAcceptableInput() const;
    void setApplyButtonVisible(bool visible);

signals:
    void applyRequested();
    // Any editor changed its value.
    void valueChanged();

private:
    void setupUi();
    void retranslateUi();
    void updateApplyButton();

    TVelaFilter* filter;

    QVBoxLayout* verticalLayout_2;
    QFrame* descFrame;
    QHBoxLayout* horizontalLayout;
    QLabel* descLabel;
    TVelaParamSetFrame* paramSetFrame;
    QGroupBox* outputPolicyGroupBox;
    QHBoxLayout* horizontalLayout_2;
    QRadioButton* addingRadioButton;
    QRadioButton* replacingRadioButton;
    QFrame* backgroundRunFrame;
    QVBoxLayout* verticalLayout_3;
    QPushButton* applyButton;
};

#endif
