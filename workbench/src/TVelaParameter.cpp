/*
 * Describes one filter parameter: its names and description, its value type, its current value and
 * how an editor shows it (a representation type and constraint data). The value and the constraint
 * are both QVariants. Typed setters wrap values into them, and typed getters return a default when
 * the variant holds a different type, so a mismatched payload is never misread. Long values and
 * long constraints go through tvpLong when stored, and long values also when read. Each
 * construction registers the custom meta types, which the QVariant wrapping and unwrapping of
 * these types relies on.
 */
#include "TVelaParameter.h"

#include <QObject>

namespace
{
// The constraint held by v, or a zero value when v holds another type.
template <typename T> T heldOrDefault(const QVariant& v)
{
    // Compares exact type ids without converting, so a TVPLineEdit<int> stored in repVal gives a
    // default TVPLineEdit<long> from the long getter.
    return v.userType() == qMetaTypeId<T>() ? v.value<T>() : T();
}

// The lineEdit and slider builders fill the structs so that the overloads taking separate bounds
// can reuse the struct setters.
template <typename T> TVPLineEdit<T> lineEdit(T min, T max)
{
    TVPLineEdit<T> r;
    r.min = min;
    r.max = max;
    return r;
}

template <typename T>
TVPSlider<T> slider(int sliderMin, int sliderMax, int singleStep, int pageStep, T valueMin,
                    T valueMax)
{
    TVPSlider<T> r;
    r.sliderMin = sliderMin;
    r.sliderMax = sliderMax;
    r.singleStep = singleStep;
    r.pageStep = pageStep;
    r.valueMin = valueMin;
    r.valueMax = valueMax;
    return r;
}

// The clamped overloads pass every long bound or item value through tvpLong, so stored long
// constraints are limited the same way as long values; other fields are left unchanged.
TVPLineEdit<long> clamped(TVPLineEdit<long> v)
{
    v.min = tvpLong(v.min);
    v.max = tvpLong(v.max);
    return v;
}

TVPSlider<long> clamped(TVPSlider<long> v)
{
    v.valueMin = tvpLong(v.valueMin);
    v.valueMax = tvpLong(v.valueMax);
    return v;
}

QList<TVPComboBoxItem<long>> clamped(QList<TVPComboBoxItem<long>> items)
{
    for (TVPComboBoxItem<long>& item : items)
        item.value = tvpLong(item.value);
    return items;
}
} // namespace

// Defaults: name "unknown", a translated display name, bool type and no representation; paramVal
// and repVal start as invalid QVariants.
TVelaParameter::TVelaParameter()
    : name(QStringLiteral("unknown")), dispName(QObject::tr("unknown")), paramType(TVP_BOOL),
      repType(TVP_REP_NONE)
{
    // Runs on each construction, but the static inside registerMetaTypes does the work only once.
    registerMetaTypes();
}

TVelaParameter::TVelaParameter(const TVelaParameter& other) = default;
TVelaParameter& TVelaParameter::operator=(const TVelaParameter& other) = default;
TVelaParameter::~TVelaParameter() = default;

void TVelaParameter::registerMetaTypes()
{
    // qMetaTypeId registers the type and, for a QList, its sequential iterable.
    static const bool registered = []
    {
        qMetaTypeId<TVDPolyDataGroupElement>();
        qMetaTypeId<QList<TVDPolyDataGroupElement>>();
        // The variant stores the pointer itself; the plane object is not copied.
        qMetaTypeId<vtkPlane*>();
        qMetaTypeId<TVPLineEdit<int>>();
        qMetaTypeId<TVPLineEdit<long>>();
        qMetaTypeId<TVPLineEdit<float>>();
        qMetaTypeId<TVPLineEdit<double>>();
        qMetaTypeId<TVPLineEdit<QString>>();
        qMetaTypeId<TVPSlider<int>>();
        qMetaTypeId<TVPSlider<long>>();
        qMetaTypeId<TVPSlider<float>>();
        qMetaTypeId<TVPSlider<double>>();
        qMetaTypeId<QList<TVPComboBoxItem<int>>>();
        qMetaTypeId<QList<TVPComboBoxItem<long>>>();
        qMetaTypeId<QList<TVPComboBoxItem<float>>>();
        qMetaTypeId<QList<TVPComboBoxItem<double>>>();
        qMetaTypeId<QList<TVPComboBoxItem<QString>>>();
        qMetaTypeId<QList<TVPComboBoxItem<TVDPolyDataGroupElement>>>();
        return true;
    }();
    Q_UNUSED(registered);
}

