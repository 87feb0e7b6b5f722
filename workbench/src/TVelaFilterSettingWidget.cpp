/*
 * Builds the settings panel for one filter: a description, a parameter editor frame,
 * adding/replacing radio buttons, an empty background-run frame and an Apply button. The panel is
 * loaded from the filter's parameter set and output policy when it is constructed. Edits in the
 * parameter frame are re-emitted as valueChanged and re-enable or disable Apply. Reading
 * getParamValues or getOutputPolicy never changes the filter. The caller writes those values back,
 * as TVelaFilter::showSettingDialog does on OK, or reacts to applyRequested.
 */
#include "TVelaFilterSettingWidget.h"

#include "TVelaParamSetFrame.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TVelaFilterSettingWidget::TVelaFilterSettingWidget(TVelaFilter* filter, QWidget* parent)
    : QWidget(parent), filter(filter)
{
    // setupUi must run first, because every line below uses widgets it creates. It also sets a
    // placeholder description that the next lines overwrite.
    setupUi();
    paramSetFrame->setParamSet(filter->getParamSet());
    descLabel->setText(filter->getLongDesc());
    // With a policy other than the two shown, neither button is checked, and getOutputPolicy then
    // reads replacing.
    addingRadioButton->setChecked(filter->getOutputPolicy() == TVF_ADDING);
    replacingRadioButton->setChecked(filter->getOutputPolicy() == TVF_REPLACING);
    // A click only re-emits applyRequested. The widget never writes parameter values itself.
    connect(applyButton, &QPushButton::clicked, this, &TVelaFilterSettingWidget::applyRequested);
    connect(paramSetFrame, &TVelaParamSetFrame::valueChanged, this,
            &TVelaFilterSettingWidget::valueChanged);
    connect(paramSetFrame, &TVelaParamSetFrame::valueChanged, this,
            &TVelaFilterSettingWidget::updateApplyButton);
    // This sets the initial Apply state before any edit is made.
    updateApplyButton();
}

void TVelaFilterSettingWidget::setupUi()
{
    setObjectName("TVelaFilterSettingWidget");
    resize(400, 300);
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(2);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    descFrame = new QFrame(this);
    descFrame->setObjectName("descFrame");
    descFrame->setFrameShape(QFrame::StyledPanel);
    descFrame->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(descFrame);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(2, 2, 2, 2);
    descLabel = new QLabel(descFrame);
    descLabel->setObjectName("descLabel");
    descLabel->setWordWrap(true);
    descLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout->addWidget(descLabel);
    verticalLayout_2->addWidget(descFrame);

    paramSetFrame = new TVelaParamSetFrame(this);
    paramSetFrame->setObjectName("paramSetFrame");
    paramSetFrame->setFrameShape(QFrame::StyledPanel);
    paramSetFrame->setFrameShadow(QFrame::Raised);
    paramSetFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_2->addWidget(paramSetFrame);

    outputPolicyGroupBox = new QGroupBox(this);
    outputPolicyGroupBox->setObjectName("outputPolicyGroupBox");
    horizontalLayout_2 = new QHBoxLayout(outputPolicyGroupBox);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(2);
    horizontalLayout_2->setContentsMargins(2, 2, 2, 2);
    // Both buttons share the group box as parent, so Qt's auto-exclusive radio buttons keep at
    // most one of them checked.
    addingRadioButton = new QRadioButton(outputPolicyGroupBox);
    addingRadioButton->setObjectName("addingRadioButton");
    horizontalLayout_2->addWidget(addingRadioButton);
    replacingRadioButton = new QRadioButton(outputPolicyGroupBox);
    replacingRadioButton->setObjectName("replacingRadioButton");
    horizontalLayout_2->addWidget(replacingRadioButton);
    verticalLayout_2->addWidget(outputPolicyGroupBox);

    backgroundRunFrame = new QFrame(this);
    backgroundRunFrame->setObjectName("backgroundRunFrame");
    backgroundRunFrame->setFrameShape(QFrame::StyledPanel);
    backgroundRunFrame->setFrameShadow(QFrame::Raised);
    // This frame gets a layout but no child widgets here.
    verticalLayout_3 = new QVBoxLayout(backgroundRunFrame);
    verticalLayout_3->setObjectName("verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(2, 2, 2, 2);
    verticalLayout_2->addWidget(backgroundRunFrame);

    applyButton = new QPushButton(this);
    applyButton->setObjectName("applyButton");
    applyButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyButton->setDefault(true);
    verticalLayout_2->addWidget(applyButton);

    retranslateUi();
}

void TVelaFilterSettingWidget::retranslateUi()
{
    setWindowTitle(tr("TVelaFilterSettingWidget"));
    // The placeholder text stands until the constructor sets the filter's long description.
    descLabel->setText(tr("LongDesc"));
    outputPolicyGroupBox->setTitle(tr("Output Policy"));
    addingRadioButton->setText(tr("Adding"));
    replacingRadioButton->setText(tr("Replacing"));
    applyButton->setText(tr("Apply"));
}

// Applying text the validators refuse would write a value outside its bounds.
void TVelaFilterSettingWidget::updateApplyButton()
{
    applyButton->setEnabled(paramSetFrame->hasAcceptableInput());
}

TVFOutputPolicy TVelaFilterSettingWidget::getOutputPolicy() const
{
    // Any state other than adding checked, including neither checked, reads as replacing.
    return addingRadioButton->isChecked() ? TVF_ADDING : TVF_REPLACING;
}

QMap<QString, QVariant> TVelaFilterSettingWidget::getParamValues() const
{
    return paramSetFrame->getParamValues();
}

bool TVelaFilterSettingWidget::hasAcceptableInput() const
{
    return paramSetFrame->hasAcceptableInput();
}

void TVelaFilterSettingWidget::setApplyButtonVisible(bool visible)
{
    // The settings dialog hides Apply because its OK button takes that role.
    applyButton->setVisible(visible);
}
