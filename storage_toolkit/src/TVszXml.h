#ifndef TVSZXML_H
#define TVSZXML_H

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The key/value XML encoding shared by the archive manifest and the property
// members: one child element per key, numbers in the C locale, lists as "size"
// followed by "v" items, string maps as "size" followed by "k"/"v" pairs.
class TVszXml
{
public:
    TVszXml() = delete;

    // A document with the XML declaration and an empty root element.
    static QDomDocument newDocument(const QString& rootTag);
    // UTF-8 text indented by 2 spaces per level.
    static QByteArray toText(const QDomDocument& doc);
    // Parses text; on a parse error logs it at debug level with the function and the
    // member name, and returns false.
    static bool parse(const QByteArray& text, const char* function, const QString& memberName,
                      QDomDocument* doc);

    static void appendInt(QDomElement& parent, const QString& key, int value);
    static void appendBool(QDomElement& parent, const QString& key, bool value);
    static void appendFloat(QDomElement& parent, const QString& key, float value);
    static void appendDouble(QDomElement& parent, const QString& key, double value);
    static void appendString(QDomElement& parent, const QString& key, const QString& value);
    static void appendStringList(QDomElement& parent, const QString& key,
                                 const QStringList& values);
    static void appendIntList(QDomElement& parent, const QString& key, const QList<int>& values);
    static void appendStringMap(QDomElement& parent, const QString& key,
                                const QMap<QString, QString>& values);
    // A list element holding its "size"; the caller appends one "v" per item.
    static QDomElement appendList(QDomElement& parent, const QString& key, int size);
    static QDomElement appendItem(QDomElement& list);

    // The value under key, or def when the key is absent or has no text.
    static int readInt(const QDomElement& parent, const QString& key, int def);
    static bool readBool(const QDomElement& parent, const QString& key, bool def);
    static float readFloat(const QDomElement& parent, const QString& key, float def);
    static double readDouble(const QDomElement& parent, const QString& key, double def);
    static QString readString(const QDomElement& parent, const QString& key, const QString& def);
    static QStringList readStringList(const QDomElement& parent, const QString& key);
    static QList<int> readIntList(const QDomElement& parent, const QString& key);
    static QMap<QString, QString> readStringMap(const QDomElement& parent, const QString& key);
    // The "v" elements of the list under key; anything else among them is skipped.
    static QList<QDomElement> readItems(const QDomElement& parent, const QString& key);

private:
    static void appendText(QDomElement& parent, const QString& key, const QString& text);
    // The text of element, or null when it has none.
    static QString textOf(const QDomElement& element);
    static QString scalarText(const QDomElement& parent, const QString& key);
};

#endif