QString TVelaParameter::getName() const
{
    return name;
}

void TVelaParameter::setName(const QString& newName)
{
    name = newName;
}

QString TVelaParameter::getDispName() const
{
    return dispName;
}

void TVelaParameter::setDispName(const QString& newDispName)
{
    dispName = newDispName;
}

QString TVelaParameter::getDesc() const
{
    return desc;
}

void TVelaParameter::setDesc(const QString& newDesc)
{
    desc = newDesc;
}

TVPParamType TVelaParameter::getParamType() const
{
    return paramType;
}

void TVelaParameter::setParamType(TVPParamType type)
{
    paramType = type;
}

const QVariant& TVelaParameter::getParamVal() const
{
    return paramVal;
}

void TVelaParameter::setParamVal(const QVariant& val)
{
    // Stores the variant as given, without the type handling or clamping of the typed setters.
    paramVal = val;
}

bool TVelaParameter::getParamValBool() const
{
    return paramVal.toBool();
}

int TVelaParameter::getParamValInt() const
{
    return paramVal.toInt();
}

long TVelaParameter::getParamValLong() const
{
    // toLongLong reports failure for a payload that cannot be converted; a failure yields 0
    // instead of whatever the conversion returned.
    bool ok = false;
    const qlonglong v = paramVal.toLongLong(&ok);
    return ok ? tvpLong(v) : 0L;
}

float TVelaParameter::getParamValFloat() const
{
    return paramVal.toFloat();
}

double TVelaParameter::getParamValDouble() const
{
    return paramVal.toDouble();
}

QString TVelaParameter::getParamValQString() const
{
    return paramVal.toString();
}

TVDPolyDataGroupElement TVelaParameter::getParamValPdge() const
{
    return heldOrDefault<TVDPolyDataGroupElement>(paramVal);
}

QList<TVDPolyDataGroupElement> TVelaParameter::getParamValPdgeList() const
{
    return heldOrDefault<QList<TVDPolyDataGroupElement>>(paramVal);
}

vtkPlane* TVelaParameter::getParamValVtkPlane() const
{
    // Returns null unless the variant holds exactly a vtkPlane*; only the pointer is stored, so
    // the plane must outlive this use.
    return paramVal.userType() == qMetaTypeId<vtkPlane*>() ? paramVal.value<vtkPlane*>() : nullptr;
}

void TVelaParameter::setParamValBool(bool val)
{
    paramVal = QVariant(val);
}

void TVelaParameter::setParamValInt(int val)
{
    paramVal = QVariant(val);
}

void TVelaParameter::setParamValLong(long val)
{
    // Stored as an int variant: the value is clamped by tvpLong and then cast, and getParamValLong
    // reads it back through toLongLong.
    paramVal = QVariant(static_cast<int>(tvpLong(val)));
}

void TVelaParameter::setParamValFloat(float val)
{
    paramVal = QVariant(val);
}

void TVelaParameter::setParamValDouble(double val)
{
    paramVal = QVariant(val);
}

void TVelaParameter::setParamValQString(const QString& val)
{
    paramVal = QVariant(val);
}

void TVelaParameter::setParamValPdge(const TVDPolyDataGroupElement& val)
{
    // fromValue depends on TVDPolyDataGroupElement being registered, which the constructor
    // guarantees.
    paramVal = QVariant::fromValue(val);
}

