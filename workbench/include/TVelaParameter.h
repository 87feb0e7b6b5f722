/*
 * Declares the typed record that carries one filter parameter or output result, together with the
 * editor constraints the settings dialog needs for it. The value sits in paramVal and the
 * constraints in repVal, both as QVariant. The typed getters and setters wrap those two variants,
 * so callers never build the QVariant themselves. The constraint structs are turned into Qt
 * metatypes under short names. That lets them travel inside repVal and be found by name once
 * registerMetaTypes has run; the constructor already makes that call. tvpLong keeps long values
 * within the 32-bit range that TVP_LONG promises.
 */
#ifndef TVELAPARAMETER_H
#define TVELAPARAMETER_H

#include "workbench_export.h"

#include "TVDPolyDataGroupElement.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// Only a pointer to vtkPlane is ever stored. Q_DECLARE_OPAQUE_POINTER at the end of the file lets
// Qt register vtkPlane* as a metatype without VTK's full class definition.
class vtkPlane;

// Value type of a parameter; the numbers are a contract with every filter.
enum TVPParamType
{
    TVP_BOOL = 0,
    TVP_INT = 1,
    TVP_LONG = 2,
    TVP_FLOAT = 3,
    TVP_DOUBLE = 4,
    TVP_QSTRING = 5,
    // TVP_PDGE and TVP_PDGE_LIST match getParamValPdge and getParamValPdgeList: one
    // TVDPolyDataGroupElement or a QList of them.
    TVP_PDGE = 6,
    TVP_PDGE_LIST = 7,
    // The value is a bare vtkPlane* pointer, read back through getParamValVtkPlane.
    TVP_VTK_PLANE = 8
};

// Editor kind that the settings dialog shows for a parameter.
enum TVPRepresentationType
{
    TVP_REP_NONE = 0,
    TVP_REP_LABEL = 1,
    TVP_REP_CHECK_BOX = 2,
    TVP_REP_LINE_EDIT = 3,
    TVP_REP_SLIDER = 4,
    TVP_REP_COMBO_BOX = 5
};

// Editor constraints, held in TVelaParameter::repVal. Members default to zero.
template <typename T> struct TVPLineEdit
{
    // The braces value-initialise both bounds, so a fresh TVPLineEdit<double> is {0.0, 0.0} and a
    // TVPLineEdit<QString> holds two empty strings.
    T min{};
    T max{};
};

template <typename T> struct TVPSlider
{
    // The slider positions and steps are always int, whatever T is. valueMin and valueMax are in
    // the parameter's own type, so a double parameter still uses an int slider range such as
    // 0..100.
    int sliderMin = 0;
    int sliderMax = 0;
    int singleStep = 0;
    int pageStep = 0;
    T valueMin{};
    T valueMax{};
};

// One entry of a combo-box list. The TVDPolyDataGroupElement instantiation is the only editor form
// offered for model values: there is no line-edit or slider setter for them.
template <typename T> struct TVPComboBoxItem
{
    QString text;
    T value{};
    bool selected = false;
};

// TVP_LONG values are 32 bits wide while long has 64 bits here: every long that
// enters or leaves a QVariant or an editor goes through this clamp.
inline long tvpLong(qlonglong value)
{
    // Example: 3000000000 becomes 2147483647. The lower bound is written -2147483647 - 1 so that
    // no literal lies outside the 32-bit range.
    if (value > 2147483647LL)
        return 2147483647L;
    if (value < -2147483647LL - 1)
        return -2147483647L - 1;
    // An in-range value such as -5 passes through unchanged.
    return static_cast<long>(value);
}

// One typed filter parameter or output result: names, value and editor constraints.
class WORKBENCH_EXPORT TVelaParameter
{
public:
    TVelaParameter();
    TVelaParameter(const TVelaParameter& other);
    TVelaParameter& operator=(const TVelaParameter& other);
    ~TVelaParameter();

    // Registers every metatype of the parameters under its name (also done by the
    // constructor), so that QMetaType::type("TVPIntLineEdit") finds it.
    static void registerMetaTypes();

    QString getName() const;
    void setName(const QString& name);
    QString getDispName() const;
    void setDispName(const QString& dispName);
    QString getDesc() const;
    void setDesc(const QString& desc);

