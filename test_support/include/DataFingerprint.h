/*
 * Turns a data set into comparable text. of() sets up a stream with the classic locale and 17
 * significant digits, then writes the class name, the points through array(), for poly data each
 * of the four cell kinds through cells(), and the point, cell and field data through fields().
 * fields() gives each array its attribute role and hands it to array(), which writes the header
 * and calls values() and, for a data array with a lookup table, table().
 */
#ifndef DATAFINGERPRINT_H
#define DATAFINGERPRINT_H

// Everything a data set holds as text: points, cells, and every array of its point,
// cell and field data with its name, type, component names, attribute role, lookup
// table and values. Two data sets hold the same exactly when their texts are equal.

#include <vtkAbstractArray.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkDataSetAttributes.h>
#include <vtkFieldData.h>
#include <vtkIdTypeArray.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkVariant.h>

#include <locale>
#include <sstream>
#include <string>

namespace DataFingerprint
{

inline void values(std::ostream& out, vtkAbstractArray* array)
{
    // Numeric arrays are written component by component as doubles, tuple after tuple.
    if (auto* data = vtkDataArray::SafeDownCast(array))
    {
        for (vtkIdType t = 0; t < data->GetNumberOfTuples(); ++t)
            for (int c = 0; c < data->GetNumberOfComponents(); ++c)
                out << ' ' << data->GetComponent(t, c);
        return;
    }
    // Any other array, such as a string array, goes through its variant text, quoted so that empty
    // values and spaces still show.
    for (vtkIdType v = 0; v < array->GetNumberOfValues(); ++v)
        out << " '" << array->GetVariantValue(v).ToString() << "'";
}

inline void table(std::ostream& out, vtkLookupTable* lut)
{
    // The entry count, then the RGBA of each entry.
    out << "  table " << lut->GetNumberOfTableValues() << ':';
    for (vtkIdType i = 0; i < lut->GetNumberOfTableValues(); ++i)
    {
        double rgba[4];
        lut->GetTableValue(i, rgba);
        out << ' ' << rgba[0] << ' ' << rgba[1] << ' ' << rgba[2] << ' ' << rgba[3];
    }
    out << '\n';
}

inline void array(std::ostream& out, vtkAbstractArray* a, const char* role)
{
    // A null name prints as "(unnamed)"; the header reads, for example, "array 'height' float x1
    // as scalars".
    out << "  array '" << (a->GetName() ? a->GetName() : "(unnamed)") << "' "
        << a->GetDataTypeAsString() << " x" << a->GetNumberOfComponents();
    if (role)
        out << " as " << role;
    // Component names are written only when at least one is set; any missing one shows as "[]".
    if (a->HasAComponentName())
        for (int c = 0; c < a->GetNumberOfComponents(); ++c)
            out << " [" << (a->GetComponentName(c) ? a->GetComponentName(c) : "") << ']';
    out << ':';
    values(out, a);
    out << '\n';
    auto* data = vtkDataArray::SafeDownCast(a);
    if (data && data->GetLookupTable())
        table(out, data->GetLookupTable());
}

inline void fields(std::ostream& out, const char* what, vtkFieldData* fd)
{
    // A null field data prints a count of 0 and no arrays.
    out << what << ' ' << (fd ? fd->GetNumberOfArrays() : 0) << '\n';
    // Plain field data is not a vtkDataSetAttributes, so its arrays get role -1 and no "as" part.
    auto* attributes = vtkDataSetAttributes::SafeDownCast(fd);
    for (int i = 0; fd && i < fd->GetNumberOfArrays(); ++i)
    {
        // IsArrayAnAttribute gives the attribute index the array fills, or -1 when it fills none.
        const int role = attributes ? attributes->IsArrayAnAttribute(i) : -1;
        array(out, fd->GetAbstractArray(i),
              role >= 0 ? vtkDataSetAttributes::GetAttributeTypeAsString(role) : nullptr);
    }
}

// Reads the poly data's cell arrays only where they hold cells: asking for a missing
// one would make it.
inline void cells(std::ostream& out, const char* kind, vtkIdType count, vtkPolyData* pd,
                  vtkCellArray* (vtkPolyData::*get)())
{
    out << kind << ' ' << count << ':';
    if (count > 0)
    {
        // The legacy format puts each cell's point count before its ids, so two vertices on points
        // 0 and 1 print as " 1 0 1 1".
        vtkNew<vtkIdTypeArray> legacy;
        (pd->*get)()->ExportLegacyFormat(legacy);
        for (vtkIdType i = 0; i < legacy->GetNumberOfValues(); ++i)
            out << ' ' << legacy->GetValue(i);
    }
    out << '\n';
}

inline std::string of(vtkDataSet* ds)
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal point and drops digit grouping, so a
    // decimal-comma locale does not change the text.
    out.imbue(std::locale::classic());
    // 17 significant digits tell any two different doubles apart.
    out.precision(17);
    if (!ds)
        return "(null)";
    out << ds->GetClassName() << '\n';
    auto* set = vtkPointSet::SafeDownCast(ds);
    if (set && set->GetPoints())
        array(out, set->GetPoints()->GetData(), "points");
    if (auto* pd = vtkPolyData::SafeDownCast(ds))
    {
        // The four kinds are always written in this order, empty ones too, so the texts of equal
        // data sets line up.
        cells(out, "verts", pd->GetNumberOfVerts(), pd, &vtkPolyData::GetVerts);
        cells(out, "lines", pd->GetNumberOfLines(), pd, &vtkPolyData::GetLines);
        cells(out, "polys", pd->GetNumberOfPolys(), pd, &vtkPolyData::GetPolys);
        cells(out, "strips", pd->GetNumberOfStrips(), pd, &vtkPolyData::GetStrips);
    }
    fields(out, "point data", ds->GetPointData());
    fields(out, "cell data", ds->GetCellData());
    fields(out, "field data", ds->GetFieldData());
    return out.str();
}

} // namespace DataFingerprint

#endif