void TVelaParameter::setParamValPdgeList(const QList<TVDPolyDataGroupElement>& val)
{
    paramVal = QVariant::fromValue(val);
}

void TVelaParameter::setParamValVtkPlane(vtkPlane* val)
{
    paramVal = QVariant::fromValue(val);
}

TVPRepresentationType TVelaParameter::getRepType() const
{
    return repType;
}

void TVelaParameter::setRepType(TVPRepresentationType type)
{
    repType = type;
}

const QVariant& TVelaParameter::getRepVal() const
{
    return repVal;
}

void TVelaParameter::setRepVal(const QVariant& val)
{
    // No clamping or type check here, unlike the typed representation setters, so a long
    // constraint stored this way keeps its raw bounds.
    repVal = val;
}

// ---------------------------------------------------------------- line edits

void TVelaParameter::setRepValIntLineEdit(int min, int max)
{
    // Builds the struct and goes through the struct overload, so both ways of setting a long line
    // edit get the same clamping.
    setRepValIntLineEdit(lineEdit(min, max));
}

void TVelaParameter::setRepValIntLineEdit(const TVPLineEdit<int>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValLongLineEdit(long min, long max)
{
    setRepValLongLineEdit(lineEdit(min, max));
}

void TVelaParameter::setRepValLongLineEdit(const TVPLineEdit<long>& val)
{
    repVal = QVariant::fromValue(clamped(val));
}

void TVelaParameter::setRepValFloatLineEdit(float min, float max)
{
    setRepValFloatLineEdit(lineEdit(min, max));
}

void TVelaParameter::setRepValFloatLineEdit(const TVPLineEdit<float>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValDoubleLineEdit(double min, double max)
{
    setRepValDoubleLineEdit(lineEdit(min, max));
}

void TVelaParameter::setRepValDoubleLineEdit(const TVPLineEdit<double>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValQStringLineEdit(const QString& min, const QString& max)
{
    setRepValQStringLineEdit(lineEdit(min, max));
}

void TVelaParameter::setRepValQStringLineEdit(const TVPLineEdit<QString>& val)
{
    repVal = QVariant::fromValue(val);
}

// ---------------------------------------------------------------- sliders

void TVelaParameter::setRepValIntSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                                        int valueMin, int valueMax)
{
    // Slider range and steps are ints for every value type; only valueMin and valueMax take the
    // parameter's type.
    setRepValIntSlider(slider(sliderMin, sliderMax, singleStep, pageStep, valueMin, valueMax));
}

void TVelaParameter::setRepValIntSlider(const TVPSlider<int>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValLongSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                                         long valueMin, long valueMax)
{
    setRepValLongSlider(slider(sliderMin, sliderMax, singleStep, pageStep, valueMin, valueMax));
}

void TVelaParameter::setRepValLongSlider(const TVPSlider<long>& val)
{
    // Only valueMin and valueMax are clamped; the int slider range and steps are stored as given.
    repVal = QVariant::fromValue(clamped(val));
}

void TVelaParameter::setRepValFloatSlider(int sliderMin, int sliderMax, int singleStep,
                                          int pageStep, float valueMin, float valueMax)
{
    setRepValFloatSlider(slider(sliderMin, sliderMax, singleStep, pageStep, valueMin, valueMax));
}

void TVelaParameter::setRepValFloatSlider(const TVPSlider<float>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValDoubleSlider(int sliderMin, int sliderMax, int singleStep,
                                           int pageStep, double valueMin, double valueMax)
{
    setRepValDoubleSlider(slider(sliderMin, sliderMax, singleStep, pageStep, valueMin, valueMax));
}

void TVelaParameter::setRepValDoubleSlider(const TVPSlider<double>& val)
{
    repVal = QVariant::fromValue(val);
}

// ---------------------------------------------------------------- combo boxes

void TVelaParameter::setRepValIntComboBoxItemList(const QList<TVPComboBoxItem<int>>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValLongComboBoxItemList(const QList<TVPComboBoxItem<long>>& val)
{
    // Each item's value is passed through tvpLong before the list is stored.
    repVal = QVariant::fromValue(clamped(val));
}

void TVelaParameter::setRepValFloatComboBoxItemList(const QList<TVPComboBoxItem<float>>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValDoubleComboBoxItemList(const QList<TVPComboBoxItem<double>>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValQStringComboBoxItemList(const QList<TVPComboBoxItem<QString>>& val)
{
    repVal = QVariant::fromValue(val);
}

void TVelaParameter::setRepValPdgeComboBoxItemList(
    const QList<TVPComboBoxItem<TVDPolyDataGroupElement>>& val)
{
    // Items carry whole poly-data group elements as values, which relies on the list type being
    // registered.
    repVal = QVariant::fromValue(val);
}

// ---------------------------------------------------------------- typed getters

TVPLineEdit<int> TVelaParameter::getRepValIntLineEdit() const
{
    // Each typed getter returns a default-constructed struct or an empty list when repVal holds
    // another type, for example when repType names a different editor.
    return heldOrDefault<TVPLineEdit<int>>(repVal);
}

TVPLineEdit<long> TVelaParameter::getRepValLongLineEdit() const
{
    // No clamping when reading: a constraint stored through the typed setter was clamped then, and
    // one stored through setRepVal comes back unchanged.
    return heldOrDefault<TVPLineEdit<long>>(repVal);
}

TVPLineEdit<float> TVelaParameter::getRepValFloatLineEdit() const
{
    return heldOrDefault<TVPLineEdit<float>>(repVal);
}

TVPLineEdit<double> TVelaParameter::getRepValDoubleLineEdit() const
{
    return heldOrDefault<TVPLineEdit<double>>(repVal);
}

TVPLineEdit<QString> TVelaParameter::getRepValQStringLineEdit() const
{
    return heldOrDefault<TVPLineEdit<QString>>(repVal);
}

TVPSlider<int> TVelaParameter::getRepValIntSlider() const
{
    return heldOrDefault<TVPSlider<int>>(repVal);
}

TVPSlider<long> TVelaParameter::getRepValLongSlider() const
{
    return heldOrDefault<TVPSlider<long>>(repVal);
}

TVPSlider<float> TVelaParameter::getRepValFloatSlider() const
{
    return heldOrDefault<TVPSlider<float>>(repVal);
}

TVPSlider<double> TVelaParameter::getRepValDoubleSlider() const
{
    return heldOrDefault<TVPSlider<double>>(repVal);
}

QList<TVPComboBoxItem<int>> TVelaParameter::getRepValIntComboBoxItemList() const
{
    return heldOrDefault<QList<TVPComboBoxItem<int>>>(repVal);
}

QList<TVPComboBoxItem<long>> TVelaParameter::getRepValLongComboBoxItemList() const
{
    return heldOrDefault<QList<TVPComboBoxItem<long>>>(repVal);
}

QList<TVPComboBoxItem<float>> TVelaParameter::getRepValFloatComboBoxItemList() const
{
    return heldOrDefault<QList<TVPComboBoxItem<float>>>(repVal);
}

QList<TVPComboBoxItem<double>> TVelaParameter::getRepValDoubleComboBoxItemList() const
{
    return heldOrDefault<QList<TVPComboBoxItem<double>>>(repVal);
}

QList<TVPComboBoxItem<QString>> TVelaParameter::getRepValQStringComboBoxItemList() const
{
    return heldOrDefault<QList<TVPComboBoxItem<QString>>>(repVal);
}

QList<TVPComboBoxItem<TVDPolyDataGroupElement>>
TVelaParameter::getRepValPdgeComboBoxItemList() const
{
    return heldOrDefault<QList<TVPComboBoxItem<TVDPolyDataGroupElement>>>(repVal);
}
