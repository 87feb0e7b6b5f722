#include "TVszXml.h"

#include <QDomNode>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QtDebug>

namespace
{
const QString sizeTag = QStringLiteral("size");
const QString itemTag = QStringLiteral("v");
const QString keyTag = QStringLiteral("k");
} // namespace

QDomDocument TVszXml::newDocument(const QString& rootTag)
{
    QDomDocument doc;
    // The declaration is added as a processing instruction so that toText puts it at the start of
    // the output.
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    doc.appendChild(doc.createElement(rootTag));
    return doc;
}

QByteArray TVszXml::toText(const QDomDocument& doc)
{
    // Children are indented by two spaces per level.
    return doc.toByteArray(2);
}

bool TVszXml::parse(const QByteArray& text, const char* function, const QString& memberName,
                    QDomDocument* doc)
{
    QString message;
    int line = 0;
    int column = 0;
    // On failure, QDom's message and position are logged together with the caller's name and the
    // member being parsed.
    if (doc->setContent(text, &message, &line, &column))
        return true;
    qDebug("%s(): %s at line %d, column %d at '%s'\n", function, qUtf8Printable(message), line,
           column, qUtf8Printable(memberName));
    return false;
}

void TVszXml::appendText(QDomElement& parent, const QString& key, const QString& text)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement element = doc.createElement(key);
    // An empty value leaves the element without a text child, which textOf then reads as a null
    // string.
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
}

void TVszXml::appendInt(QDomElement& parent, const QString& key, int value)
{
    appendText(parent, key, QString::number(value));
}

void TVszXml::appendBool(QDomElement& parent, const QString& key, bool value)
{
    appendText(parent, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TVszXml::appendFloat(QDomElement& parent, const QString& key, float value)
{
    // Eight significant digits: a float such as 0.1f widened to double is written as "0.1" instead
    // of its full double expansion.
    appendText(parent, key, QString::number(static_cast<double>(value), 'g', 8));
}

void TVszXml::appendDouble(QDomElement& parent, const QString& key, double value)
{
    // Doubles keep twelve significant digits, so the stored text can differ from the value in
    // memory beyond that.
    appendText(parent, key, QString::number(value, 'g', 12));
}

void TVszXml::appendString(QDomElement& parent, const QString& key, const QString& value)
{
    appendText(parent, key, value);
}

QDomElement TVszXml::appendList(QDomElement& parent, const QString& key, int size)
{
    QDomElement list = parent.ownerDocument().createElement(key);
    // The size element is written for each list, but readItems and readStringMap count the "v" and
    // "k" elements themselves and do not read it.
    appendInt(list, sizeTag, size);
    parent.appendChild(list);
    return list;
}

QDomElement TVszXml::appendItem(QDomElement& list)
{
    QDomElement item = list.ownerDocument().createElement(itemTag);
    list.appendChild(item);
    return item;
}

void TVszXml::appendStringList(QDomElement& parent, const QString& key, const QStringList& values)
{
    QDomElement list = appendList(parent, key, values.size());
    for (const QString& value : values)
        appendText(list, itemTag, value);
}

void TVszXml::appendIntList(QDomElement& parent, const QString& key, const QList<int>& values)
{
    QDomElement list = appendList(parent, key, values.size());
    for (int value : values)
        appendInt(list, itemTag, value);
}

void TVszXml::appendStringMap(QDomElement& parent, const QString& key,
                              const QMap<QString, QString>& values)
{
    QDomElement map = appendList(parent, key, values.size());
    // QMap iterates in key order, so keys are written sorted, each directly followed by its value.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
    {
        appendText(map, keyTag, it.key());
        appendText(map, itemTag, it.value());
    }
}

QString TVszXml::textOf(const QDomElement& element)
{
    if (element.isNull())
        return QString();
    const QDomNode first = element.firstChild();
    // Only a text node as the first child counts; an empty element or one starting with a child
    // element gives a null string.
    if (first.isNull() || !first.isText())
        return QString();
    return first.toText().data();
}

QString TVszXml::scalarText(const QDomElement& parent, const QString& key)
{
    return textOf(parent.firstChildElement(key));
}

int TVszXml::readInt(const QDomElement& parent, const QString& key, int def)
{
    const QString text = scalarText(parent, key);
    // A missing element or an element with no text gives def; text that is not a number gives 0
    // from toInt.
    return text.isNull() ? def : text.toInt();
}

bool TVszXml::readBool(const QDomElement& parent, const QString& key, bool def)
{
    const QString text = scalarText(parent, key);
    // Any nonzero integer is true, and text that is not a number reads as false.
    return text.isNull() ? def : text.toInt() != 0;
}

float TVszXml::readFloat(const QDomElement& parent, const QString& key, float def)
{
    const QString text = scalarText(parent, key);
    return text.isNull() ? def : static_cast<float>(text.toDouble());
}

double TVszXml::readDouble(const QDomElement& parent, const QString& key, double def)
{
    const QString text = scalarText(parent, key);
    return text.isNull() ? def : text.toDouble();
}

QString TVszXml::readString(const QDomElement& parent, const QString& key, const QString& def)
{
    const QDomElement element = parent.firstChildElement(key);
    if (element.isNull())
        return def;
    // A present element without text is the empty string, not the default.
    const QString text = textOf(element);
    return text.isNull() ? QString("") : text;
}

QList<QDomElement> TVszXml::readItems(const QDomElement& parent, const QString& key)
{
    QList<QDomElement> items;
    const QDomElement list = parent.firstChildElement(key);
    // Collects only the "v" children of the first element with the key; a missing list gives an
    // empty list.
    for (QDomElement item = list.firstChildElement(itemTag); !item.isNull();
         item = item.nextSiblingElement(itemTag))
        items.append(item);
    return items;
}

QStringList TVszXml::readStringList(const QDomElement& parent, const QString& key)
{
    QStringList values;
    for (const QDomElement& item : readItems(parent, key))
    {
        const QString text = textOf(item);
        // An empty item is kept as an empty string, so the list keeps its length and positions.
        values.append(text.isNull() ? QString("") : text);
    }
    return values;
}

QList<int> TVszXml::readIntList(const QDomElement& parent, const QString& key)
{
    QList<int> values;
    for (const QDomElement& item : readItems(parent, key))
        values.append(textOf(item).toInt());
    return values;
}

QMap<QString, QString> TVszXml::readStringMap(const QDomElement& parent, const QString& key)
{
    QMap<QString, QString> values;
    const QDomElement map = parent.firstChildElement(key);
    QDomElement k = map.firstChildElement(keyTag);
    QDomElement v = map.firstChildElement(itemTag);
    // The nth "k" is paired with the nth "v", and reading stops when either runs out; for example,
    // three keys and two values give two entries.
    for (; !k.isNull() && !v.isNull();
         k = k.nextSiblingElement(keyTag), v = v.nextSiblingElement(itemTag))
    {
        const QString keyText = textOf(k);
        const QString valueText = textOf(v);
        // A repeated key keeps the value of its last pair, because insert replaces the earlier
        // one.
        values.insert(keyText.isNull() ? QString("") : keyText,
                      valueText.isNull() ? QString("") : valueText);
    }
    return values;
}