    // The type tag is a field of its own next to paramVal. The getter that matches it is the one
    // named after the same type, for example TVP_DOUBLE with getParamValDouble.
    TVPParamType getParamType() const;
    void setParamType(TVPParamType type);

    // The reference points into this object, so it is valid only while the parameter lives and
    // until paramVal is next assigned.
    const QVariant& getParamVal() const;
    void setParamVal(const QVariant& val);

    bool getParamValBool() const;
    int getParamValInt() const;
    long getParamValLong() const;
    float getParamValFloat() const;
    double getParamValDouble() const;
    QString getParamValQString() const;
    TVDPolyDataGroupElement getParamValPdge() const;
    QList<TVDPolyDataGroupElement> getParamValPdgeList() const;
    vtkPlane* getParamValVtkPlane() const;

    void setParamValBool(bool val);
    void setParamValInt(int val);
    void setParamValLong(long val);
    void setParamValFloat(float val);
    void setParamValDouble(double val);
    void setParamValQString(const QString& val);
    void setParamValPdge(const TVDPolyDataGroupElement& val);
    void setParamValPdgeList(const QList<TVDPolyDataGroupElement>& val);
    void setParamValVtkPlane(vtkPlane* val);

    TVPRepresentationType getRepType() const;
    void setRepType(TVPRepresentationType type);

    // Like getParamVal, the reference points into this object and lasts only until repVal is next
    // assigned or the parameter is destroyed.
    const QVariant& getRepVal() const;
    void setRepVal(const QVariant& val);

    // Each constraint setter comes in two forms, loose values or a ready struct, and both store
    // that struct in repVal. For example, setRepValIntLineEdit(0, 10) matches
    // setRepValIntLineEdit({0, 10}).
    void setRepValIntLineEdit(int min, int max);
    void setRepValIntLineEdit(const TVPLineEdit<int>& val);
    void setRepValLongLineEdit(long min, long max);
    void setRepValLongLineEdit(const TVPLineEdit<long>& val);
    void setRepValFloatLineEdit(float min, float max);
    void setRepValFloatLineEdit(const TVPLineEdit<float>& val);
    void setRepValDoubleLineEdit(double min, double max);
    void setRepValDoubleLineEdit(const TVPLineEdit<double>& val);
    void setRepValQStringLineEdit(const QString& min, const QString& max);
    void setRepValQStringLineEdit(const TVPLineEdit<QString>& val);

    // Arguments come in struct order: slider range, single and page step, then the value range in
    // the parameter's type.
    void setRepValIntSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                            int valueMin, int valueMax);
    void setRepValIntSlider(const TVPSlider<int>& val);
    void setRepValLongSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                             long valueMin, long valueMax);
    void setRepValLongSlider(const TVPSlider<long>& val);
    void setRepValFloatSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                              float valueMin, float valueMax);
    void setRepValFloatSlider(const TVPSlider<float>& val);
    void setRepValDoubleSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                               double valueMin, double valueMax);
    void setRepValDoubleSlider(const TVPSlider<double>& val);

    // Combo boxes take the whole item list at once and have no loose-argument form. The list is
    // stored as a QList of the struct, whose metatype is named "QList<TVPIntComboBoxItem>" and so
    // on.
    void setRepValIntComboBoxItemList(const QList<TVPComboBoxItem<int>>& val);
    void setRepValLongComboBoxItemList(const QList<TVPComboBoxItem<long>>& val);
    void setRepValFloatComboBoxItemList(const QList<TVPComboBoxItem<float>>& val);
    void setRepValDoubleComboBoxItemList(const QList<TVPComboBoxItem<double>>& val);
    void setRepValQStringComboBoxItemList(const QList<TVPComboBoxItem<QString>>& val);
    void setRepValPdgeComboBoxItemList(const QList<TVPComboBoxItem<TVDPolyDataGroupElement>>& val);

    // Each gives zeros (empty texts) or an empty list when repVal holds another type.
    TVPLineEdit<int> getRepValIntLineEdit() const;
    TVPLineEdit<long> getRepValLongLineEdit() const;
    TVPLineEdit<float> getRepValFloatLineEdit() const;
    TVPLineEdit<double> getRepValDoubleLineEdit() const;
    TVPLineEdit<QString> getRepValQStringLineEdit() const;
    TVPSlider<int> getRepValIntSlider() const;
    TVPSlider<long> getRepValLongSlider() const;
    TVPSlider<float> getRepValFloatSlider() const;
    TVPSlider<double> getRepValDoubleSlider() const;
    QList<TVPComboBoxItem<int>> getRepValIntComboBoxItemList() const;
    QList<TVPComboBoxItem<long>> getRepValLongComboBoxItemList() const;
    QList<TVPComboBoxItem<float>> getRepValFloatComboBoxItemList() const;
    QList<TVPComboBoxItem<double>> getRepValDoubleComboBoxItemList() const;
    QList<TVPComboBoxItem<QString>> getRepValQStringComboBoxItemList() const;
    QList<TVPComboBoxItem<TVDPolyDataGroupElement>> getRepValPdgeComboBoxItemList() const;

