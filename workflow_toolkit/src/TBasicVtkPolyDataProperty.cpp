/*
 * Provides the "Model Info" tree page for one poly data. setTarget replaces the page's root item
 * and fills it. The expand and double-click handlers call fillRows too, but it adds rows only to a
 * root that has none, so rows are built once per root. The object owns the root and deletes it
 * when replaced or destroyed.
 */
#include "TBasicVtkPolyDataProperty.h"

#include "VTKUtil.h"

#include <QLocale>
#include <QTreeWidgetItem>

#include <vtkPolyData.h>

TBasicVtkPolyDataProperty::TBasicVtkPolyDataProperty(QObject* parent) : TVtkPolyDataProperty(parent)
{
    title = tr("Model Info");
    tooltip = tr("Shows a basic information on the model.");
}

TBasicVtkPolyDataProperty::~TBasicVtkPolyDataProperty()
{
    // Deleting a QTreeWidgetItem also deletes its child rows.
    delete rootItem;
}

void TBasicVtkPolyDataProperty::handleItemExpanded(QTreeWidget*, QTreeWidgetItem*)
{
    fillRows();
}

void TBasicVtkPolyDataProperty::handleItemDoubleClicked(QTreeWidget*, QTreeWidgetItem*, int)
{
    fillRows();
}

void TBasicVtkPolyDataProperty::setTarget(vtkPolyData* pd)
{
    target = pd;
    // The old root and all its rows go before the new root is built.
    delete rootItem;
    rootItem = new QTreeWidgetItem;
    rootItem->setText(0, title);
    rootItem->setToolTip(0, tooltip);
    // The root carries this object in Qt::UserRole and 0 in Qt::UserRole + 1.
    rootItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(this)));
    rootItem->setData(0, Qt::UserRole + 1, 0);
    // ShowIndicator makes the root expandable while it has no children yet.
    rootItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    fillRows();
}

void TBasicVtkPolyDataProperty::fillRows()
{
    // A null target leaves the root without rows. A root that already has rows is never filled
    // twice.
    if (!rootItem || !target || rootItem->childCount() > 0)
        return;
    const QLocale english(QLocale::English);
    // The English locale groups thousands: 1234567 becomes "1,234,567".
    const auto count = [&english](qulonglong n) { return english.toString(n); };
    // GetActualMemorySize reports kibibytes, hence the "K" suffix.
    QStringList values = {
        count(target->GetNumberOfPoints()), count(target->GetNumberOfVerts()),
        count(target->GetNumberOfLines()),  count(target->GetNumberOfPolys()),
        count(target->GetNumberOfStrips()), count(target->GetActualMemorySize()) + "K",
    };
    // Without points VTK reports the bounds as 1, -1: nothing to show.
    if (target->GetNumberOfPoints() > 0)
    {
        double bounds[6];
        double center[3];
        target->GetBounds(bounds);
        target->GetCenter(center);
        values += VTKUtil::formatNumber(bounds, 6);
        values += VTKUtil::formatNumber(center, 3);
        values += VTKUtil::formatNumber(target->GetLength());
    }
    const QStringList labels = {
        tr("# Points"), tr("# Vertices"), tr("# Lines"),  tr("# Polys"),
        tr("# Strips"), tr("Memory"),     tr("Min X"),    tr("Max X"),
        tr("Min Y"),    tr("Max Y"),      tr("Min Z"),    tr("Max Z"),
        tr("Center X"), tr("Center Y"),   tr("Center Z"), tr("Diagonal Length"),
    };
    // values.value(i) gives an empty string past the end of values. A model without points
    // therefore shows its six counts, with empty bounds, centre and diagonal rows.
    for (int i = 0; i < labels.size(); ++i)
    {
        auto* row = new QTreeWidgetItem(rootItem);
        row->setText(0, labels[i]);
        row->setText(1, values.value(i));
    }
}