private:
    QString name;
    QString dispName;
    QString desc;
    // Written only through setParamType.
    TVPParamType paramType;
    // Holds the value as the C++ type that the getters and setters name for paramType.
    QVariant paramVal;
    TVPRepresentationType repType;
    // Holds a TVPLineEdit, a TVPSlider or a QList of TVPComboBoxItem, depending on which
    // setRepVal... call was made last.
    QVariant repVal;
};

// Like Q_DECLARE_METATYPE, but under a name of our choosing ("TVPIntLineEdit"
// rather than "TVPLineEdit<int>"); QList<TYPE> then takes the name "QList<NAME>".
#define TVP_DECLARE_METATYPE(TYPE, NAME)                                                           \
    template <> struct QMetaTypeId<TYPE>                                                           \
    {                                                                                              \
        enum                                                                                       \
        {                                                                                          \
            Defined = 1                                                                            \
        };                                                                                         \
        static int qt_metatype_id()                                                                \
        {                                                                                          \
            static QBasicAtomicInt metatype_id = Q_BASIC_ATOMIC_INITIALIZER(0);                    \
            if (const int id = metatype_id.loadAcquire())                                          \
                return id;                                                                         \
            const int newId =                                                                      \
                qRegisterMetaType<TYPE>(NAME, reinterpret_cast<TYPE*>(quintptr(-1)));              \
            metatype_id.storeRelease(newId);                                                       \
            return newId;                                                                          \
        }                                                                                          \
    };

// On its first call, each specialisation's qt_metatype_id registers the type under the given name
// and caches the id in an atomic. Later calls return the cached id without registering again,
// which keeps the names that QMetaType::type looks up stable.
TVP_DECLARE_METATYPE(TVPLineEdit<int>, "TVPIntLineEdit")
TVP_DECLARE_METATYPE(TVPLineEdit<long>, "TVPLongLineEdit")
TVP_DECLARE_METATYPE(TVPLineEdit<float>, "TVPFloatLineEdit")
TVP_DECLARE_METATYPE(TVPLineEdit<double>, "TVPDoubleLineEdit")
TVP_DECLARE_METATYPE(TVPLineEdit<QString>, "TVPQStringLineEdit")
TVP_DECLARE_METATYPE(TVPSlider<int>, "TVPIntSlider")
TVP_DECLARE_METATYPE(TVPSlider<long>, "TVPLongSlider")
TVP_DECLARE_METATYPE(TVPSlider<float>, "TVPFloatSlider")
TVP_DECLARE_METATYPE(TVPSlider<double>, "TVPDoubleSlider")
TVP_DECLARE_METATYPE(TVPComboBoxItem<int>, "TVPIntComboBoxItem")
TVP_DECLARE_METATYPE(TVPComboBoxItem<long>, "TVPLongComboBoxItem")
TVP_DECLARE_METATYPE(TVPComboBoxItem<float>, "TVPFloatComboBoxItem")
TVP_DECLARE_METATYPE(TVPComboBoxItem<double>, "TVPDoubleComboBoxItem")
TVP_DECLARE_METATYPE(TVPComboBoxItem<QString>, "TVPQStringComboBoxItem")
TVP_DECLARE_METATYPE(TVPComboBoxItem<TVDPolyDataGroupElement>, "TVPPdgeComboBoxItem")

Q_DECLARE_OPAQUE_POINTER(vtkPlane*)
Q_DECLARE_METATYPE(vtkPlane*)

#endif
